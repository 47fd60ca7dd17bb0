/*
 * Checks whole SQLite files, puts them in place of a program database, and makes copies of the
 * local one. install() stages the file in the target's folder, runs check() on it while another
 * thread syncs it to disk, and hands it to swapIn(), which does the replacement under the main
 * database's lock. snapshot() takes the same lock for an online backup. Functions return false on
 * failure and put the reason in an optional string.
 */
#include "db/databaseinstaller.h"

#include <future>

#include <sqlite3.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "app/dbconnection.h"
#include "app/filehelpers.h"
#include "db/installationidentity.h"

namespace DatabaseInstaller {

namespace {

const char kSqliteMagic[] = "SQLite format 3";
// The magic text with its terminating zero.
const int kMagicSize = 16;
// An SQLite file begins with a 100-byte header, so a shorter file cannot be a database with
// content.
const int kSqliteHeaderSize = 100;

void setError(QString *error, const QString &text)
{
    // Callers may pass null when they don't need the reason.
    if (error)
        *error = text;
}

// What SQLite keeps beside a database file while a write is under way.
QStringList companionFiles(const QString &path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

sqlite3 *openReadOnly(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must be
        // closed too; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Both settings have to be in force before the first query reads the file's schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    // SQLite opens an empty file as a valid empty database, so the size and magic are tested on
    // the raw bytes first.
    if (!file.open(QIODevice::ReadOnly) || file.size() < kSqliteHeaderSize)
        return false;
    const QByteArray head = file.read(kMagicSize);
    return head == QByteArray(kSqliteMagic, kMagicSize);
}

// "ok" as the one row of quick_check.
bool quickCheckPasses(sqlite3 *db, QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
        setError(error, QStringLiteral("quick_check cannot run: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(st);
        return false;
    }
    int rows = 0;
    bool ok = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // A sound file gives exactly one row, "ok"; problems come as other rows. A second row
        // turns ok back to false, since rows is then 1.
        ok = rows == 0 && text && qstrcmp(text, "ok") == 0;
        ++rows;
    }
    sqlite3_finalize(st);
    // The return code matters as well: a step that fails part way also ends the loop.
    if (rc != SQLITE_DONE || !ok || rows != 1) {
        setError(error, QStringLiteral("quick_check failed"));
        return false;
    }
    return true;
}

// The shipped schemas have no trigger and no view: one in an arriving file
// would run (or be read) with the program's rights.
bool holdsNoTriggerOrView(sqlite3 *db, QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select type, name from sqlite_master where type in ('trigger', 'view')", -1, &st,
                           nullptr)
        != SQLITE_OK) {
        setError(error, QStringLiteral("the schema cannot be read"));
        sqlite3_finalize(st);
        return false;
    }
    // One step is enough: DONE means there is none, ROW gives the first one for the message, and
    // other codes mean that the schema could not be read.
    const int rc = sqlite3_step(st);
    QString found;
    if (rc == SQLITE_ROW)
        found = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + QLatin1Char(' ')
                + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    // The column texts belong to the statement, so they are copied into found before it is
    // finalized.
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE)
        return true;
    setError(error, rc == SQLITE_ROW ? QStringLiteral("the file holds a %1 the program does not ship").arg(found)
                                     : QStringLiteral("the schema cannot be read"));
    return false;
}

bool holdsRequiredTables(sqlite3 *db, const QStringList &tables, QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select 1 from sqlite_master where type = 'table' and name = ?1", -1, &st, nullptr)
        != SQLITE_OK) {
        setError(error, QStringLiteral("the schema cannot be read"));
        sqlite3_finalize(st);
        return false;
    }
    // One prepared statement serves the whole list and is reset before each new name. The
    // comparison is case-sensitive, so a table stored as "DP_USER" does not count as "dp_user".
    for (const QString &table : tables) {
        const QByteArray name = table.toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) {
            sqlite3_finalize(st);
            setError(error, QStringLiteral("the table %1 is missing").arg(table));
            return false;
        }
    }
    sqlite3_finalize(st);
    return true;
}

// A fresh, unused name beside the main file.
QString siblingName(const QString &mainPath)
{
    QTemporaryFile file(mainPath + QStringLiteral(".incoming.XXXXXX"));
    // The empty file stays on disk after the object is gone, which keeps the name taken until the
    // caller copies over it or removes it. An empty result means that it could not be created.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

// Under the lock: a main database first gets the local administrator and
// peer settings (read from the old file, which no one changes meanwhile);
// then the journal of the old file goes with it to the backup name (a hot
// journal would otherwise be rolled into the new file), the old file gets
// the backup name as a second name, and the new one replaces it.
bool swapIn(const QString &staged, const QString &mainPath, Kind kind, QString *error)
{
    // From here on each way out has to unlock; only this refusal returns without holding the lock.
    if (!lockMainDbFile()) {
        setError(error, QStringLiteral("the database is in use on this thread"));
        return false;
    }
    if (kind == Kind::Main) {
        bool changed = false;
        QString why;
        // The staged file was synced before this step, so it needs a second sync if keepLocal()
        // changed it.
        if (!InstallationIdentity::keepLocal(mainPath, staged, &changed, &why)
            || (changed && !syncFileToDisk(staged))) {
            unlockMainDbFile();
            setError(error, why.isEmpty() ? QStringLiteral("the file could not be written to disk") : why);
            return false;
        }
    }
    const QString backup = backupPathFor(mainPath);
    const QStringList mainCompanions = companionFiles(mainPath);
    const QStringList backupCompanions = companionFiles(backup);
    if (QFileInfo::exists(mainPath)) {
        // The second name is made as "Trivane_bak.db.new" and then moved onto "Trivane_bak.db", so
        // the previous backup stays until its successor is complete. The main path keeps its file
        // meanwhile. Copying is the fallback where a hard link cannot be made.
        const QString link = backup + QStringLiteral(".new");
        // A leftover from an interrupted run would make the link fail.
        removeFile(link);
        const bool kept = (linkFile(mainPath, link) || copyFile(mainPath, link)) && replaceFile(link, backup);
        if (!kept) {
            removeFile(link);
            // A missing backup is only logged; the replacement still goes ahead.
            qWarning().noquote() << "the old database could not be kept as" << backup;
        } else {
            for (int i = 0; i < mainCompanions.size(); ++i) {
                // Companions of the previous backup must not stay beside the new one, as they
                // describe another file. The two lists share their order, so index i is the same
                // suffix in both.
                removeFile(backupCompanions.at(i));
                if (QFileInfo::exists(mainCompanions.at(i)))
                    replaceFile(mainCompanions.at(i), backupCompanions.at(i));
            }
        }
    }
    // Also clears companions that were not moved, as when no main file existed or no backup was
    // kept.
    for (const QString &companion : mainCompanions)
        removeFile(companion);
    const bool replaced = replaceFile(staged, mainPath);
    // Syncing the folder makes the rename itself last through a power loss; syncing the file
    // covers only its content.
    if (replaced)
        syncFolderToDisk(QFileInfo(mainPath).absolutePath());
    unlockMainDbFile();
    if (!replaced)
        setError(error, QStringLiteral("the new database could not replace the old one"));
    return replaced;
}

} // namespace

QString backupPathFor(const QString &mainPath)
{
    // completeBaseName() runs up to the last dot: "a.b.db" gives "a.b_bak.db", and "data" without
    // a suffix gives "data_bak".
    const QFileInfo info(mainPath);
    QString name = info.completeBaseName() + QStringLiteral("_bak");
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

const QStringList &requiredTables(Kind kind)
{
    // The lists are static because the function returns a reference to them.
    static const QStringList tables = {
        QStringLiteral("dp_matrix"), QStringLiteral("dp_matrix_outputs"), QStringLiteral("dp_place"),
        QStringLiteral("dp_source"), QStringLiteral("dp_sys_config"),     QStringLiteral("dp_user"),
        QStringLiteral("dp_wall"),   QStringLiteral("dp_wall_node"),
    };
    static const QStringList logTables = {QStringLiteral("dp_op_log"), QStringLiteral("dp_temp_source")};
    return kind == Kind::Log ? logTables : tables;
}

bool check(const QString &path, QString *error, Kind kind)
{
    // The cheap test on raw bytes comes before SQLite is given the file.
    if (!hasSqliteHeader(path)) {
        setError(error, QStringLiteral("not an SQLite database file"));
        return false;
    }
    sqlite3 *db = openReadOnly(path);
    if (!db) {
        setError(error, QStringLiteral("the file does not open as a database"));
        return false;
    }
    // Read in place rather than copied page by page: the file is ours (it
    // lies beside the main one under a fresh name) and nothing resizes it.
    sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    // The tests stop at the first failure, so error holds the reason of that one.
    const bool ok = quickCheckPasses(db, error) && holdsRequiredTables(db, requiredTables(kind), error)
                    && holdsNoTriggerOrView(db, error);
    sqlite3_close(db);
    return ok;
}

bool install(const QString &incoming, const QString &mainPath, QString *error, Kind kind)
{
    const QFileInfo in(incoming);
    const QFileInfo main(mainPath);
    if (!in.isFile()) {
        setError(error, QStringLiteral("no file to install"));
        return false;
    }
    QString staged = incoming;
    // Staging in the same folder keeps the file on the same file system, which the final rename
    // needs. A file already there is used directly, so the permission and identity changes below
    // are made to the caller's own file.
    const bool beside = in.absoluteDir() == main.absoluteDir();
    if (!beside) {
        staged = siblingName(mainPath);
        if (staged.isEmpty() || !copyFile(incoming, staged)) {
            if (!staged.isEmpty())
                removeFile(staged);
            setError(error, QStringLiteral("the file could not be copied beside the database"));
            return false;
        }
    }
    // Removes only a copy made here; the caller's file is left in place on failure.
    const auto fail = [&](const QString &why) {
        if (!beside)
            removeFile(staged);
        setError(error, why);
        return false;
    };
    // The check reads what the system holds already; the disk need not wait for it.
    std::future<bool> synced = std::async(std::launch::async, [staged] { return syncFileToDisk(staged); });
    QString why;
    const bool checked = check(staged, &why, kind);
    // Waits for the sync before any return, so fail() never removes the file while the other
    // thread is working on it. A failed check is reported ahead of a failed sync.
    const bool onDisk = synced.get();
    if (!checked)
        return fail(why);
    if (!onDisk)
        return fail(QStringLiteral("the file could not be written to disk"));
    // The new main file is for the owner alone, whatever wrote it.
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
    // The reason string is still empty here, because a passed check sets none.
    if (!swapIn(staged, mainPath, kind, &why))
        return fail(why);
    return true;
}

bool snapshot(const QString &mainPath, const QString &copyPath, QString *error)
{
    removeFile(copyPath);
    {
        // Made empty for the owner alone before SQLite fills it: SQLite
        // would create it readable by everyone.
        QFile empty(copyPath);
        if (empty.open(QIODevice::WriteOnly))
            empty.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!lockMainDbFile()) {
        setError(error, QStringLiteral("the database is in use on this thread"));
        return false;
    }
    // Holding the lock keeps this process's own database operations out until both handles are
    // closed.
    sqlite3 *source = QFileInfo(mainPath).isFile() ? openReadOnly(mainPath) : nullptr;
    sqlite3 *copy = nullptr;
    bool ok = false;
    if (!source) {
        setError(error, QStringLiteral("the database does not open"));
    } else if (sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &copy,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               != SQLITE_OK) {
        setError(error, QStringLiteral("the copy cannot be created"));
    } else if (sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main")) {
        // A page count of -1 copies the whole database in one call.
        const int rc = sqlite3_backup_step(backup, -1);
        // Both codes are needed: finish releases the backup and can return OK after a step that
        // stopped on a busy or locked database, while only DONE means that every page was copied.
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
        if (!ok)
            setError(error, QStringLiteral("the database could not be copied: ") + QString::fromUtf8(sqlite3_errmsg(copy)));
    } else {
        // SQLite stores a failure to start the backup in the destination handle, so the message is
        // read from copy.
        setError(error, QStringLiteral("the database could not be copied: ") + QString::fromUtf8(sqlite3_errmsg(copy)));
    }
    // Either handle may be null here, which sqlite3_close accepts. The copy is closed before its
    // files are removed below.
    sqlite3_close(copy);
    sqlite3_close(source);
    unlockMainDbFile();
    if (!ok) {
        removeFile(copyPath);
        for (const QString &companion : companionFiles(copyPath))
            removeFile(companion);
    }
    return ok;
}

} // namespace DatabaseInstaller
