#pragma once

#include <QList>
#include <QStringList>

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
};

} // namespace SQLiteDB
