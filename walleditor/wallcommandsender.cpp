/*
 * Turns canvas actions into JSON commands and sends them over UDP to the wall and its audio nodes
 * and through the peer synchronisation to other managers. A typical command method first offers
 * itself to holdBack, then has WallCommandCodec build the object, and hands it to sendToWall,
 * sendToAudioNodes and sendToPeers in that order. Held commands are closures in m_held that call
 * the same public method again once sendHeld runs. Two methods that touch the database as they
 * send, sendSwitchVideo and sendSaveScene, flush that queue first instead of joining it. A scene
 * push is a list of steps taken from the database up front and worked off one per timer shot.
 */
#include "walleditor/wallcommandsender.h"

#include <QDebug>
#include <QHostAddress>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "db/wallwindowtable.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "walleditor/compactjson.h"
#include "wallnodes/nodecommandsender.h"

namespace {

// Wall type of a splicing wall in what the peers get.
constexpr int kSplicingWall = 1;
// A scene name as the scene table hands it out: at most 127 bytes.
constexpr std::size_t kSceneNameBuffer = 128;

QByteArray compact(const QJsonObject &object)
{
    return CompactJson::text(object);
}

// Read anew for each command that needs it, so a changed setting applies from the next command
// built.
QString streamIp()
{
    return UIData::getInstance()->m_streamIp;
}

} // namespace

WallCommandSender::WallCommandSender(QObject *parent) : QObject(parent)
{
    // Single shot, because onPushTimer arms the next shot itself once a step has gone out; a
    // repeating timer would count the send time into the gap.
    m_pushTimer.setSingleShot(true);
    // A coarse timer may fire a little early; the gap is a lower bound.
    m_pushTimer.setTimerType(Qt::PreciseTimer);
    m_pushTimer.setInterval(kScenePushGapMs);
    connect(&m_pushTimer, &QTimer::timeout, this, &WallCommandSender::onPushTimer);
}

WallCommandSender::~WallCommandSender()
{
    // The queued call from holdEnded dies with this object, so what still waits has to go out
    // here. Virtual transport calls made from a destructor reach this class's own versions, not
    // those of a derived class.
    sendHeld();
}

void WallCommandSender::setWallSize(int width, int height)
{
    // The wall and grid sizes serve only the labels: sendSetOsdLabel passes both pairs to the
    // codec for scaling.
    m_wallWidth = width;
    m_wallHeight = height;
}

void WallCommandSender::setGridTotalSize(int width, int height)
{
    m_gridTotalWidth = width;
    m_gridTotalHeight = height;
}

// --- transport --------------------------------------------------------------

void WallCommandSender::sendToWall(QJsonObject &command)
{
    if (!m_multicastSend) {
        // The node datagrams carry no "wallid": each is addressed to a node of this wall. The
        // group address is the same for whatever wall id is set, so there the id has to travel in
        // the command.
        sendToWallNodes(command);
        return;
    }
    command.insert(QStringLiteral("wallid"), m_wallID);
    sendToGroup(compact(command));
}

std::unique_ptr<QUdpSocket> WallCommandSender::groupSocket()
{
    auto socket = std::make_unique<QUdpSocket>();
    // Without a local communication address the system's route chooses.
    static bool noted = false;
    // The bind is tried for each socket, but the static flag limits the log to one line per
    // process. The unbound socket is still returned and used.
    if (!GlobalData::getInstance()->bindMulticastSocket(socket.get()) && !noted) {
        noted = true;
        qDebug() << "wall commands: no local communication address, group datagrams left to the route";
    }
    return socket;
}

void WallCommandSender::sendToGroup(const QByteArray &payload)
{
    // A payload of exactly the limit still goes out; a larger one is dropped whole. The caller
    // isn't told, so the audio nodes and peers served after the wall still get their command.
    if (payload.size() > kMaxNodeDatagramBytes) {
        qWarning() << "wall command not sent:" << payload.size() << "bytes exceed one datagram";
        return;
    }
    const QHostAddress group(QString::fromLatin1(WallCmd::kWallGroup));
    if (m_batchDepth > 0) {
        // Made on the first group datagram, so a Batch that sends nothing to the group opens no
        // socket.
        if (!m_batchSocket)
            m_batchSocket = groupSocket();
        m_batchSocket->writeDatagram(payload, group, WallCmd::kWallGroupPort);
        return;
    }
    // The temporary socket lives until the end of this statement, and closes after the write.
    groupSocket()->writeDatagram(payload, group, WallCmd::kWallGroupPort);
}

WallCommandSender::Batch::Batch(WallCommandSender *sender) : m_sender(sender)
{
    if (m_sender)
        ++m_sender->m_batchDepth;
}

WallCommandSender::Batch::~Batch()
{
    // The pointer is null if no sender was given or if it was destroyed first; then nothing is
    // counted. With two nested batches the depth goes 2, 1, 0, and only the last step closes the
    // socket.
    if (m_sender && --m_sender->m_batchDepth == 0)
        m_sender->m_batchSocket.reset();
}

WallCommandSender::Hold::Hold(WallCommandSender *sender) : m_sender(sender)
{
    if (m_sender)
        ++m_sender->m_holdDepth;
}

WallCommandSender::Hold::~Hold()
{
    if (m_sender && --m_sender->m_holdDepth == 0)
        m_sender->holdEnded();
}

// Callers return at once on true, and go on to send on false.
bool WallCommandSender::holdBack(std::function<void()> command)
{
    // While held commands run they call their public methods again, and these must send even if a
    // Hold is still open, or they would queue themselves anew. With no Hold open, a non-empty
    // queue still holds back: if three commands wait for the event loop, a fourth given now goes
    // behind them instead of overtaking.
    if (m_sendingHeld || (m_holdDepth == 0 && m_held.isEmpty()))
        return false;
    m_held.append(std::move(command));
    return true;
}

void WallCommandSender::holdEnded()
{
    // One posted call empties the whole queue, so a second Hold that ends before it runs needs no
    // call of its own.
    if (m_held.isEmpty() || m_sendQueued)
        return;
    m_sendQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the depth is looked at: if a new Hold has opened meanwhile, nothing
            // is sent now, and the end of that Hold must be able to post again.
            m_sendQueued = false;
            if (m_holdDepth == 0)
                sendHeld();
        },
        Qt::QueuedConnection);
}

void WallCommandSender::sendHeld()
{
    // A held command may itself lead back here; the flag makes that inner call do nothing, so the
    // running loop keeps its order. An open Hold does not stop the flush, it only keeps what is
    // given afterwards.
    if (m_held.isEmpty() || m_sendingHeld)
        return;
    // The list is moved out and the member emptied before the loop, so the closures and the
    // arguments they own stay alive in the local list while they run.
    const QVector<std::function<void()>> held = std::move(m_held);
    m_held.clear();
    m_sendingHeld = true;
    {
        const Batch batch(this);
        for (const std::function<void()> &command : held)
            command();
    }
    m_sendingHeld = false;
}

void WallCommandSender::sendToWallNodes(const QJsonObject &command)
{
    // Serialised once; the nodes get identical bytes. Without nodes the list of datagrams stays
    // empty.
    const QByteArray payload = compact(command);
    QVector<QPair<QString, QByteArray>> datagrams;
    for (const SQLiteDB::WallNodeInfo &node : qAsConst(m_wallNodeList))
        datagrams.append({fieldText(node.ip), payload});
    sendNodeDatagramsToEach(datagrams);
}

void WallCommandSender::sendToAudioNodes(const QJsonObject &command)
{
    const QByteArray payload = compact(command);
    QVector<QPair<QString, QByteArray>> datagrams;
    for (const SQLiteDB::WallAudioNodeInfo &node : qAsConst(m_audioNodeList))
        datagrams.append({fieldText(node.ip), payload});
    sendNodeDatagramsToEach(datagrams);
}

void WallCommandSender::sendToPeers(QJsonObject &command)
{
    // The object can come back with fields added, which is why the methods here serve the peers
    // last or give them an object of their own.
    SyncTcpJsonDataProcManager::getInstance()->sendWallCmd(command, m_wallID, kSplicingWall, QString());
}

// --- windows ----------------------------------------------------------------

void WallCommandSender::sendOpenWindow(int winId, const QRect &wallRect, const SourceInfo &source, int level,
                                       int winType)
{
    // The closure copies its arguments, also those passed by reference, so it may run after the
    // caller's objects are gone. When it runs it enters this method again, holdBack answers false,
    // and the command is built and sent.
    if (holdBack([=] { sendOpenWindow(winId, wallRect, source, level, winType); }))
        return;
    QJsonObject o = WallCommandCodec::openWindow(winId, wallRect, source, level, winType, m_protocol, streamIp());
    sendToWall(o);
    // A stored window that the canvas re-creates is no change for the peers, so it stays between
    // this editor and the wall. The mirrored form is made from a copy and leaves o as it was sent.
    if (winType == WallCmd::kWinTypeOperator) {
        QJsonObject peers = WallCommandCodec::mirroredOpenWindow(o, source.b_server);
        sendToPeers(peers);
    }
}

void WallCommandSender::sendSwitchVideo(int winId, int stream)
{
    // It stores the window's stream as it sends: nothing waits behind.
    sendHeld();
    QJsonObject o = WallCommandCodec::switchVideo(winId, stream);
    sendToWall(o);
    sendToPeers(o);
    // Only the two keys and the new stream are filled in; the other fields of the record stay
    // zero.
    SQLiteDB::WindowInfo info {};
    info.id = winId;
    info.wall_id = m_wallID;
    info.stream_type = stream;
    SQLiteDB::WallWindowTable().Modify_Window_Stream_Type(&info);
}

void WallCommandSender::sendCloseWindow(int winId)
{
    if (holdBack([=] { sendCloseWindow(winId); }))
        return;
    QJsonObject o = WallCommandCodec::closeWindow(winId);
    sendToWall(o);
    sendToPeers(o);
}

void WallCommandSender::sendChangeWindow(int winId, const QRect &wallRect)
{
    if (holdBack([=] { sendChangeWindow(winId, wallRect); }))
        return;
    QJsonObject o = WallCommandCodec::changeWindow(winId, wallRect);
    sendToWall(o);
    sendToPeers(o);
}

void WallCommandSender::sendClearWindows()
{
    if (holdBack([=] { sendClearWindows(); }))
        return;
    QJsonObject o = WallCommandCodec::clearWindows();
    sendToWall(o);
    sendToPeers(o);
}

void WallCommandSender::sendTop(int winId)
{
    if (holdBack([=] { sendTop(winId); }))
        return;
    // The peers don't get "top" or "bottom"; a changed stacking order reaches them through
    // sendUpdateWinLevel, as the levels of the windows.
    QJsonObject o = WallCommandCodec::top(winId);
    sendToWall(o);
}

void WallCommandSender::sendBottom(int winId)
{
    if (holdBack([=] { sendBottom(winId); }))
        return;
    QJsonObject o = WallCommandCodec::bottom(winId);
    sendToWall(o);
}

void WallCommandSender::sendUpdateWinLevel(bool raise, const QVector<WallCommandCodec::WindowLevel> &windows)
{
    if (holdBack([=] { sendUpdateWinLevel(raise, windows); }))
        return;
    QJsonObject o = WallCommandCodec::updateWinLevel(raise, windows);
    sendToPeers(o);
}

void WallCommandSender::sendCheck(const QVector<SQLiteDB::WindowInfo> &stored)
{
    if (holdBack([=] { sendCheck(stored); }))
        return;
    QJsonObject o = WallCommandCodec::check(stored);
    sendToWall(o);
}

// --- scenes -----------------------------------------------------------------

void WallCommandSender::sendSceneCommand(const char *cmd, int sceneId)
{
    // Three separate objects, since "type" differs: 1 for the wall, 2 for the audio nodes, absent
    // for the peers. There is no holdBack here because both callers have already passed it, and a
    // second one would be redundant.
    QJsonObject wall = WallCommandCodec::scene(cmd, sceneId, WallCmd::kSceneForWall);
    sendToWall(wall);
    sendToAudioNodes(WallCommandCodec::scene(cmd, sceneId, WallCmd::kSceneForAudio));
    QJsonObject peers = WallCommandCodec::scene(cmd, sceneId, WallCmd::kNoType);
    sendToPeers(peers);
}

void WallCommandSender::sendCallScene(int sceneId)
{
    if (holdBack([=] { sendCallScene(sceneId); }))
        return;
    sendSceneCommand("callscene", sceneId);
}

void WallCommandSender::sendSaveScene(int wallId, int sceneId)
{
    // It reads the scene's name as it sends: nothing waits behind.
    sendHeld();
    // Zero-filled, so the text is empty if the read writes nothing.
    char name[kSceneNameBuffer] = {};
    SQLiteDB::WallSceneTable().Get_SceneName(wallId, sceneId, name, sizeof name);
    const QString text = fieldText(name);
    QJsonObject wall = WallCommandCodec::saveScene(sceneId, text, WallCmd::kSceneForWall);
    sendToWall(wall);
    // The null name makes the codec leave "name" out: only the wall and the peers get it.
    sendToAudioNodes(WallCommandCodec::saveScene(sceneId, QString(), WallCmd::kSceneForAudio));
    QJsonObject peers = WallCommandCodec::saveScene(sceneId, text, WallCmd::kNoType);
    sendToPeers(peers);
}

void WallCommandSender::sendDeleteScene(int sceneId)
{
    if (holdBack([=] { sendDeleteScene(sceneId); }))
        return;
    sendSceneCommand("deletescene", sceneId);
}

void WallCommandSender::sendClearScenes()
{
    if (holdBack([=] { sendClearScenes(); }))
        return;
    // The peers are left out here; pushAllScenes sends them their own "clearscenes" without a
    // "type" before it calls this.
    QJsonObject wall = WallCommandCodec::clearScenes(WallCmd::kClearScenesForWall);
    sendToWall(wall);
    sendToAudioNodes(WallCommandCodec::clearScenes(WallCmd::kSceneForAudio));
}

void WallCommandSender::sendSyncScene(int wallId, int sceneId, const char *sceneName)
{
    // A held command would outlive the caller's character pointer, so the bytes are copied into
    // the closure. The flag keeps a null name apart from an empty one, which the copy alone could
    // not do.
    const bool named = sceneName != nullptr;
    const QByteArray nameCopy(named ? sceneName : "");
    if (holdBack([=] { sendSyncScene(wallId, sceneId, named ? nameCopy.constData() : nullptr); }))
        return;
    const QString name = sceneName ? QString::fromUtf8(sceneName) : QString();
    qDebug() << "syncscene" << sceneId << name;
    QJsonObject o = WallCommandCodec::syncScene(wallId, sceneId, name);
    sendToWall(o);
    sendToAudioNodes(o);
    sendToPeers(o);
}

void WallCommandSender::sendSyncSceneVideo(const SQLiteDB::SceneWindowInfo &window)
{
    if (holdBack([=] { sendSyncSceneVideo(window); }))
        return;
    QJsonObject o = WallCommandCodec::syncSceneVideo(window, m_protocol, streamIp());
    sendToWall(o);
    sendToPeers(o);
}

void WallCommandSender::sendSyncSceneAudio(const SQLiteDB::AudioStateInfo &state)
{
    if (holdBack([=] { sendSyncSceneAudio(state); }))
        return;
    // The two forms differ for a state that isn't playing: with status 0 the audio nodes get a
    // "deletescene" for the scene's audio, while the peers still get the state itself.
    sendToAudioNodes(WallCommandCodec::syncSceneAudioForNodes(state, m_protocol, streamIp()));
    QJsonObject peers = WallCommandCodec::syncSceneAudioForPeers(state, m_protocol);
    sendToPeers(peers);
}

bool WallCommandSender::pushAllScenes()
{
    // Goes before the busy check and before the tables are read, so earlier commands precede the
    // clearing.
    sendHeld();
    if (m_pushing)
        return false;
    // The scenes as they are now: later changes go out with the next push.
    m_pushSteps.clear();
    QVector<SQLiteDB::SceneInfo> scenes;
    bool readsOk = SQLiteDB::WallSceneTable().Get_SceneInfo(m_wallID, scenes) == SQLiteDB::kOk;
    for (const SQLiteDB::SceneInfo &scene : qAsConst(scenes)) {
        PushStep step;
        step.kind = PushStep::Scene;
        step.sceneId = scene.id;
        // The field may be full without a closing zero, so the length is bounded by the array. The
        // byte array adds its own zero, which lets runPushStep pass it on as a C string.
        step.name = QByteArray(scene.name, int(qstrnlen(scene.name, sizeof scene.name)));
        m_pushSteps.append(step);
        QVector<SQLiteDB::SceneWindowInfo> windows;
        // The read stands left of the &&, so it runs even after an earlier failure; the other way
        // round, one failed read would skip the windows of the scenes that follow.
        readsOk = SQLiteDB::WallSceneWindowTable().getSceneWindows(m_wallID, scene.id, windows) == SQLiteDB::kOk
                  && readsOk;
        for (const SQLiteDB::SceneWindowInfo &w : qAsConst(windows)) {
            PushStep v;
            v.kind = PushStep::Video;
            v.window = w;
            m_pushSteps.append(v);
        }
        QVector<SQLiteDB::AudioStateInfo> states;
        // This reader also answers 8 for a scene without audio states.
        const int audioRead = SQLiteDB::WallSceneAudioStateTable().getList(scene.id, m_wallID, states);
        readsOk = (audioRead == SQLiteDB::kOk || audioRead == SQLiteDB::kNotFound) && readsOk;
        for (const SQLiteDB::AudioStateInfo &a : qAsConst(states)) {
            PushStep s;
            s.kind = PushStep::Audio;
            s.audio = a;
            m_pushSteps.append(s);
        }
    }
    m_pushing = true;
    m_pushReadsOk = readsOk;
    m_pushNext = 0;
    QJsonObject clear = WallCommandCodec::clearScenes(WallCmd::kNoType);
    sendToPeers(clear);
    sendClearScenes();
    // Called directly, so the first step goes out without a gap. A scene with two windows and one
    // audio state makes four steps, at about 0, 10, 20 and 30 ms, and the finish follows at 40 ms.
    // With no scenes the push finishes, signal included, before this method returns.
    onPushTimer();
    return true;
}

void WallCommandSender::onPushTimer()
{
    if (!m_pushing)
        return;
    // Reached one gap after the last step, so "syncscenefinish" is paced too.
    if (m_pushNext >= m_pushSteps.size()) {
        finishPush();
        return;
    }
    runPushStep(m_pushSteps.at(m_pushNext));
    // Counted before the signal, so progress runs from 1 to the total.
    ++m_pushNext;
    emit signalScenePushProgress(m_pushNext, m_pushSteps.size());
    // Restarted after the send, so consecutive commands are a whole gap apart.
    m_pushTimer.start();
}

void WallCommandSender::runPushStep(const PushStep &step)
{
    // Only the fields that belong to the kind are filled in; the others hold their defaults.
    switch (step.kind) {
    case PushStep::Scene:
        sendSyncScene(m_wallID, step.sceneId, step.name.constData());
        break;
    case PushStep::Video:
        sendSyncSceneVideo(step.window);
        break;
    case PushStep::Audio:
        sendSyncSceneAudio(step.audio);
        break;
    }
}

void WallCommandSender::finishPush()
{
    // Reset before the signal goes out, so a slot connected to it can start the next push straight
    // away.
    m_pushing = false;
    m_pushSteps.clear();
    m_pushNext = 0;
    QJsonObject finish = WallCommandCodec::syncSceneFinish();
    sendToPeers(finish);
    emit signalScenePushFinished(m_pushReadsOk);
}

// --- audio ------------------------------------------------------------------

void WallCommandSender::sendOpenAudio(const SQLiteDB::AudioStateInfo &state)
{
    if (holdBack([=] { sendOpenAudio(state); }))
        return;
    QJsonObject o = WallCommandCodec::openAudio(state, streamIp());
    sendToAudioNodes(o);
    sendToPeers(o);
}

void WallCommandSender::sendCloseAudio(const QString &url, int winId)
{
    if (holdBack([=] { sendCloseAudio(url, winId); }))
        return;
    QJsonObject o = WallCommandCodec::closeAudio(url, winId);
    sendToAudioNodes(o);
    sendToPeers(o);
}

void WallCommandSender::sendAdjustAudio(int volume, const QString &url, int id, int type)
{
    if (holdBack([=] { sendAdjustAudio(volume, url, id, type); }))
        return;
    QJsonObject o = WallCommandCodec::adjustAudio(volume, url, id, type);
    sendToAudioNodes(o);
    sendToPeers(o);
}

// --- labels -----------------------------------------------------------------

void WallCommandSender::sendClearOsdLabel()
{
    if (holdBack([=] { sendClearOsdLabel(); }))
        return;
    QJsonObject o = WallCommandCodec::clearOsdLabel();
    sendToWall(o);
}

bool WallCommandSender::sendSetOsdLabel(const QVector<MarkInfo> &marks)
{
    // Checked before holdBack, so the answer is the same whether the command is sent or held: true
    // means accepted, and it may still be waiting.
    if (marks.isEmpty())
        return false;
    if (holdBack([=] { sendSetOsdLabel(marks); }))
        return true;
    // On a 3840 x 2160 wall with a 1920 x 1080 layout, a mark at left 100 goes out at 200, while a
    // width of 300 stays 300.
    QJsonObject o =
        WallCommandCodec::setOsdLabel(marks, m_wallWidth, m_wallHeight, m_gridTotalWidth, m_gridTotalHeight);
    // Logged before sendToWall can add "wallid", so the log shows the command without it.
    qDebug().noquote() << "setosdlabel" << compact(o);
    sendToWall(o);
    return true;
}
