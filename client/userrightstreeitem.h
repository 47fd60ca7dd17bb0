#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

class UserRightsModel;

// One item of the users page's rights trees, shown from its node of the
// rights model: its text, picture and item data (the id under Qt::UserRole,
// the kind under Qt::UserRole + 1, wall or matrix under Qt::UserRole + 2,
// the node under Qt::UserRole + 3) are read from the node rather than
// stored in every item, so that trees of ten thousand items are made and
// dropped quickly. Only the check state is the item's own.
class UserRightsTreeItem : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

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
