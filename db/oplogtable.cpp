/*
 * Writes, reads and deletes the rows of the operation log, with a transaction on the log target
 * opened inside each operation. Both public list readers go through one query routine, which
 * builds the statement for the requested user and levels and hands each decoded row to a callback
 * that appends it to the caller's container. Times go through a 32-bit unsigned form on the way in
 * and out, so that range comparisons in SQL work on non-negative numbers.
 */
#include "db/oplogtable.h"

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

using Target = DbTransaction::Target;

// gen_time is kept as the unsigned 32-bit count of seconds.
qint64 storedTime(int secs)
{
    // Going through quint32 first keeps the bits and drops the sign: an int of -1 is stored as
    // 4294967295, where a direct widening would store -1 and sort it before every other time.
    return qint64(quint32(secs));
}

} // namespace

int OpLogTable::insertOne(OpLogInfo *info)
{
    static const char *const kOp = "SQLiteDB::OpLogTable::insertOne";
    if (!info || !fieldFits(info->client_ip)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // The stamp goes into the caller's record before the database is opened, so the record carries
    // the new time even when the insert fails.
    info->gen_time = getCurrentSecs();
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(),
                          "insert into `dp_op_log` (`userid`, `type`, `action`, `gen_time`, `client_ip`) "
                          "values(?1, ?2, ?3, ?4, ?5)",
                          DB_SITE(kOp), unsigned(info->userid), info->type, info->action, storedTime(info->gen_time),
                          info->client_ip)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int OpLogTable::getList(unsigned userId, unsigned from, unsigned to, const QList<int> &levels,
                        QList<OpLogInfo> &list)
{
    return query(userId, from, to, levels, [&list](OpLogInfo &&info) { list.append(std::move(info)); });
}

int OpLogTable::getList(unsigned userId, unsigned from, unsigned to, const QList<int> &levels,
                        std::vector<OpLogInfo> &list)
{
    return query(userId, from, to, levels, [&list](OpLogInfo &&info) { list.push_back(std::move(info)); });
}

int OpLogTable::query(unsigned userId, unsigned from, unsigned to, const QList<int> &levels,
                      const std::function<void(OpLogInfo &&)> &take)
{
    static const char *const kOp = "SQLiteDB::OpLogTable::getList";
    if (levels.isEmpty())
        return kOk;
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    QByteArray sql = "select `id`,`userid`,`type`, `action`, `gen_time`, `client_ip` from `dp_op_log` where ";
    if (userId != 0)
        sql += "userid = ?1 and ";
    // The numbers are explicit, so the time range stays at ?2 and ?3 whether or not the user
    // condition with ?1 was added. Three levels give "(?4,?5,?6)".
    sql += "gen_time >= ?2 and gen_time <= ?3 and type in ";
    // The levels take ?4, ?5, ...
    QByteArray in("(");
    for (int i = 0; i < levels.size(); ++i)
        in += (i ? ",?" : "?") + QByteArray::number(i + 4);
    in += ')';
    sql += in;
    SqlStatement st(tx.db(), sql.constData(), DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    if (userId != 0)
        st.bind(1, userId);
    st.bind(2, from);
    st.bind(3, to);
    for (int i = 0; i < levels.size(); ++i)
        st.bind(i + 4, levels.at(i));
    int rows = 0;
    while (st.next()) {
        OpLogInfo info;
        info.id = st.columnInt(0);
        info.userid = st.columnInt(1);
        info.type = st.columnInt(2);
        info.action = st.columnString(3);
        // Reverses storedTime: 4294967295 is read as 64 bits, narrowed to quint32 and becomes the
        // int -1 again.
        info.gen_time = int(quint32(st.columnInt64(4)));
        st.copyColumn(5, info.client_ip);
        take(std::move(info));
        ++rows;
    }
    return rows > 0 ? kOk : kNotFound;
}

int OpLogTable::deleteOne(unsigned id)
{
    static const char *const kOp = "SQLiteDB::OpLogTable::deleteOne";
    if (id == 0) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), "delete  from `dp_op_log` where `id` = ?1", DB_SITE(kOp), id) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int OpLogTable::deleteAll()
{
    static const char *const kOp = "SQLiteDB::OpLogTable::deleteAll";
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    const int rc = SqlStatement::run(tx.db(), "delete from `dp_op_log`", DB_SITE(kOp));
    // Unlike deleteOne, the caller gets SQLite's own code here, so it is returned directly after
    // the rollback.
    if (rc != SQLITE_OK) {
        tx.rollback(rc);
        return rc;
    }
    return tx.commit(rc);
}

} // namespace SQLiteDB
