#pragma once

#include <cstdint>

#include <QList>
#include <QString>

struct sqlite3;

namespace SQLiteDB {

// One source group of the group tree.
struct SourceGroupInfo
{
    uint32_t id = 0;
    QString name;
    int32_t sort = 0;
    uint32_t parent_id = 0; // 0: a top-level group
};

// "dp_sourcegroup": the tree of source groups (each names its parent), with
// the users' rights to groups ("dp_user_sourcegroup") and the groups each
// place shows ("dp_place_sourcegroup"). A source belongs to one group through
// its group_id. Deleting a group deletes its sub-groups and all their sources.
class SourceGroupTable
{
public:
    // The deepest a group tree is followed; a parent cycle in stored data
    // ends there too.
    static constexpr int kMaxDepth = 64;

    // Replaces the group with the record's id, gives the user the right to it
    // and shows it in every place, all or nothing. 0; 10 no account "admin"
    // exists; 4 failed; 1; 7 null record.
    int add(const SourceGroupInfo *info, int userId);
    // Renames and moves the group. 0 (also when there is no such group); 6
    // failed; 1; 7 null record.
    int update(const SourceGroupInfo *info);
    // Deletes the group and all its descendants with their rights, place
    // links and sources (as SourceTable::dels), all or nothing. 0; 5 failed; 1.
    int del(int groupId);
    // Deletes exactly these groups with their rights and place links; their
    // sub-groups and sources stay. 0; 5 failed; 1.
    int dels(const QList<int> &groupIds);
    // Every source (SourceTable::delAll with the user id), every group and
    // every right to a group, all or nothing. 0; 5 failed; 1.
    int delAll(int userId);
    // Appends the groups the user has a right to (of one place), parents
    // first (by parent id). 0 (also when none); 8 prepare failure; 1.
    int getList(QList<SourceGroupInfo> &list, int userId);
    int getListByPlace(QList<SourceGroupInfo> &list, int placeId, int userId);
    // Appends every group, by parent id. 0 at least one; 8 none or prepare
    // failure; 1.
    int getAll(QList<SourceGroupInfo> &list);
    // The group with the highest id. 0; 8 empty table (the record's id is
    // then 0) or prepare failure; 1; 7 null record.
    int getMaxIdData(SourceGroupInfo *info);

    // On an open handle, inside the caller's transaction.
    static int getAll(sqlite3 *db, QList<SourceGroupInfo> &list);
    // Appends every descendant's id once (never the group's own), nearest
    // first. 0 at least one; 8 none or prepare failure.
    static int getAllChildID(sqlite3 *db, int groupId, QList<int> &ids);
    // SQLite's result of deleting the group rows.
    static int deleteGroups(sqlite3 *db, const QList<int> &groupIds);
};

} // namespace SQLiteDB
