#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/matrixtable.h"
#include "db/placetable.h"
#include "db/walltable.h"

// The stored side of the places page: the walls, matrices and places it
// last read, the name of a new place, assigning walls and matrices to a
// place (one place each) and releasing them, and deleting walls and
// matrices with their nodes told. Every write that other clients must learn
// of marks the data changed.
class PlaceController
{
public:
    // Kinds as the page's rows and items carry them.
    enum Kind { MatrixKind = 0, WallKind = 1 };
    // Place names are stored in a 256-byte field.
    static constexpr int kMaxPlaceNameBytes = 255;

    struct Row
    {
        int kind = WallKind;
        int id = 0;
        QString name;
    };

    struct AssignOutcome
    {
        // Rows given the place now, in the order handled.
        QVector<Row> assigned;
        // A row already belonged to another place (it was skipped).
        bool conflict = false;
        // A row named a wall or matrix that is not in the cached lists: the
        // assignment stopped there.
        bool unknown = false;
    };

    // Reads the places of the user (in stored order).
    void loadPlaces(int userId);
    // Reads every matrix and every wall.
    void loadWalls();
    const QList<SQLiteDB::PlaceInfo> &places() const { return m_places; }
    const QVector<SQLiteDB::MatrixInfo> &matrices() const { return m_matrices; }
    const QVector<SQLiteDB::WallInfo> &walls() const { return m_walls; }
    // The cached place of a wall or matrix; false when it is not cached.
    bool placeOf(int kind, int id, int *placeId) const;

    // prefix + "_" + one more than the highest number that a text carries
    // after the first occurrence of prefix and one more character (nothing
    // there counts as 0; anything but digits does not count).
    static QString newPlaceName(const QString &prefix, const QStringList &texts);
    // The name as stored: UTF-8, cut to kMaxPlaceNameBytes on a character
    // boundary.
    static QByteArray storedName(const QString &name);

    // Stores a new place with the next free id (which *id receives); it
    // shows every group and source and belongs to the administrator. The
    // table's code.
    int createPlace(const QString &name, int *id);
    enum class NameCheck { Ok, Empty, Duplicate, TooLong };
    // A place name must hold more than blanks, differ from every other
    // place's and fit kMaxPlaceNameBytes as UTF-8 (it is refused, never cut).
    static NameCheck checkPlaceName(const QString &name, const QStringList &otherNames);
    // Stores the new name of a place checked by checkPlaceName; the table's
    // code (0 when stored).
    int renamePlace(int id, const QString &name);
    // Rows in table order; each not yet in a place is given placeId.
    AssignOutcome assign(int placeId, const QVector<Row> &rows);
    // The wall or matrix belongs to no place from now on.
    void release(int kind, int id);
    // Releases the members and deletes the place with its links.
    void deletePlace(int id, const QVector<Row> &members);
    // Deletes the wall or matrix with everything that hangs on it, then
    // stops its polling plan and tells its nodes. A refused delete (the
    // table's code, not 0) leaves it, its plan and its nodes as they were.
    int deleteWall(int kind, int id);
    // {"cmd":"deletewall","id":n} to every node of a wall that has an IP,
    // then to its audio nodes that have one, or to every output of a
    // matrix. The number of datagrams handed over.
    static int sendDeleteWall(int kind, int id);
    // The addresses sendDeleteWall tells, in its order.
    static QStringList deleteWallTargets(int kind, int id);

private:
    void setCachedPlace(int kind, int id, int placeId);

    QList<SQLiteDB::PlaceInfo> m_places;
    QVector<SQLiteDB::MatrixInfo> m_matrices;
    QVector<SQLiteDB::WallInfo> m_walls;
};
