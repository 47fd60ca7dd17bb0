/*
 * Recalls the scene a polling plan steps to and passes it on to the wall's nodes. The polling
 * manager's signal leads to onCallScene, where the database recall also fills in the nodes to be
 * told; the command texts are then built and sent together.
 */
#include "scenes/wallplanmanager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QVector>

#include "app/globaldata.h"
#include "db/matrixscenetable.h"
#include "db/wallscenetable.h"
#include "wallnodes/nodecommandsender.h"
#include "scenes/pollmanager.h"

namespace {
constexpr int kSceneUser = 0;
} // namespace

WallPlanManager *WallPlanManager::getInstance()
{
    // The connection is made inside the one-time initialisation, so repeated calls cannot connect
    // twice and recall a scene twice. Steps are followed only once getInstance has been called.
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
    SQLiteDB::SceneCallTargets targets;
    // The wall type selects both the scene table and, further down, the type sent to the nodes.
    const bool matrix = wallType == 0;
    const int recalled = matrix ? SQLiteDB::MatrixSceneTable().Call_Scene(wallID, sceneID, kSceneUser, targets)
                                : SQLiteDB::WallSceneTable().Call_Scene(wallID, sceneID, kSceneUser, targets);
    // Without an owner the step ends here and no node is told.
    if (!targets.ownerFound)
        return;
    // The nodes keep scenes of their own: they are told also when the
    // database could not recall this one.
    if (recalled != 0)
        qWarning("scene %d of wall %d (type %d) was not recalled in the database (%d)", sceneID, wallID, wallType,
                 recalled);
    QVector<QPair<QString, QByteArray>> datagrams;
    // Each text is built once per step, since it does not depend on the node. Scene 7 on a
    // splicing wall gives {"cmd":"callscene","id":7,"type":1}, and type 2 for its audio nodes.
    const QByteArray toNode = callSceneCommand(sceneID, matrix ? kMatrixOutput : kWallNode);
    const QByteArray toAudioNode = callSceneCommand(sceneID, kAudioNode);
    for (const QByteArray &ip : qAsConst(targets.nodes))
        datagrams.append({QString::fromLatin1(ip), toNode});
    for (const QByteArray &ip : qAsConst(targets.audioNodes))
        datagrams.append({QString::fromLatin1(ip), toAudioNode});
    sendNodeDatagramsToEach(datagrams);
}

QByteArray WallPlanManager::callSceneCommand(int sceneID, int type)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("callscene")},
                                     {QStringLiteral("id"), sceneID},
                                     {QStringLiteral("type"), type}})
        .toJson(QJsonDocument::Compact);
}

bool WallPlanManager::sendCallScene(const QString &ip, int sceneID, int type)
{
    return sendNodeDatagram(ip, callSceneCommand(sceneID, type));
}
