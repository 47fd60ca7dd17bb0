#pragma once

#include <cstddef>

struct sqlite3;

// The operations on the row of a wall or a matrix (the owner) that reach the
// tables hanging on it, where the owner's id is the column `wall_id`. Table
// names are constants of the calling class.
namespace SQLiteDB::OwnerRows {

// A fixed list of the owner's child tables.
struct TableList
{
    const char *const *names;
    std::size_t count;

    // Implicit, so that a class's constant array of names passes as it is.
    template <std::size_t N>
    TableList(const char *const (&tables)[N]) : names(tables), count(N) {}
    const char *const *begin() const { return names; }
    const char *const *end() const { return names + count; }
};

// On an open handle: whether the owner exists.
bool exists(sqlite3 *db, const char *owner, int id, const char *op);
// 0 when some owner belongs to the place; 8 otherwise; 1.
int checkPlaceBind(const char *owner, int placeId, const char *op);
// On an open handle, inside the caller's transaction: links the user "admin"
// to the owner unless linked already (other users' links stay). SQLite's
// result.
int linkAdministrator(sqlite3 *db, const char *linkTable, int id, const char *op);
// Sets the protocol of the owner and of its rows in the tables (a table that
// an older file lacks is passed over). 0; 4 when a row could not be written
// (nothing kept) or nothing could be committed; 1.
int setProtocol(const char *owner, TableList tables, int id, int protocol, const char *op);
// The same on an open handle, inside the caller's transaction: SQLite's result.
int setProtocolIn(sqlite3 *db, const char *owner, TableList tables, int id, int protocol, const char *op);
// Deletes the owner's rows in the tables, in order, then the owner's own row.
// The tables' outcomes are ignored: a table that an older file lacks must not
// keep the owner alive. 0; 4 when the owner's own row could not be deleted
// (nothing kept) or nothing could be committed; 1.
int deleteWithChildren(const char *owner, TableList tables, int id, const char *op);

} // namespace SQLiteDB::OwnerRows
