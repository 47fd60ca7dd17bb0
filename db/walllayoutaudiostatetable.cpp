/*
 * Reads and updates the audio state of a wall's preset layout in `dp_wall_layout_audiostate`,
 * apart from the live state. getOne fills the record from the row and its joined source; the
 * updates pass their UPDATE and a shared existence query to AudioStateRows::update. The row has to
 * be there already, as nothing here inserts one.
 */
#include "db/walllayoutaudiostatetable.h"

#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Lets an update tell a wall without a row from a successful change, since an UPDATE matching
// nothing is no error in SQLite.
const char *const kExists = "SELECT 1 FROM `dp_wall_layout_audiostate` WHERE `wall_id` = :wall_id limit 1";

} // namespace

int WallLayoutAudioStateTable::getOne(int wallId, AudioStateInfo *info)
{
    static const char *const kOp = "SQLiteDB::WallLayoutAudioStateTable::getOne";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join still returns the state when its source is gone from `dp_source`; the address
    // and name are then NULL.
    SqlStatement st(tx.db(),
                    "select a.`wall_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
                    "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip`, "
                    "b.`name` from `dp_wall_layout_audiostate` as a left join `dp_source` as b on "
                    "a.`source_id` = b.`id` where a.`wall_id` = ?1 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, wallId);
    if (!st.next())
        return kNotFound;
    readRecord(RowReader(st), *info);
    // Reached only after a row was read, so a failed call leaves the caller's record as it was.
    info->valid = 1;
    return kOk;
}

int WallLayoutAudioStateTable::updateStatus(const AudioStateInfo *info)
{
    // Volume, mute and delay keep their stored values when the window or source changes.
    return AudioStateRows::update("SQLiteDB::WallLayoutAudioStateTable::updateStatus", kExists,
                                  "update `dp_wall_layout_audiostate` set `win_id` = :win_id, `status` = :status, "
                                  "`source_id` = :source_id, `source_url` = :source_url, `protocol` = :protocol, "
                                  "`b_server` = :b_server, `server_ip` = :server_ip where `wall_id` = :wall_id",
                                  info);
}

int WallLayoutAudioStateTable::updateVolume(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::WallLayoutAudioStateTable::updateVolume", kExists,
                                  "update `dp_wall_layout_audiostate` set `volume` = :volume where "
                                  "`wall_id` = :wall_id",
                                  info);
}

int WallLayoutAudioStateTable::updateMute(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::WallLayoutAudioStateTable::updateMute", kExists,
                                  "update `dp_wall_layout_audiostate` set `mute` = :mute where `wall_id` = :wall_id",
                                  info);
}

} // namespace SQLiteDB
