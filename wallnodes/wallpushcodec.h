#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include "db/wallnodetable.h"
#include "db/walltable.h"

// The wall commands of the decoder nodes and the wall push: the seven commands
// with which a node learns its place in a wall ("clearscene", "clearwindows",
// "closeaudio", "newwall", "setprotocol", "setstreamdelay", "setkeylock"),
// built from the stored wall record and its node list. Regular walls give each
// node its grid row and column; irregular walls keep every node in row 0 with
// the column its index, and add each rectangle's corner ("x", "y").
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

private:
    QJsonObject newWallWithoutNodes(int row, int col) const;

    SQLiteDB::WallInfo m_wall;
    QVector<SQLiteDB::WallNodeInfo> m_nodes;
    Form m_form = Form::Regular;
    // "allres" is the same for every node of one push; written once.
    QByteArray m_allresText;
};
