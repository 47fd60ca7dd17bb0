/*
 * Prints an error line to standard output and flushes it at once; a null operation prints as empty
 * text.
 */
#include "db/dberror.h"

#include <cstdarg>
#include <cstdio>

namespace SQLiteDB {

void printDbError(const DbSite &site, const char *format, ...)
{
    std::printf("[%s:%d error:] ", site.operation ? site.operation : "", site.line);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

} // namespace SQLiteDB
