#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

#include "client/userrightsmodel.h"
#include "client/userrightstreeitem.h"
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
// a changed item takes its state from its own subtree. The tree, its items
// and its ticks are the users page's rights tree's (model and items).
class PlaceSourceDlg : public QDialog
{
    Q_OBJECT
public:
    // The items are the rights tree's: the group id or source id text, the
    // level (0 group, 1 source) and the node in the rights model.
    static constexpr int kIdRole = UserRightsTreeItem::kIdRole;
    static constexpr int kLevelRole = UserRightsTreeItem::kLevelRole;
    static constexpr int kNodeRole = UserRightsTreeItem::kNodeRole;
    static constexpr int kRowHeight = 22;

    explicit PlaceSourceDlg(QWidget *parent = nullptr);
    ~PlaceSourceDlg() override;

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
