/*
 * Shows model nodes as tree items that look their content up when asked. buildItems makes the
 * items, then links them from the bottom up, and data answers text, picture and roles from the
 * node behind the stored index. The model must therefore outlive its items, and they have to be
 * built anew after a load, as an old item would show whatever node now has its index. Pictures are
 * pointers into one shared icon set, with an override for an opened folder.
 */
#include "client/userrightstreeitem.h"

#include "app/appicons.h"
#include "client/clienticons.h"
#include "client/userrightsmodel.h"
#include "wallnodes/wallnodesicons.h"

const UserRightsTreeItem::Icons &UserRightsTreeItem::icons()
{
    // Built on the first call, after the three init functions have run, and kept until the program
    // ends, so items can hold plain pointers to these icons. The values follow the field order of
    // Icons.
    static const Icons i = [] {
        initAppIcons();
        initWallNodesIcons();
        initClientIcons();
        return Icons{QIcon(QStringLiteral(":/Resources/img/icon/folder.png")),
                     QIcon(QStringLiteral(":/Resources/img/icon/folder-open.png")),
                     QIcon(QStringLiteral(":/Resources/img/icon/pc.png")),
                     QIcon(QStringLiteral(":/Resources/img/icon/building.png")),
                     QIcon(QStringLiteral(":/Resources/img/icon/meetingroom.png")),
                     QIcon(QStringLiteral(":/Resources/img/icon/wallicon.png"))};
    }();
    return i;
}

void UserRightsTreeItem::buildItems(const UserRightsModel *model, QTreeWidgetItem *sourceRoot,
                                    QTreeWidgetItem *placeRoot, QVector<QTreeWidgetItem *> *items)
{
    const Icons &icon = icons();
    const int count = model->nodeCount();
    // Also sizes the vector to the node count; nodes left out of the tree stay null.
    items->fill(nullptr, count);
    (*items)[UserRightsModel::sourceRoot()] = sourceRoot;
    (*items)[UserRightsModel::placeRoot()] = placeRoot;
    // Leaves out the drag and drop flags a QTreeWidgetItem has by default; items of the place tree
    // keep them.
    const Qt::ItemFlags sourceFlags = (Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    for (int i = 2; i < count; ++i) {
        const UserRightsModel::Node &n = model->node(i);
        const bool sourceTree = n.kind == UserRightsModel::Group || n.kind == UserRightsModel::Source;
        if (!sourceTree && !placeRoot)
            continue;
        const QIcon *picture = nullptr;
        switch (n.kind) {
        case UserRightsModel::Group: picture = &icon.folder; break;
        case UserRightsModel::Source: picture = &icon.source; break;
        case UserRightsModel::Place: picture = &icon.place; break;
        default: picture = &icon.wall; break;
        }
        auto *item = new UserRightsTreeItem(model, i, picture);
        if (sourceTree)
            item->setFlags(sourceFlags);
        (*items)[i] = item;
    }
    // A child's index is higher than its parent's, so going down from the last node completes
    // every item before it is put into its own parent, and the roots come last.
    for (int i = count - 1; i >= 0; --i) {
        const QVector<int> &children = model->node(i).children;
        if (children.isEmpty() || !items->at(i))
            continue;
        QList<QTreeWidgetItem *> list;
        list.reserve(children.size());
        for (int c : children)
            if (items->at(c))
                list.append(items->at(c));
        items->at(i)->addChildren(list);
    }
}

void UserRightsTreeItem::showGroupOpen(QTreeWidgetItem *item, bool open)
{
    // Groups only: a source's id text could read as a number too, and the
    // roots carry no positive id.
    if (!item)
        return;
    // An invalid level would convert to 0, the level of a group, so validity is tested first.
    const QVariant level = item->data(0, kLevelRole);
    if (!level.isValid() || level.toInt() != 0 || item->data(0, kIdRole).toInt() <= 0)
        return;
    if (item->type() == kType)
        static_cast<UserRightsTreeItem *>(item)->setOverrideIcon(open ? &icons().folderOpen : nullptr);
    else
        item->setIcon(0, open ? icons().folderOpen : icons().folder);
}

UserRightsTreeItem::UserRightsTreeItem(const UserRightsModel *model, int node, const QIcon *icon)
    : QTreeWidgetItem(kType), m_model(model), m_node(node), m_icon(icon)
{
}

void UserRightsTreeItem::setOverrideIcon(const QIcon *icon)
{
    if (m_override == icon)
        return;
    m_override = icon;
    // The picture is not stored through setData, so the view has to be told that it changed.
    emitDataChanged();
}

QVariant UserRightsTreeItem::data(int column, int role) const
{
    // The index is checked against the present node count, which can shrink when the model is
    // loaded again.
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
    case kLevelRole:
        // Groups 0 and sources 1; places 1 and walls or matrices 2.
        switch (n.kind) {
        case UserRightsModel::Group: return 0;
        case UserRightsModel::Source:
        case UserRightsModel::Place: return 1;
        case UserRightsModel::Wall:
        case UserRightsModel::Matrix: return 2;
        default: return QVariant();
        }
    case kWallRole:
        if (n.kind == UserRightsModel::Wall)
            return 1;
        if (n.kind == UserRightsModel::Matrix)
            return 0;
        return QVariant();
    case kNodeRole:
        return m_node;
    // The check state is answered here, from the item's own storage.
    default:
        return QTreeWidgetItem::data(column, role);
    }
}
