/*
 * Reads and updates the audio state kept in `dp_matrix_audiostate` for a pair of matrix id and ip;
 * the matrix id sits in the column `wall_id`. getOne fills a record from the state row and joins
 * in the multicast address of its source. The four update methods differ in the columns they set:
 * each passes the same existence query and its own statement to AudioStateRows::update.
 */
#include "db/matrixaudiostatetable.h"

#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/matrixaudiostatesql.h"
#include "db/rowreader.h"
#include "db/sourceuse.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int MatrixAudioStateTable::getOne(int matrixId, const char *ip, AudioStateInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixAudioStateTable::getOne";
    if (!ip || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join keeps a state whose source_id has no row in dp_source; m_multicast_ip is then
    // NULL. An inner join would make that state look absent.
    SqlStatement st(tx.db(),
                    "select a.`wall_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
                    "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` "
                    "FROM `dp_matrix_audiostate` as a left join `dp_source` as b on a.`source_id` = b.`id` WHERE "
                    "a.`wall_id` = ?1 and a.`ip` = ?2 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(matrixId, ip);
    if (!st.next())
        return kNotFound;
    readRecord(RowReader(st), *info);
    return kOk;
}

// The named values are those of the record, so wall_id and ip must be set in it even though mute
// is the one column changed.
int MatrixAudioStateTable::updateMute(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixAudioStateTable::updateMute", MatrixAudioStateSql::kExists,
                                  MatrixAudioStateSql::kUpdateMute, info);
}

int MatrixAudioStateTable::updateVolume(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixAudioStateTable::updateVolume", MatrixAudioStateSql::kExists,
                                  MatrixAudioStateSql::kUpdateVolume, info);
}

// Sets the window, source and server columns along with the status but leaves volume, mute and
// delay as stored; updateOne writes those too.
int MatrixAudioStateTable::updateStatus(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixAudioStateTable::updateStatus", MatrixAudioStateSql::kExists,
                                  "update `dp_matrix_audiostate` set `win_id` = :win_id, `status` = :status, "
                                  "`source_id` = :source_id, `source_url` = :source_url, `protocol` = :protocol, "
                                  "`b_server` = :b_server, `server_ip` = :server_ip where `wall_id` = :wall_id and "
                                  "`ip` = :ip",
                                  info);
}

int MatrixAudioStateTable::updateOne(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixAudioStateTable::updateOne", MatrixAudioStateSql::kExists,
                                  "update `dp_matrix_audiostate` set `win_id` = :win_id, `volume` = :volume, "
                                  "`mute` = :mute, `delay` = :delay, `status` = :status, `source_id` = :source_id, "
                                  "`source_url` = :source_url, `protocol` = :protocol, `b_server` = :b_server, "
                                  "`server_ip` = :server_ip where `wall_id` = :wall_id and `ip` = :ip",
                                  info);
}

// Rows whose status is not 1 do not count, so a source named only in such rows is not in use here.
bool MatrixAudioStateTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::MatrixAudioStateTable::checkSourceWindows", "dp_matrix_audiostate", sourceIds,
                          "`status` = 1");
}

// Runs on the caller's handle and opens no transaction, so it can be asked in the middle of the
// caller's own. A null handle or ip gives false, the same answer as an absent row.
bool MatrixAudioStateTable::checkDataExist(sqlite3 *db, int matrixId, const char *ip)
{
    if (!db || !ip)
        return false;
    SqlStatement st(db, "SELECT 1 FROM `dp_matrix_audiostate` WHERE `wall_id` = ?1 and `ip` = ?2 limit 1",
                    DB_SITE("SQLiteDB::MatrixAudioStateTable::checkDataExist"));
    st.bindAll(matrixId, ip);
    return st.next();
}

} // namespace SQLiteDB
