#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

#include "client/userrightsmodel.h"
#include "db/placetable.h"

class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class PlaceSourceDlg;
}

// Which source groups and sources each place shows: the places beside a
// tree of every group and source with a check box each. Clicking a place
// shows its sets; each tick is stored at once, the items it governs
// following: a group takes its whole subtree along, and every group above
// a changed item takes its state from its own subtree. The tree is built
// and its ticks are worked out by the same rights model that the users page
// uses.
class PlaceSourceDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole;        // group id or source id text
    static constexpr int kLevelRole = Qt::UserRole + 1; // 0 group, 1 source
    static constexpr int kNodeRole = Qt::UserRole + 3;  // the item's node in the rights model
    static constexpr int kRowHeight = 22;

    explicit PlaceSourceDlg(QWidget *parent = nullptr);
    ~PlaceSourceDlg() override;

    // Builds the items of the model's source tree under root (the model's
    // source root), each with its id, level and node; items[node] receives
    // each item. Groups come before sources under every parent.
    static void buildSourceTree(const UserRightsModel &model, QTreeWidgetItem *root,
                                QVector<QTreeWidgetItem *> *items);
    // The pictures of a group while it is open and closed; sources and the
    // top item keep theirs.
    static void expandGroupIcon(QTreeWidgetItem *item);
    static void collapseGroupIcon(QTreeWidgetItem *item);

    int currentPlaceId() const { return m_placeId; }
    QTreeWidgetItem *rootItem() const { return m_root; }
    QTreeWidget *tree() const;

public slots:
    void onItemClicked(QTableWidgetItem *item);
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onSourceTreeItemChanged(QTreeWidgetItem *item, int col);

protected:
    void changeEvent(QEvent *event) override;

private:
    void loadPlaceTable();
    void loadSourceTree();
    void showPlaceSources(int placeId);
    void showStates(const QVector<int> &nodes);
    void showAllStates();
    void connectTree(bool on);

    Ui::PlaceSourceDlg *ui;
    QTreeWidgetItem *m_root = nullptr;
    int m_placeId = 0;
    QList<SQLiteDB::PlaceInfo> m_places;
    QList<int> m_groupIds;
    QStringList m_sourceIds;
    UserRightsModel m_model;
    QVector<QTreeWidgetItem *> m_items;
};
