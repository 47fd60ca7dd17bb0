/*
 * Reads and updates the audio state of a wall in `dp_wall_audiostate`. getOne joins in the
 * multicast address and name of the source, while the updates differ only in the columns they set
 * and share AudioStateRows::update, which takes the existence query together with the UPDATE. No
 * row is inserted here, so a wall's state has to exist before an update can take effect.
 */
#include "db/wallaudiostatetable.h"

#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/rowreader.h"
#include "db/sourceuse.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// SQLite counts an UPDATE that matches no row as a success, so a missing state has to be found by
// a query of its own. The parameter has the same name as in the UPDATE statements, so the same
// record can supply it to both.
const char *const kExists = "SELECT 1 FROM `dp_wall_audiostate` WHERE `wall_id` = :wall_id limit 1";

} // namespace

int WallAudioStateTable::getOne(int wallId, AudioStateInfo *info)
{
    static const char *const kOp = "SQLiteDB::WallAudioStateTable::getOne";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // A state whose source_id matches no source is still returned, with NULL for the joined
    // address and name. Should the wall have several rows, the limit takes one of them in no
    // defined order.
    SqlStatement st(tx.db(),
                    "select a.`wall_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
                    "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip`, "
                    "b.`name` from `dp_wall_audiostate` as a left join `dp_source` as b on a.`source_id` = b.`id` "
                    "where a.`wall_id` = ?1 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, wallId);
    if (!st.next())
        return kNotFound;
    readRecord(RowReader(st), *info);
    // Set only once a row has been read; on the earlier returns the caller's record is left
    // untouched.
    info->valid = 1;
    return kOk;
}

int WallAudioStateTable::updateOne(const AudioStateInfo *info)
{
    // The `ip` column that getOne reads is not in this list, so the stored value outlives even
    // this widest update.
    return AudioStateRows::update("SQLiteDB::WallAudioStateTable::updateOne", kExists,
                                  "update `dp_wall_audiostate` set `win_id` = :win_id, `volume` = :volume, "
                                  "`mute` = :mute, `delay` = :delay, `status` = :status, `source_id` = :source_id, "
                                  "`source_url` = :source_url, `protocol` = :protocol, `b_server` = :b_server, "
                                  "`server_ip` = :server_ip where `wall_id` = :wall_id",
                                  info);
}

int WallAudioStateTable::updateStatus(const AudioStateInfo *info)
{
    // Volume, mute and delay are left out, so switching the source keeps the wall's sound
    // settings.
    return AudioStateRows::update("SQLiteDB::WallAudioStateTable::updateStatus", kExists,
                                  "update `dp_wall_audiostate` set `win_id` = :win_id, `status` = :status, "
                                  "`source_id` = :source_id, `source_url` = :source_url, `protocol` = :protocol, "
                                  "`b_server` = :b_server, `server_ip` = :server_ip where `wall_id` = :wall_id",
                                  info);
}

int WallAudioStateTable::updateVolume(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::WallAudioStateTable::updateVolume", kExists,
                                  "update `dp_wall_audiostate` set `volume` = :volume where `wall_id` = :wall_id",
                                  info);
}

int WallAudioStateTable::updateMute(const AudioStateInfo *info)
{
    return AudioStateRows::update("SQLiteDB::WallAudioStateTable::updateMute", kExists,
                                  "update `dp_wall_audiostate` set `mute` = :mute where `wall_id` = :wall_id", info);
}

bool WallAudioStateTable::checkSourceWindows(const QStringList &sourceIds)
{
    // The extra condition limits the search to rows with status 1; a state with another status may
    // still name a source without counting as use.
    return anySourceInUse("SQLiteDB::WallAudioStateTable::checkSourceWindows", "dp_wall_audiostate", sourceIds,
                          "`status` = 1");
}

bool WallAudioStateTable::checkDataExist(sqlite3 *db, int wallId)
{
    // A null handle gives the same answer as a wall without a state.
    if (!db)
        return false;
    SqlStatement st(db, "SELECT 1 FROM `dp_wall_audiostate` WHERE `wall_id` = ?1 limit 1",
                    DB_SITE("SQLiteDB::WallAudioStateTable::checkDataExist"));
    st.bind(1, wallId);
    return st.next();
}

} // namespace SQLiteDB
