/*
 * Keeps the sources in dp_source together with the rows that hang on them, such as user rights,
 * place links, plans, splicing cells and the bookkeeping of multicast addresses. The adding
 * methods all end in insertSource, which expects an open transaction that its callers commit or
 * roll back. A multicast address is the caller's proposal, a given-back one from
 * dp_recycle_multicast or the next free one after dp_max_multicast, and some of the deleting
 * methods put it back. The lists go through readSourceInfos or readDevInfos, which bind their
 * values in a fixed order. Methods that take a sqlite3 handle work inside the caller's
 * transaction, while the others open their own.
 */
#include "db/sourcetable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <sqlite3.h>

#include "app/iphelpers.h"
#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sourcerow.h"
#include "db/sourcesplicingtable.h"
#include "db/sqlstatement.h"
#include "db/statementcache.h"
#include "db/usersourcetable.h"
#include "db/usertable.h"

namespace SQLiteDB {

namespace {

// addSplicing accepts no other type, and nextSplicingMulticastIp looks only at sources of this
// type for the highest address.
constexpr int kSplicingSourceType = 93;
constexpr int kEncoderType = 1;
// Exclusive upper bound: validRecord accepts encode types up to 5.
constexpr int kEncodeTypeCount = 6;
// Addresses in 238.250.x.y are the camera page's own; they never go back.
const char kKeptPrefix[] = "238.250";

// Ends in a blank, so that a condition can follow as the next literal. Both column groups are
// selected, which is why the readers below pass true for withMulticast.
#define SOURCE_INFO_SELECT "SELECT " SOURCE_INFO_COLUMNS("") SOURCE_INFO_MULTICAST_COLUMNS("") " FROM `dp_source` "
#define SOURCE_ORDER " order by sort asc, name asc"


// The texts must pass fieldFits before their first characters are looked at, and id, name and
// media_url may not be empty. The ip and the multicast addresses may be: a source can lack an ip,
// and addSplicing picks a main multicast address when none is given.
bool validRecord(const DataSSV_Source_DevInfo &r)
{
    return fieldFits(r.id) && fieldFits(r.name) && fieldFits(r.ip) && fieldFits(r.m_multicast_ip)
           && fieldFits(r.s_multicast_ip) && fieldFits(r.media_url) && fieldFits(r.sub_media_url)
           && fieldFits(r.server_ip) && r.id[0] && r.name[0] && r.media_url[0] && r.encode_type < kEncodeTypeCount;
}

// The address as a number when the text is one in its exact dotted form.
bool parseAddress(const QByteArray &text, uint32_t *address)
{
    // Converting back and comparing is the test for the exact form. A text that does not come back
    // letter for letter is refused, and *address stays as it was.
    const std::string s = text.toStdString();
    const uint32_t value = ipStringToInt(s);
    if (ipIntToString(value) != s)
        return false;
    *address = value;
    return true;
}

QByteArray addressText(uint32_t address)
{
    return QByteArray::fromStdString(ipIntToString(address));
}

// Runs one statement; when it ran and `texts` is given, appends it as run.
template <typename... Values>
int runLogged(sqlite3 *db, QStringList *texts, const char *sql, const DbSite &site, const Values &...values)
{
    // The text is taken after the run, with the bound values filled in, so a statement that failed
    // does not reach the list.
    SqlStatement st(db, sql, site);
    if (!st.isValid())
        return st.prepareResult();
    st.bindAll(values...);
    const int rc = st.exec();
    if (rc == SQLITE_OK && texts)
        texts->append(st.expandedSql());
    return rc;
}

// runLogged on a statement of the cache (when there is one).
template <typename... Values>
int runCached(StatementCache *cache, sqlite3 *db, QStringList *texts, const char *sql, const DbSite &site,
              const Values &...values)
{
    // Without a cache this falls back to runLogged, which prepares a statement just for this run.
    // With one, the statement belongs to the cache and nothing here resets it, so get has to hand
    // it out ready for new values.
    if (!cache)
        return runLogged(db, texts, sql, site, values...);
    SqlStatement *st = cache->get(sql, site);
    if (!st->isValid())
        return st->prepareResult();
    st->bindAll(values...);
    const int rc = st->exec();
    if (rc == SQLITE_OK && texts)
        texts->append(st->expandedSql());
    return rc;
}

// Tests only the main address. The one query serves both checkMulticastIp and single adds, where
// cache is null, and the batch of addAll, where the cache keeps it prepared between records.
bool multicastUsed(sqlite3 *db, const char *address, StatementCache *cache)
{
    CachedStatement st(cache, db, "SELECT `m_multicast_ip`  FROM `dp_source` where `m_multicast_ip` = ?1 limit 1",
                       DB_SITE("SQLiteDB::SourceTable::checkMulticastIp"));
    if (!st->isValid())
        return false;
    st->bind(1, address ? address : "");
    return st->next();
}

// The address a new source receives and what must follow its insert.
struct Allocation
{
    // None means that the proposed address was kept and no bookkeeping follows. TakeFromRecycle
    // removes the address from dp_recycle_multicast, StoreAsMax writes it to dp_max_multicast;
    // insertSource does either only after the source row is in.
    enum class FollowUp { None, TakeFromRecycle, StoreAsMax };
    FollowUp followUp = FollowUp::None;
    QByteArray address;
};

// The first address from `start` on (wrapping at the end of the range) that no
// stored source uses. False when every address of the range is used.
bool nextFreeAddress(sqlite3 *db, const MulticastRange &range, uint32_t start, uint32_t *address, const char *op)
{
    // A free start costs one lookup; the stored addresses are loaded only when it is taken.
    if (!SourceTable::checkMulticastIp(db, addressText(start).constData())) {
        *address = start;
        return true;
    }
    // Taken: look for the next gap among the used addresses at once rather
    // than asking address by address.
    std::vector<uint32_t> used;
    {
        SqlStatement st(db, "SELECT `m_multicast_ip` FROM `dp_source`", DB_SITE(op));
        if (!st.isValid())
            return false;
        uint32_t value = 0;
        // Texts that are no exact address and addresses outside the range are left out, since they
        // cannot block an address of it.
        while (st.next()) {
            if (parseAddress(st.columnBytes(0), &value) && range.contains(value))
                used.push_back(value);
        }
        if (st.lastResult() != SQLITE_OK)
            return false;
    }
    std::sort(used.begin(), used.end());
    // A doubled value would leave the iterator one step behind the candidate. With 5, 5, 6 the
    // candidate 6 would meet the second 5 and be taken for free.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const auto search = [&used](uint32_t from, uint32_t to, uint32_t *found) {
        auto it = std::lower_bound(used.begin(), used.end(), from);
        // Walks the candidate and the sorted list in step, so the first mismatch is a gap. With 5,
        // 6 and 8 used and a start at 5, the candidate 7 meets 8 and is returned. The candidate
        // has 64 bits so that it cannot wrap to 0 when the end is the highest 32-bit address.
        for (uint64_t candidate = from; candidate <= to; ++candidate, ++it) {
            if (it == used.end() || *it != candidate) {
                *found = uint32_t(candidate);
                return true;
            }
        }
        return false;
    };
    if (search(start, range.last, address))
        return true;
    // The second pass covers the part below start. The comparison comes first because start - 1
    // would lie below the range, or wrap around for 0, if start were its first address.
    return start > range.first && search(range.first, start - 1, address);
}

// Chooses the address for a source whose proposal is taken. SQLITE_OK with
// the allocation, SQLITE_FULL when the range is used up, or an SQLite error.
int allocateAddress(sqlite3 *db, const MulticastRange &range, Allocation *out, QStringList *texts, const char *op)
{
    // A given-back address, unless it is outside the range or used again (a
    // later source may have proposed it and kept it).
    {
        // The entries come in rowid order and the first that passes the range test wins. Those
        // passed over stay in the table.
        SqlStatement st(db,
                        "SELECT r.`ip` FROM `dp_recycle_multicast` r WHERE NOT EXISTS (SELECT 1 FROM `dp_source` s "
                        "WHERE s.`m_multicast_ip` = r.`ip`) ORDER BY r.rowid",
                        DB_SITE(op));
        if (!st.isValid())
            return st.prepareResult();
        uint32_t value = 0;
        while (st.next()) {
            const QByteArray ip = st.columnBytes(0);
            if (parseAddress(ip, &value) && range.contains(value)) {
                out->address = ip;
                out->followUp = Allocation::FollowUp::TakeFromRecycle;
                return SQLITE_OK;
            }
        }
        // The loop also ends on an error, and only lastResult tells that from a table without a
        // usable entry.
        if (st.lastResult() != SQLITE_OK)
            return st.lastResult();
    }
    uint32_t start = range.first;
    const QByteArray max = SourceTable::getMaxMulticastIp(db);
    if (max.isEmpty()) {
        // The table needs its row now, because the later StoreAsMax is an UPDATE and would change
        // nothing in an empty table.
        const int rc = runLogged(db, texts, "INSERT INTO  `dp_max_multicast` (`ip`) VALUES (?1) ", DB_SITE(op),
                                 addressText(range.first));
        if (rc != SQLITE_OK)
            return rc;
    } else {
        uint32_t last = 0;
        if (parseAddress(max, &last) && range.contains(last) && last < range.last)
            start = last + 1;
    }
    uint32_t address = 0;
    // The search may pass over used addresses, so the address stored as the new maximum can be
    // several steps above the old one, or below it after a wrap.
    if (!nextFreeAddress(db, range, start, &address, op))
        return SQLITE_FULL;
    out->address = addressText(address);
    out->followUp = Allocation::FollowUp::StoreAsMax;
    return SQLITE_OK;
}

// Shared by the SourceInfo lists; records are appended to what the list already holds. kNotFound
// means that the query could not be prepared, while a query without matching rows gives kOk and
// appends nothing.
int readSourceInfos(const char *sql, const char *op, QList<SourceInfo> &list, const std::vector<QByteArray> &texts,
                    const std::vector<int> &ints)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    // Texts take ?1, ?2, ..., the integers the indexes after them.
    int index = 0;
    for (const QByteArray &text : texts)
        st.bind(++index, text);
    for (int value : ints)
        st.bind(++index, value);
    while (st.next()) {
        SourceInfo info;
        SourceRow::readSourceInfo(st, &info, true);
        list.append(info);
    }
    return kOk;
}

// The counterpart for full records. The statement has to select the two server columns as well,
// since readDevInfo is asked for them, and ints[0] is ?1 because no texts are bound.
int readDevInfos(const char *sql, const char *op, QList<DataSSV_Source_DevInfo> &list, const std::vector<int> &ints)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    int index = 0;
    for (int value : ints)
        st.bind(++index, value);
    while (st.next()) {
        DataSSV_Source_DevInfo info;
        SourceRow::readDevInfo(st, &info, true);
        list.append(info);
    }
    return kOk;
}

// "%text%" for LIKE, with the text's own wildcards taken literally.
QByteArray containsPattern(const char *text)
{
    // The backslash has to be doubled first; done last, this would also double the ones put before
    // % and _. The text a_50% becomes %a\_50\%%, which has the intended meaning only with the
    // ESCAPE clause of the callers' statements.
    QByteArray pattern(text);
    pattern.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return '%' + pattern + '%';
}

// Common body of the updates of one column by id. ?1 is the new value, taken from text when byText
// is set and from number otherwise, and ?2 is the id; the value not chosen is ignored. An id
// without a row still gives kOk.
int updateOneSource(const char *sql, const char *op, const char *id, const char *text, qint64 number, bool byText)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const int rc = byText ? SqlStatement::run(tx.db(), sql, DB_SITE(op), text, id)
                          : SqlStatement::run(tx.db(), sql, DB_SITE(op), number, id);
    if (rc != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// There are three outcomes to tell apart. False with *failed unset means that no source has the
// IP, which the callers treat as success; false with *failed set means that the query did not run
// through, which leads to a rollback.
bool ipKnown(sqlite3 *db, const char *ip, const char *op, bool *failed)
{
    SqlStatement st(db, "SELECT `ip` FROM `dp_source` WHERE `ip` = ?1 limit 1", DB_SITE(op));
    *failed = !st.isValid();
    if (*failed)
        return false;
    st.bind(1, ip);
    const bool found = st.next();
    *failed = st.lastResult() != SQLITE_OK;
    return found;
}

// Gives a deleted source's main address back, unless it is empty or one of the
// camera page's own.
int recycleAddress(sqlite3 *db, const char *id, QStringList *texts, const char *op)
{
    // The address is read through the source row, so this has to run before that row is deleted.
    // An id without a row gives an empty address and is no error. An address may be listed while
    // another source uses it, since allocateAddress skips such entries.
    const QByteArray address = SourceTable::getSourceMulticastIp(db, id);
    if (address.isEmpty() || address.startsWith(kKeptPrefix))
        return SQLITE_OK;
    return runLogged(db, texts, " INSERT INTO `dp_recycle_multicast` (`ip`) VALUES (?1) ", DB_SITE(op), address);
}

// A source without an address (a polling or wall source) owns no input ids:
// the rows of other devices that have none yet must stay.
const char kDeleteInputId[] = " DELETE FROM `dp_input_id` WHERE `dp_input_id`.`ip` = (SELECT `ip` FROM `dp_source` "
                              "WHERE `id` = ?1 AND `ip` <> '') ";

} // namespace

MulticastRange MulticastRange::allocation()
{
    return {ipStringToInt("238.0.0.0"), ipStringToInt("238.249.255.255")};
}

MulticastRange MulticastRange::splicing()
{
    return {ipStringToInt("239.221.0.1"), ipStringToInt("239.255.255.254")};
}

// This range serves the general allocation in insertSource; the splicing methods are given theirs
// with each call.
SourceTable::SourceTable(MulticastRange range) : m_range(range) {}

// An id that is already stored gives kOk and leaves both the table and the record as they were. A
// caller who has to tell this from a real insert needs the overload with exists.
int SourceTable::add(DataSSV_Source_DevInfo *info, int userId)
{
    return addSource(info, userId, nullptr, "SQLiteDB::SourceTable::add");
}

int SourceTable::add(DataSSV_Source_DevInfo *info, int userId, bool *exists)
{
    return addSource(info, userId, nullptr, "SQLiteDB::SourceTable::add", exists);
}

// sqlTexts gains the statements that ran, and only when the source was new and the commit
// succeeded.
int SourceTable::add2(DataSSV_Source_DevInfo *info, QStringList &sqlTexts, int userId)
{
    return addSource(info, userId, &sqlTexts, "SQLiteDB::SourceTable::add2");
}

// Single insert behind the add methods: checks the record, opens the transaction and turns the
// answer of insertSource into a commit or a rollback. The flag is cleared before anything else, so
// it reads false after a failure too.
int SourceTable::addSource(DataSSV_Source_DevInfo *info, int userId, QStringList *sqlTexts, const char *op,
                           bool *existed)
{
    if (existed)
        *existed = false;
    if (!info || !validRecord(*info)) {
        DB_ERROR(op, "DataSSV_Source_DevInfo param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The statements are handed out only once they are committed.
    QStringList texts;
    // The insert works on a copy, and only the two multicast addresses are copied back after the
    // commit. The caller's record therefore keeps its proposal when something fails or the id
    // exists.
    DataSSV_Source_DevInfo r = *info;
    bool exists = false;
    const int rc = insertSource(tx.db(), &r, userId, m_range, sqlTexts ? &texts : nullptr, op, &exists);
    // Needed even when the source row was not reached: allocateAddress may already have put the
    // first row into dp_max_multicast.
    if (rc != kOk)
        return tx.rollback(rc);
    const int result = tx.commit(kOk);
    if (result == kOk && existed)
        *existed = exists;
    if (result == kOk && !exists) {
        std::memcpy(info->m_multicast_ip, r.m_multicast_ip, sizeof r.m_multicast_ip);
        std::memcpy(info->s_multicast_ip, r.s_multicast_ip, sizeof r.s_multicast_ip);
        if (sqlTexts)
            sqlTexts->append(texts);
    }
    return result;
}

// Adds many sources in one transaction and reports on each in outcomes, at the index of its
// record. The return value speaks only of the database and the commit: a list of invalid records
// gives kOk, and an unknown user is no error code of its own, so callers have to look at the
// outcomes.
int SourceTable::addAll(QList<DataSSV_Source_DevInfo> *records, int userId, QVector<AddOutcome> *outcomes)
{
    static const char *const kOp = "SQLiteDB::SourceTable::addAll";
    // Sets the size as well as the values. Records that fail validRecord keep this outcome, so
    // only the valid ones are touched from here on.
    outcomes->fill(AddOutcome::Invalid, records->size());
    QVector<int> valid;
    for (int i = 0; i < records->size(); ++i) {
        if (validRecord(records->at(i)))
            valid << i;
        else
            DB_ERROR(kOp, "DataSSV_Source_DevInfo param is invalid \n");
    }
    if (valid.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen()) {
        for (int i : qAsConst(valid))
            (*outcomes)[i] = AddOutcome::Failed;
        return kNoDatabase;
    }
    sqlite3 *db = tx.db();
    // kRowMissing is the one answer of userIsExsit that lets the insert go on; with another answer
    // the valid records are marked Failed. The check is made here because insertSource leaves it
    // out when it gets a cache.
    if (UserTable::userIsExsit(db, userId) != kRowMissing) {
        DB_ERROR(kOp, "cann't insert the source , because the user is not exist\n");
        for (int i : qAsConst(valid))
            (*outcomes)[i] = AddOutcome::Failed;
        return tx.commit(kOk);
    }
    // Has the size of records rather than of valid, so that the same index serves both lists.
    QVector<DataSSV_Source_DevInfo> written(records->size());
    {
        // Each statement is prepared once for the whole list.
        StatementCache cache(db);
        const auto run = [&cache](const char *sql) {
            SqlStatement *st = cache.get(sql, DB_SITE(kOp));
            return st->exec();
        };
        for (int i : qAsConst(valid)) {
            // A savepoint per record: one that fails half-way takes back only
            // its own rows.
            if (run("SAVEPOINT one_source") != SQLITE_OK) {
                (*outcomes)[i] = AddOutcome::Failed;
                continue;
            }
            // A record may get a new address here and lose it again with a failed commit, so the
            // caller's own record is not changed yet.
            written[i] = records->at(i);
            bool exists = false;
            const int rc = insertSource(db, &written[i], userId, m_range, nullptr, kOp, &exists, &cache);
            if (rc != kOk) {
                // ROLLBACK TO undoes the rows but leaves the savepoint open. The RELEASE below
                // closes it in both cases, otherwise the savepoints would nest from record to
                // record.
                run("ROLLBACK TO one_source");
                (*outcomes)[i] = AddOutcome::Failed;
            } else {
                (*outcomes)[i] = exists ? AddOutcome::Exists : AddOutcome::Added;
            }
            run("RELEASE one_source");
        }
        // The cache goes before the commit: no statement of it is pending.
    }
    const int result = tx.commit(kOk);
    for (int i : qAsConst(valid)) {
        // A failed commit stores none of the records, so outcomes already set to Added or Exists
        // are overwritten.
        if (result != kOk) {
            (*outcomes)[i] = AddOutcome::Failed;
        } else if (outcomes->at(i) == AddOutcome::Added) {
            DataSSV_Source_DevInfo &r = (*records)[i];
            std::memcpy(r.m_multicast_ip, written[i].m_multicast_ip, sizeof r.m_multicast_ip);
            std::memcpy(r.s_multicast_ip, written[i].s_multicast_ip, sizeof r.s_multicast_ip);
        }
    }
    return result;
}

// Only proposes an address and reserves nothing: two calls without an insert between them give the
// same one. That is why addSplicing tests the proposal again. The result is empty when the range
// is used up or a query failed.
QByteArray SourceTable::nextSplicingMulticastIp(const MulticastRange &range)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return QByteArray();
    QByteArray address;
    if (nextSplicingMulticastIp(tx.db(), range, &address) != SQLITE_OK)
        address.clear();
    tx.commit(kOk);
    return address;
}

int SourceTable::nextSplicingMulticastIp(sqlite3 *db, const MulticastRange &range, QByteArray *address)
{
    static const char *const kOp = "SQLiteDB::SourceTable::nextSplicingMulticastIp";
    // Each new splicing source takes the address above the highest one a
    // splicing source holds, so removing one does not hand its address to
    // the next at once.
    uint64_t highest = uint64_t(range.first) - 1;
    {
        SqlStatement st(db, "SELECT `m_multicast_ip` FROM `dp_source` WHERE `type` = ?1", DB_SITE(kOp));
        if (!st.isValid())
            return st.prepareResult();
        st.bind(1, kSplicingSourceType);
        uint32_t value = 0;
        while (st.next()) {
            if (parseAddress(st.columnBytes(0), &value) && value > highest)
                highest = value;
        }
        if (st.lastResult() != SQLITE_OK)
            return st.lastResult();
    }
    // Past the top of the range the search starts again at its bottom; an
    // address another source uses is passed over, so that the source keeps
    // an address of the range rather than one of the general allocation.
    const uint64_t candidate = highest + 1;
    const uint32_t start = candidate <= range.last ? uint32_t(candidate) : range.first;
    uint32_t found = 0;
    if (!nextFreeAddress(db, range, start, &found, kOp))
        return SQLITE_FULL;
    *address = addressText(found);
    return SQLITE_OK;
}

// Writes the source, its user right, its place links and its cells, or nothing at all. Unlike add,
// it treats an id that is already stored as an error, because the cells would otherwise be added
// to a source that may have its own.
int SourceTable::addSplicing(DataSSV_Source_DevInfo *info, int userId, const QList<SplicingCellInfo> &cells,
                             const MulticastRange &splicingRange)
{
    static const char *const kOp = "SQLiteDB::SourceTable::addSplicing";
    bool valid = info && validRecord(*info) && info->type == kSplicingSourceType;
    for (int i = 0; valid && i < cells.size(); ++i) {
        const SplicingCellInfo &cell = cells.at(i);
        // strcmp comes last, so that it sees only a source_id that passed fieldFits. A cell naming
        // another source would end up in that source's grid.
        valid = fieldFits(cell.source_id) && fieldFits(cell.sub_source_id) && std::strcmp(cell.source_id, info->id) == 0;
    }
    if (!valid) {
        DB_ERROR(kOp, "DataSSV_Source_DevInfo param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    DataSSV_Source_DevInfo r = *info;
    // The address was proposed before this transaction; another writer may
    // have taken it since.
    if (!r.m_multicast_ip[0] || checkMulticastIp(db, r.m_multicast_ip)) {
        QByteArray address;
        // The replacement is chosen here, from splicingRange, because insertSource would take it
        // from m_range. Once the address is a free one, insertSource keeps it.
        const int rc = nextSplicingMulticastIp(db, splicingRange, &address);
        if (rc == SQLITE_FULL)
            DB_ERROR(kOp, "cann't insert the source , because no multicast address is free\n");
        if (rc != SQLITE_OK || !setField(r.m_multicast_ip, address))
            return tx.rollback(kWriteFailed);
    }
    bool exists = false;
    int rc = insertSource(db, &r, userId, m_range, nullptr, kOp, &exists);
    if (rc != kOk)
        return tx.rollback(rc);
    if (exists) {
        DB_ERROR(kOp, "cann't insert the source , because its id is taken\n");
        return tx.rollback(kRowMissing);
    }
    if (SourceSplicingTable::insertCells(db, cells) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    rc = tx.commit(kOk);
    if (rc == kOk) {
        std::memcpy(info->m_multicast_ip, r.m_multicast_ip, sizeof r.m_multicast_ip);
        std::memcpy(info->s_multicast_ip, r.s_multicast_ip, sizeof r.s_multicast_ip);
    }
    return rc;
}

// Writes a new source with what belongs to it: the source row, the address bookkeeping, the user
// right and the place links. It can fail after some of these are written, so the caller has to
// roll back on any result but kOk. The record may come back with other multicast addresses than it
// had. kOk with *exists set means that nothing was written.
int SourceTable::insertSource(sqlite3 *db, DataSSV_Source_DevInfo *record, int userId, const MulticastRange &range,
                              QStringList *log, const char *op, bool *exists, StatementCache *cache)
{
    *exists = false;
    // A batch checks the user once, before its first record.
    if (!cache && UserTable::userIsExsit(db, userId) != kRowMissing) {
        DB_ERROR(op, "cann't insert the source , because the user is not exist\n");
        return kWriteFailed;
    }
    {
        CachedStatement st(cache, db, "SELECT `id` FROM `dp_source` WHERE `id` = ?1 ", DB_SITE(op));
        if (!st->isValid())
            return kWriteFailed;
        st->bind(1, record->id);
        // The id is tested before the address, since a stored source would find its own address in
        // use and draw another one for nothing.
        if (st->next()) {
            *exists = true;
            return kOk;
        }
        // next() gives false for a missing row and for an error alike, and only a missing row may
        // go on to the insert.
        if (st->lastResult() != SQLITE_OK)
            return kWriteFailed;
    }
    DataSSV_Source_DevInfo &r = *record;
    Allocation allocation;
    // A free proposal is kept, whatever range it lies in. An address is allocated only when a
    // stored source already has the proposed one as its main address.
    if (multicastUsed(db, r.m_multicast_ip, cache)) {
        const int rc = allocateAddress(db, range, &allocation, log, op);
        if (rc == SQLITE_FULL) {
            DB_ERROR(op, "cann't insert the source , because no multicast address is free\n");
            return kWriteFailed;
        }
        if (rc != SQLITE_OK)
            return kWriteFailed;
        // Both addresses become the allocated one, whatever was proposed for s_multicast_ip. The
        // dotted text has at most 15 characters, and the zero fill supplies its terminator, so the
        // fields need room for 16.
        std::memset(r.m_multicast_ip, 0, sizeof r.m_multicast_ip);
        std::memset(r.s_multicast_ip, 0, sizeof r.s_multicast_ip);
        std::memcpy(r.m_multicast_ip, allocation.address.constData(), size_t(allocation.address.size()));
        std::memcpy(r.s_multicast_ip, allocation.address.constData(), size_t(allocation.address.size()));
    }
    // The 31 values follow the column list position by position. gen_time, which is ?27, is the
    // current time and the only value not taken from the record. A new column has to go into the
    // list, the placeholders and the values at the same position.
    int rc = runCached(
        cache, db, log,
        "INSERT INTO  `dp_source`                 (`id`,`dev_id`,`name`,`type`,`ip`,`port`,`m_multicast_ip`,"
        "`m_multicast_port`,`s_multicast_ip`,`s_multicast_port`,                `media_url`,`sub_media_url`,`width`,"
        "`height`,`sub_width`,`sub_height`,`encode_type`,`fps`,`b_bframe`,`ref_frame`,                `b_audio`,"
        "`audio_type`,`audio_width`,`audio_mode`,`audio_sample_rate`,`audio_frame_cnt`,`gen_time`,`group_id`, `sort`,"
        "`b_server`,`server_ip`)                 VALUES( ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
        "?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31 )",
        DB_SITE(op), r.id, int(r.dev_id), r.name, int(r.type), r.ip, int(r.port), r.m_multicast_ip,
        int(r.m_multicast_port), r.s_multicast_ip, int(r.s_multicast_port), r.media_url, r.sub_media_url,
        int(r.width), int(r.height), int(r.sub_width), int(r.sub_height), int(r.encode_type), int(r.fps),
        int(r.b_bframe), int(r.ref_frame), int(r.b_audio), int(r.audio_type), int(r.audio_width), int(r.audio_mode),
        unsigned(r.audio_sample_rate), unsigned(r.audio_frame_cnt), getCurrentTimeString(), int(r.group_id),
        qint64(r.sort), int(r.b_server), r.server_ip);
    if (rc != SQLITE_OK) {
        DB_ERROR(op, "insert source table error: %s !\n", sqlite3_errstr(rc));
        return kWriteFailed;
    }
    // The DELETE goes by address, so an entry listed twice is removed completely. The UPDATE needs
    // no WHERE, and allocateAddress has seen to it that there is a row to change.
    if (allocation.followUp == Allocation::FollowUp::TakeFromRecycle)
        rc = runLogged(db, log, "DELETE FROM `dp_recycle_multicast` where `ip` = ?1", DB_SITE(op),
                       allocation.address);
    else if (allocation.followUp == Allocation::FollowUp::StoreAsMax)
        rc = runLogged(db, log, "UPDATE `dp_max_multicast` SET `ip` = ?1", DB_SITE(op), allocation.address);
    if (rc != SQLITE_OK)
        return kWriteFailed;
    bool inserted = false;
    QString rightText;
    // trans_type has no column in dp_source and is passed on only here, with the user's right. The
    // text of the right is logged only if a row was really inserted.
    rc = UserSourceTable::insertIfMissing(db, userId, r.id, r.name, int(r.trans_type), op, &inserted,
                                          log ? &rightText : nullptr, cache);
    if (rc != SQLITE_OK) {
        DB_ERROR(op, "insert user_source table error: %s !\n", sqlite3_errstr(rc));
        return kWriteFailed;
    }
    if (inserted && log)
        log->append(rightText);
    // Every place shows the new source; a link left behind by an earlier
    // source of the same id is not doubled.
    rc = runCached(cache, db, log,
                   "INSERT INTO `dp_place_source` (`place_id`, `source_id`) \t\tSELECT d.id as place_id, ?1 \t\tFROM "
                   "`dp_place` d WHERE NOT EXISTS (SELECT 1 FROM `dp_place_source` p WHERE p.`place_id` = d.id AND "
                   "p.`source_id` = ?1)",
                   DB_SITE(op), r.id);
    if (rc != SQLITE_OK)
        return kWriteFailed;
    return kOk;
}

int SourceTable::updateSort(const char *id, qint64 sort)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSort";
    if (!id) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return updateOneSource("UPDATE `dp_source` SET `sort` = ?1 WHERE `id` = ?2 ", kOp, id, nullptr, sort, false);
}

int SourceTable::updateSourceGroup(const char *id, int groupId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceGroup";
    if (!id) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return updateOneSource("UPDATE `dp_source` SET `group_id` = ?1 WHERE `id` = ?2 ", kOp, id, nullptr, groupId,
                           false);
}

int SourceTable::updateSourceName(const char *id, const char *name)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceName";
    if (!id || !name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return updateOneSource("UPDATE `dp_source` SET `name` = ?1 WHERE `id` = ?2 ", kOp, id, name, 0, true);
}

// The flag is stored as given, without a range check; getSourceServerMode reads it back.
int SourceTable::updateSourceServerode(const char *id, int flag)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceServerode";
    if (!id) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return updateOneSource("UPDATE `dp_source` SET `b_server` = ?1 WHERE `id` = ?2 ", kOp, id, nullptr, flag, false);
}

// Renames each source that has this IP, which can be more than one.
int SourceTable::updateSourceNameByIP(const char *ip, const char *name)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceNameByIP";
    if (!ip || !name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    bool failed = false;
    // An unknown IP is a success that changes nothing; only a failed lookup becomes an error.
    if (!ipKnown(tx.db(), ip, kOp, &failed))
        return failed ? tx.rollback(kUpdateFailed) : tx.commit(kOk);
    if (SqlStatement::run(tx.db(), "UPDATE `dp_source` SET `name` = ?1 WHERE `ip` = ?2 ", DB_SITE(kOp), name, ip)
        != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// Zero is refused for all five sizes, so the sub stream cannot be left out here.
// updateSourceEncMainByIP is the form for the main stream alone.
int SourceTable::updateSourceEncByIP(const char *ip, int width, int height, int fps, int subWidth, int subHeight)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceEncByIP";
    if (!ip || !width || !height || !fps || !subWidth || !subHeight) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    bool failed = false;
    if (!ipKnown(tx.db(), ip, kOp, &failed))
        return failed ? tx.rollback(kUpdateFailed) : tx.commit(kOk);
    if (SqlStatement::run(tx.db(),
                          "UPDATE `dp_source` SET `width` = ?1, `height` = ?2, `fps` = ?3, `sub_width` = ?4, "
                          "`sub_height` = ?5 WHERE `ip` = ?6 ",
                          DB_SITE(kOp), width, height, fps, subWidth, subHeight, ip)
        != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// Leaves sub_width and sub_height as they are, so the stored sub stream sizes survive a change of
// the main stream.
int SourceTable::updateSourceEncMainByIP(const char *ip, int width, int height, int fps)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceEncMainByIP";
    if (!ip || !width || !height || !fps) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    bool failed = false;
    if (!ipKnown(tx.db(), ip, kOp, &failed))
        return failed ? tx.rollback(kUpdateFailed) : tx.commit(kOk);
    if (SqlStatement::run(tx.db(), "UPDATE `dp_source` SET `width` = ?1, `height` = ?2, `fps` = ?3 WHERE `ip` = ?4 ",
                          DB_SITE(kOp), width, height, fps, ip)
        != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// Makes no lookup before the update, so an unknown id also ends in kOk, through an UPDATE that
// matches no row.
int SourceTable::updateSourceEncMainById(const char *id, int width, int height, int fps)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceEncMainById";
    if (!id || !width || !height || !fps) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), "UPDATE `dp_source` SET `width` = ?1, `height` = ?2, `fps` = ?3 WHERE `id` = ?4 ",
                          DB_SITE(kOp), width, height, fps, id)
        != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// Checks the whole list before the transaction opens, so one bad entry means that nothing is
// changed. An empty list is a success.
int SourceTable::updateSourceEncByIPs(const QList<SourceEncSizes> &list)
{
    static const char *const kOp = "SQLiteDB::SourceTable::updateSourceEncByIPs";
    for (const SourceEncSizes &e : list) {
        if (e.ip.isEmpty() || !e.width || !e.height || !e.fps || !e.subWidth || !e.subHeight) {
            DB_ERROR(kOp, "param is invalid \n");
            return kInvalidParam;
        }
    }
    if (list.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement update(tx.db(),
                        "UPDATE `dp_source` SET `width` = ?1, `height` = ?2, `fps` = ?3, `sub_width` = ?4, "
                        "`sub_height` = ?5 WHERE `ip` = ?6 ",
                        DB_SITE(kOp));
    if (!update.isValid())
        return tx.rollback(kUpdateFailed);
    // There is no lookup as in updateSourceEncByIP: an entry with an unknown IP matches no row and
    // the loop goes on. An IP listed twice ends up with the sizes of its later entry.
    for (const SourceEncSizes &e : list) {
        update.reset();
        update.bindAll(e.width, e.height, e.fps, e.subWidth, e.subHeight, e.ip);
        if (update.exec() != SQLITE_OK)
            return tx.rollback(kUpdateFailed);
    }
    return tx.commit(kOk);
}

// A user's rights are tested with IN rather than joined, so that a right
// stored twice does not list its source twice.
int SourceTable::getAll(QList<SourceInfo> &list, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getAll";
    // User 0 gets the sources without a test of rights; another user needs a row in dp_user_source
    // for each source to be listed.
    if (userId == 0)
        return readSourceInfos(SOURCE_INFO_SELECT "WHERE `type` != ?1" SOURCE_ORDER, kOp, list, {},
                               {kSplicingSourceType});
    return readSourceInfos(SOURCE_INFO_SELECT "WHERE `type` != ?1 AND `id` IN (SELECT `source_id` FROM "
                                              "`dp_user_source` WHERE `user_id` = ?2)" SOURCE_ORDER,
                           kOp, list, {}, {kSplicingSourceType, userId});
}

int SourceTable::getAll(QList<SourceInfo> &list, const char *name, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getAll";
    if (!name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // The type is not tested in this search, so splicing sources can be in the list. An empty name
    // gives the pattern %%, which fits any name.
    if (userId == 0)
        return readSourceInfos(SOURCE_INFO_SELECT "WHERE `name` like ?1 ESCAPE '\\'" SOURCE_ORDER, kOp, list,
                               {containsPattern(name)}, {});
    // Texts are bound before integers, so the pattern is ?1 and the user ?2.
    return readSourceInfos(SOURCE_INFO_SELECT "WHERE `name` like ?1 ESCAPE '\\' AND `id` IN (SELECT `source_id` "
                                              "FROM `dp_user_source` WHERE `user_id` = ?2)" SOURCE_ORDER,
                           kOp, list, {containsPattern(name)}, {userId});
}

// User 0 has no special role here, unlike in getAll: a source is listed only if the user has a
// right to it and it is linked to the place.
int SourceTable::getAllByPlace(QList<SourceInfo> &list, int placeId, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getAllByPlace";
    return readSourceInfos(SOURCE_INFO_SELECT
                           "WHERE `type` != ?1 AND `id` IN (SELECT `source_id` FROM `dp_user_source` WHERE "
                           "`user_id` = ?2) AND `id` IN (SELECT `source_id` FROM `dp_place_source` WHERE `place_id` = "
                           "?3)" SOURCE_ORDER,
                           kOp, list, {}, {kSplicingSourceType, userId, placeId});
}

int SourceTable::getAllByPlace(QList<SourceInfo> &list, const char *name, int placeId, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getAllByPlace";
    if (!name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // The pattern is ?1, and the integers follow in list order: the type ?2, the user ?3, the
    // place ?4. Changing the order of the list without the numbers would compare the wrong
    // columns.
    return readSourceInfos(SOURCE_INFO_SELECT
                           "WHERE `name` like ?1 ESCAPE '\\' AND `type` != ?2 AND `id` IN (SELECT `source_id` FROM "
                           "`dp_user_source` WHERE `user_id` = ?3) AND `id` IN (SELECT `source_id` FROM "
                           "`dp_place_source` WHERE `place_id` = ?4)" SOURCE_ORDER,
                           kOp, list, {containsPattern(name)}, {kSplicingSourceType, userId, placeId});
}

int SourceTable::getAllEncoder(QList<SourceInfo> &list)
{
    return getList(list, kEncoderType);
}

int SourceTable::getAllSplicingEncoder(QList<SourceInfo> &list)
{
    return getList(list, kSplicingSourceType);
}

// Tests no rights and sets no order: the sources of the type come as SQLite finds them.
int SourceTable::getList(QList<SourceInfo> &list, int type)
{
    return readSourceInfos(SOURCE_INFO_SELECT "where type = ?1", "SQLiteDB::SourceTable::getList", list, {}, {type});
}

// kNotFound stands both for an id without a row and for a query that could not be prepared. The
// record is untouched in both cases, since it is cleared only when a row is read.
int SourceTable::getOne(const char *id, SourceInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getOne";
    if (!id || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), SOURCE_INFO_SELECT "where `id` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, id);
    if (!st.next())
        return kNotFound;
    SourceRow::readSourceInfo(st, info, true);
    return kOk;
}

// An absent source is kOk with *found false. kNotFound means that the query itself failed, and
// *found then keeps its old value.
int SourceTable::hasSource(const char *id, bool *found)
{
    static const char *const kOp = "SQLiteDB::SourceTable::hasSource";
    if (!id || !found) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "SELECT 1 FROM `dp_source` WHERE `id` = ?1 LIMIT 1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, id);
    const bool row = st.next();
    // A failing step is no answer: only a query that ran says "absent".
    if (!row && st.lastResult() != SQLITE_OK)
        return kNotFound;
    *found = row;
    return kOk;
}

// Ends inside the WHERE with the user as ?1, so callers can add AND conditions from ?2 on before
// the order. User 0 is no exception here: these lists need stored rights for it too.
#define DEVINFO_SELECT                                                                                               \
    "SELECT " SOURCE_DEVINFO_COLUMNS SOURCE_DEVINFO_SERVER_COLUMNS " FROM `dp_source` WHERE `id` IN ( SELECT "       \
    "`source_id` FROM `dp_user_source` WHERE  `user_id` = ?1)"

int SourceTable::getAll(QList<DataSSV_Source_DevInfo> &list, int userId)
{
    return readDevInfos(DEVINFO_SELECT SOURCE_ORDER, "SQLiteDB::SourceTable::getAll", list, {userId});
}

int SourceTable::getAllBySourceType(QList<DataSSV_Source_DevInfo> &list, int type, int userId)
{
    return readDevInfos(DEVINFO_SELECT " AND `type` = ?2" SOURCE_ORDER, "SQLiteDB::SourceTable::getAllBySourceType",
                        list, {userId, type});
}

// Takes the types below the given number, not the type itself. With 93, splicing sources and
// higher types are left out.
int SourceTable::getAllSource(QList<DataSSV_Source_DevInfo> &list, int type, int userId)
{
    return readDevInfos(DEVINFO_SELECT " AND `type` < ?2" SOURCE_ORDER, "SQLiteDB::SourceTable::getAllSource", list,
                        {userId, type});
}

// An aggregate without GROUP BY gives one row even for an empty table; it holds NULL, which SQLite
// reads as the integer 0. -1 is the answer when the database is not open.
qint64 SourceTable::getMaxSort()
{
    static const char *const kOp = "SQLiteDB::SourceTable::getMaxSort";
    DbTransaction tx;
    if (!tx.isOpen())
        return -1;
    SqlStatement st(tx.db(), "SELECT max(sort)  FROM `dp_source`", DB_SITE(kOp));
    if (!st.isValid() || !st.next())
        return 0;
    return st.columnInt64(0);
}

// 0 is the answer for a null id, an unknown id and a failed query as well as for a stored 0, so it
// does not prove that the source exists. -1 means that the database is not open.
int SourceTable::getSourceServerMode(const char *id)
{
    static const char *const kOp = "SQLiteDB::SourceTable::getSourceServerMode";
    if (!id)
        return 0;
    DbTransaction tx;
    if (!tx.isOpen())
        return -1;
    SqlStatement st(tx.db(), "SELECT `b_server`  FROM `dp_source` where `id` = ?1 limit 1", DB_SITE(kOp));
    if (!st.isValid())
        return 0;
    st.bind(1, id);
    return st.next() ? st.columnInt(0) : 0;
}

// Deletes the source with its rights, extensions, plans and cells in one transaction. Unlike the
// overload with sqlTexts and dels, it does not put the multicast address into
// dp_recycle_multicast.
int SourceTable::del(const char *id)
{
    static const char *const kOp = "SQLiteDB::SourceTable::del";
    if (!id) {
        DB_ERROR(kOp, "devID param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The input id has to go first: its statement finds the IP through the dp_source row that the
    // second step removes.
    static const char *const kSteps[] = {
        kDeleteInputId,
        " DELETE FROM `dp_source` WHERE `id`= ?1 ",
        " DELETE FROM `dp_user_source` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_source_ipc_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_plan` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_source_splicing` WHERE `source_id`= ?1 ",
    };
    for (const char *sql : kSteps) {
        const int rc = SqlStatement::run(tx.db(), sql, DB_SITE(kOp), id);
        if (rc != SQLITE_OK) {
            DB_ERROR(kOp, "delete source by id (%s) error: %s !\n", id, sqlite3_errstr(rc));
            return tx.rollback(kDeleteFailed);
        }
    }
    return tx.commit(kOk);
}

// Collects the statements in a local list and appends them to sqlTexts only after the commit, so a
// rolled back delete leaves no text behind.
int SourceTable::del(const char *id, QStringList &sqlTexts)
{
    static const char *const kOp = "SQLiteDB::SourceTable::del";
    if (!id) {
        DB_ERROR(kOp, "devID param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    QStringList texts;
    // Both calls read the source row, one for its IP and the other for its multicast address, so
    // they run before the steps that delete it.
    if (runLogged(db, &texts, kDeleteInputId, DB_SITE(kOp), id) != SQLITE_OK
        || recycleAddress(db, id, &texts, kOp) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    static const char *const kSteps[] = {
        " DELETE FROM `dp_source` WHERE `id`= ?1 ",
        " DELETE FROM `dp_user_source` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_source_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_ipc_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_plan` WHERE `source_id`= ?1 ",
    };
    for (const char *sql : kSteps) {
        if (runLogged(db, &texts, sql, DB_SITE(kOp), id) != SQLITE_OK)
            return tx.rollback(kDeleteFailed);
    }
    const int rc = tx.commit(kOk);
    if (rc == kOk)
        sqlTexts.append(texts);
    return rc;
}

// One transaction covers the whole list, so a failing id also brings back the sources deleted
// before it. An empty list is a success.
int SourceTable::dels(const QStringList &ids)
{
    static const char *const kOp = "SQLiteDB::SourceTable::dels";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (ids.isEmpty())
        return tx.commit(kOk);
    if (dels(tx.db(), ids) != kOk) {
        DB_ERROR(kOp, "delete %d sources error !\n", int(ids.size()));
        return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

// Goes further than del: the place links go too, as do plans and splicing cells that use the
// source only as sub source, and its matrix and wall windows. The audio states are reset instead
// of deleted, so their rows remain with win_id -1 and no source. On an error the earlier deletes
// are still pending, and the caller has to roll back.
int SourceTable::dels(sqlite3 *db, const QStringList &ids)
{
    static const char *const kOp = "SQLiteDB::SourceTable::dels";
    if (!db)
        return kNoDatabase;
    // After the input id and the address, which are found through the row.
    static const char *const kSteps[] = {
        " DELETE FROM `dp_source` WHERE `id`= ?1 ",
        " DELETE FROM `dp_user_source` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_place_source` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_source_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_ipc_extension` WHERE `id`= ?1 ",
        " DELETE FROM `dp_source_plan` WHERE `source_id`= ?1 or `sub_source_id`= ?1",
        " DELETE FROM `dp_source_splicing` WHERE `source_id`= ?1 or `sub_source_id`= ?1",
        " DELETE FROM `dp_matrix_window` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_matrix_scene_window` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_matrix_layout_window` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_wall_window` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_wall_scene_window` WHERE `source_id`= ?1 ",
        " DELETE FROM `dp_wall_layout_window` WHERE `source_id`= ?1 ",
#define RESET_AUDIO(table)                                                                                           \
    "update `" table "` set `win_id` = -1, `status` = 0, `source_id` = '', `source_url` = '', `protocol` = 0, "      \
    "`b_server` = 0, `server_ip` = '' where `source_id` = ?1"
        RESET_AUDIO("dp_matrix_audiostate"),
        RESET_AUDIO("dp_matrix_scene_audiostate"),
        RESET_AUDIO("dp_matrix_layout_audiostate"),
        RESET_AUDIO("dp_wall_audiostate"),
        RESET_AUDIO("dp_wall_scene_audiostate"),
        RESET_AUDIO("dp_wall_layout_audiostate"),
#undef RESET_AUDIO
    };
    for (const QString &text : ids) {
        const QByteArray id = text.toUtf8();
        int rc = SqlStatement::run(db, kDeleteInputId, DB_SITE(kOp), id);
        // An id without a row is no error: nothing is given back, and the steps clear what may
        // still be stored under that id.
        if (rc == SQLITE_OK)
            rc = recycleAddress(db, id.constData(), nullptr, kOp);
        // A failure before the loop skips all steps and one inside it skips the rest, so rc still
        // holds the first error for the message below.
        for (const char *sql : kSteps) {
            if (rc != SQLITE_OK)
                break;
            rc = SqlStatement::run(db, sql, DB_SITE(kOp), id);
        }
        if (rc != SQLITE_OK) {
            DB_ERROR(kOp, "delete source by id (%s) error: %s !\n", id.constData(), sqlite3_errstr(rc));
            return kDeleteFailed;
        }
    }
    return kOk;
}

// Deletes all sources of the group or none of them; a group without sources is a success.
int SourceTable::delByGroup(int groupId)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (delByGroup(tx.db(), groupId) != kOk)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int SourceTable::delByGroup(sqlite3 *db, int groupId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::delByGroup";
    QStringList ids;
    {
        // The ids are collected first and the statement ends with this block. Deleting from
        // dp_source while a SELECT on it is still being stepped could change which rows it
        // returns.
        SqlStatement st(db, "SELECT `id` FROM `dp_source` WHERE `group_id` = ?1 ", DB_SITE(kOp));
        if (!st.isValid())
            return kDeleteFailed;
        st.bind(1, groupId);
        while (st.next()) {
            if (!st.isNull(0))
                ids.append(st.columnString(0));
        }
        // A list cut short by an error must not be used, as only a part of the group would be
        // deleted.
        if (st.lastResult() != SQLITE_OK)
            return kDeleteFailed;
    }
    return dels(db, ids);
}

int SourceTable::delAll(int userId)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (delAll(tx.db(), userId) != kOk)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

// Empties dp_source, dp_input_id and both extension tables whichever user is given; userId only
// limits which rights are deleted. No multicast address is given back here. The caller has to roll
// back when a later step fails, since the earlier ones have already run.
int SourceTable::delAll(sqlite3 *db, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceTable::delAll";
    int rc = SqlStatement::run(db, "DELETE FROM `dp_source` ", DB_SITE(kOp));
    if (rc != SQLITE_OK) {
        DB_ERROR(kOp, "delete source by id (%d) error: %s !\n", userId, sqlite3_errstr(rc));
        return kDeleteFailed;
    }
    rc = SqlStatement::run(db, "DELETE FROM `dp_user_source` WHERE `user_id` = ?1", DB_SITE(kOp), userId);
    if (rc != SQLITE_OK) {
        DB_ERROR(kOp, "delete %s by id (%d) error: %s !\n", "dp_user_source", userId, sqlite3_errstr(rc));
        return kDeleteFailed;
    }
    static const char *const kSteps[] = {
        "DELETE FROM `dp_input_id` ",
        "DELETE FROM `dp_source_extension` ",
        " DELETE FROM `dp_source_ipc_extension`",
    };
    for (const char *sql : kSteps) {
        rc = SqlStatement::run(db, sql, DB_SITE(kOp));
        if (rc != SQLITE_OK)
            return kDeleteFailed;
    }
    return kOk;
}

bool SourceTable::checkMulticastIp(sqlite3 *db, const char *address)
{
    return multicastUsed(db, address, nullptr);
}

// Returns an entry as stored, without testing its range or whether a source uses it again.
// allocateAddress makes both tests with a query of its own.
QByteArray SourceTable::getRecycleMulticastIp(sqlite3 *db)
{
    SqlStatement st(db, "SELECT `ip`  FROM `dp_recycle_multicast` limit 1",
                    DB_SITE("SQLiteDB::SourceTable::getRecycleMulticastIp"));
    return st.isValid() && st.next() ? st.columnBytes(0) : QByteArray();
}

// Empty when there is no row or the query cannot be prepared. allocateAddress answers an empty
// result by storing the first address of its range.
QByteArray SourceTable::getMaxMulticastIp(sqlite3 *db)
{
    SqlStatement st(db, "SELECT `ip`  FROM `dp_max_multicast` limit 1",
                    DB_SITE("SQLiteDB::SourceTable::getMaxMulticastIp"));
    return st.isValid() && st.next() ? st.columnBytes(0) : QByteArray();
}

// An unknown id and a source without an address both give an empty text, and recycleAddress has
// nothing to do in either case.
QByteArray SourceTable::getSourceMulticastIp(sqlite3 *db, const char *id)
{
    SqlStatement st(db, "SELECT `m_multicast_ip`  FROM `dp_source` where `id` = ?1 limit 1",
                    DB_SITE("SQLiteDB::SourceTable::getSourceMulticastIp"));
    if (!st.isValid())
        return QByteArray();
    st.bind(1, id ? id : "");
    return st.next() ? st.columnBytes(0) : QByteArray();
}

} // namespace SQLiteDB
