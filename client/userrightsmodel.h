#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "db/matrixtable.h"
#include "db/placetable.h"
#include "db/sourcegrouptable.h"
#include "db/userrightstable.h"
#include "db/walltable.h"

// What one account may control, as two trees of tri-state checks: source
// groups with their sources, and places with their walls and matrices. A
// tick or an untick is turned into the links it grants and takes away, the
// states of the items it touches follow, and the whole change is written
// in one transaction. The users page shows these trees; nothing here knows
// a widget.
//
// Check states are Qt's: 0 unchecked, 1 partially checked, 2 checked; an
// item without a check box has kNoCheck.
class UserRightsModel
{
public:
    enum Kind { SourceRoot, Group, Source, PlaceRoot, Place, Wall, Matrix };
    static constexpr int kNoCheck = -1;
    static constexpr int kUnchecked = 0;
    static constexpr int kPartial = 1;
    static constexpr int kChecked = 2;

    struct Node
    {
        Kind kind = SourceRoot;
        // Group, place, wall or matrix id; 0 for the source root, -1 for the
        // place root.
        int id = 0;
        // A source's id text.
        QString sourceId;
        QString name;
        int parent = -1;
        QVector<int> children;
        int state = kNoCheck;
    };

    // What a user holds in the five link tables.
    struct Rights
    {
        QSet<int> groups;
        QSet<QString> sources;
        QSet<int> places;
        QSet<int> walls;
        QSet<int> matrices;
    };

    // Reads the rights of an account from the database.
    static Rights readRights(int userId);

    struct Outcome
    {
        // False when the change was refused (no account chosen, the
        // administrator, an item without a check box) or not written.
        bool ok = false;
        // The database refused the write (the result code); 0 otherwise.
        int writeResult = 0;
        // Items whose state changed, the ticked one included.
        QVector<int> changed;
        SQLiteDB::UserRightsChange change;
    };

    using Writer = std::function<int(int userId, const SQLiteDB::UserRightsChange &change)>;

    UserRightsModel();

    // Replaces how changes are written (tests count the transactions this
    // way); the default writes through SQLiteDB::UserRightsTable.
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    static constexpr int sourceRoot() { return 0; }
    static constexpr int placeRoot() { return 1; }
    const Node &node(int index) const { return m_nodes.at(index); }
    int nodeCount() const { return m_nodes.size(); }

    // Rebuilds both trees; every check box goes. The source tree: under
    // every group its sub-groups first, each with its own subtree, then its
    // sources; a group whose parent is missing and a source whose group is
    // missing are left out. The place tree: the places, and below each its
    // matrices, then its walls; an entry with a negative place id or whose
    // place is not listed is left out.
    void load(const QList<SQLiteDB::SourceGroupInfo> &groups, const QList<SQLiteDB::UserRightsSource> &sources,
              const QList<SQLiteDB::PlaceInfo> &places, const QVector<SQLiteDB::MatrixInfo> &matrices,
              const QVector<SQLiteDB::WallInfo> &walls);

    // Shows the rights of an account: every item below the roots gets its
    // state from them (the administrator gets no check boxes). Changes are
    // taken for this account from then on.
    void showRights(int userId, bool administrator, const Rights &rights);
    // Refuses every change until showRights names an account again.
    void lock() { m_userId = -1; }
    int userId() const { return m_userId; }

    // The operator set an item to `state` (checked or unchecked): the items
    // it governs follow, and the links are written. An item set to the state
    // it has changes nothing.
    Outcome setCheck(int index, int state);

private:
    int addNode(Kind kind, int id, const QString &name, int parent);
    void addSubtree(int parentNode, quint32 key, int depth, const QMultiHash<quint32, int> &groupsByParent,
                    const QMultiHash<qint64, int> &sourcesByGroup,
                    const QList<SQLiteDB::SourceGroupInfo> &groups,
                    const QList<SQLiteDB::UserRightsSource> &sources, QVector<bool> &groupUsed);
    int leafState(int index, const Rights &rights) const;
    // From the present states of the children: all checked, none checked
    // (or partly), or some.
    int stateFromChildren(int index) const;
    void setSubtree(int index, int state, Outcome &outcome);
    void setState(int index, int state, Outcome &outcome);
    // Every group above the item, nearest first, follows its own children.
    void updateAncestors(int index, Outcome &outcome);

    QVector<Node> m_nodes;
    int m_userId = -1;
    Writer m_writer;
};
