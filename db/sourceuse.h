#pragma once

#include <QStringList>

namespace SQLiteDB {

// Whether some row of `table` refers to one of the source ids (its
// `source_id` is in the list), optionally only rows that also meet
// `condition` (a fixed SQL condition without values, such as "`status` = 1").
// False for an empty list (without opening the database), without database,
// or when the query fails. Long lists are asked in parts, so no statement
// grows past SQLite's limits.
bool anySourceInUse(const char *operation, const char *table, const QStringList &sourceIds,
                    const char *condition = nullptr);

} // namespace SQLiteDB
