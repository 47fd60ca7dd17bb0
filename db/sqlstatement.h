#pragma once

#include <cstddef>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "db/dberror.h"

struct sqlite3;
struct sqlite3_stmt;

namespace SQLiteDB {

// One prepared statement on an open handle, finalized when it goes. Values are
// always bound (1-based "?" placeholders), never printed into the text. A
// statement that fails to prepare or to run prints the error lines of its site
// with the statement template.
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, const char *sql, const DbSite &site);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // SQLite result of the prepare (SQLITE_OK when valid).
    int prepareResult() const { return m_prepareResult; }

    void bind(int index, int value);
    void bind(int index, unsigned value);
    void bind(int index, qint64 value);
    void bind(int index, const char *text); // null binds NULL
    void bind(int index, const QString &text);
    void bind(int index, const QByteArray &text);
    void bindNull(int index);
    // Binds the values to ?1, ?2, ... in order.
    template <typename... Values>
    void bindAll(const Values &...values)
    {
        [[maybe_unused]] int index = 0;
        (bind(++index, values), ...);
    }

    // Steps once: true while a row is there. A failing step prints its error
    // lines and leaves lastResult() set.
    bool next();
    // Runs the statement to its end. SQLITE_OK, or the SQLite error code (the
    // error lines are printed). Without a valid statement: the prepare result.
    int exec();
    // Makes the statement ready to run again with new values.
    void reset();
    int lastResult() const { return m_lastResult; }

    int columnCount() const;
    // Index of the result column with that name (case-insensitive), or -1.
    int columnIndex(const char *name) const;
    bool isNull(int column) const;
    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    QString columnString(int column) const;
    QByteArray columnBytes(int column) const;
    // Copies a text column into a fixed field of `width` bytes: at most
    // width - 1 bytes (never splitting a UTF-8 sequence), always terminated;
    // NULL gives an empty text.
    void copyColumn(int column, char *field, std::size_t width) const;
    template <std::size_t N>
    void copyColumn(int column, char (&field)[N]) const
    {
        copyColumn(column, field, N);
    }

    // The statement with its current values as one correctly quoted SQL text,
    // for the statement lists that are forwarded to peers.
    QString expandedSql() const;
    const char *sql() const;
    sqlite3_stmt *handle() const { return m_stmt; }
    sqlite3 *db() const { return m_db; }

    // Prepares, binds and runs one statement; SQLITE_OK or the error code.
    template <typename... Values>
    static int run(sqlite3 *db, const char *sql, const DbSite &site, const Values &...values)
    {
        SqlStatement statement(db, sql, site);
        if (!statement.isValid())
            return statement.prepareResult();
        statement.bindAll(values...);
        return statement.exec();
    }

    // "(?,?,...,?)" with `count` placeholders, for IN lists; "()" for none.
    static QByteArray inList(int count);

private:
    void reportStepError(int rc);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    DbSite m_site;
    int m_prepareResult = 0;
    int m_lastResult = 0;
};

} // namespace SQLiteDB
