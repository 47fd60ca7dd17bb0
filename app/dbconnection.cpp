#include "app/dbconnection.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include <QFile>
#include <QtGlobal>

#include "app/dbpaths.h"

namespace {

// Constructed before main runs, so it exists before any thread can ask for it.
std::mutex g_dbMutex;
// The thread that holds g_dbMutex. Only that thread stores its own id here, so
// a thread that reads its own id owns the mutex and may use g_mainDb.
std::atomic<std::thread::id> g_dbOwner{};
sqlite3 *g_mainDb = nullptr;
sqlite3 *g_logDb = nullptr;

// How long a statement waits for a lock that another process holds.
constexpr int kBusyTimeoutMs = 5000;

bool ownsMainDb()
{
    return g_dbOwner.load() == std::this_thread::get_id();
}

// Opens an existing database file for reading and writing. The file may come
// from elsewhere (a peer, a project package), so the connection refuses
// writable_schema tricks and schema-borne functions it did not declare.
sqlite3 *openExisting(const QString &path)
{
    // sqlite3_open of an empty name silently opens a private temporary database.
    if (path.isEmpty())
        return nullptr;
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // The files hold the accounts' password hashes: for the owner alone, as
    // the journals SQLite makes beside them (they take the file's mode).
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    if (QFile::permissions(path) & others)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

int execOn(sqlite3 *db, const char *sql)
{
    if (!db)
        return SQLITE_MISUSE;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace

int openDB()
{
    // The mutex is not recursive: a second open on the same thread would wait
    // for itself forever. It fails instead, leaving the first open alone.
    if (ownsMainDb()) {
        qCritical("openDB: this thread already holds the main database");
        return 1;
    }
    g_dbMutex.lock();
    g_mainDb = nullptr;
    sqlite3 *db = openExisting(dbPaths().mainDb);
    if (!db) {
        g_dbMutex.unlock();
        return 1;
    }
    g_mainDb = db;
    g_dbOwner.store(std::this_thread::get_id());
    return 0;
}

int closeDB()
{
    if (!ownsMainDb())
        return 0;
    if (g_mainDb) {
        sqlite3_close(g_mainDb);
        g_mainDb = nullptr;
    }
    g_dbOwner.store(std::thread::id());
    g_dbMutex.unlock();
    return 0;
}

bool lockMainDbFile()
{
    if (ownsMainDb()) {
        qCritical("lockMainDbFile: this thread already holds the main database");
        return false;
    }
    g_dbMutex.lock();
    g_mainDb = nullptr;
    g_dbOwner.store(std::this_thread::get_id());
    return true;
}

void unlockMainDbFile()
{
    closeDB();
}

int beginTransaction()
{
    return execOn(mainDbHandle(), "BEGIN;");
}

int commitTransaction()
{
    return execOn(mainDbHandle(), "COMMIT;");
}

int rollbackTransaction()
{
    return execOn(mainDbHandle(), "ROLLBACK;");
}

sqlite3 *mainDbHandle()
{
    return ownsMainDb() ? g_mainDb : nullptr;
}

int openLogDB()
{
    if (g_logDb) {
        sqlite3_close(g_logDb);
        g_logDb = nullptr;
    }
    g_logDb = openExisting(dbPaths().logDb);
    return g_logDb ? 0 : 1;
}

void closeLogDB()
{
    if (g_logDb) {
        sqlite3_close(g_logDb);
        g_logDb = nullptr;
    }
}

int beginLogTransaction()
{
    return execOn(g_logDb, "BEGIN;");
}

int commitLogTransaction()
{
    return execOn(g_logDb, "COMMIT;");
}

int rollbackLogTransaction()
{
    return execOn(g_logDb, "ROLLBACK;");
}

sqlite3 *logDbHandle()
{
    return g_logDb;
}

int rowExistsCallback(void *flag, int columnCount, char **values, char ** /*columnNames*/)
{
    int *found = static_cast<int *>(flag);
    if (!found)
        return 0;
    *found = 0;
    for (int i = 0; i < columnCount; ++i) {
        if (values && values[i]) {
            *found = 1;
            break;
        }
    }
    return 0;
}
