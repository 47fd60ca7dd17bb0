/*
 * Keeps two trees in one flat node vector and turns a single tick into a set of link changes. load
 * builds the nodes, which hold no check state until showRights derives one from the ids an account
 * holds. setCheck then works from those states: it changes the item, goes down through a group or
 * place, goes up through the ancestors, and hands the collected change to the writer once. Nodes
 * refer to one another by index, so an index means something only until the next load.
 */
#include "client/userrightsmodel.h"


#include "db/dbresult.h"

namespace {

// Makes a set for the membership tests done node by node; a duplicate in the list counts once.
template <typename T>
QSet<T> toSet(const QList<T> &list)
{
    return QSet<T>(list.begin(), list.end());
}

} // namespace

UserRightsModel::UserRightsModel()
    : m_writer([](int userId, const SQLiteDB::UserRightsChange &change) {
          return SQLiteDB::UserRightsTable().apply(userId, change);
      })
{
    // Even an empty model needs its two roots, since sourceRoot() and placeRoot() are fixed
    // indices.
    load({}, {}, {}, {}, {});
}

UserRightsModel::Rights UserRightsModel::readRights(int userId)
{
    SQLiteDB::UserRightsLinks links;
    SQLiteDB::UserRightsTable().readLinks(userId, links);
    Rights rights;
    rights.groups = toSet(links.groups);
    rights.sources = QSet<QString>(links.sources.begin(), links.sources.end());
    rights.places = toSet(links.places);
    rights.walls = toSet(links.walls);
    rights.matrices = toSet(links.matrices);
    return rights;
}

// Appends the node and enters it in its parent's child list, so the parent must exist first and
// has a lower index than its children. The append may move the vector's storage, so a reference to
// a node must not be kept across this call.
int UserRightsModel::addNode(Kind kind, int id, const QString &name, int parent)
{
    Node node;
    node.kind = kind;
    node.id = id;
    node.name = name;
    node.parent = parent;
    const int index = m_nodes.size();
    m_nodes.append(node);
    if (parent >= 0)
        m_nodes[parent].children.append(index);
    return index;
}

void UserRightsModel::load(const QList<SQLiteDB::SourceGroupInfo> &groups,
                           const QList<SQLiteDB::UserRightsSource> &sources,
                           const QList<SQLiteDB::PlaceInfo> &places, const QVector<SQLiteDB::MatrixInfo> &matrices,
                           const QVector<SQLiteDB::WallInfo> &walls)
{
    m_nodes.clear();
    m_nodes.reserve(2 + groups.size() + sources.size() + places.size() + matrices.size() + walls.size());
    // The two roots come first because sourceRoot() and placeRoot() are the constants 0 and 1.
    addNode(SourceRoot, 0, QString(), -1);
    addNode(PlaceRoot, -1, QString(), -1);

    // Lists keep their order within one parent (QMultiHash::values gives the
    // last inserted first, hence the reversed walk below).
    QMultiHash<quint32, int> groupsByParent;
    for (int i = groups.size() - 1; i >= 0; --i)
        groupsByParent.insert(groups.at(i).parent_id, i);
    QMultiHash<qint64, int> sourcesByGroup;
    for (int i = sources.size() - 1; i >= 0; --i)
        sourcesByGroup.insert(sources.at(i).groupId, i);
    // One flag per list entry, so a group gets at most one node however the parent ids run.
    QVector<bool> groupUsed(groups.size(), false);
    // Key 0 is the top level: groups whose parent_id is 0 and sources whose groupId is 0 go
    // straight below the source root.
    addSubtree(sourceRoot(), 0, 0, groupsByParent, sourcesByGroup, groups, sources, groupUsed);

    // A multi-hash, so that if a place id occurs twice, both place nodes get its matrices and
    // walls.
    QMultiHash<int, int> placeNodes;
    for (const SQLiteDB::PlaceInfo &place : places) {
        const int index = addNode(Place, place.id, QString::fromUtf8(place.name), placeRoot());
        placeNodes.insert(place.id, index);
    }
    for (const SQLiteDB::MatrixInfo &matrix : matrices) {
        if (matrix.place_id < 0)
            continue;
        const QList<int> under = placeNodes.values(matrix.place_id);
        for (int i = under.size() - 1; i >= 0; --i)
            addNode(Matrix, matrix.id, QString::fromUtf8(matrix.name), under.at(i));
    }
    for (const SQLiteDB::WallInfo &wall : walls) {
        if (wall.place_id < 0)
            continue;
        const QList<int> under = placeNodes.values(wall.place_id);
        for (int i = under.size() - 1; i >= 0; --i)
            addNode(Wall, wall.id, QString::fromUtf8(wall.name), under.at(i));
    }
}

void UserRightsModel::addSubtree(int parentNode, quint32 key, int depth,
                                 const QMultiHash<quint32, int> &groupsByParent,
                                 const QMultiHash<qint64, int> &sourcesByGroup,
                                 const QList<SQLiteDB::SourceGroupInfo> &groups,
                                 const QList<SQLiteDB::UserRightsSource> &sources, QVector<bool> &groupUsed)
{
    // A parent cycle in stored data ends here too.
    if (depth > SQLiteDB::SourceGroupTable::kMaxDepth)
        return;
    for (auto it = groupsByParent.constFind(key); it != groupsByParent.constEnd() && it.key() == key; ++it) {
        const int g = it.value();
        if (groupUsed.at(g))
            continue;
        // Taken before its subtree is built, so that a group naming itself
        // as parent is not added below itself.
        groupUsed[g] = true;
        const SQLiteDB::SourceGroupInfo &group = groups.at(g);
        const int index = addNode(Group, static_cast<int>(group.id), group.name, parentNode);
        addSubtree(index, group.id, depth + 1, groupsByParent, sourcesByGroup, groups, sources, groupUsed);
    }
    for (auto it = sourcesByGroup.constFind(key); it != sourcesByGroup.constEnd() && it.key() == key; ++it) {
        const SQLiteDB::UserRightsSource &source = sources.at(it.value());
        // addNode takes only a numeric id, which stays 0 for a source; the text id is filled in
        // afterwards.
        const int index = addNode(Source, 0, source.name, parentNode);
        m_nodes[index].sourceId = source.id;
    }
}

// Walks down with a stack and counts only childless nodes: a sub-group with children is passed
// through without a look at its own link, while an empty sub-group counts as a leaf. With two
// sources and one empty sub-group, total is 3; holding one source gives 1 of 3, kPartial, and
// holding none gives kUnchecked.
int UserRightsModel::leafState(int index, const Rights &rights) const
{
    // The state of a group or place from what its leaves hold.
    int granted = 0;
    int total = 0;
    QVector<int> stack = m_nodes.at(index).children;
    while (!stack.isEmpty()) {
        const Node &n = m_nodes.at(stack.takeLast());
        if (!n.children.isEmpty()) {
            stack += n.children;
            continue;
        }
        ++total;
        switch (n.kind) {
        case Source: granted += rights.sources.contains(n.sourceId) ? 1 : 0; break;
        case Group: granted += rights.groups.contains(n.id) ? 1 : 0; break;
        case Wall: granted += rights.walls.contains(n.id) ? 1 : 0; break;
        case Matrix: granted += rights.matrices.contains(n.id) ? 1 : 0; break;
        default: break;
        }
    }
    // Also true with nothing below the node (0 of 0); showRights asks only when the node's own
    // link is held, so an empty linked group shows checked.
    if (granted == total)
        return kChecked;
    return granted > 0 ? kPartial : kUnchecked;
}

void UserRightsModel::showRights(int userId, bool administrator, const Rights &rights)
{
    // With -1 stored, setCheck refuses every change for the administrator.
    m_userId = administrator ? -1 : userId;
    for (int i = 0; i < m_nodes.size(); ++i) {
        Node &n = m_nodes[i];
        if (n.kind == SourceRoot || n.kind == PlaceRoot)
            continue;
        if (administrator) {
            n.state = kNoCheck;
            continue;
        }
        switch (n.kind) {
        case Source: n.state = rights.sources.contains(n.sourceId) ? kChecked : kUnchecked; break;
        // The group's own link comes first: without it the group shows unchecked even if sources
        // below it are held, and with it the leaves decide. leafState reads the rights and not the
        // node states, so the order of this loop doesn't matter.
        case Group: n.state = rights.groups.contains(n.id) ? leafState(i, rights) : kUnchecked; break;
        case Place: n.state = rights.places.contains(n.id) ? leafState(i, rights) : kUnchecked; break;
        case Wall: n.state = rights.walls.contains(n.id) ? kChecked : kUnchecked; break;
        case Matrix: n.state = rights.matrices.contains(n.id) ? kChecked : kUnchecked; break;
        default: break;
        }
    }
}

// Looks at the direct children alone, unlike leafState, so their states must be up to date
// already. One checked child of three gives kPartial, and so does a partial child with no checked
// one beside it.
int UserRightsModel::stateFromChildren(int index) const
{
    const Node &n = m_nodes.at(index);
    if (n.children.isEmpty())
        return n.state;
    int checked = 0;
    int partial = 0;
    for (int child : n.children) {
        const int state = m_nodes.at(child).state;
        if (state == kChecked)
            ++checked;
        else if (state == kPartial)
            ++partial;
    }
    if (checked == n.children.size())
        return kChecked;
    return checked + partial > 0 ? kPartial : kUnchecked;
}

// Records the index only on a real change, so the changed list names just the items whose box must
// be redrawn.
void UserRightsModel::setState(int index, int state, Outcome &outcome)
{
    if (m_nodes.at(index).state == state)
        return;
    m_nodes[index].state = state;
    outcome.changed.append(index);
}

// Sets the node and everything below it. A link change is queued for each node even where the box
// already shows the state, since the two can differ: a group can be linked yet show unchecked
// because none of its leaves is held.
void UserRightsModel::setSubtree(int index, int state, Outcome &outcome)
{
    const bool grant = state == kChecked;
    QVector<int> stack{index};
    while (!stack.isEmpty()) {
        const int i = stack.takeLast();
        setState(i, state, outcome);
        const Node &n = m_nodes.at(i);
        stack += n.children;
        SQLiteDB::UserRightsChange &c = outcome.change;
        switch (n.kind) {
        case Group: (grant ? c.linkGroups : c.unlinkGroups).append(n.id); break;
        case Source: (grant ? c.linkSources : c.unlinkSources).append(n.sourceId); break;
        case Place: (grant ? c.linkPlaces : c.unlinkPlaces).append(n.id); break;
        case Wall: (grant ? c.linkWalls : c.unlinkWalls).append(n.id); break;
        case Matrix: (grant ? c.linkMatrices : c.unlinkMatrices).append(n.id); break;
        default: break;
        }
    }
}

// Each state is computed from the children, so a lower group must be final before the one above
// it. Say group A holds only sub-group B, and B holds two sources. Ticking one source makes B 1 of
// 2, kPartial, and A kPartial through B, and both are linked. Unticking it leaves both kUnchecked
// and unlinked.
void UserRightsModel::updateAncestors(int index, Outcome &outcome)
{
    for (int p = m_nodes.at(index).parent; p >= 0 && m_nodes.at(p).kind != SourceRoot && m_nodes.at(p).kind != PlaceRoot;
         p = m_nodes.at(p).parent) {
        const int state = stateFromChildren(p);
        setState(p, state, outcome);
        // A partly checked ancestor keeps its link, because showRights would otherwise show it
        // unchecked whatever its leaves hold.
        const bool linked = state != kUnchecked;
        SQLiteDB::UserRightsChange &c = outcome.change;
        if (m_nodes.at(p).kind == Group)
            (linked ? c.linkGroups : c.unlinkGroups).append(m_nodes.at(p).id);
        else
            (linked ? c.linkPlaces : c.unlinkPlaces).append(m_nodes.at(p).id);
    }
}

UserRightsModel::Outcome UserRightsModel::setCheck(int index, int state)
{
    Outcome outcome;
    // kPartial is refused as well: it is worked out from children and cannot be asked for.
    if (m_userId < 0 || index < 0 || index >= m_nodes.size() || (state != kChecked && state != kUnchecked))
        return outcome;
    // This reference stays valid below, since the calls change node states but neither add nor
    // remove nodes.
    const Node &n = m_nodes.at(index);
    if (n.state == kNoCheck || n.kind == SourceRoot || n.kind == PlaceRoot)
        return outcome;
    // Nothing to write: the item already shows this state (its icon or text
    // changed, not its box).
    if (n.state == state) {
        outcome.ok = true;
        return outcome;
    }
    const bool grant = state == kChecked;
    SQLiteDB::UserRightsChange &c = outcome.change;
    switch (n.kind) {
    case Source:
        setState(index, state, outcome);
        (grant ? c.linkSources : c.unlinkSources).append(n.sourceId);
        updateAncestors(index, outcome);
        break;
    case Wall:
    case Matrix:
        setState(index, state, outcome);
        if (n.kind == Wall)
            (grant ? c.linkWalls : c.unlinkWalls).append(n.id);
        else
            (grant ? c.linkMatrices : c.unlinkMatrices).append(n.id);
        updateAncestors(index, outcome);
        break;
    case Group:
        setSubtree(index, state, outcome);
        updateAncestors(index, outcome);
        break;
    case Place:
        // A place sits directly below the place root, so there is no ancestor to update.
        setSubtree(index, state, outcome);
        break;
    default:
        return outcome;
    }
    // The nodes already carry their new states when the writer runs, and ok then depends on its
    // result code alone. With an empty writer the change counts as written.
    outcome.writeResult = m_writer ? m_writer(m_userId, outcome.change) : SQLiteDB::kOk;
    outcome.ok = outcome.writeResult == SQLiteDB::kOk;
    return outcome;
}
