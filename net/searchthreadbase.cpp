#include "net/searchthreadbase.h"

#include <atomic>

#include <sys/socket.h>

#include <QDebug>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QUdpSocket>
#include <QVector>

#include "net/devicemessagecodec.h"

using namespace DeviceMsg;

SearchThreadBase::SearchThreadBase(const char *exitLogText) : m_exitLogText(exitLogText)
{
    // Found devices leave the worker thread by queued signal.
    qRegisterMetaType<SearchNode>("SearchNode");
}

SearchThreadBase::~SearchThreadBase()
{
    // Subclasses have stopped the run loop already; this only covers a
    // subclass that forgot, so the thread is never destroyed while running.
    endRunLoop();
}

void SearchThreadBase::setIdleWait(int waitMs, int maxIdleWaits)
{
    m_waitMs = qMax(1, waitMs);
    m_maxIdleWaits = qMax(0, maxIdleWaits);
}

int SearchThreadBase::setReceiveBuffer(QAbstractSocket *socket, int bytes)
{
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return 0;
    int size = bytes;
    setsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    int got = 0;
    socklen_t len = sizeof got;
    getsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &got, &len);
#ifdef SO_RCVBUFFORCE
    // Linux reports twice the size asked for (its bookkeeping share); less
    // means the system cap (net.core.rmem_max) cut the request.
    if (got < bytes * 2) {
        size = bytes;
        if (setsockopt(int(fd), SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) == 0) {
            len = sizeof got;
            getsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &got, &len);
        }
    }
    // Once per run: every search cycle makes a new socket.
    static std::atomic<bool> warned{false};
    if (got < bytes * 2 && !warned.exchange(true))
        qWarning() << "search receive buffer limited to" << got << "bytes (net.core.rmem_max); a large burst of"
                   << "replies may be cut";
#endif
    return got;
}

void SearchThreadBase::stopSearch()
{
    endRunLoop();
    closeSocket();
}

void SearchThreadBase::beginCycle()
{
    // The previous run loop clears the searching flag before it returns;
    // wait for the last few instructions so that start() starts a new one.
    if (isRunning())
        wait();
    m_idle = true;
    m_searching = 1;
}

void SearchThreadBase::endRunLoop()
{
    m_searching = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_wake.wakeAll();
    }
    if (isRunning() || !isFinished()) {
        quit();
        wait();
    }
}

void SearchThreadBase::clearQueue()
{
    QMutexLocker lock(&m_mutex);
    m_queue.clear();
}

void SearchThreadBase::queueNode(const SearchNode &node)
{
    QMutexLocker lock(&m_mutex);
    if (m_queue.size() >= kMaxQueuedNodes) {
        lock.unlock();
        logDropOnce("search node queue full");
        return;
    }
    m_queue.enqueue(node);
    m_wake.wakeAll();
}

void SearchThreadBase::noteAsked(const QByteArray &ipText)
{
    noteAsked(QHostAddress(QString::fromLatin1(ipText)));
}

void SearchThreadBase::noteAsked(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (ok)
        m_asked.insert(v4);
}

void SearchThreadBase::forgetAsked()
{
    m_asked.clear();
}

void SearchThreadBase::logDropOnce(const char *why)
{
    const QByteArray key(why);
    if (m_loggedDrops.contains(key))
        return;
    m_loggedDrops.insert(key);
    qWarning() << "device reply dropped:" << why;
}

void SearchThreadBase::readPending(QUdpSocket *socket, const ReceiveRules &rules)
{
    // A receiver of one of our signals may close the socket; it is then
    // aborted (no more pending datagrams) and deleted later.
    QPointer<QUdpSocket> guard(socket);
    QByteArray datagram;
    while (guard && guard->hasPendingDatagrams()) {
        const qint64 size = guard->pendingDatagramSize();
        datagram.resize(int(qMax<qint64>(size, 0)));
        QHostAddress sender;
        const qint64 n = guard->readDatagram(datagram.data(), datagram.size(), &sender);
        if (n < 0)
            break;
        datagram.resize(int(n));
        handleDatagram(datagram, sender, rules);
    }
}

void SearchThreadBase::handleDatagram(const QByteArray &datagram, const QHostAddress &sender,
                                      const ReceiveRules &rules)
{
    const uint32_t code = DeviceMessageCodec::messageCode(datagram);
    const bool perDeviceReply =
        code == kUserDefInfoReply || code == kViAttrReply || code == kVoAttrReply;
    if (rules.everyReplyFromAskedDevice || perDeviceReply) {
        bool ok = false;
        const quint32 from = sender.toIPv4Address(&ok);
        if (!ok || !m_asked.contains(from)) {
            switch (code) {
            case kSearchReply: case kUserDefInfoReply: case kViAttrReply: case kVoAttrReply:
            case kVencAttrReply: case kInputStateReply:
                logDropOnce("sender was not asked");
                break;
            default:
                break;
            }
            return;
        }
    }

    switch (code) {
    case kSearchReply: {
        SearchNode node;
        bool longForm = false;
        if (!DeviceMessageCodec::parseSearchReply(datagram, &node, &longForm)) {
            logDropOnce("short search reply");
            return;
        }
        node.viaBroadcast = rules.viaBroadcast;
        if (rules.emitShortNodeSignal && longForm)
            emit signalGetNode(QString::fromLatin1(node.ip), QString::fromLatin1(node.mac), node.devType,
                               node.devModel);
        if (!rules.queueOnlyWhileSearching || isSearching())
            queueNode(node);
        break;
    }
    case kUserDefInfoReply: {
        QString ip;
        QString mac;
        UserDefInfo info;
        if (!DeviceMessageCodec::parseUserDefInfoReply(datagram, &ip, &mac, &info)) {
            logDropOnce("short user info reply");
        } else if (QHostAddress(ip) != QHostAddress(sender.toIPv4Address())) {
            // A device speaks only for itself: the name it reports is stored
            // under the IP it names.
            logDropOnce("user info names another device");
        } else {
            emit siganleGetUserDefInfo(ip, mac, info);
        }
        break;
    }
    case kViAttrReply: {
        ViAttrNode node;
        if (DeviceMessageCodec::parseViAttrReply(datagram, &node))
            emit signalGetViAttr(node);
        break;
    }
    case kVoAttrReply: {
        VoAttrNode node;
        if (DeviceMessageCodec::parseVoAttrReply(datagram, &node))
            emit signalGetVoAttr(node);
        break;
    }
    case kVencAttrReply: {
        VencAttrNode node;
        if (!DeviceMessageCodec::parseVencAttrReply(datagram, &node))
            break;
        if (rules.vencIpFromSender) {
            bool ok = false;
            const quint32 v4 = sender.toIPv4Address(&ok);
            const QByteArray text = ok ? QHostAddress(v4).toString().toLatin1() : QByteArray();
            qstrncpy(node.ip, text.constData(), sizeof node.ip);
        }
        emit signalGetVencAttr(node);
        break;
    }
    case kInputStateReply: {
        QString ip;
        QString mac;
        int channel = 0;
        int state = 0;
        if (DeviceMessageCodec::parseInputStateReply(datagram, &ip, &mac, &channel, &state))
            emit signalViStateResp(ip, mac, channel, state);
        else
            logDropOnce("short input state reply");
        break;
    }
    default:
        break;
    }
}

void SearchThreadBase::run()
{
    m_idle = false;
    int idleWaits = 0;
    const int waitMs = m_waitMs;
    const int maxIdle = m_maxIdleWaits;
    QVector<SearchNode> batch;
    while (m_searching.load() && idleWaits <= maxIdle) {
        batch.clear();
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty()) {
                // Only a wait that runs out on an empty queue counts; a
                // wake-up without a node (stopSearch) does not.
                const bool woken = m_wake.wait(&m_mutex, ulong(waitMs));
                if (m_queue.isEmpty()) {
                    if (!woken)
                        ++idleWaits;
                    continue;
                }
            }
            // Take every queued node at once: a burst of replies must not cost
            // one wait per device.
            batch.reserve(m_queue.size());
            while (!m_queue.isEmpty())
                batch.append(m_queue.dequeue());
        }
        for (const SearchNode &node : qAsConst(batch))
            emit signalGetNode(node);
        idleWaits = 0;
    }
    qDebug() << m_exitLogText;
    // Cleared before the signal, so that a receiver may start the next cycle
    // at once.
    m_searching = 0;
    emit searchFinish();
    m_idle = true;
}
