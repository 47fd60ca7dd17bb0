#pragma once

#include <QWidget>

#include "sources/placecontroller.h"

class QHeaderView;
class QTableWidgetItem;
class QTreeWidgetItem;

namespace Ui {
class PlaceManagerWidget;
}

// The places tab of the configuration dialog: every wall and matrix in a
// table on the left, the places with their walls and matrices in a tree on
// the right. New and renamed places, assigning (one place each), releasing,
// deleting places, walls and matrices, and the creation and place-sources
// dialogs.
class PlaceManagerWidget : public QWidget
{
    Q_OBJECT
public:
    // Item data of the tree's column 0 and of the table's id and type cells.
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kLevelRole = Qt::UserRole + 1;
    static constexpr int kKindRole = Qt::UserRole + 2;
    // The place name last stored, put back when a rename is refused.
    static constexpr int kNameRole = Qt::UserRole + 3;
    enum Level { RootLevel = 0, PlaceLevel = 1, WallLevel = 2 };
    static constexpr int kRowHeight = 22;

    explicit PlaceManagerWidget(QWidget *parent = nullptr);
    ~PlaceManagerWidget() override;

    // Reads places, walls and matrices again into the tree and the table.
    void reloadPage();
    int reloadCount() const { return m_reloads; }

    QTreeWidgetItem *rootItem() const { return m_root; }
    const PlaceController &controller() const { return m_controller; }

private slots:
    void add();
    void del();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void addWall2Room();
    void removeWallFromRoom();
    void onPlaceManager();
    void onGenWallBtnClicked();
    void onGenMatrixWallBtnClicked();
    void onDelete();
    void loadWallList();
    void clearWallTableWidget();
    void onTableWidgetHeadClicked(int col);

protected:
    void changeEvent(QEvent *event) override;

private:
    void initTree();
    void initTableWidget();
    void retranslate();
    void loadPlaces();
    void loadWalls();
    void appendRows(bool numericMatrixIds);
    void appendRow(int kind, int id, const QString &name, bool numericId);
    QTreeWidgetItem *addPlaceItem(const QString &name, int id);
    void addWallItem(int placeId, const QString &name, int id, int kind);
    void deletePlace(QTreeWidgetItem *item);
    void deleteAllPlaces();
    void releaseWall(QTreeWidgetItem *item);
    void removePlaceItems();
    void showInfo(const QString &text);
    bool confirm(const QString &text);
    template <typename Dialog> void runCreationDialog();

    Ui::PlaceManagerWidget *ui;
    QTreeWidgetItem *m_root = nullptr;
    QHeaderView *m_header = nullptr;
    int m_sortOrder = 0;
    bool m_allTicked = false;
    PlaceController m_controller;
    // Set while the program itself builds or changes tree items, which the
    // tree reports as item changes.
    bool m_building = false;
    int m_reloads = 0;
};
