#pragma once

#include <QIcon>
#include <QTreeWidgetItem>
#include <QVector>

class UserRightsModel;

// One item of a check-box tree built from a rights model (the users page's
// rights trees and the place-sources tree), shown from its node: its text,
// picture and item data (the id under Qt::UserRole, the level under
// Qt::UserRole + 1 (groups 0, sources and places 1, walls and matrices 2),
// wall or matrix under Qt::UserRole + 2, the node under Qt::UserRole + 3)
// are read from the node rather than stored in every item, so that trees of
// ten thousand items are made and dropped quickly. Only the check state is
// the item's own. The builder and the open-folder routine here are the one
// copy every source tree uses.
class UserRightsTreeItem : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kLevelRole = Qt::UserRole + 1;
    static constexpr int kWallRole = Qt::UserRole + 2;
    static constexpr int kNodeRole = Qt::UserRole + 3;

    struct Icons
    {
        QIcon folder;
        QIcon folderOpen;
        QIcon source;
        QIcon building;
        QIcon place;
        QIcon wall;
    };
    static const Icons &icons();

    // An item for every node of the model below its two roots (a null
    // placeRoot leaves the place tree out); groups and sources get a check
    // box once a state is shown. Each subtree goes into the view whole,
    // deepest first: an item inside a view reports every change. items[node]
    // receives each item, the roots included.
    static void buildItems(const UserRightsModel *model, QTreeWidgetItem *sourceRoot, QTreeWidgetItem *placeRoot,
                           QVector<QTreeWidgetItem *> *items);
    // What every source tree does when a group opens or closes: the group
    // shows the open folder while expanded. Any other item (a root, a source,
    // a place) keeps its picture.
    static void showGroupOpen(QTreeWidgetItem *item, bool open);

    UserRightsTreeItem(const UserRightsModel *model, int node, const QIcon *icon);

    int node() const { return m_node; }
    // A picture in place of the node's own (an opened folder); null: the own.
    void setOverrideIcon(const QIcon *icon);

    QVariant data(int column, int role) const override;

private:
    const UserRightsModel *m_model;
    int m_node;
    const QIcon *m_icon;
    const QIcon *m_override = nullptr;
};
