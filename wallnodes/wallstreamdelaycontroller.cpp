/*
 * Stores a wall's level and then sends the matching delay to its nodes. The addresses are copied
 * once at construction, so a node bound later is reached only through a new object. The write
 * comes first, so a failed one leaves the nodes untold.
 */
#include "wallnodes/wallstreamdelaycontroller.h"

#include <QByteArray>
#include <QDebug>
#include <QJsonDocument>
#include <QPair>
#include <QVector>

#include "app/iphelpers.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallpushcodec.h"

WallStreamDelayController::WallStreamDelayController(int wallId) : m_wallId(wallId)
{
    QVector<SQLiteDB::WallNodeInfo> cells;
    SQLiteDB::WallNodeTable().getWallNodeList(wallId, cells);
    for (const SQLiteDB::WallNodeInfo &cell : qAsConst(cells))
        m_nodes << QString::fromLatin1(cell.ip);
}

int WallStreamDelayController::clampLevel(int level)
{
    return qBound(kMinLevel, level, kMaxLevel);
}

bool WallStreamDelayController::apply(int level) const
{
    // Clamping comes before both uses, so database and nodes get the same level: 12 is stored and
    // sent as 9.
    level = clampLevel(level);
    if (SQLiteDB::WallTable().updateNodeRLevel(m_wallId, level) != 0) {
        qWarning() << "stream-delay level of wall" << m_wallId << "not stored";
        return false;
    }
    const QByteArray payload =
        QJsonDocument(WallPushCodec::setStreamDelay(WallPushCodec::streamDelayForLevel(level)))
            .toJson(QJsonDocument::Compact);
    QVector<QPair<QString, QByteArray>> datagrams;
    for (const QString &ip : m_nodes) {
        // A bad address is skipped without affecting the result.
        if (isValidIp(ip))
            datagrams.append(qMakePair(ip, payload));
    }
    sendNodeDatagramsToEach(datagrams);
    return true;
}
