#pragma once

#include <QString>
#include <QVector>

#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "wallnodes/wallpushcodec.h"

// What a wall preview knows of its stored wall and tells the wall's nodes: the
// wall record and node list as last read, the wall push to one node and the
// single commands of binding and unbinding, each through the node command
// sender. Pushes send what was read last, never what the database holds now.
class WallPushController
{
public:
    explicit WallPushController(WallPushCodec::Form form = WallPushCodec::Form::Regular);

    // Reads the wall record (all zero when that fails) and its node list
    // (empty when that fails).
    void load(int wallId);
    // Reads both again for the wall last loaded.
    void reload() { load(m_wallId); }

    int wallId() const { return m_wallId; }
    const SQLiteDB::WallInfo &wall() const { return m_wall; }
    const QVector<SQLiteDB::WallNodeInfo> &nodes() const { return m_nodes; }
    const WallPushCodec &codec() const { return m_codec; }
    // False for a record that failed to read or has no rows or columns.
    bool hasWall() const { return m_wall.rows != 0 && m_wall.cols != 0; }

    // The seven commands of the wall push to one node. False, sending none of
    // them, when the push cannot be built (logged); a node that does not take
    // a datagram is not reported, as no answer is read.
    bool pushWall(const QString &ip, int row, int col) const;
    void sendDeleteWall(const QString &ip) const;
    void sendUnbindAudio(const QString &ip) const;
    void sendBindAudio(const QString &ip) const;

    // A node just bound plays this wall's audio unless it already plays some
    // wall's or is a matrix output: it is then stored as this wall's audio
    // node and told "bindaudio". False when it already was one.
    bool claimAudio(const QString &ip) const;
    // Takes the node out of the wall: its cells go and the wall's audio
    // states lose their output address, then its audio-node row; then the
    // node is told "unbindaudio" and "deletewall". False, telling the node
    // nothing, when the database kept it in its cells.
    bool releaseNode(const QString &ip) const;

private:
    WallPushCodec::Form m_form;
    int m_wallId = 0;
    SQLiteDB::WallInfo m_wall;
    QVector<SQLiteDB::WallNodeInfo> m_nodes;
    WallPushCodec m_codec;
};
