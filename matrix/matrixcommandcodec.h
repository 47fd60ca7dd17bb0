#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "db/windowinfo.h"

// The commands of one matrix output (UDP 6004 of the output), built on the
// splicing wall's window and audio commands: the same keys, apart from what a
// matrix output does not take ("protocol" and "source_type" of
// "openwindow") and the "type" 0 its "closeaudio" carries. And the commands
// of the peers for a matrix output, read into checked values: a command that
// lacks a key the output needs, or holds one of the wrong type, gives
// nothing.
class MatrixCommandCodec
{
public:
    // Empty for a window without a width or a height (nothing is sent).
    static QJsonObject openWindow(int winId, const QRect &outputRect, const SourceInfo &source, int level,
                                  const QString &streamIp);
    static QJsonObject closeWindow(int winId);
    static QJsonObject clearWindows();
    static QJsonObject openAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp);
    static QJsonObject adjustAudio(int volume);
    static QJsonObject closeAudio(const QString &url, int winId);
    static QJsonObject check(const QVector<SQLiteDB::WindowInfo> &stored);

    // A peer's "openwindow": the window record it names (source id from
    // "source_id", else the MD5 of "url"; texts cut to their fields).
    static bool readPeerOpenWindow(const QJsonObject &command, SQLiteDB::WindowInfo *window);
    // A peer's "closewindow": the window id.
    static bool readPeerCloseWindow(const QJsonObject &command, int *winId);
    // A peer's "openaudio" over the state: window, matrix, volume, source
    // type, URL, its MD5 as source id, name, server flag, group; status 1.
    static bool readPeerOpenAudio(const QJsonObject &command, SQLiteDB::AudioStateInfo *state);
    // A peer's "adjustaudio": the matrix id and the volume.
    static bool readPeerAdjustAudio(const QJsonObject &command, int *wallId, int *volume);
};
