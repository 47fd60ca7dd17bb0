#include "tests/support/testdatabase.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>

#include "app/dbpaths.h"

namespace {

sqlite3 *openFile(const QString &path, bool create)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        qWarning() << "cannot open" << path << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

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

} // namespace

TestDatabase::TestDatabase(Files files)
{
    if (!m_dir.isValid())
        return;
    if (files == Files::Shipped) {
        m_valid = m_dir.copyShippedDatabases() && initPaths();
    } else {
        resetDbPaths();
        m_valid = true;
    }
}

TestDatabase::~TestDatabase()
{
    resetDbPaths();
}

QString TestDatabase::path(Db db) const
{
    return m_dir.filePath(db == Db::Main ? QStringLiteral("Resources/data/database/Trivane.db")
                                         : QStringLiteral("Resources/data/database/Trivane_Log.db"));
}

bool TestDatabase::create(const QByteArray &sql, Db db)
{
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

QList<QStringList> TestDatabase::rows(const QByteArray &sql, Db db)
{
    QList<QStringList> result;
    sqlite3 *handle = openFile(path(db), false);
    if (!handle)
        return result;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        qWarning() << "SQL failed:" << sqlite3_errmsg(handle) << sql;
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char *text = sqlite3_column_text(stmt, i);
                row << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QStringLiteral("NULL"));
            }
            result << row;
        }
    }
    sqlite3_finalize(stmt);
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

QString TestDatabase::value(const QByteArray &sql, Db db)
{
    return column(sql, db).value(0);
}

QStringList TestDatabase::tableInfo(const QString &table, Db db)
{
    QStringList result;
    const QByteArray sql = "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('"
                           + table.toUtf8().replace('\'', "''") + "')";
    for (const QStringList &row : rows(sql, db))
        result << row.join(QLatin1Char(' '));
    return result;
}

QStringList TestDatabase::tables(Db db)
{
    return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", db);
}

QByteArray TestDatabase::fileHash(Db db) const
{
    QFile file(path(db));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}
