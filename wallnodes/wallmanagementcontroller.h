#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/walltable.h"

// The walls the wall management dialog lists, kept in step with the
// database: the rules a new wall must pass, storing it in a place, storing
// the values that stay editable once a wall exists, and deleting it after
// its nodes were told. Node commands go through the node command sender; no
// answer is read.
class WallManagementController
{
public:
    // What checkWall finds; the first failure in this order wins.
    enum Check { CheckOk = 0, IdTaken = 1, NameTaken = 2, NoRowsOrCols = 4, BadSize = 6 };
    enum ScreenType { Lcd = 0, Led = 1, Irregular = 2 };

    // Wall ids above this have no stream group.
    static constexpr int kMaxWallId = 65279;
    // Sizes of a new wall: at least this, even, and a typed size at most kMaxSize.
    static constexpr int kMinSize = 80;
    static constexpr int kMaxSize = 65535;
    // The name column holds this many bytes of UTF-8.
    static constexpr int kMaxNameBytes = int(sizeof(SQLiteDB::WallInfo::name)) - 1;

    // The values of a stored wall that the dialog may change.
    struct Edits
    {
        QByteArray name; // UTF-8
        int protocol = 0;
        int sort = 0;
        int audioMode = 0;
        int freeOpenMode = 0;
        int overlayMode = 0;
        int edgeLeft = 0;
        int edgeTop = 0;
        int edgeRight = 0;
        int edgeBottom = 0;
    };
    enum class Update { NoWall, Unchanged, Updated, Failed };

    // Reads every wall, in stored order; none when the table cannot be read.
    void load();
    const QVector<SQLiteDB::WallInfo> &walls() const { return m_walls; }
    // The first listed wall with that id; null when there is none.
    const SQLiteDB::WallInfo *find(int wallId) const;

    // The listed walls against a new one, in list order, id before name for
    // each wall: IdTaken, NameTaken (names byte for byte) or CheckOk.
    int findClash(const SQLiteDB::WallInfo &wall) const;
    // Sizes (every total and unit size at least kMinSize and even), then rows
    // and columns, then findClash.
    int checkWall(const SQLiteDB::WallInfo &wall) const;
    // Fits an LED wall's unit size to its totals: a dimension whose units
    // already make up the rows (columns) keeps its unit size, or takes the
    // whole total for a single row (column); otherwise the unit becomes the
    // total divided by the rows (columns), made even upward. A dimension with
    // a zero unit size, row or column count is left as it is.
    static void fitUnitsToTotals(SQLiteDB::WallInfo *wall);
    // A margin as a new wall stores it: the next even number toward zero.
    static int evenMargin(int margin);

    // Puts the new wall in a place and stores it with its cells, then lists
    // it. The place is the user's only place; with none, a new place with
    // the next free id named `placeName` "_" id; with several, none (0).
    // False, listing nothing and leaving no new place behind, when the wall
    // or its place could not be stored.
    bool addWall(SQLiteDB::WallInfo *wall, int userId, const QString &placeName);

    // Stores what differs from the listed wall, in the order sort, audio
    // mode, free mode, overlay mode, margins, name, protocol, and keeps each
    // stored value in the list. A changed protocol is then sent
    // ("setprotocol") to every node of the wall that has an address. Failed
    // stops at the first write that fails (what was stored before stays).
    Update updateWall(int wallId, const Edits &edits);

    // Deletes the wall with everything that hangs on it, takes it off the
    // list and then tells the wall's nodes (by row and column), then its
    // audio nodes, "deletewall". False, keeping it listed and telling no
    // node, when the delete failed.
    bool removeWall(int wallId);

    // The wall's stream-delay level was stored elsewhere; keeps it in the list.
    void rememberStreamDelayLevel(int wallId, int level);

    // The addresses of the wall's nodes by row and column, then of its audio
    // nodes; cells without a node are left out, repeats are kept.
    static QStringList nodeAddresses(int wallId, bool withAudioNodes);

private:
    SQLiteDB::WallInfo *findMutable(int wallId);

    QVector<SQLiteDB::WallInfo> m_walls;
};
