/*
 * Gives a test its own database files in a temporary directory and direct SQLite access to them.
 * Each call that runs SQL opens the file, does its work and closes it again, so no handle stays
 * open between calls. Plain SQL goes through execOn() or a direct prepare, while SQL with values
 * goes through prepareOne(), bindAll() and stepAll(). Results come back as text, with column() and
 * value() narrowing what rows() returns. The application's database paths are set through
 * initPaths() and reset on destruction.
 */
#include "tests/support/testdatabase.h"

#include <sqlite3.h>

#include <limits>

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include "app/dbpaths.h"

namespace {

// Without the create flag a missing file is an error, so a wrong path does not leave a new empty
// database behind.
sqlite3 *openFile(const QString &path, bool create)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        qWarning() << "cannot open" << path << sqlite3_errmsg(db);
        // SQLite can hand out a handle even when opening fails, and it must still be closed, after
        // its message has been read.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The text may hold several statements. They run in order up to the first failure, and the ones
// before it keep their effect unless a transaction is open.
bool execOn(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        qWarning() << "SQL failed:" << error << sql;
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Failing statements are logged as their text only, never with the values.
sqlite3_stmt *prepareOne(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK) {
        qWarning() << "SQL failed:" << sqlite3_errmsg(db) << sql;
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // What follows the first statement: "SELECT 1; SELECT 2" leaves "SELECT 2" and is refused,
    // "SELECT 1; " leaves only a space and passes. Empty text gives no statement at all and is
    // refused as well.
    const QByteArray rest = QByteArray(tail, int(sql.constData() + sql.size() - tail)).trimmed();
    if (!stmt || !rest.isEmpty()) {
        qWarning() << "SQL with bound values must be exactly one statement:" << sql;
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

bool bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params, const QByteArray &sql)
{
    // Resetting and clearing let execEach() run one prepared statement again with new values, none
    // left over from the row before.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // SQLite reports the highest parameter number, so a statement that uses ?1 twice takes one
    // value.
    if (params.size() != sqlite3_bind_parameter_count(stmt)) {
        qWarning() << "SQL takes" << sqlite3_bind_parameter_count(stmt) << "values, given" << params.size() << sql;
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (v.userType()) {
        // An invalid QVariant, such as QVariant(), is the way to pass NULL.
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            // A null QString or QByteArray is still the empty text, not NULL.
            const QByteArray text = v.userType() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
            // A null pointer would bind NULL, hence the "" for empty text. SQLITE_TRANSIENT makes
            // SQLite copy the bytes, since the local array is gone before the statement is
            // stepped.
            rc = sqlite3_bind_text(stmt, index, text.isEmpty() ? "" : text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            // SQLite integers are signed: 2^63 would turn into the lowest negative number, so it
            // is refused.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
                qWarning() << "value" << index << "does not fit a 64-bit integer:" << sql;
                return false;
            }
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        default:
            qWarning() << "value" << index << "has a type that is not bound:" << v.typeName() << sql;
            return false;
        }
        if (rc != SQLITE_OK) {
            qWarning() << "binding value" << index << "failed:" << sqlite3_errmsg(db) << sql;
            return false;
        }
    }
    return true;
}

// Steps the statement to its end, collecting the rows when asked.
bool stepAll(sqlite3 *db, sqlite3_stmt *stmt, const QByteArray &sql, QList<QStringList> *rows)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Unwanted rows are still stepped over, so that the statement runs to its end.
        if (!rows)
            continue;
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char *text = sqlite3_column_text(stmt, i);
            // NULL becomes the text "NULL", which a test can't tell from a stored string of that
            // spelling.
            row << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QStringLiteral("NULL"));
        }
        *rows << row;
    }
    if (rc != SQLITE_DONE) {
        qWarning() << "SQL failed:" << sqlite3_errmsg(db) << sql;
        return false;
    }
    return true;
}

bool runBound(sqlite3 *db, const QByteArray &sql, const QVariantList &params, QList<QStringList> *rows)
{
    sqlite3_stmt *stmt = prepareOne(db, sql);
    if (!stmt)
        return false;
    // A failed binding skips the stepping, and the statement is finalised either way.
    const bool ok = bindAll(db, stmt, params, sql) && stepAll(db, stmt, sql, rows);
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

TestDatabase::TestDatabase(Files files)
{
    if (!m_dir.isValid())
        return;
    if (files == Files::Shipped) {
        m_valid = m_dir.copyShippedDatabases() && initPaths();
    } else {
        // No database is copied and the paths stay reset; create() makes a file and initPaths()
        // sets the paths.
        resetDbPaths();
        m_valid = true;
    }
}

TestDatabase::~TestDatabase()
{
    // The reset concerns paths kept outside this object, so the end of one TestDatabase also takes
    // them from another that is still alive.
    resetDbPaths();
}

QString TestDatabase::path(Db db) const
{
    return m_dir.filePath(db == Db::Main ? QStringLiteral("Resources/data/database/Trivane.db")
                                         : QStringLiteral("Resources/data/database/Trivane_Log.db"));
}

bool TestDatabase::create(const QByteArray &sql, Db db)
{
    // The old file goes first, so the SQL starts from an empty database.
    QFile::remove(path(db));
    sqlite3 *handle = openFile(path(db), true);
    if (!handle)
        return false;
    const bool ok = execOn(handle, sql);
    sqlite3_close(handle);
    return ok;
}

bool TestDatabase::initPaths()
{
    resetDbPaths();
    return initDbPaths(m_dir.path());
}

bool TestDatabase::exec(const QByteArray &sql, Db db)
{
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return false;
    const bool ok = execOn(handle, sql);
    sqlite3_close(handle);
    return ok;
}

bool TestDatabase::exec(const QByteArray &sql, const QVariantList &params, Db db)
{
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return false;
    const bool ok = runBound(handle, sql, params, nullptr);
    sqlite3_close(handle);
    return ok;
}

// Prepares the statement once and runs it for each row in one transaction: if the third of five
// rows fails, the first two are undone too. An empty list still checks the SQL.
bool TestDatabase::execEach(const QByteArray &sql, const QList<QVariantList> &rowsOfParams, Db db)
{
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return false;
    bool ok = execOn(handle, "BEGIN");
    sqlite3_stmt *stmt = ok ? prepareOne(handle, sql) : nullptr;
    ok = ok && stmt;
    for (int i = 0; ok && i < rowsOfParams.size(); ++i)
        ok = bindAll(handle, stmt, rowsOfParams.at(i), sql) && stepAll(handle, stmt, sql, nullptr);
    // Finalised before the transaction ends; for a null statement this does nothing.
    sqlite3_finalize(stmt);
    if (ok)
        ok = execOn(handle, "COMMIT");
    // Autocommit is off only inside a transaction. If BEGIN failed or SQLite has already rolled
    // back, there is nothing to undo and ROLLBACK would itself fail.
    if (!ok && !sqlite3_get_autocommit(handle))
        execOn(handle, "ROLLBACK");
    sqlite3_close(handle);
    return ok;
}

QList<QStringList> TestDatabase::rows(const QByteArray &sql, Db db)
{
    QList<QStringList> result;
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return result;
    sqlite3_stmt *stmt = nullptr;
    // Only the first statement of the text is run here. If stepping fails, the rows read so far
    // are still returned.
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qWarning() << "SQL failed:" << sqlite3_errmsg(handle) << sql;
    else if (stmt)
        stepAll(handle, stmt, sql, &result);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return result;
}

QList<QStringList> TestDatabase::rows(const QByteArray &sql, const QVariantList &params, Db db)
{
    QList<QStringList> result;
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return result;
    // Unlike the overload without values, a failure returns no rows at all.
    if (!runBound(handle, sql, params, &result))
        result.clear();
    sqlite3_close(handle);
    return result;
}

QStringList TestDatabase::column(const QByteArray &sql, Db db)
{
    QStringList result;
    for (const QStringList &row : rows(sql, db))
        result << row.value(0);
    return result;
}

QStringList TestDatabase::column(const QByteArray &sql, const QVariantList &params, Db db)
{
    QStringList result;
    for (const QStringList &row : rows(sql, params, db))
        result << row.value(0);
    return result;
}

QString TestDatabase::value(const QByteArray &sql, Db db)
{
    // Without a row the result is an empty string, the same as for a stored empty text.
    return column(sql, db).value(0);
}

QString TestDatabase::value(const QByteArray &sql, const QVariantList &params, Db db)
{
    return column(sql, params, db).value(0);
}

QStringList TestDatabase::tableInfo(const QString &table, Db db)
{
    QStringList result;
    for (const QStringList &row :
         rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", {table}, db))
        result << row.join(QLatin1Char(' '));
    return result;
}

QStringList TestDatabase::tables(Db db)
{
    // Sorted so that the result does not depend on creation order. Internal tables such as
    // sqlite_sequence are listed too.
    return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", db);
}

QByteArray TestDatabase::fileHash(Db db) const
{
    QFile file(path(db));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Covers the bytes of the main file only, so changes still held in a separate journal or WAL
    // file don't show.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

QByteArray TestDatabase::fileBytes(Db db) const
{
    QFile file(path(db));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Returns the bytes of a changed copy; the shipped file itself is only read. The temporary
// directory goes when the method returns, so the content is read into memory first.
QByteArray TestDatabase::shippedWith(const QByteArray &sql)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/database/Trivane.db"), copy))
        return QByteArray();
    // QFile::copy() carries the permissions over, so a copy of a read-only file could not be
    // changed without this.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *handle = openFile(copy, false);
    if (!handle)
        return QByteArray();
    const bool ok = sql.isEmpty() || execOn(handle, sql);
    // Closed before the file is read, so that SQLite has finished with it.
    sqlite3_close(handle);
    QFile file(copy);
    if (!ok || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
