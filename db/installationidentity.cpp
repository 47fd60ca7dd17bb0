/*
 * Carries the administrator record, its rights and the peer setting from the local database into
 * an arriving one. keepLocal reads the same fixed list of parts from both files into memory,
 * compares them, and stops if they agree and no second account bears the administrator's name.
 * Otherwise replace deletes the arriving rows and inserts the local ones within one transaction.
 * The list from allParts ties this together: the parts of a Records are matched to it by index,
 * and the user part has to stay first.
 */
#include "db/installationidentity.h"

#include <algorithm>

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

namespace InstallationIdentity {

namespace {

const char kAdminName[] = "admin";

// The records kept, each as its table and the rows it picks. The rights
// rows are those of user 0.
struct Part
{
    const char *table;
    // Spliced into the SQL as it stands, so it has to be constant text with its own quoting.
    const char *where;
};

const Part kUser = {"dp_user", "\"id\" = 0"};
const Part kRights[] = {
    {"dp_user_wall", "\"user_id\" = 0"},        {"dp_user_matrix", "\"user_id\" = 0"},
    {"dp_user_source", "\"user_id\" = 0"},      {"dp_user_sourcegroup", "\"user_id\" = 0"},
    {"dp_user_place", "\"user_id\" = 0"},
};
const Part kPeerSettings = {"dp_sys_config", "\"name\" = 'config' AND \"key\" = 'manager_ip'"};

// One value as its SQLite type and a byte form that bindCell can turn back. Both are compared, so
// the integer 1 and the text "1" differ.
struct Cell
{
    int type = SQLITE_NULL;
    QByteArray data;
    bool operator==(const Cell &o) const { return type == o.type && data == o.data; }
    // Any fixed order will do, as it serves just to line up the rows of two files; as bytes, 10
    // sorts before 9.
    bool operator<(const Cell &o) const { return type != o.type ? type < o.type : data < o.data; }
};

using Row = QVector<Cell>;

struct Rows
{
    QStringList columns;
    QVector<Row> rows;
    bool operator==(const Rows &o) const { return columns == o.columns && rows == o.rows; }
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QByteArray quoted(const QString &name)
{
    QByteArray q = name.toUtf8();
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

sqlite3 *open(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // These limit what the schema stored in an opened file can make SQLite run, and bar SQL that
    // could corrupt the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

// False also when the query cannot be prepared, so an unreadable file looks like one without the
// table.
bool hasTable(sqlite3 *db, const char *table)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select 1 from sqlite_master where type = 'table' and name = ?1", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

Cell cellOf(sqlite3_stmt *st, int column)
{
    Cell c;
    c.type = sqlite3_column_type(st, column);
    switch (c.type) {
    case SQLITE_INTEGER: c.data = QByteArray::number(sqlite3_column_int64(st, column)); break;
    // 17 significant digits bring a double back exactly through bindCell: 0.1 is kept as
    // 0.10000000000000001.
    case SQLITE_FLOAT: c.data = QByteArray::number(sqlite3_column_double(st, column), 'g', 17); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        c.data = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, column)), sqlite3_column_bytes(st, column));
        break;
    default: break;
    }
    return c;
}

// The rows the part picks, sorted (their order in the file carries nothing);
// none when the table is missing. False when the table cannot be read.
bool read(sqlite3 *db, const Part &part, Rows *out)
{
    *out = Rows();
    if (!hasTable(db, part.table))
        return true;
    const QByteArray sql = "SELECT * FROM " + quoted(QString::fromLatin1(part.table)) + " WHERE " + part.where;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        out->columns << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < n; ++i)
            row << cellOf(st, i);
        out->rows << row;
    }
    sqlite3_finalize(st);
    std::sort(out->rows.begin(), out->rows.end());
    // Any other code means the loop ended on an error, and a partly read table must not pass for
    // the whole.
    return rc == SQLITE_DONE;
}

// What an installation that never had a database has: the shipped
// administrator without a password.
Rows shippedAdministrator()
{
    Rows r;
    r.columns = QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("pwd")};
    r.rows << Row{Cell{SQLITE_INTEGER, "0"}, Cell{SQLITE_TEXT, kAdminName}, Cell{SQLITE_TEXT, QByteArray()}};
    return r;
}

struct Records
{
    QVector<Rows> parts;
    bool operator==(const Records &o) const { return parts == o.parts; }
};

QVector<Part> allParts()
{
    QVector<Part> parts{kUser};
    for (const Part &p : kRights)
        parts << p;
    parts << kPeerSettings;
    return parts;
}

bool readAll(sqlite3 *db, Records *out)
{
    // Appends, so the caller must pass empty Records or the indexes no longer match allParts.
    for (const Part &p : allParts()) {
        Rows rows;
        if (!read(db, p, &rows))
            return false;
        out->parts << rows;
    }
    return true;
}

// Accounts of the arriving file other than user 0 under the administrator's name.
bool otherAdministrators(sqlite3 *db, QVector<qint64> *ids)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT \"id\" FROM \"dp_user\" WHERE \"name\" = ?1 AND \"id\" <> 0", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, kAdminName, -1, SQLITE_STATIC);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        *ids << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool exec(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The table name is quoted here but the column is spliced in as given, so callers pass it already
// quoted.
bool deleteOfUser(sqlite3 *db, const char *table, const char *column, qint64 id)
{
    const QByteArray sql = "DELETE FROM " + quoted(QString::fromLatin1(table)) + " WHERE " + column + " = ?1";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_int64(st, 1, id);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

QStringList columnsOf(sqlite3 *db, const char *table)
{
    QStringList names;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return names;
}

void bindCell(sqlite3_stmt *st, int index, const Cell &c)
{
    switch (c.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, index, c.data.toLongLong()); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, index, c.data.toDouble()); break;
    // constData() is non-null even for an empty array, so an empty text, such as the shipped
    // password, is stored as text and not as NULL.
    case SQLITE_TEXT: sqlite3_bind_text(st, index, c.data.constData(), c.data.size(), SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, index, c.data.constData(), c.data.size(), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, index); break;
    }
}

// The local rows into the arriving table, in the columns both files have.
bool insertRows(sqlite3 *db, const Part &part, const Rows &rows)
{
    // Without local rows the arriving ones simply stay deleted, as with a local file that has no
    // manager_ip.
    if (rows.rows.isEmpty())
        return true;
    const QStringList there = columnsOf(db, part.table);
    QVector<int> picked;
    QByteArray names;
    QByteArray marks;
    // Local columns id, name, pwd, x against arriving id, name, pwd give picked 0, 1, 2 and three
    // marks; x is dropped. SQLite column names ignore case, hence the loose comparison.
    for (int i = 0; i < rows.columns.size(); ++i) {
        if (!there.contains(rows.columns.at(i), Qt::CaseInsensitive))
            continue;
        picked << i;
        names += (names.isEmpty() ? "" : ", ") + quoted(rows.columns.at(i));
        marks += (marks.isEmpty() ? "?" : ", ?");
    }
    if (picked.isEmpty())
        return false;
    const QByteArray sql =
        "INSERT INTO " + quoted(QString::fromLatin1(part.table)) + " (" + names + ") VALUES (" + marks + ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    bool ok = true;
    for (const Row &row : rows.rows) {
        sqlite3_reset(st);
        for (int i = 0; i < picked.size(); ++i)
            bindCell(st, i + 1, row.at(picked.at(i)));
        // The step stands before ok so that each row is tried, while one failure still makes the
        // result false.
        ok = sqlite3_step(st) == SQLITE_DONE && ok;
    }
    sqlite3_finalize(st);
    return ok;
}

bool replace(sqlite3 *db, const Records &local, const QVector<qint64> &others)
{
    const QVector<Part> parts = allParts();
    QVector<qint64> users = others;
    // User 0 is cleared like the others before the local rows take its place: others of 7 and 9
    // give 0, 7, 9.
    users.prepend(0);
    for (qint64 id : qAsConst(users)) {
        if (!deleteOfUser(db, kUser.table, "\"id\"", id))
            return false;
        for (const Part &p : kRights) {
            // A file without one of the rights tables is accepted; the local rows for that table
            // are then dropped below.
            if (hasTable(db, p.table) && !deleteOfUser(db, p.table, "\"user_id\"", id))
                return false;
        }
    }
    if (!exec(db, QByteArray("DELETE FROM \"dp_sys_config\" WHERE ") + kPeerSettings.where))
        return false;
    for (int i = 0; i < parts.size(); ++i) {
        if (hasTable(db, parts.at(i).table) && !insertRows(db, parts.at(i), local.parts.at(i)))
            return false;
    }
    return true;
}

} // namespace

bool keepLocal(const QString &localPath, const QString &arriving, bool *changed, QString *error)
{
    if (changed)
        *changed = false;
    Records local;
    if (QFileInfo::exists(localPath)) {
        bool ok = false;
        // A journal left by a crash must be rolled back before the file is
        // read, which only a writing connection does.
        for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
            local = Records();
            sqlite3 *db = open(localPath, flags);
            // The table test is needed because read takes a missing table for an empty one;
            // without it a damaged local file would be replaced by the shipped administrator and
            // the password lost.
            ok = db && hasTable(db, kUser.table) && readAll(db, &local);
            sqlite3_close(db);
            if (ok)
                break;
        }
        if (!ok) {
            setError(error, QStringLiteral("the local administrator record cannot be read"));
            return false;
        }
    } else {
        // One empty entry per part keeps the indexes in step with allParts.
        for (int i = 0; i < allParts().size(); ++i)
            local.parts << Rows();
    }
    if (local.parts.first().rows.isEmpty())
        local.parts.first() = shippedAdministrator();
    sqlite3 *db = open(arriving, SQLITE_OPEN_READWRITE);
    Records there;
    QVector<qint64> others;
    // otherAdministrators queries dp_user directly, so an arriving file without that table is
    // refused here.
    if (!db || !readAll(db, &there) || !otherAdministrators(db, &others)) {
        sqlite3_close(db);
        setError(error, QStringLiteral("the arriving database cannot be read"));
        return false;
    }
    // The comparison covers user 0 alone, so other accounts named admin are tested apart.
    if (there == local && others.isEmpty()) {
        sqlite3_close(db);
        return true;
    }
    // BEGIN IMMEDIATE takes the write lock up front, so a busy file fails before any row is
    // deleted. The chain stops at the first failure; a failed COMMIT also ends in the ROLLBACK,
    // whose own error after a failed BEGIN does not matter.
    bool ok = exec(db, "BEGIN IMMEDIATE") && replace(db, local, others) && exec(db, "COMMIT");
    if (!ok)
        exec(db, "ROLLBACK");
    sqlite3_close(db);
    if (!ok) {
        setError(error, QStringLiteral("the local administrator record cannot be kept in the arriving database"));
        return false;
    }
    if (changed)
        *changed = true;
    return true;
}

} // namespace InstallationIdentity
