/*
 * Turns result column names into positions by a case-insensitive search over names copied at
 * construction, then lets the statement read the value at that position.
 */
#include "db/rowreader.h"

#include <sqlite3.h>

#include "db/sqlstatement.h"

namespace SQLiteDB {

RowReader::RowReader(const SqlStatement &statement) : m_statement(statement)
{
    const int count = statement.isValid() ? statement.columnCount() : 0;
    m_names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const char *name = sqlite3_column_name(statement.handle(), i);
        m_names.append(QByteArray(name ? name : ""));
    }
}

int RowReader::index(const char *column) const
{
    const int count = m_names.size();
    for (int step = 0; step < count; ++step) {
        // With five columns and the last hit at 4, m_next is 0, so reading in column order costs
        // one comparison per field. Without columns the loop body, and so the modulo by zero, is
        // not reached.
        const int i = (m_next + step) % count;
        if (sqlite3_stricmp(m_names.at(i).constData(), column) == 0) {
            m_next = (i + 1) % count;
            return i;
        }
    }
    return -1;
}

int RowReader::integer(const char *column) const
{
    const int i = index(column);
    return i < 0 ? 0 : m_statement.columnInt(i);
}

void RowReader::text(const char *column, char *field, std::size_t width) const
{
    const int i = index(column);
    if (i < 0) {
        if (field && width > 0)
            field[0] = '\0';
        return;
    }
    m_statement.copyColumn(i, field, width);
}

} // namespace SQLiteDB
