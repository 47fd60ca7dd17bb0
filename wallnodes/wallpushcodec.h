#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/scenewindowinfo.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "db/windowinfo.h"

// The wall commands of the decoder nodes and the wall push: the seven commands
// with which a node learns its place in a wall ("clearscene", "clearwindows",
// "closeaudio", "newwall", "setprotocol", "setstreamdelay", "setkeylock"),
// built from the stored wall record and its node list. Regular walls give each
// node its grid row and column; irregular walls keep every node in row 0 with
// the column its index, and add each rectangle's corner ("x", "y").
//
// The configuration push of every stored wall and matrix at once speaks a
// second form of the same commands (configurationPush, configurationNewWall
// and the builders below it): no "clearscene" before the wall, each node's
// own cell size only when the wall has its own timing, and the windows,
// scenes and audio of the database replayed as they are stored.
class WallPushCodec
{
public:
    enum class Form { Regular, Irregular };

    static constexpr int kMulticastPort = 1100;
    // Wall ids above this would give a stream group past 239.1.255.255.
    static constexpr int kMaxWallId = 65279;
    static constexpr int kPushLength = 7;
    static constexpr int kLockOn = 1;

    static QJsonObject clearScene();
    static QJsonObject clearWindows();
    static QJsonObject closeAudio();
    static QJsonObject bindAudio();
    static QJsonObject unbindAudio();
    static QJsonObject setKeyLock();
    static QJsonObject setProtocol(int protocol);
    static QJsonObject setStreamDelay(int streamDelay);
    static QJsonObject deleteWall(int wallId);
    // "deletewall" without an id: the node leaves whatever wall it is in.
    static QJsonObject deleteWall();
    // Tells a node to mark itself while an operator drags it (1) and to stop
    // (0).
    static QJsonObject select(int flag);

    // The stream delay the push sends for a wall's delay level: 80000 for
    // level 0, 170000 for level 9.
    static int streamDelayForLevel(int level);
    // The wall's stream group 239.1.A.B (A = id / 256 + 1, B = id % 256);
    // empty for an id outside 0 to kMaxWallId.
    static QString multicastAddress(int wallId);

    WallPushCodec();
    // The push of this wall record and node list (in stored order).
    WallPushCodec(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes, Form form);

    Form form() const { return m_form; }

    // The "newwall" object for the node at (row, col): for an irregular wall
    // row is 0 and col the node's index in the list.
    QJsonObject newWall(int row, int col) const;

    // The seven datagrams of the push to the node at (row, col), in sending
    // order, in compact JSON. False, with nothing in `datagrams` and the
    // reason in `error`, when the wall id gives no stream group or the
    // "newwall" text does not fit one datagram.
    bool push(int row, int col, QVector<QByteArray> *datagrams, QString *error = nullptr) const;

    // --- the configuration push of every wall and matrix -------------------
    static constexpr int kConfigPushLength = 6;
    static constexpr int kRelayPort = 9705;
    static constexpr int kVideoMulticastPort = 1000;
    static constexpr int kVideoUnicastPort = 2000;
    static constexpr int kAudioMulticastPort = 3000;
    // A wall without its own timing runs every node at this rate.
    static constexpr int kDefaultHz = 60;
    // "deletescene" with this type removes the audio part of a scene.
    static constexpr int kSceneAudioPart = 2;

    // "newwall" of the configuration push for the node at (row, col): with
    // timing 0 the wall's unit size and 60 Hz, otherwise the node's own cell
    // (the unit size when no cell sits there) and the wall's rate.
    QJsonObject configurationNewWall(int row, int col) const;
    // "clearwindows", "closeaudio", "newwall", "setprotocol",
    // "setstreamdelay", "setkeylock" for one node, in compact JSON. False,
    // nothing written, as push() does.
    bool configurationPush(int row, int col, QVector<QByteArray> *datagrams, QString *error = nullptr) const;

    static QJsonObject newMatrix();
    static QJsonObject setVoAttr(int chn, int width, int height, int hz);
    // A stored window replayed with the wall's or output's protocol;
    // `serverIp` is the stream server's address, sent for relayed sources.
    static QJsonObject openWindow(const SQLiteDB::WindowInfo &window, int protocol, const QString &serverIp);
    static QJsonObject openAudio(const SQLiteDB::AudioStateInfo &audio, const QString &serverIp);
    static QJsonObject syncScene(int sceneId, const QString &name);
    static QJsonObject syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol);
    // "syncsceneaudio" for a scene audio state that plays (status 1), the
    // audio part's "deletescene" for any other.
    static QJsonObject syncSceneAudio(const SQLiteDB::AudioStateInfo &audio, int protocol);

private:
    QJsonObject newWallWithoutNodes(int row, int col) const;
    QJsonObject configurationNewWallWithoutNodes(int row, int col) const;
    // "allres" in front of the other members' text: the array is written
    // once per push, not once per node.
    QByteArray withAllres(const QJsonObject &rest) const;

    SQLiteDB::WallInfo m_wall;
    QVector<SQLiteDB::WallNodeInfo> m_nodes;
    Form m_form = Form::Regular;
    // "allres" is the same for every node of one push; written once.
    QByteArray m_allresText;
};
