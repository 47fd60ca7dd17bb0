#include "db/matrixlayoutaudiostatetable.h"

#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/matrixaudiostatesql.h"
#include "db/matrixaudiostatetable.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int MatrixLayoutAudioStateTable::getOne(int matrixId, const char *ip, AudioStateInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixLayoutAudioStateTable::getOne";
    if (!ip || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `wall_id`,`win_id`,`volume`, `mute`,`delay`, `status`, `ip`, `source_id`, `source_url` "
                    "from `dp_matrix_audiostate` where `wall_id` = ?1 and `ip` = ?2 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(matrixId, ip);
    if (!st.next())
        return kNotFound;
    const RowReader row(st);
    info->wall_id = row.integer("wall_id");
    info->win_id = row.integer("win_id");
    info->volume = row.integer("volume");
    info->mute = row.integer("mute");
    info->delay = row.integer("delay");
    info->status = row.integer("status");
    row.text("ip", info->ip);
    row.text("source_id", info->source_id);
    row.text("source_url", info->source_url);
    info->valid = 0;
    return kOk;
}

int MatrixLayoutAudioStateTable::updateMute(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixLayoutAudioStateTable::updateMute", MatrixAudioStateSql::kExists,
                                  MatrixAudioStateSql::kUpdateMute, info);
}

int MatrixLayoutAudioStateTable::updateVolume(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixLayoutAudioStateTable::updateVolume", MatrixAudioStateSql::kExists,
                                  MatrixAudioStateSql::kUpdateVolume, info);
}

int MatrixLayoutAudioStateTable::updateStatus(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::MatrixLayoutAudioStateTable::updateStatus", MatrixAudioStateSql::kExists,
                                  "update `dp_matrix_audiostate` set `win_id` = :win_id, `status` = :status, "
                                  "`source_id` = :source_id, `source_url` = :source_url where `wall_id` = :wall_id "
                                  "and `ip` = :ip",
                                  info);
}

bool MatrixLayoutAudioStateTable::checkDataExist(sqlite3 *db, int matrixId, const char *ip)
{
    return MatrixAudioStateTable::checkDataExist(db, matrixId, ip);
}

} // namespace SQLiteDB
