/*
 * Keeps the nodes that play each wall's audio in `dp_wall_audio_node`, each row pairing a wall
 * with an ip. The reads open a DbTransaction and step a prepared statement themselves, while the
 * insert and the deletes go through runWrite, which is told the result code for a failed write. A
 * node's id and name are not stored in this table; getList looks them up by ip in `dp_output_id`.
 */
#include "db/wallaudionodetable.h"

#include <cstring>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// The ip is passed first and so belongs to ?1; further values follow as ?2 onwards, and the SQL
// has to number its placeholders in that order.
template <typename... Values>
int deleteNodes(const char *op, const char *sql, const char *ip, const Values &...values)
{
    if (!ip) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kDeleteFailed, sql, DB_SITE(op), ip, values...);
}

} // namespace

int WallAudioNodeTable::getList(int wallId, QVector<WallAudioNodeInfo> &list)
{
    static const char *const kOp = "SQLiteDB::WallAudioNodeTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join keeps a node whose ip is missing from `dp_output_id`, with NULL output
    // columns. An ip listed there twice gives two entries for the one node.
    SqlStatement st(tx.db(),
                    "select a.`wall_id`, a.`ip`, b.`id` as `output_id`, b.`name` as `output_name` from "
                    "`dp_wall_audio_node`  a left join `dp_output_id` b on a.`ip` = b.`ip` where a.`wall_id` = ?1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, wallId);
    const RowReader row(st);
    while (st.next()) {
        WallAudioNodeInfo info;
        // The record has no initialisers, so its fields would hold indeterminate values without
        // this.
        std::memset(&info, 0, sizeof info);
        info.wall_id = row.integer("wall_id");
        row.text("ip", info.ip);
        info.output_id = row.integer("output_id");
        row.text("output_name", info.output_name);
        list.append(info);
    }
    return kOk;
}

int WallAudioNodeTable::insertOne(const WallAudioNodeInfo *info)
{
    static const char *const kOp = "SQLiteDB::WallAudioNodeTable::insertOne";
    if (!info || !fieldFits(info->ip)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kWriteFailed, "insert into `dp_wall_audio_node` (`ip`,`wall_id`) values(?1, ?2)", DB_SITE(kOp),
                    info->ip, info->wall_id);
}

int WallAudioNodeTable::deleteOne(int wallId, const char *ip)
{
    return deleteNodes("SQLiteDB::WallAudioNodeTable::deleteOne",
                       "delete  from `dp_wall_audio_node` where `ip` = ?1 and `wall_id` = ?2", ip, wallId);
}

int WallAudioNodeTable::deleteByIP(const char *ip)
{
    return deleteNodes("SQLiteDB::WallAudioNodeTable::deleteByIP", "delete  from `dp_wall_audio_node` where `ip` = ?1",
                       ip);
}

bool WallAudioNodeTable::checkAudioIpBind(const char *ip)
{
    // A null ip or a closed database also answers false, so false alone does not prove that the
    // node is free.
    if (!ip)
        return false;
    DbTransaction tx;
    if (!tx.isOpen())
        return false;
    // ?1 stands in both halves but is bound once, and the limit ends the search at the first match
    // in either table.
    SqlStatement st(tx.db(),
                    "SELECT 1 FROM `dp_wall_audio_node` WHERE `ip` = ?1 UNION ALL SELECT 1 FROM `dp_matrix_outputs` "
                    "WHERE `ip` = ?1 limit 1",
                    DB_SITE("SQLiteDB::WallAudioNodeTable::checkAudioIpBind"));
    st.bind(1, ip);
    return st.next();
}

} // namespace SQLiteDB
