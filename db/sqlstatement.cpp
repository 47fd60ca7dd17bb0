/*
 * Carries one SQLite statement from prepare to finalize. The constructor compiles the text and
 * records the outcome; values are then bound, and next() or exec() steps the statement. The column
 * readers look at the row on which the last successful next() stopped. Failures are printed and
 * kept as result codes, not thrown, and reset() takes the statement back to before its first step
 * so that it can be bound and run again.
 */
#include "db/sqlstatement.h"

#include <cstring>

#include <sqlite3.h>

namespace SQLiteDB {

SqlStatement::SqlStatement(sqlite3 *db, const char *sql, const DbSite &site)
    : m_db(db), m_site(site)
{
    // A null handle is not passed to SQLite; the statement stays invalid and reports
    // SQLITE_MISUSE.
    if (!db) {
        m_prepareResult = SQLITE_MISUSE;
    } else {
        m_prepareResult = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (m_prepareResult != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    if (!m_stmt) {
        // SQLite reports success without a statement for a text of blanks or comments alone.
        // Unless the code were replaced, exec() would return SQLITE_OK although nothing ran.
        if (m_prepareResult == SQLITE_OK)
            m_prepareResult = SQLITE_ERROR; // an empty text
        printDbError(m_site, "SQL:%s\n", sql ? sql : "");
        printDbError(m_site, "prepare error ret : %d, \n", m_prepareResult);
    }
    m_lastResult = m_prepareResult;
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqlStatement::bind(int index, int value)
{
    sqlite3_bind_int(m_stmt, index, value);
}

void SqlStatement::bind(int index, unsigned value)
{
    // Goes through 64 bits because the upper half of the unsigned range does not fit an int:
    // 4000000000 would be stored as -294967296.
    sqlite3_bind_int64(m_stmt, index, static_cast<sqlite3_int64>(value));
}

void SqlStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqlStatement::bind(int index, const char *text)
{
    if (!text)
        sqlite3_bind_null(m_stmt, index);
    else
        sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_TRANSIENT);
}

void SqlStatement::bind(int index, const QString &text)
{
    // The UTF-8 bytes are a temporary that is gone after this line, so the overload taking them
    // must bind with SQLITE_TRANSIENT, which makes SQLite copy the text.
    bind(index, text.toUtf8());
}

void SqlStatement::bind(int index, const QByteArray &text)
{
    // A null QByteArray still stands for an empty text, never for NULL.
    sqlite3_bind_text(m_stmt, index, text.isNull() ? "" : text.constData(), text.size(), SQLITE_TRANSIENT);
}

void SqlStatement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

bool SqlStatement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_lastResult = SQLITE_OK;
        return true;
    }
    // The end of the rows and an error both return false; lastResult() tells them apart.
    if (rc == SQLITE_DONE) {
        m_lastResult = SQLITE_OK;
    } else {
        m_lastResult = rc;
        reportStepError(rc);
    }
    return false;
}

int SqlStatement::exec()
{
    if (!m_stmt)
        return m_prepareResult;
    int rc;
    // Rows that the statement yields are stepped over and dropped, so a query whose rows matter
    // needs next().
    do {
        rc = sqlite3_step(m_stmt);
    } while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE) {
        m_lastResult = SQLITE_OK;
    } else {
        m_lastResult = rc;
        reportStepError(rc);
    }
    return m_lastResult;
}

void SqlStatement::reset()
{
    // Rewinding alone would keep the old values bound, so they are cleared separately; a
    // placeholder not bound again then reads as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_lastResult = m_prepareResult;
}

void SqlStatement::reportStepError(int rc)
{
    printDbError(m_site, "SQL:%s, error: %s ,  error ret : %d, \n", sql(), sqlite3_errmsg(m_db), rc);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

int SqlStatement::columnIndex(const char *name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const char *column = sqlite3_column_name(m_stmt, i);
        if (column && sqlite3_stricmp(column, name) == 0)
            return i;
    }
    return -1;
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int SqlStatement::columnInt(int column) const
{
    return sqlite3_column_int(m_stmt, column);
}

qint64 SqlStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqlStatement::columnString(int column) const
{
    return QString::fromUtf8(columnBytes(column));
}

QByteArray SqlStatement::columnBytes(int column) const
{
    // The text is fetched before its length because this call may convert the value to UTF-8, and
    // the byte count has to describe the converted text.
    const unsigned char *text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(text), sqlite3_column_bytes(m_stmt, column));
}

void SqlStatement::copyColumn(int column, char *field, std::size_t width) const
{
    if (!field || width == 0)
        return;
    field[0] = '\0';
    const unsigned char *text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return;
    std::size_t length = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    if (length > width - 1) {
        length = width - 1;
        // Back off over continuation bytes so that no character is cut in two.
        std::size_t cut = length;
        // With width 4, "abé" has the bytes 61 62 C3 A9: the cut starts at 3, finds the
        // continuation byte A9, moves to 2 and stops at C3, so "ab" is kept.
        while (cut > 0 && (text[cut] & 0xC0) == 0x80)
            --cut;
        length = cut;
    }
    std::memcpy(field, text, length);
    field[length] = '\0';
}

QString SqlStatement::expandedSql() const
{
    char *text = sqlite3_expanded_sql(m_stmt);
    if (!text)
        return QString();
    const QString result = QString::fromUtf8(text);
    // The expanded text is allocated by SQLite and belongs to the caller, so it is released here
    // once the QString holds its own copy.
    sqlite3_free(text);
    return result;
}

const char *SqlStatement::sql() const
{
    const char *text = m_stmt ? sqlite3_sql(m_stmt) : nullptr;
    return text ? text : "";
}

QByteArray SqlStatement::inList(int count)
{
    QByteArray list("(");
    for (int i = 0; i < count; ++i) {
        if (i)
            list += ',';
        list += '?';
    }
    list += ')';
    return list;
}

} // namespace SQLiteDB
