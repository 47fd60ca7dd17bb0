/*
 * Turns JSON wall commands into plain values and records for the wall canvas. Each reader first
 * checks its output pointers and required keys, then converts, and returns false before writing
 * any output when something is refused. The two commands that carry a rectangle pass it through
 * fitToWall, so the caller gets a rectangle with a positive size, cut to the wall when the wall
 * has one.
 */
#include "walleditor/peerwallcommand.h"

#include <cstring>

#include <QJsonArray>

#include "app/hexhelpers.h"
#include "app/jsonhelpers.h"
#include "app/utf8text.h"

bool PeerWallCommand::hasKeys(const QJsonObject &command, std::initializer_list<const char *> keys)
{
    // Only presence counts: a key holding null or the wrong type passes here and later reads as 0
    // or empty text.
    for (const char *key : keys) {
        if (!command.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

bool PeerWallCommand::fitToWall(const QRect &in, int wallWidth, int wallHeight, QRect *out)
{
    if (in.width() <= 0 || in.height() <= 0)
        return false;
    QRect fitted = in;
    if (wallWidth > 0 && wallHeight > 0) {
        // A rectangle at x -100 with width 300 on a 1920 wide wall becomes x 0, width 200. One
        // wholly outside gives an empty intersection, which the size test below refuses.
        fitted = in.intersected(QRect(0, 0, wallWidth, wallHeight));
        if (fitted.width() <= 0 || fitted.height() <= 0)
            return false;
    }
    // Without an output pointer the call only tests the rectangle.
    if (out)
        *out = fitted;
    return true;
}

namespace {

QRect rectOf(const QJsonObject &command)
{
    return QRect(jsonIntOrZero(command, "x"), jsonIntOrZero(command, "y"), jsonIntOrZero(command, "width"),
                 jsonIntOrZero(command, "height"));
}

} // namespace

bool PeerWallCommand::readOpenWindow(const QJsonObject &command, int wallWidth, int wallHeight,
                                     SQLiteDB::WindowInfo *out)
{
    // "walltype" must be present although its value is not read. "source_id", "stream", "protocol"
    // and "b_server" are optional.
    if (!out
        || !hasKeys(command, {"id", "x", "y", "width", "height", "devid", "url", "suburl", "type", "level", "wallid",
                              "walltype"}))
        return false;
    QRect rect;
    if (!fitToWall(rectOf(command), wallWidth, wallHeight, &rect))
        return false;
    SQLiteDB::WindowInfo info;
    // Clears the whole record, so fields the command does not set are 0 and not leftover stack
    // bytes; it has to come before the first assignment.
    std::memset(&info, 0, sizeof info);
    info.id = jsonIntOrZero(command, "id");
    info.left = rect.x();
    info.top = rect.y();
    info.width = rect.width();
    info.height = rect.height();
    info.level = jsonIntOrZero(command, "level");
    info.wall_id = jsonIntOrZero(command, "wallid");
    const QString url = jsonStringOrEmpty(command, "url");
    copyUtf8Field(info.media_url, url);
    copyUtf8Field(info.sub_media_url, jsonStringOrEmpty(command, "suburl"));
    const QString sourceId = jsonStringOrEmpty(command, "source_id");
    // The hash is taken from the full text of the URL, not from the copy in media_url.
    copyUtf8Field(info.source_id, sourceId.isEmpty() ? md5Hex(url) : sourceId);
    info.source_type = jsonIntOrZero(command, "type");
    info.input_id = jsonIntOrZero(command, "devid");
    info.stream_type = jsonIntOrZero(command, "stream");
    info.protocol = jsonIntOrZero(command, "protocol");
    info.b_server = jsonIntOrZero(command, "b_server");
    *out = info;
    return true;
}

bool PeerWallCommand::readChangeWindow(const QJsonObject &command, int wallWidth, int wallHeight, int *id,
                                       QRect *rect)
{
    if (!id || !rect || !hasKeys(command, {"id", "x", "y", "width", "height", "wallid"}))
        return false;
    // This writes the rectangle only on success, and the id follows it, so a refused command
    // changes neither.
    if (!fitToWall(rectOf(command), wallWidth, wallHeight, rect))
        return false;
    *id = jsonIntOrZero(command, "id");
    return true;
}

bool PeerWallCommand::readSwitchVideo(const QJsonObject &command, int *id, int *stream)
{
    if (!id || !stream || !hasKeys(command, {"id", "stream"}))
        return false;
    *id = jsonIntOrZero(command, "id");
    *stream = jsonIntOrZero(command, "stream");
    return true;
}

bool PeerWallCommand::readWinLevel(const QJsonObject &command, int *windowId, bool *raise)
{
    if (!windowId || !raise || !hasKeys(command, {"list", "wallid", "walltype"}))
        return false;
    const QJsonValue list = command.value(QLatin1String("list"));
    if (!list.isArray())
        return false;
    // Decided before the loop, because the direction settles which element counts.
    const bool up = command.contains(QLatin1String("raise")) ? jsonIntOrZero(command, "raise") != 0 : true;
    bool found = false;
    int id = 0;
    // For a list with ids 4, 7, 9, raising runs through to 9 while lowering stops at 4. Elements
    // that are no objects or lack a key are passed over; the value of "level" is not used, only
    // its presence.
    for (const QJsonValue &element : list.toArray()) {
        const QJsonObject entry = element.toObject();
        if (!element.isObject() || !entry.contains(QLatin1String("id")) || !entry.contains(QLatin1String("level")))
            continue;
        if (!found || up)
            id = jsonIntOrZero(entry, "id");
        found = true;
        if (!up)
            break;
    }
    // A separate flag is needed since id 0 can also come from an entry whose "id" is no number.
    if (!found)
        return false;
    *windowId = id;
    *raise = up;
    return true;
}

bool PeerWallCommand::readOpenAudio(const QJsonObject &command, SQLiteDB::AudioStateInfo *state)
{
    if (!state || !hasKeys(command, {"type", "vol", "url", "wallid"}))
        return false;
    // -1 marks audio that names no window, apart from a window whose id is 0. The state is not
    // cleared first, so fields not assigned here keep the caller's values.
    state->win_id = command.contains(QLatin1String("id")) ? jsonIntOrZero(command, "id") : -1;
    state->wall_id = jsonIntOrZero(command, "wallid");
    state->volume = jsonIntOrZero(command, "vol");
    state->source_type = jsonIntOrZero(command, "type");
    const QString url = jsonStringOrEmpty(command, "url");
    copyUtf8Field(state->source_url, url);
    copyUtf8Field(state->source_name, jsonStringOrEmpty(command, "name"));
    state->b_server = jsonIntOrZero(command, "server");
    copyUtf8Field(state->m_multicast_ip, jsonStringOrEmpty(command, "mcast_ip"));
    // Always derived from the URL; unlike readOpenWindow, no "source_id" key is looked at.
    copyUtf8Field(state->source_id, md5Hex(url));
    state->status = 1;
    return true;
}

bool PeerWallCommand::readAdjustAudio(const QJsonObject &command, int *wallId, int *volume)
{
    if (!wallId || !volume || !hasKeys(command, {"vol", "wallid"}))
        return false;
    *wallId = jsonIntOrZero(command, "wallid");
    *volume = jsonIntOrZero(command, "vol");
    return true;
}
