#pragma once

#include <initializer_list>

#include <QByteArray>

struct sqlite3;

// What the scene and plan helpers of the wall and matrix families share:
// statements built from the calling class's table constants, and the tests
// before a new scene or plan is written.
namespace SQLiteDB::FamilyRows {

// The parts joined into one statement text.
QByteArray sql(std::initializer_list<const char *> parts);

// "<class>::<operation>", the operation an error line names.
template <typename Tables>
QByteArray opName(const Tables &tables, const char *operation)
{
    return QByteArray(tables.className) + "::" + operation;
}

// On an open handle: whether the owner already has a row in `table` with the
// id or the name; true also when the test cannot be prepared.
bool idOrNameTaken(sqlite3 *db, const char *table, int wallId, int id, const char *name, const char *op);

} // namespace SQLiteDB::FamilyRows
