#pragma once

#include "db/sqlstatement.h"

namespace SQLiteDB {

// Binds values to the named parameters (":name") of a statement. Names the
// statement does not hold are skipped, so one binder of a record serves every
// statement that writes some of its columns.
class ParamBinder
{
public:
    explicit ParamBinder(SqlStatement &statement) : m_statement(statement) {}

    template <typename T>
    ParamBinder &set(const char *name, const T &value)
    {
        const int index = parameterIndex(name);
        if (index > 0)
            m_statement.bind(index, value);
        return *this;
    }

private:
    int parameterIndex(const char *name) const;

    SqlStatement &m_statement;
};

} // namespace SQLiteDB
