#pragma once

#include <QList>

#include "db/sourceinfo.h"

namespace SQLiteDB {

// One entry of a polling source: a source shown for `time` seconds.
struct SourcePlanItem
{
    char source_id[40];     // the polling source
    char sub_source_id[40]; // the entry's source
    char ip[20];            // the entry's source IP (read)
    char name[256];         // the entry's source name (read)
    int time;
    int sort;               // position in the cycle
};

// "dp_source_plan": the entries of the polling sources, one per pair of
// polling source and entry source. Entries whose source no longer exists are
// not returned.
class SourcePlanTable
{
public:
    // Writes the entry (replacing the pair's earlier one). 0; 4 failed (the
    // earlier entry stays); 1; 7 null record or an id without its terminating
    // zero.
    int insertOne(const SourcePlanItem *item);
    // 0 (also when there is no such entry); 5 failed; 1; 7 null id.
    int deleteOne(const char *sourceId, const char *subSourceId);
    // Appends the entries of the polling source by sort. 0 (also when none);
    // 8 prepare failure; 1; 7 null id.
    int getList(const char *sourceId, QList<SourcePlanItem> &list);
    // The entries' sources by sort, each with its dwell time in `time` and its
    // multicast address (windows that poll it are opened on that group).
    int getSubSourceList(const char *sourceId, QList<SourceInfo> &list);
};

} // namespace SQLiteDB
