/*
 * Keeps the set of peers by address, broadcasts commands and database exchanges to them, and acts
 * on what they send. A frame goes from onProcessData() to the reply or the request path; a request
 * is dispatched at once, or held while the update question is open and dispatched after it.
 * m_hostMutex guards the peer map, while the question state, the held commands and the noted
 * exchanges belong to the thread that handles the frames. Exchange numbers link a result to the
 * one who asked.
 */
#include "sync/synctcpjsondataprocmanager.h"

#include <atomic>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutexLocker>

#include "app/globaldata.h"
#include "app/jsonhelpers.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "app/untrustedjson.h"
#include "db/dbresult.h"
#include "db/dbtable.h"
#include "sync/syncfilework.h"
#include "sync/syncframe.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/syncwallcommandhandler.h"

namespace {

SyncTcpJsonDataProcManager *g_replacement = nullptr;
SyncTcpJsonDataProcManager *g_instance = nullptr;

// Numbers of database exchanges, never 0.
std::atomic<quint64> g_lastExchange{0};

// The first number is 1, which leaves 0 free to mean that no exchange was started.
quint64 nextExchange()
{
    return ++g_lastExchange;
}

// The sender's address travels with an "execsql" command while it waits, for
// the log; set here on arrival (whatever the peer wrote there is replaced).
const char kPeerAddressKey[] = "peer_address";

// A code of 5 marks a failure; 0, a missing code or the text "5" does not.
bool isFailedReply(const QJsonObject &obj)
{
    const QJsonValue code = obj.value(QLatin1String("code"));
    return code.isDouble() && code.toDouble() != 0.0;
}


} // namespace

SyncTcpJsonDataProcManager::SyncTcpJsonDataProcManager(QObject *parent)
    : QObject(parent), m_wallCommands(new SyncWallCommandHandler(this))
{
}

SyncTcpJsonDataProcManager::~SyncTcpJsonDataProcManager()
{
    QList<SyncTcpJsonDataProc *> peers;
    {
        QMutexLocker lock(&m_hostMutex);
        peers = m_hosts.values();
        m_hosts.clear();
    }
    // Outside the mutex: each teardown waits for its workers.
    qDeleteAll(peers);
}

SyncTcpJsonDataProcManager *SyncTcpJsonDataProcManager::getInstance(QObject *parent)
{
    if (g_replacement)
        return g_replacement;
    static SyncTcpJsonDataProcManager *instance = [parent] {
        auto *manager = new SyncTcpJsonDataProcManager(parent);
        g_instance = manager;
        if (!g_replacement)
            PeerCommandSink::setCurrent(manager);
        return manager;
    }();
    return instance;
}

void SyncTcpJsonDataProcManager::setInstance(SyncTcpJsonDataProcManager *manager)
{
    g_replacement = manager;
    // Passing null returns the sink to the real instance, or to none if that has not been built
    // yet. A replacement stays the caller's to delete.
    PeerCommandSink::setCurrent(manager ? manager : g_instance);
}

// --- Peers ---

void SyncTcpJsonDataProcManager::addHost(const QString &ip)
{
    QMutexLocker lock(&m_hostMutex);
    if (m_hosts.contains(ip))
        return;
    // Has no parent: the map owns it until the destructor or removeHostsExcept() takes it out.
    auto *peer = new SyncTcpJsonDataProc;
    connect(peer, &SyncTcpJsonDataProc::sendDBFileFinish, this, &SyncTcpJsonDataProcManager::onSendDBFileFinish);
    connect(peer, &SyncTcpJsonDataProc::recvDBFileFinish, this, &SyncTcpJsonDataProcManager::onRecvDBFileFinish);
    connect(peer, &SyncTcpJsonDataProc::signalProcessData, this, &SyncTcpJsonDataProcManager::onProcessData);
    // The address is set before the peer enters the map, so a broadcast cannot start a channel
    // without one.
    peer->setAddress(ip);
    m_hosts.insert(ip, peer);
}

bool SyncTcpJsonDataProcManager::hasHost(const QString &ip) const
{
    QMutexLocker lock(&m_hostMutex);
    return m_hosts.contains(ip);
}

void SyncTcpJsonDataProcManager::removeHostsExcept(const QStringList &keep)
{
    QMutexLocker lock(&m_hostMutex);
    for (auto it = m_hosts.begin(); it != m_hosts.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        SyncTcpJsonDataProc *peer = it.value();
        it = m_hosts.erase(it);
        // The peer lives on until its deferred deletion; a file result it reports in that time is
        // no longer passed on.
        disconnect(peer, &SyncTcpJsonDataProc::sendDBFileFinish, this,
                   &SyncTcpJsonDataProcManager::onSendDBFileFinish);
        disconnect(peer, &SyncTcpJsonDataProc::recvDBFileFinish, this,
                   &SyncTcpJsonDataProcManager::onRecvDBFileFinish);
        // The teardown waits for the peer's workers: later, on the event
        // loop, never under the mutex.
        peer->deleteLater();
    }
}

// The modes here are one above SyncFileWork's: 1 sends, 2 fetches and 3 fetches only a newer file,
// while 0 starts the command channels. Any other mode does nothing, yet the result is true.
bool SyncTcpJsonDataProcManager::startWork(int mode, quint64 *exchange)
{
    if (exchange)
        *exchange = 0;
    int fileMode = -1;
    switch (mode) {
    case 1:
        fileMode = SyncFileWork::kModeSend;
        break;
    case 2:
        fileMode = SyncFileWork::kModeFetch;
        break;
    case 3:
        fileMode = SyncFileWork::kModeFetchIfNewer;
        break;
    default:
        break;
    }
    const quint64 number = fileMode >= 0 ? nextExchange() : 0;
    // One number serves every peer: if the last was 7, mode 3 stores 8 and each peer reports its
    // own result under 8. Mode 0 stores 0.
    if (exchange)
        *exchange = number;
    // Read here, on the GUI thread, and handed to the workers by value.
    const quint32 localVersion = UIData::getInstance()->m_dbVersion;
    // The startFile emits below only queue work to the file threads, so the mutex is not held
    // while an exchange runs.
    QMutexLocker lock(&m_hostMutex);
    for (SyncTcpJsonDataProc *peer : qAsConst(m_hosts)) {
        if (mode == 0)
            peer->startCommandChannel();
        else if (fileMode >= 0)
            emit peer->startFile(fileMode, number, localVersion);
    }
    return true;
}

void SyncTcpJsonDataProcManager::cancelExchange(quint64 exchange)
{
    QMutexLocker lock(&m_hostMutex);
    for (SyncTcpJsonDataProc *peer : qAsConst(m_hosts))
        peer->cancelExchange(exchange);
}

bool SyncTcpJsonDataProcManager::sendCmdToAll(const QJsonObject &cmd)
{
    QMutexLocker lock(&m_hostMutex);
    for (SyncTcpJsonDataProc *peer : qAsConst(m_hosts))
        peer->sendCmd(cmd);
    return true;
}

bool SyncTcpJsonDataProcManager::sendWallCmd(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp)
{
    QMutexLocker lock(&m_hostMutex);
    for (SyncTcpJsonDataProc *peer : qAsConst(m_hosts)) {
        // Written into the caller's object, which keeps the fields afterwards; with no peers it
        // stays unchanged. Repeating it per peer writes the same values.
        addWallIdentity(cmd, wallId, wallType, outputIp);
        peer->sendCmd(cmd);
    }
    return true;
}

void SyncTcpJsonDataProcManager::addWallIdentity(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp)
{
    cmd.insert(QStringLiteral("wallid"), wallId);
    // Type 1 goes out without an output address. Every other type, 2 for example, is sent as 0
    // with one.
    if (wallType == 1) {
        cmd.insert(QStringLiteral("walltype"), 1);
    } else {
        cmd.insert(QStringLiteral("walltype"), 0);
        cmd.insert(QStringLiteral("outputip"), outputIp);
    }
}

int SyncTcpJsonDataProcManager::nodeCount() const
{
    QMutexLocker lock(&m_hostMutex);
    return m_hosts.size();
}

SyncTcpJsonDataProc *SyncTcpJsonDataProcManager::peer(const QString &ip) const
{
    QMutexLocker lock(&m_hostMutex);
    // The pointer is used outside the mutex, so it holds only until removeHostsExcept() drops the
    // host and the event loop deletes the peer.
    return m_hosts.value(ip, nullptr);
}

// --- Results of the database exchanges ---

void SyncTcpJsonDataProcManager::onSendDBFileFinish(bool ok, quint64 exchange)
{
    emit sendDBFileFinish(ok, exchange);
}

void SyncTcpJsonDataProcManager::onRecvDBFileFinish(int result, quint64 exchange)
{
    // remove() tests and consumes the number in one step, so the question's exchange shows a
    // single message however many nodes answer.
    if (!m_noticeExchanges.remove(exchange)) {
        emit recvDBFileFinish(result, exchange);
        return;
    }
    QString text;
    if (result == SyncFileWork::kDone)
        text = tr("更新数据成功，请重启程序!");
    else if (result == SyncFileWork::kNotNewer)
        text = tr("数据版本一样");
    else
        text = tr("获取失败");
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

// --- Frames ---

void SyncTcpJsonDataProcManager::onProcessData(const QString &ip, const QByteArray &ba, int len)
{
    // A negative len yields an empty frame, dropped below, and a len beyond the data yields all of
    // it.
    const QByteArray frame = ba.left(len < 0 ? 0 : len);
    if (frame.size() < SyncFrame::kHeaderSize || SyncFrame::payloadLength(frame) == 0)
        return;
    const QByteArray text = SyncFrame::payloadText(frame);
    // The receiving thread does not name its peer; the channel it came from does.
    const auto *peer = qobject_cast<const SyncTcpJsonDataProc *>(sender());
    const QString from = ip.isEmpty() && peer ? peer->address() : ip;
    switch (SyncFrame::type(frame)) {
    case SyncFrame::kCommand:
        // Noted for the length of the call, so a command held in it can be counted against its
        // channel. A frame handled while the question is open overwrites and clears both; the
        // outer call does not read them again.
        m_framePeer = qobject_cast<SyncTcpJsonDataProc *>(sender());
        m_frameBytes = frame.size();
        processJsonReqData(from, text.constData());
        m_framePeer = nullptr;
        m_frameBytes = 0;
        break;
    case SyncFrame::kReply:
        processJsonRespData(from, text.constData());
        break;
    default:
        break;
    }
}

// Replies change nothing here; they only reach the log. The failure test comes before the
// keep-alive exit, so a failed keep-alive is logged while good ones stay silent.
void SyncTcpJsonDataProcManager::processJsonRespData(const QString &ip, const char *text)
{
    const QJsonDocument doc = parseUntrustedJson(QByteArray(text ? text : ""));
    if (!doc.isObject()) {
        qWarning("processJsonRespData json error");
        return;
    }
    const QJsonObject obj = doc.object();
    const QJsonValue cmd = obj.value(QLatin1String("cmd"));
    if (!cmd.isString()) {
        qWarning("processJsonRespData json error cmd");
        return;
    }
    const QByteArray name = cmd.toString().toUtf8();
    if (isFailedReply(obj)) {
        qWarning("processJsonRespData json error code, cmd is %s", name.constData());
        return;
    }
    if (name == "keepalive")
        return;
    qDebug("cmd %s %s", name.constData(), ip.toUtf8().constData());
}

void SyncTcpJsonDataProcManager::processJsonReqData(const QString &ip, const char *text)
{
    const QJsonDocument doc = parseUntrustedJson(QByteArray(text ? text : ""));
    if (!doc.isObject())
        return;
    QJsonObject obj = doc.object();
    if (obj.value(QLatin1String("cmd")).toString() == QLatin1String("execsql"))
        obj.insert(QLatin1String(kPeerAddressKey), ip);
    // A failed reply is never acted on as a command.
    if (isFailedReply(obj) || !obj.value(QLatin1String("cmd")).isString())
        return;
    if (m_questionOpen) {
        // The question a second "updatedatabase" would ask is open already.
        if (obj.value(QLatin1String("cmd")).toString() != QLatin1String("updatedatabase")) {
            // Counted against its channel until handled: enough of them
            // held and the channel stops reading.
            if (m_framePeer)
                m_framePeer->retainFrame(m_frameBytes);
            m_heldCommands.append(Held{obj, m_framePeer, m_framePeer ? m_frameBytes : 0});
        }
        return;
    }
    dispatch(obj);
}

void SyncTcpJsonDataProcManager::dispatch(QJsonObject &obj)
{
    const QString cmd = obj.value(QLatin1String("cmd")).toString();
    if (m_wallCommands->handle(obj, cmd))
        return;
    if (cmd == QLatin1String("updatedatabase"))
        askUpdateDatabase();
    else if (cmd == QLatin1String("updatevideostatus"))
        emit signalVideoStatusProcess(obj);
    else if (cmd == QLatin1String("execsql"))
        execSql(obj);
    else if (cmd == QLatin1String("updatesource"))
        GlobalData::getInstance()->notify(tr("提示"), tr("信源更新成功,请重启程序"), 1, 2000);
}

void SyncTcpJsonDataProcManager::askUpdateDatabase()
{
    // Frames may arrive while the box is open; the flag makes processJsonReqData() hold their
    // commands instead of running them in the middle of the question.
    m_questionOpen = true;
    const int answer = GlobalData::getInstance()->showMessageBox(
        tr("提示"), tr("有数据文件正在同步,是否立刻更新本机数据?"), Notifier::Yes | Notifier::No, Notifier::No);
    m_questionOpen = false;
    if (answer == Notifier::Yes) {
        const quint64 exchange = nextExchange();
        const quint32 localVersion = UIData::getInstance()->m_dbVersion;
        // Released at the end of this block, so the held commands below run without the mutex,
        // which a broadcast needs.
        QMutexLocker lock(&m_hostMutex);
        // Noted before the emits, so that the result finds it. With no peers no result would ever
        // come to take the number out again.
        if (!m_hosts.isEmpty())
            m_noticeExchanges.insert(exchange);
        for (SyncTcpJsonDataProc *peer : qAsConst(m_hosts))
            emit peer->startFile(SyncFileWork::kModeFetchIfNewer, exchange, localVersion);
    }
    while (!m_questionOpen && !m_heldCommands.isEmpty()) {
        // Taken off the list before it runs, so a nested pass over the list cannot run it a second
        // time. Its bytes are released only afterwards.
        Held next = m_heldCommands.takeFirst();
        dispatch(next.command);
        if (next.peer)
            next.peer->releaseFrame(next.bytes);
    }
}

void SyncTcpJsonDataProcManager::execSql(QJsonObject &obj)
{
    const QJsonValue sqlcmd = obj.value(QLatin1String("sqlcmd"));
    // The statements and the func_cmd part are separate: a command may carry either or both.
    if (sqlcmd.isArray()) {
        QStringList statements;
        const QJsonArray list = sqlcmd.toArray();
        for (const QJsonValue &entry : list) {
            if (entry.isString())
                statements.append(entry.toString());
        }
        // All or nothing: a peer's change that cannot run whole is not kept in part.
        QString refusal;
        const int result = SQLiteDB::DbTable().execSqlList(statements, &refusal);
        const QByteArray peer = obj.value(QLatin1String(kPeerAddressKey)).toString().toUtf8();
        if (result == SQLiteDB::kInvalidParam) {
            // A refused statement ends the whole command, what it asks besides included.
            qWarning("execsql: refused from peer %s: %s; none of its %d statements kept", peer.constData(),
                     refusal.toUtf8().constData(), int(statements.size()));
            return;
        }
        if (result != SQLiteDB::kOk)
            qWarning("execsql: %d statements from peer %s not run (result %d)", int(statements.size()),
                     peer.constData(), result);
    }
    QString func;
    if (getJsonString(obj, QStringLiteral("func_cmd"), &func) != kJsonOk
        || func != QLatin1String("set_third_party_data"))
        return;
    const QJsonValue funcData = obj.value(QLatin1String("func_data"));
    if (!funcData.isObject())
        return;
    const QJsonObject data = funcData.toObject();
    const int group = jsonIntOrZero(data, "group_id");
    const QString page = jsonStringOrEmpty(data, "page_name");
    const QString element = jsonStringOrEmpty(data, "element_name");
    UIData *ui = UIData::getInstance();
    // A non-zero element_type takes data as text, zero as a number. In both cases UIData is
    // updated before the signal goes out, so listeners are told only after the change.
    if (jsonIntOrZero(data, "element_type") != 0) {
        const QString value = jsonStringOrEmpty(data, "data");
        ui->applyThirdPartyStringData(page, group, element, value);
        emit signalThirdStringDataChangeProcess(page, group, element, value);
    } else {
        const int value = jsonIntOrZero(data, "data");
        ui->applyThirdPartyData(page, group, element, value);
        emit signalThirdIntDataChangeProcess(page, group, element, value);
    }
}
