/*
 * Keeps one set of database paths for the whole process. initDbPaths fills in just the paths that
 * are still empty and whose file exists, so calling it again after a failure retries what is
 * missing. To switch to another base, resetDbPaths has to come first.
 */
#include "app/dbpaths.h"

#include <QDebug>
#include <QFileInfo>

DbPaths &dbPaths()
{
    static DbPaths paths;
    return paths;
}

bool initDbPaths(const QString &base)
{
    DbPaths &p = dbPaths();
    const QString dir = base + QStringLiteral("/Resources/data/database/");
    if (p.mainDb.isEmpty()) {
        p.mainDbBackup.clear();
        const QString file = dir + QStringLiteral("Trivane.db");
        if (!QFileInfo::exists(file)) {
            qWarning().noquote() << "dbfile is not exist " + file;
            return false;
        }
        qDebug().noquote() << file;
        p.mainDb = file;
        p.mainDbBackup = dir + QStringLiteral("Trivane_bak.db");
    }
    // When the log file is missing, the result is false but the main paths set above stay.
    if (p.logDb.isEmpty()) {
        p.logDbBackup.clear();
        const QString file = dir + QStringLiteral("Trivane_Log.db");
        if (!QFileInfo::exists(file)) {
            qWarning().noquote() << "dbfile is not exist " + file;
            return false;
        }
        qDebug().noquote() << file;
        p.logDb = file;
        p.logDbBackup = dir + QStringLiteral("Trivane_Log_bak.db");
    }
    return true;
}

void resetDbPaths()
{
    dbPaths() = DbPaths();
}
