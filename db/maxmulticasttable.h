#pragma once

namespace SQLiteDB {

// "dp_max_multicast": at most one row, the last multicast address handed out.
// SourceTable does all the work on it.
class MaxMulticastTable
{
public:
    static constexpr const char *table() { return "dp_max_multicast"; }
};

} // namespace SQLiteDB
