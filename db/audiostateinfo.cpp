/*
 * Moves an audio state between its plain struct and SQLite rows or statement parameters. Writers
 * call isValidRecord() first and then bindRecord(); readers call readRecord() for each row.
 */
#include "db/audiostateinfo.h"

#include <cstring>

#include "db/parambinder.h"
#include "db/recordfield.h"
#include "db/rowreader.h"

namespace SQLiteDB {

bool isValidRecord(const AudioStateInfo &info)
{
    // Covers the text fields that bindRecord() passes on; m_multicast_ip and source_name are never
    // bound here, so they are not checked.
    return fieldFits(info.ip) && fieldFits(info.source_id) && fieldFits(info.source_url)
           && fieldFits(info.server_ip);
}

void readRecord(const RowReader &row, AudioStateInfo &info)
{
    // The struct holds only integers and char arrays, so zeroing it is valid; valid and
    // source_type stay 0 because no column fills them.
    std::memset(&info, 0, sizeof info);
    info.wall_id = row.integer("wall_id");
    info.scene_id = row.integer("scene_id");
    info.win_id = row.integer("win_id");
    info.volume = row.integer("volume");
    info.mute = row.integer("mute");
    info.delay = row.integer("delay");
    info.status = row.integer("status");
    row.text("ip", info.ip);
    row.text("source_id", info.source_id);
    row.text("source_url", info.source_url);
    info.protocol = row.integer("protocol");
    info.b_server = row.integer("b_server");
    row.text("server_ip", info.server_ip);
    row.text("m_multicast_ip", info.m_multicast_ip);
    row.text("name", info.source_name);
}

void bindRecord(ParamBinder &params, const AudioStateInfo &info)
{
    // The full set is offered whatever the statement uses: the update in
    // AudioStateRows::restore(), for one, names no :scene_id.
    params.set(":wall_id", info.wall_id)
        .set(":scene_id", info.scene_id)
        .set(":ip", info.ip)
        .set(":win_id", info.win_id)
        .set(":volume", info.volume)
        .set(":mute", info.mute)
        .set(":delay", info.delay)
        .set(":status", info.status)
        .set(":source_id", info.source_id)
        .set(":source_url", info.source_url)
        .set(":protocol", info.protocol)
        .set(":b_server", info.b_server)
        .set(":server_ip", info.server_ip);
}

} // namespace SQLiteDB
