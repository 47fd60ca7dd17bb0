#include "client/userrightstreeitem.h"

#include "client/usermanagerwidget.h"
#include "client/userrightsmodel.h"

UserRightsTreeItem::UserRightsTreeItem(const UserRightsModel *model, int node, const QIcon *icon)
    : QTreeWidgetItem(kType), m_model(model), m_node(node), m_icon(icon)
{
}

void UserRightsTreeItem::setOverrideIcon(const QIcon *icon)
{
    if (m_override == icon)
        return;
    m_override = icon;
    emitDataChanged();
}

QVariant UserRightsTreeItem::data(int column, int role) const
{
    if (column != 0 || m_node < 0 || m_node >= m_model->nodeCount())
        return QTreeWidgetItem::data(column, role);
    const UserRightsModel::Node &n = m_model->node(m_node);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n.name;
    case Qt::DecorationRole:
        return m_override ? *m_override : m_icon ? *m_icon : QVariant();
    case Qt::UserRole:
        return n.kind == UserRightsModel::Source ? QVariant(n.sourceId) : QVariant(n.id);
    case UserManagerWidget::kKindRole:
        // Groups 0 and sources 1; places 1 and walls or matrices 2.
        switch (n.kind) {
        case UserRightsModel::Group: return 0;
        case UserRightsModel::Source:
        case UserRightsModel::Place: return 1;
        case UserRightsModel::Wall:
        case UserRightsModel::Matrix: return 2;
        default: return QVariant();
        }
    case UserManagerWidget::kWallRole:
        if (n.kind == UserRightsModel::Wall)
            return 1;
        if (n.kind == UserRightsModel::Matrix)
            return 0;
        return QVariant();
    case UserManagerWidget::kNodeRole:
        return m_node;
    default:
        return QTreeWidgetItem::data(column, role);
    }
}
