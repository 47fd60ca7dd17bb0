#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>

#include "db/datassvsourcedevinfo.h"
#include "db/sourceinfo.h"
#include "db/sourcesplicingtable.h"

struct sqlite3;

namespace SQLiteDB {

class StatementCache;

// The multicast addresses that new sources are given, both ends included, as
// 32-bit numbers with the first octet most significant.
struct MulticastRange
{
    uint32_t first;
    uint32_t last;

    // 238.0.0.0 to 238.249.255.255: 238.250.x.y belongs to the camera page,
    // which proposes such addresses itself.
    static MulticastRange allocation();
    // 239.221.0.1 to 239.255.255.254: the main addresses of splicing sources.
    static MulticastRange splicing();
    bool contains(uint32_t address) const { return address >= first && address <= last; }
};

// One encoder's measured stream sizes (updateSourceEncByIPs).
struct SourceEncSizes
{
    QByteArray ip;
    int width = 0;
    int height = 0;
    int fps = 0;
    int subWidth = 0;
    int subHeight = 0;
};

// "dp_source": every source a window, preview or polling plan can show, keyed
// by a text id (a lower-case hexadecimal MD5 digest), with the multicast
// address allocation ("dp_max_multicast", "dp_recycle_multicast") and the
// deletions that take a source's references with it.
//
// A new source whose proposed main multicast address is already used by a
// stored source gets a free address of the allocation range (main and sub
// stream the same): one that a deleted source gave back, or the next one after
// the last handed out, wrapping at the end of the range. A new source is given
// to the adding user and shown in every place.
class SourceTable
{
public:
    explicit SourceTable(MulticastRange range = MulticastRange::allocation());

    // Adds the source, with its user right and place links, all or nothing.
    // The record's multicast addresses change when one was allocated.
    // 0 added, or the id exists (nothing changes); 4 the user does not exist,
    // no multicast address is free, or a write failed (nothing written); 1;
    // 7 null record, empty id, name or media_url, encode_type 6 or more, or a
    // text without its terminating zero.
    int add(DataSSV_Source_DevInfo *info, int userId);
    // add, telling the two kinds of 0 apart: *exists is set when a source
    // had the id already and nothing was written.
    int add(DataSSV_Source_DevInfo *info, int userId, bool *exists);
    // The main multicast address for a new splicing source: the one above
    // the highest a splicing source holds (an address text not in exact
    // dotted form counts as none), the range's first when there is none.
    // When that one is past the range, or any source uses it, the next free
    // one of the range from there on, wrapping to the range's first. Empty
    // when every address of the range is used or the database fails.
    QByteArray nextSplicingMulticastIp(const MulticastRange &range = MulticastRange::splicing());
    // Adds a splicing source (type 93) with its cells, all or nothing. When
    // the record's main address is empty or used by then, the next splicing
    // address (as above) is taken and written into the record; the sub
    // stream address is left as given. 0 added; 2 a source has the id
    // (nothing written); 4 the user does not exist, no address is free or a
    // write failed (nothing written); 1; 7 as add, or a type other than 93
    // or a cell of another source.
    int addSplicing(DataSSV_Source_DevInfo *info, int userId, const QList<SplicingCellInfo> &cells,
                    const MulticastRange &splicingRange = MulticastRange::splicing());
    // What addAll did with one record.
    enum class AddOutcome {
        Added,
        Exists,  // a source has the id: nothing of it was written
        Invalid, // as add's 7, checked before the database is opened
        Failed,  // its writes failed and were rolled back alone
    };
    // Adds each record as add does, all in one transaction, so a long list
    // opens the database once: a record refused or failing leaves out only
    // its own writes, the others go on. Multicast addresses change in the
    // records where one was allocated. 0 when the transaction committed
    // (*outcomes says, per record, what happened); 1 without database; 4 the
    // commit failed (every outcome is then Failed or Invalid).
    int addAll(QList<DataSSV_Source_DevInfo> *records, int userId, QVector<AddOutcome> *outcomes);
    // add, and on success appends every statement that changed the database,
    // as run and in order, for the other control clients to run on theirs.
    int add2(DataSSV_Source_DevInfo *info, QStringList &sqlTexts, int userId);

    // Writes on one source: 0 (also when no source has the id); 6 failed; 1;
    // 7 null text argument.
    int updateSort(const char *id, qint64 sort);
    int updateSourceGroup(const char *id, int groupId);
    int updateSourceName(const char *id, const char *name);
    int updateSourceServerode(const char *id, int flag);
    // Writes on every source with the IP; 0 without writing when there is none.
    int updateSourceNameByIP(const char *ip, const char *name);
    // 7 when any size or the frame rate is 0.
    int updateSourceEncByIP(const char *ip, int width, int height, int fps, int subWidth, int subHeight);
    int updateSourceEncMainByIP(const char *ip, int width, int height, int fps);
    // The main stream's format of the one source with the id (sources without
    // an address, such as polling sources): 0 (also when there is none); 6
    // failed; 1; 7 null id or a zero value.
    int updateSourceEncMainById(const char *id, int width, int height, int fps);
    // updateSourceEncByIP for many encoders in one transaction, all or
    // nothing: 0; 6 failed (nothing written); 1; 7 an entry with an empty ip
    // or a zero value (before anything is opened).
    int updateSourceEncByIPs(const QList<SourceEncSizes> &list);

    // Readers into SourceInfo lists, appending: 0 when the statement ran (also
    // when it found nothing); 8 prepare failure; 1.
    // userId 0: every source but splicing sources (type 93); otherwise those
    // the user has a right to; by sort, then name.
    int getAll(QList<SourceInfo> &list, int userId);
    // Those whose name contains the text (literally), of every type.
    int getAll(QList<SourceInfo> &list, const char *name, int userId);
    // Those the user has a right to that the place shows, type not 93.
    int getAllByPlace(QList<SourceInfo> &list, int placeId, int userId);
    int getAllByPlace(QList<SourceInfo> &list, const char *name, int placeId, int userId);
    int getAllEncoder(QList<SourceInfo> &list);
    int getAllSplicingEncoder(QList<SourceInfo> &list);
    int getList(QList<SourceInfo> &list, int type);
    // 0 found (record cleared and filled); 8 not found or prepare failure; 1;
    // 7 null argument.
    int getOne(const char *id, SourceInfo *info);
    // Whether a source with the id is stored: 0 with *found set when the
    // query ran; 8 when it failed (*found untouched); 1; 7 null argument.
    int hasSource(const char *id, bool *found);

    // Full rows of the sources the user has a right to, by sort, then name:
    // every type, one type, or every type below `type`.
    int getAll(QList<DataSSV_Source_DevInfo> &list, int userId);
    int getAllBySourceType(QList<DataSSV_Source_DevInfo> &list, int type, int userId);
    int getAllSource(QList<DataSSV_Source_DevInfo> &list, int type, int userId);

    // The highest sort; 0 for an empty table or a failed prepare; -1 without
    // database.
    qint64 getMaxSort();
    // The source's b_server flag; 0 when there is no such source; -1 without
    // database.
    int getSourceServerMode(const char *id);

    // Deletions. Each runs all or nothing: 5 when a step failed (nothing
    // deleted); 1 without database. None asks whether the source is shown.
    // The source with its rights, input id, extensions, own polling entries
    // and own splicing cells; its address is not given back, its windows and
    // place links stay. 0; 7 null id.
    int del(const char *id);
    // The source API's deletion: as del, and the address is given back; on
    // success appends each statement as run (seven, or six when there was no
    // address to give back). 0; 7 null id.
    int del(const char *id, QStringList &sqlTexts);
    // Everything of each source: also its place links, its uses as a polling
    // entry or splicing cell, the windows showing it (live, scenes, preset
    // layouts); the audio states that played it are reset. 0 (also for an
    // empty list).
    int dels(const QStringList &ids);
    // Every source of the group, as dels. 0.
    int delByGroup(int groupId);
    // Every source, the user's rights to sources, every input id and
    // extension. Polling and splicing entries, place links, windows and other
    // users' rights stay. 0.
    int delAll(int userId);

    // On an open handle, inside the caller's transaction: 0; 5 a step failed
    // (the caller rolls back); 1 for a null handle.
    static int dels(sqlite3 *db, const QStringList &ids);
    static int delByGroup(sqlite3 *db, int groupId);
    static int delAll(sqlite3 *db, int userId);
    // Whether a stored source has this main multicast address (false also when
    // the query fails).
    static bool checkMulticastIp(sqlite3 *db, const char *address);
    // One address waiting in the recycle table, the last one handed out, the
    // main address of a source; empty when there is none.
    static QByteArray getRecycleMulticastIp(sqlite3 *db);
    static QByteArray getMaxMulticastIp(sqlite3 *db);
    static QByteArray getSourceMulticastIp(sqlite3 *db, const char *id);
    // nextSplicingMulticastIp on an open handle: SQLITE_OK with the address,
    // SQLITE_FULL when the range is used up, or an SQLite error.
    static int nextSplicingMulticastIp(sqlite3 *db, const MulticastRange &range, QByteArray *address);

private:
    int addSource(DataSSV_Source_DevInfo *info, int userId, QStringList *sqlTexts, const char *op,
                  bool *existed = nullptr);
    // The inserts of add inside the caller's transaction, on `record` (its
    // addresses change when one was allocated). kOk, also with *exists set
    // when a source has the id (nothing written); kWriteFailed.
    // With a cache (a batch): its statements are prepared once, and the
    // user is taken as checked.
    static int insertSource(sqlite3 *db, DataSSV_Source_DevInfo *record, int userId, const MulticastRange &range,
                            QStringList *log, const char *op, bool *exists, StatementCache *cache = nullptr);

    MulticastRange m_range;
};

} // namespace SQLiteDB
