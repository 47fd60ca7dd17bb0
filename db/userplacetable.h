#pragma once

#include <QList>

#include "db/userlinktable.h"

namespace SQLiteDB {

// "dp_user_place": the places each user may use.
class UserPlaceTable
{
public:
    UserPlaceTable();

    // Grants the places the user lacks, all or nothing. 0 (also for an empty
    // list); 4 failed; 1.
    int adds(int userId, const QList<int> &placeIds);
    // 0 (also for an empty list); 5 failed; 1.
    int dels(int userId, const QList<int> &placeIds);
    // Appends the user's place ids in ascending order. 0 at least one; 8 none
    // or prepare failure; 1.
    int get(int userId, QList<int> &placeIds);

private:
    UserLinkTable m_links;
};

} // namespace SQLiteDB
