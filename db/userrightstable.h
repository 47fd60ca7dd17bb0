#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

#include "db/matrixtable.h"
#include "db/placetable.h"
#include "db/sourcegrouptable.h"
#include "db/walltable.h"

namespace SQLiteDB {

// The links one change of a user's rights grants and takes away, over the
// five link tables. A tick on a group of thousands of sources is one change.
struct UserRightsChange
{
    QList<int> linkGroups;
    QList<int> unlinkGroups;
    QStringList linkSources;
    QStringList unlinkSources;
    QList<int> linkPlaces;
    QList<int> unlinkPlaces;
    QList<int> linkWalls;
    QList<int> unlinkWalls;
    QList<int> linkMatrices;
    QList<int> unlinkMatrices;

    bool isEmpty() const;
};

// A source as the rights trees show it.
struct UserRightsSource
{
    QString id;
    QString name;
    int groupId = 0;
};

// What the rights trees offer: every group (by parent id), the sources and
// places of the administrator (sources by sort, then name), and every wall
// and matrix (in table order; only id, name and place id are filled).
struct UserRightsTree
{
    QList<SourceGroupInfo> groups;
    QList<UserRightsSource> sources;
    QList<PlaceInfo> places;
    QVector<MatrixInfo> matrices;
    QVector<WallInfo> walls;
};

// The links one user holds in the five tables, as stored.
struct UserRightsLinks
{
    QList<int> groups;
    QStringList sources;
    QList<int> places;
    QList<int> walls;
    QList<int> matrices;
};

// Writes a rights change to "dp_user_sourcegroup", "dp_user_source",
// "dp_user_place", "dp_user_wall" and "dp_user_matrix" in one transaction:
// every link is written or none is. Granted links that exist are not
// written twice; a granted source is stored with the name "NULL" and the
// transfer type 1, as every right written by the users page.
class UserRightsTable
{
public:
    // 0 (also for an empty change); 4 a write failed (nothing kept); 1 no
    // database.
    int apply(int userId, const UserRightsChange &change);

    // Both read in one look at the database (a page shows thousands of
    // items at once). 0 when every statement ran; 8 a prepare failure
    // (what was read stays); 1 no database.
    int readTree(int adminId, UserRightsTree &tree);
    int readLinks(int userId, UserRightsLinks &links);
};

} // namespace SQLiteDB
