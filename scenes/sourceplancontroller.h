#pragma once

#include <QByteArray>
#include <QVector>

#include "db/datassvsourcedevinfo.h"
#include "db/sourceinfo.h"
#include "db/sourceplantable.h"

class SourcePollManager;

// The stored side of the polling-source editor: creates and deletes polling
// sources, writes their entries, keeps each polling source's own format at
// the largest of its entries and hands every changed plan to the polling
// engine. GUI thread only; the results are the table classes' codes (0 done).
class SourcePlanController
{
public:
    // engine: the polling engine to tell; null for the process-wide one.
    explicit SourcePlanController(SourcePollManager *engine = nullptr);

    struct Format
    {
        int width;
        int height;
        int fps;
    };
    // The format a polling source announces: 1920 x 1080 at 60 unless an
    // entry has a larger pixel rate (width x height x fps; the first of equal
    // ones wins).
    static Format largestFormat(const QVector<SourceInfo> &entries);

    // A new polling source record: its own stream addresses made from a seed
    // of the name and the time in milliseconds ("source:<seed>/stream=0" and
    // "/stream=1"), its id the MD5 digest of the main address, and the stream
    // defaults. Two records made by this process never share an id, also
    // within one millisecond.
    static void makePollSourceInfo(DataSSV_Source_DevInfo *info, int devId, const QByteArray &name);

    // Stores a new polling source for the user and starts its empty plan;
    // *created holds what was stored.
    int createPollingSource(const QByteArray &name, int userId, DataSSV_Source_DevInfo *created);
    // Stores one entry, replacing the same source's earlier entry of the plan.
    int storeEntry(const SQLiteDB::SourcePlanItem &item);
    int removeEntry(const QByteArray &planId, const QByteArray &subSourceId);
    // After entries changed: reads the plan again, stores its largest format
    // as the polling source's own when asked, and restarts the plan with the
    // entries read. 0, or the first failing table's code (the engine is told
    // all the same when the plan could be read).
    int planChanged(const QByteArray &planId, bool updateFormat);
    // Deletes the polling source with its entries and ends its plan.
    int deletePollingSource(const QByteArray &id);

    static constexpr int kPollingSourceType = 92;

private:
    SourcePollManager *engine() const;

    SourcePollManager *m_engine;
};
