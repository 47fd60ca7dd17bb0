/*
 * Looks up a parameter's index by name; 0 means an unknown name or an invalid statement, and set()
 * then binds nothing.
 */
#include "db/parambinder.h"

#include <sqlite3.h>

namespace SQLiteDB {

int ParamBinder::parameterIndex(const char *name) const
{
    return m_statement.isValid() ? sqlite3_bind_parameter_index(m_statement.handle(), name) : 0;
}

} // namespace SQLiteDB
