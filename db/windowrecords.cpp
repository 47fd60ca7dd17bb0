/*
 * Moves window records between structs and database statements, for live windows and for the
 * windows saved with a scene. Templates hold the columns that both kinds share, and the public
 * overloads pick the record type; the scene versions add scene_id on top. Validation only looks at
 * the text fields, so numbers pass through as they are.
 */
#include "db/windowinfo.h"

#include <cstring>

#include "db/parambinder.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/scenewindowinfo.h"

namespace SQLiteDB {

namespace {

// The columns live windows and the windows saved with a scene share.
template <typename Info>
bool validCommon(const Info &info)
{
    // An array without a terminating zero would be read past its end by code that takes it as C
    // text.
    return fieldFits(info.ip) && fieldFits(info.source_id) && fieldFits(info.media_url)
           && fieldFits(info.sub_media_url) && fieldFits(info.server_ip) && fieldFits(info.m_multicast_ip);
}

template <typename Info>
void readCommon(const RowReader &row, Info &info)
{
    // Clearing has to come first: it zeroes members that no column fills, such as flag in
    // WindowInfo. It works on raw bytes, so the record types must stay plain data; a QString
    // member would be corrupted here.
    std::memset(&info, 0, sizeof info);
    info.id = row.integer("id");
    info.wall_id = row.integer("wall_id");
    info.user_id = row.integer("user_id");
    row.text("ip", info.ip);
    info.left = row.integer("left");
    info.top = row.integer("top");
    info.width = row.integer("width");
    info.height = row.integer("height");
    info.input_id = row.integer("input_id");
    info.level = row.integer("level");
    row.text("source_id", info.source_id);
    info.source_type = row.integer("source_type");
    row.text("media_url", info.media_url);
    row.text("sub_media_url", info.sub_media_url);
    info.stream_type = row.integer("stream_type");
    info.has_audio = row.integer("has_audio");
    info.protocol = row.integer("protocol");
    info.b_server = row.integer("b_server");
    row.text("server_ip", info.server_ip);
    row.text("m_multicast_ip", info.m_multicast_ip);
}

// flag and m_multicast_ip get no parameter: the first is not stored, and the second is only read,
// from another table.
template <typename Info>
void bindCommon(ParamBinder &params, const Info &info)
{
    params.set(":id", info.id)
        .set(":wall_id", info.wall_id)
        .set(":user_id", info.user_id)
        .set(":ip", info.ip)
        .set(":left", info.left)
        .set(":top", info.top)
        .set(":width", info.width)
        .set(":height", info.height)
        .set(":input_id", info.input_id)
        .set(":level", info.level)
        .set(":source_id", info.source_id)
        .set(":source_type", info.source_type)
        .set(":media_url", info.media_url)
        .set(":sub_media_url", info.sub_media_url)
        .set(":stream_type", info.stream_type)
        .set(":has_audio", info.has_audio)
        .set(":protocol", info.protocol)
        .set(":b_server", info.b_server)
        .set(":server_ip", info.server_ip);
}

} // namespace

bool isValidRecord(const WindowInfo &info)
{
    return validCommon(info);
}

void readRecord(const RowReader &row, WindowInfo &info)
{
    readCommon(row, info);
}

void bindRecord(ParamBinder &params, const WindowInfo &info)
{
    bindCommon(params, info);
}

bool isValidRecord(const SceneWindowInfo &info)
{
    return validCommon(info);
}

void readRecord(const RowReader &row, SceneWindowInfo &info)
{
    readCommon(row, info);
    // Must follow readCommon, whose memset would wipe the value again.
    info.scene_id = row.integer("scene_id");
}

void bindRecord(ParamBinder &params, const SceneWindowInfo &info)
{
    bindCommon(params, info);
    params.set(":scene_id", info.scene_id);
}

} // namespace SQLiteDB
