#include "app/dbconnection.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <QtGlobal>

#include "app/dbpaths.h"

namespace {

// Constructed before main runs, so it exists before any thread can ask for it.
std::mutex g_dbMutex;
// The thread that holds g_dbMutex. Only that thread stores its own id here, so
// a thread that reads its own id owns the mutex and may use g_mainDb.
std::atomic<std::thread::id> g_dbOwner{};
// The holder's connection while it holds the mutex, else null.
sqlite3 *g_mainDb = nullptr;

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
    // The undo records of a savepoint (one per record of a batch) stay in
    // memory instead of spilling into a temporary file; what reaches the
    // database file and its journal is the same.
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    return db;
}

int execOn(sqlite3 *db, const char *sql)
{
    if (!db)
        return SQLITE_MISUSE;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The file a path names now, as the system tells files apart.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &o) const { return device == o.device && inode == o.inode; }
};

bool identify(const QByteArray &name, FileIdentity *id)
{
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return false;
    id->device = st.st_dev;
    id->inode = st.st_ino;
    return true;
}

// A connection a thread keeps between its accesses, so that an access costs
// neither opening the file nor reading its schema. It serves only the file it
// was opened on: when the configured path changes, or the path (relative to
// the working folder of the moment) names another file than the open one (the
// file was replaced, renamed or deleted, or the working folder changed), the
// next access opens the file anew.
class KeptConnection
{
public:
    ~KeptConnection() { close(); }

    sqlite3 *acquire(const QString &path)
    {
        if (m_db && !servesFile(path))
            close();
        if (!m_db && !path.isEmpty()) {
            m_name = QFile::encodeName(path);
            m_db = openExisting(path);
            if (m_db && !identify(m_name, &m_file))
                close();
            if (m_db)
                m_path = path;
        }
        if (m_db)
            refreshSchema();
        return m_db;
    }

    // Ends an access as closing the file used to: what is still uncommitted is
    // rolled back and statements left running let go of their locks.
    void release()
    {
        if (!m_db)
            return;
        for (sqlite3_stmt *st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st)) {
            if (sqlite3_stmt_busy(st))
                sqlite3_reset(st);
        }
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }

    void close()
    {
        sqlite3_finalize(m_probe);
        m_probe = nullptr;
        if (m_db) {
            // A statement still prepared would keep a plain close from closing.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        m_path.clear();
        m_name.clear();
        m_file = FileIdentity();
    }

private:
    // Another connection (another process) may have changed the schema since
    // the last access. A statement on the schema table checks it and reads
    // it again when it changed, so the access prepares its statements
    // against the schema of the moment, as on a connection opened for it.
    void refreshSchema()
    {
        if (!m_probe
            && sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master LIMIT 0", -1, &m_probe, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_probe);
            m_probe = nullptr;
            return;
        }
        sqlite3_step(m_probe);
        sqlite3_reset(m_probe);
    }

    bool servesFile(const QString &path) const
    {
        FileIdentity now;
        return path == m_path && identify(m_name, &now) && now == m_file;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_probe = nullptr;
    QString m_path;
    QByteArray m_name;
    FileIdentity m_file;
};

// Every thread's kept main-database connection, so that work on the file as a
// whole can make all of them let the file go. A thread's entry is used by that
// thread only while it holds g_dbMutex, and by the holder of both mutexes;
// it leaves the list, under g_keptMutex, when its thread ends.
std::mutex g_keptMutex;
std::vector<KeptConnection *> g_keptMain;

struct ThreadConnections
{
    ThreadConnections()
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        g_keptMain.push_back(&main);
    }
    ~ThreadConnections()
    {
        {
            const std::lock_guard<std::mutex> lock(g_keptMutex);
            g_keptMain.erase(std::remove(g_keptMain.begin(), g_keptMain.end(), &main), g_keptMain.end());
            main.close();
        }
        // A thread that ends inside an access gives the database back.
        if (ownsMainDb()) {
            g_mainDb = nullptr;
            g_dbOwner.store(std::thread::id());
            g_dbMutex.unlock();
        }
    }

    KeptConnection main;
    KeptConnection log;
    // The log connection as the calling thread sees it: set from openLogDB
    // to closeLogDB.
    sqlite3 *logOpen = nullptr;
};

ThreadConnections &threadConnections()
{
    thread_local ThreadConnections connections;
    return connections;
}

// Under g_dbMutex: no thread is inside an access, so no kept connection is in use.
void closeEveryKeptMainConnection()
{
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    for (KeptConnection *kept : g_keptMain)
        kept->close();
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
    KeptConnection &kept = threadConnections().main;
    g_dbMutex.lock();
    g_mainDb = nullptr;
    sqlite3 *db = kept.acquire(dbPaths().mainDb);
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
        threadConnections().main.release();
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
    // The file may be replaced or copied meanwhile: every thread opens it anew
    // on its next access, and none holds the old one open.
    closeEveryKeptMainConnection();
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
    ThreadConnections &connections = threadConnections();
    if (connections.logOpen)
        connections.log.release();
    connections.logOpen = connections.log.acquire(dbPaths().logDb);
    return connections.logOpen ? 0 : 1;
}

void closeLogDB()
{
    ThreadConnections &connections = threadConnections();
    if (connections.logOpen) {
        connections.log.release();
        connections.logOpen = nullptr;
    }
}

int beginLogTransaction()
{
    return execOn(logDbHandle(), "BEGIN;");
}

int commitLogTransaction()
{
    return execOn(logDbHandle(), "COMMIT;");
}

int rollbackLogTransaction()
{
    return execOn(logDbHandle(), "ROLLBACK;");
}

sqlite3 *logDbHandle()
{
    return threadConnections().logOpen;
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
