#pragma once

// Error lines of the table classes. They go to standard output, not to the
// diagnostic log: "[<operation>:<line> error:] " followed by the text. Failing
// statements are printed as their template (with ? for the values), never with
// the values bound to them.
namespace SQLiteDB {

// Where an error is reported: the qualified operation name and a source line.
struct DbSite
{
    const char *operation;
    int line;
};

void printDbError(const DbSite &site, const char *format, ...) __attribute__((format(printf, 2, 3)));

} // namespace SQLiteDB

#define DB_SITE(operation) (::SQLiteDB::DbSite{(operation), __LINE__})
#define DB_ERROR(operation, ...) ::SQLiteDB::printDbError(DB_SITE(operation), __VA_ARGS__)
