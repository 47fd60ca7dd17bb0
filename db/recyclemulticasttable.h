#pragma once

namespace SQLiteDB {

// "dp_recycle_multicast": the multicast addresses that deleted sources gave
// back, one row each. SourceTable does all the work on it.
class RecycleMulticastTable
{
public:
    static constexpr const char *table() { return "dp_recycle_multicast"; }
};

} // namespace SQLiteDB
