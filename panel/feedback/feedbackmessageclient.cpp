/*
 * Serves feedback queries on a thread of its own: addRequest() queues a request from whichever
 * thread calls it, run() takes the oldest, asks the box over a fresh UDP or TCP socket and emits a
 * non-empty answer with the request's two uuids. The queue and the stop flag are shared under one
 * mutex, while each socket lives only inside the call that asks. The flag is never cleared once
 * stop() has set it, so a stopped client takes no further request.
 */
#include "panel/feedback/feedbackmessageclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QHostAddress>
#include <QMutexLocker>
#include <QSettings>
#include <QTcpSocket>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"

const char FeedBackMessageClient::kUdpLocalPortSetting[] = "/feedback/udp_local_port";

namespace {
const char kConfigIni[] = "config.ini";
FeedBackMessageClient *g_instance = nullptr;

void stopInstance()
{
    if (g_instance)
        g_instance->stop();
}

// Fills both outputs only for an IPv4 address and a port from 1 to 65535, so the narrowing to
// quint16 loses nothing. A host name is refused, since QHostAddress does not resolve names.
bool boxAddress(const FeedBackRequest &request, QHostAddress *address, quint16 *port)
{
    const QHostAddress a(request.ipText());
    if (a.protocol() != QAbstractSocket::IPv4Protocol || request.port < 1 || request.port > 65535)
        return false;
    *address = a;
    *port = quint16(request.port);
    return true;
}
} // namespace

FeedBackMessageClient *FeedBackMessageClient::getInstance()
{
    if (!g_instance) {
        qRegisterMetaType<FeedBackRequest>("FeedBackRequest");
        g_instance = new FeedBackMessageClient(configuredUdpLocalPort());
        g_instance->start();
        // The thread may be waiting for a box when the program ends: stop it
        // while the application still exists, or at the latest as it goes.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stopInstance);
        // stopInstance() may run twice, from aboutToQuit and as a post routine; the second time
        // the thread has already finished, so the wait in stop() returns at once.
        qAddPostRoutine(&stopInstance);
    }
    return g_instance;
}

quint16 FeedBackMessageClient::configuredUdpLocalPort()
{
    const QSettings settings(QString::fromLatin1(kConfigIni), QSettings::IniFormat);
    const QVariant value = settings.value(QLatin1String(kUdpLocalPortSetting));
    if (!value.isValid())
        return kDefaultUdpLocalPort;
    bool ok = false;
    const int port = value.toString().trimmed().toInt(&ok);
    // " 8000 " gives 8000, while "0", "70000" and "abc" fall back to 9000 with a warning; a
    // missing key falls back silently.
    if (!ok || port < 1 || port > 65535) {
        qWarning("%s in %s is no port number; port %d is used", kUdpLocalPortSetting, kConfigIni,
                 int(kDefaultUdpLocalPort));
        return kDefaultUdpLocalPort;
    }
    return quint16(port);
}

FeedBackMessageClient::FeedBackMessageClient(quint16 udpLocalPort, QObject *parent)
    : QThread(parent), m_udpLocalPort(udpLocalPort)
{
    // Made here, on the GUI thread: the query thread only reads them (the
    // multi-NIC setting when it binds a TCP socket).
    GlobalData::getInstance();
    UIData::getInstance();
}

FeedBackMessageClient::~FeedBackMessageClient()
{
    // The thread uses the mutex, the wait condition and the queue, so it has to be finished before
    // these members are destroyed.
    stop();
    if (g_instance == this)
        g_instance = nullptr;
}

bool FeedBackMessageClient::addRequest(const FeedBackRequest &request)
{
    QMutexLocker lock(&m_mutex);
    if (m_stop)
        return false;
    // Duplicates are judged by the uuid pair alone, so a waiting request keeps its contents when
    // the same pair arrives with new ones. run() removes a request before serving it, so a pair
    // may queue again while its query is under way.
    for (const FeedBackRequest &waiting : m_queue) {
        if (waiting.uuid == request.uuid && waiting.cmd_uuid == request.cmd_uuid)
            return false;
    }
    m_queue.push_back(request);
    m_wake.wakeOne();
    return true;
}

void FeedBackMessageClient::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_queue.clear();
        m_wake.wakeAll();
    }
    // A thread cannot wait for itself, so a call from the query thread only sets the flag; other
    // callers return after the current query has ended.
    if (QThread::currentThread() != this)
        wait();
}

int FeedBackMessageClient::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_queue.size());
}

void FeedBackMessageClient::run()
{
    for (;;) {
        FeedBackRequest request;
        {
            // One mutex guards the queue and the wait, so a request added
            // between the check and the wait still wakes the thread.
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
            request = m_queue.front();
            m_queue.pop_front();
        }
        // The socket work runs outside the lock, so addRequest() and stop() can take the mutex
        // while a slow box is being asked.
        const QByteArray answer = request.isUdp() ? askUdp(request) : askTcp(request);
        if (!answer.isEmpty() && request.uuid >= 1 && request.cmd_uuid >= 1)
            emit signalFeedBackByteArray(request.uuid, request.cmd_uuid, answer);
    }
}

QByteArray FeedBackMessageClient::askUdp(const FeedBackRequest &request) const
{
    QHostAddress box;
    quint16 boxPort = 0;
    if (!boxAddress(request, &box, &boxPort))
        return {};
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, m_udpLocalPort,
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return {};
    if (socket.writeDatagram(request.payload(), box, boxPort) < 0)
        return {};
    // Only the box's own answer counts: a datagram from another address or
    // port is no answer to this query.
    const QDeadlineTimer deadline(kAnswerWaitMs);
    // All rounds share one deadline: if a stray datagram arrives after 150 ms, the next wait gets
    // only the remaining 50 ms.
    for (;;) {
        while (socket.hasPendingDatagrams()) {
            QByteArray answer(kMaxAnswerBytes, Qt::Uninitialized);
            QHostAddress from;
            quint16 fromPort = 0;
            const qint64 n = socket.readDatagram(answer.data(), answer.size(), &from, &fromPort);
            if (n < 0)
                break;
            if (fromPort == boxPort && from.isEqual(box, QHostAddress::ConvertV4MappedToIPv4)) {
                answer.resize(int(n));
                return answer;
            }
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            return {};
    }
}

// A box that accepts the connection but stays silent can cost up to 100 + 100 + 200 ms, and the
// other queued pairs wait that long.
QByteArray FeedBackMessageClient::askTcp(const FeedBackRequest &request) const
{
    QHostAddress box;
    quint16 boxPort = 0;
    if (!boxAddress(request, &box, &boxPort))
        return {};
    QTcpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    socket.connectToHost(box, boxPort);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        socket.abort();
        return {};
    }
    // Some boxes greet every new connection; that text is no answer.
    if (socket.waitForReadyRead(kGreetingWaitMs))
        socket.readAll();
    socket.write(request.payload());
    socket.flush();
    QByteArray answer;
    if (socket.waitForReadyRead(kAnswerWaitMs))
        answer = socket.read(kMaxAnswerBytes);
    socket.abort();
    return answer;
}
