/*
 * Keeps a camera list in `dp_temp_source`, reached through the log target of DbTransaction. add()
 * and rewrite() check their records first and then share insertUnlessListed(), which treats an id
 * that is already stored as success and leaves its row alone. rewrite() empties the table in the
 * same transaction as its inserts, so a rollback also undoes the delete. getAll() turns the rows
 * back into records through SourceRow::readDevInfo().
 */
#include "db/tempsourcetable.h"

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sourcerow.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

using Target = DbTransaction::Target;

// Covers each text that the insert binds from the record. A further text column in that insert
// needs its field checked here as well, because texts are bound up to their terminating zero.
bool validRecord(const DataSSV_Source_DevInfo &info)
{
    return fieldFits(info.id) && fieldFits(info.name) && fieldFits(info.ip) && fieldFits(info.m_multicast_ip)
           && fieldFits(info.s_multicast_ip) && fieldFits(info.media_url) && fieldFits(info.sub_media_url);
}

// Inserts the camera unless its id is stored already; SQLITE_OK when it is
// there afterwards.
int insertUnlessListed(sqlite3 *db, const DataSSV_Source_DevInfo &r, const char *op)
{
    {
        // The inner block finalizes the lookup before the insert starts. When the lookup cannot be
        // prepared or finds nothing, control falls through and the result of the insert decides.
        SqlStatement st(db, "SELECT `id` FROM `dp_temp_source` WHERE `id` = ?1 ", DB_SITE(op));
        if (st.isValid()) {
            st.bind(1, r.id);
            if (st.next())
                return SQLITE_OK;
        }
    }
    // Values are matched to columns purely by position, so the column list, the 29 placeholders
    // and the arguments must change together. The casts settle which bind() overload takes each
    // number. ?27 and ?29 come from the clock and not from the record, so the caller's gen_time is
    // not stored.
    return SqlStatement::run(
        db,
        "INSERT INTO  `dp_temp_source`                 (`id`,`dev_id`,`name`,`type`,`ip`,`port`,`m_multicast_ip`,"
        "`m_multicast_port`,`s_multicast_ip`,`s_multicast_port`,                `media_url`,`sub_media_url`,`width`,"
        "`height`,`sub_width`,`sub_height`,`encode_type`,`fps`,`b_bframe`,`ref_frame`,                `b_audio`,"
        "`audio_type`,`audio_width`,`audio_mode`,`audio_sample_rate`,`audio_frame_cnt`,`gen_time`,`group_id`, `sort`)"
        "                 VALUES( ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
        "?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29 )",
        DB_SITE(op), r.id, int(r.dev_id), r.name, int(r.type), r.ip, int(r.port), r.m_multicast_ip,
        int(r.m_multicast_port), r.s_multicast_ip, int(r.s_multicast_port), r.media_url, r.sub_media_url,
        int(r.width), int(r.height), int(r.sub_width), int(r.sub_height), int(r.encode_type), int(r.fps),
        int(r.b_bframe), int(r.ref_frame), int(r.b_audio), int(r.audio_type), int(r.audio_width), int(r.audio_mode),
        unsigned(r.audio_sample_rate), unsigned(r.audio_frame_cnt), getCurrentTimeString(), int(r.group_id),
        qint64(getCurrentMSecs()));
}

} // namespace

int TempSourceTable::add(const DataSSV_Source_DevInfo *info)
{
    static const char *const kOp = "SQLiteDB::TempSourceTable::add";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    const int rc = insertUnlessListed(tx.db(), *info, kOp);
    if (rc != SQLITE_OK) {
        // sqlite3_errstr() works from the code alone, so the message does not depend on what the
        // handle did last.
        DB_ERROR(kOp, "insert source table error: %s !\n", sqlite3_errstr(rc));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int TempSourceTable::rewrite(const QList<DataSSV_Source_DevInfo> &list)
{
    static const char *const kOp = "SQLiteDB::TempSourceTable::rewrite";
    // Checked before the transaction opens, so one bad record leaves the stored list as it is.
    for (const DataSSV_Source_DevInfo &info : list) {
        if (!validRecord(info)) {
            DB_ERROR(kOp, "param is invalid \n");
            return kInvalidParam;
        }
    }
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    // With an empty list the loop below does nothing and the delete is committed, which leaves an
    // empty table.
    if (SqlStatement::run(tx.db(), "DELETE FROM `dp_temp_source` ", DB_SITE(kOp)) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    // The table starts out empty here, so an id is skipped only when it occurs earlier in the
    // list: A, B, A stores A and B, with the values of the first A.
    for (const DataSSV_Source_DevInfo &info : list) {
        const int rc = insertUnlessListed(tx.db(), info, kOp);
        if (rc != SQLITE_OK) {
            DB_ERROR(kOp, "insert source table error: %s !\n", sqlite3_errstr(rc));
            return tx.rollback(kWriteFailed);
        }
    }
    return tx.commit(kOk);
}

int TempSourceTable::getAll(QList<DataSSV_Source_DevInfo> &list)
{
    static const char *const kOp = "SQLiteDB::TempSourceTable::getAll";
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    // The column macro is joined to the neighbouring literals at compile time, so it has to remain
    // a string literal.
    SqlStatement st(tx.db(), "SELECT " SOURCE_DEVINFO_COLUMNS "  FROM `dp_temp_source`", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    while (st.next()) {
        DataSSV_Source_DevInfo info;
        SourceRow::readDevInfo(st, &info, false);
        list.append(info);
    }
    return kOk;
}

int TempSourceTable::delAll()
{
    static const char *const kOp = "SQLiteDB::TempSourceTable::delAll";
    DbTransaction tx(Target::Log);
    if (!tx.isOpen())
        return kNoDatabase;
    // Deleting from a table that is already empty succeeds too, so repeated calls return kOk.
    if (SqlStatement::run(tx.db(), "DELETE FROM `dp_temp_source` ", DB_SITE(kOp)) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

} // namespace SQLiteDB
