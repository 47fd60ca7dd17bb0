#pragma once

#include <initializer_list>

#include <QJsonObject>
#include <QRect>
#include <QString>

#include "db/audiostateinfo.h"
#include "db/windowinfo.h"

// What a wall canvas reads from the wall commands another client made,
// passed on by a management peer: the keys each command needs, its window
// record, rectangle, stacking choice and audio state. A number key gives
// its integer value (0 when it is no number), a text key its text (empty
// when it is no text). Rectangles are the peer's and are not trusted: one
// without a size is refused, one reaching past the wall is cut to it.
class PeerWallCommand
{
public:
    static bool hasKeys(const QJsonObject &command, std::initializer_list<const char *> keys);

    // The rectangle cut to the wall (0, 0, wallWidth x wallHeight); false
    // when it has no width or height, or lies wholly outside. A wall without
    // a size cuts nothing.
    static bool fitToWall(const QRect &in, int wallWidth, int wallHeight, QRect *out);

    // "openwindow": the window record (every other field 0 or empty). An
    // empty or missing "source_id" is the MD5 of "url", as the source table
    // names a URL. False when a key is missing or the rectangle is refused.
    static bool readOpenWindow(const QJsonObject &command, int wallWidth, int wallHeight,
                               SQLiteDB::WindowInfo *out);
    // "changewindow": the window id and its new rectangle.
    static bool readChangeWindow(const QJsonObject &command, int wallWidth, int wallHeight, int *id, QRect *rect);
    // "switchvideo".
    static bool readSwitchVideo(const QJsonObject &command, int *id, int *stream);
    // "updatewinlevel": the window to move and whether up ("raise", 1 when
    // absent) or down. Raising takes the last element holding both "id" and
    // "level", lowering the first; false when there is none.
    static bool readWinLevel(const QJsonObject &command, int *windowId, bool *raise);
    // "openaudio": writes the heard window, wall, volume, source type and
    // source into the state and sets it playing.
    static bool readOpenAudio(const QJsonObject &command, SQLiteDB::AudioStateInfo *state);
    // "adjustaudio".
    static bool readAdjustAudio(const QJsonObject &command, int *wallId, int *volume);
};
