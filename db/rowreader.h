#pragma once

#include <cstddef>

#include <QByteArray>
#include <QVector>

namespace SQLiteDB {

class SqlStatement;

// Reads the current row of a statement by result column name, so that a
// reader stays right whatever order a file's columns are stored in (the
// upgrade appends columns to older files in an order of its own). A column
// the result does not have reads as 0 or an empty text.
class RowReader
{
public:
    explicit RowReader(const SqlStatement &statement);

    bool has(const char *column) const { return index(column) >= 0; }
    int integer(const char *column) const;
    // Copies a text column into a fixed field (see SqlStatement::copyColumn).
    void text(const char *column, char *field, std::size_t width) const;
    template <std::size_t N>
    void text(const char *column, char (&field)[N]) const
    {
        text(column, field, N);
    }

private:
    int index(const char *column) const;

    const SqlStatement &m_statement;
    QVector<QByteArray> m_names;
    // Fields are mostly read in column order: the search starts after the
    // last column found.
    mutable int m_next = 0;
};

} // namespace SQLiteDB
