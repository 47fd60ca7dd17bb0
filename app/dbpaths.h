#pragma once

#include <QString>

// The four database file paths, filled once at start-up and read by the
// database connection helpers. Empty while the database files are missing.
struct DbPaths
{
    QString mainDb;
    QString mainDbBackup;
    QString logDb;
    QString logDbBackup;
};

DbPaths &dbPaths();

// Fills the paths for the files under "<base>/Resources/data/database" (base
// is the working folder, "."). Returns false, with a warning in the log, when a
// database file is missing; the path entries of that file then stay empty.
bool initDbPaths(const QString &base = QStringLiteral("."));

// Empties the four paths, so that initDbPaths looks again (tests).
void resetDbPaths();
