#include "scenes/wallplanmanager.h"

#include <QDebug>
#include <QJsonObject>
#include <QVector>

#include "app/globaldata.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/matrixscenetable.h"
#include "db/matrixtable.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "db/wallscenetable.h"
#include "db/walltable.h"
#include "wallnodes/nodecommandsender.h"
#include "scenes/pollmanager.h"

namespace {
constexpr int kSceneUser = 0;
} // namespace

WallPlanManager *WallPlanManager::getInstance()
{
    static WallPlanManager *instance = [] {
        auto *manager = new WallPlanManager;
        connect(PollManager::getInstance(), &PollManager::signalUpdateWindow, manager, &WallPlanManager::onCallScene);
        return manager;
    }();
    return instance;
}

void WallPlanManager::onCallScene(int wallType, int wallID, int sceneID)
{
    if (GlobalData::getInstance()->m_pageOpen == 1)
        return;
    qDebug() << "WallPlanManager::onCallScene " << wallID << " walltype: " << wallType;
    if (wallType != 0)
        callWallScene(wallID, sceneID);
    else
        callMatrixScene(wallID, sceneID);
}

void WallPlanManager::callWallScene(int wallID, int sceneID)
{
    SQLiteDB::WallInfo wall{};
    if (SQLiteDB::WallTable().getOne(wallID, &wall) != 0)
        return;
    const int recalled = SQLiteDB::WallSceneTable().Call_Scene(wallID, sceneID, kSceneUser);
    if (recalled != 0)
        qWarning("scene %d of wall %d was not recalled in the database (%d); the nodes are told anyway", sceneID,
                 wallID, recalled);
    QVector<SQLiteDB::WallNodeInfo> nodes;
    SQLiteDB::WallNodeTable().getWallNodeList(wallID, nodes);
    QVector<SQLiteDB::WallAudioNodeInfo> audioNodes;
    SQLiteDB::WallAudioNodeTable().getList(wallID, audioNodes);
    for (const SQLiteDB::WallNodeInfo &node : nodes)
        sendCallScene(fieldText(node.ip), sceneID, kWallNode);
    for (const SQLiteDB::WallAudioNodeInfo &node : audioNodes)
        sendCallScene(fieldText(node.ip), sceneID, kAudioNode);
}

void WallPlanManager::callMatrixScene(int matrixID, int sceneID)
{
    SQLiteDB::MatrixInfo matrix{};
    if (SQLiteDB::MatrixTable().getOne(matrixID, &matrix) != 0)
        return;
    const int recalled = SQLiteDB::MatrixSceneTable().Call_Scene(matrixID, sceneID, kSceneUser);
    if (recalled != 0)
        qWarning("scene %d of matrix %d was not recalled in the database (%d); the outputs are told anyway", sceneID,
                 matrixID, recalled);
    QVector<SQLiteDB::MatrixOutputInfo> outputs;
    SQLiteDB::MatrixOutputTable().getList(matrixID, outputs);
    for (const SQLiteDB::MatrixOutputInfo &output : outputs)
        sendCallScene(fieldText(output.ip), sceneID,
                      kMatrixOutput);
}

bool WallPlanManager::sendCallScene(const QString &ip, int sceneID, int type)
{
    return sendUdpJsonMessage(ip, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("callscene")},
                                              {QStringLiteral("id"), sceneID},
                                              {QStringLiteral("type"), type}});
}
