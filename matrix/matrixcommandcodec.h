#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/scenewindowinfo.h"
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

    // --- what the matrix page sends to outputs it names by address ---
    // "openwindow" of the whole matrix: the caller's stream and protocol, no
    // "level", sent whatever the rectangle's size.
    static QJsonObject matrixOpenWindow(int winId, const QRect &outputRect, const SourceInfo &source, int stream,
                                        int protocol, int winType, const QString &streamIp);
    // Its mirrored copy carries "level" 0 (the peers drop an "openwindow"
    // without it) and the relay flag "b_server".
    static QJsonObject mirroredOpenWindow(QJsonObject command, int bServer);
    // "openaudio" with "id" only for a window (0 or more), no "server" or
    // "name".
    static QJsonObject matrixOpenAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp);
    static QJsonObject matrixCloseAudio(const QString &url, int winId, int type);
    // "check" with the window ids only; no "ids" for an empty list.
    static QJsonObject checkIds(const QVector<SQLiteDB::WindowInfo> &windows);

    static QJsonObject saveScene(int sceneId, const QString &name);
    static QJsonObject deleteScene(int sceneId);
    static QJsonObject callScene(int sceneId);
    static QJsonObject clearScenes();
    static QJsonObject syncScene(int sceneId, const QString &name);
    static QJsonObject syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol, const QString &streamIp);
    // To the output: "syncsceneaudio" while the state plays (status 1), else
    // the scene's audio removed ({"cmd":"deletescene","sceneid":S,"type":2}).
    static QJsonObject syncSceneAudioForOutput(const SQLiteDB::AudioStateInfo &state, int protocol,
                                               const QString &streamIp);
    // To the peers, whatever the status: "syncsceneaudio" with "status".
    static QJsonObject syncSceneAudioForPeers(const SQLiteDB::AudioStateInfo &state, int protocol,
                                              const QString &streamIp);
    static QJsonObject syncSceneFinish();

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
