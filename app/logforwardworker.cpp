/*
 * Accepts log viewers over TCP and copies queued text lines to each of them without waiting for a
 * slow one. start opens the server, whose new-connection signal fills m_viewers; slotDrain then
 * takes whatever the shared queue holds and writes it to the sockets in that list. A viewer leaves
 * through dropViewer, which its socket signals call. The lists have no lock, since these slots run
 * on the one thread the worker lives on.
 */
#include "app/logforwardworker.h"

#include <cstdio>

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/loglinequeue.h"

namespace {
const char kFdProperty[] = "trivaneViewerFd";
} // namespace

LogForwardWorker::LogForwardWorker(std::shared_ptr<LogLineQueue> queue, const QHostAddress &address, quint16 port,
                                   int maxViewers)
    : m_queue(std::move(queue)), m_address(address), m_port(port), m_maxViewers(maxViewers)
{
}

LogForwardWorker::~LogForwardWorker()
{
    // The sockets are children; closing them first ends the viewers cleanly.
    for (QTcpSocket *viewer : qAsConst(m_viewers))
        viewer->abort();
}

void LogForwardWorker::start()
{
    if (m_server)
        return;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LogForwardWorker::onNewConnection);
    if (!m_server->listen(m_address, m_port)) {
        // The text and code are copied out before the server that holds them is deleted. m_server
        // goes back to null, so a later start can try again.
        const QString error = m_server->errorString();
        const int socketError = int(m_server->serverError());
        qWarning("log forwarding: cannot listen on %s:%u: %s", qPrintable(m_address.toString()), unsigned(m_port),
                 qPrintable(error));
        delete m_server;
        m_server = nullptr;
        emit signalListening(false, socketError, error);
        return;
    }
    emit signalListening(true, 0, QString());
}

void LogForwardWorker::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        qDebug("发现新连接：clientFd=%d, ip: %s, port: %d", int(socket->socketDescriptor()),
               qPrintable(socket->peerAddress().toString()), int(socket->peerPort()));
        if (m_viewers.size() >= m_maxViewers) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Kept for the leaving message: the socket has forgotten it by then.
        socket->setProperty(kFdProperty, int(socket->socketDescriptor()));
        m_viewers.append(socket);
        emit signalViewerCount(m_viewers.size());
        // Viewers have nothing to say; what they send is read and discarded.
        connect(socket, &QTcpSocket::readyRead, socket, [socket]() { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { dropViewer(socket, 0); });
        // An orderly close by the viewer raises RemoteHostClosedError and then disconnected, so it
        // is left to the handler above and reported as 0; other errors are reported as -1.
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                dropViewer(socket, -1);
        });
    }
}

void LogForwardWorker::dropViewer(QTcpSocket *viewer, int readResult)
{
    // Several signals can report the same loss, and abort below can itself emit disconnected. Only
    // the call that still finds the viewer in the list goes on, so the count and the message come
    // once per viewer.
    if (!m_viewers.removeOne(viewer))
        return;
    m_stalledViewers.removeOne(viewer);
    emit signalViewerCount(m_viewers.size());
    std::printf("fd=%d,recvLen=%d error\n", viewer->property(kFdProperty).toInt(), readResult);
    std::fflush(stdout);
    viewer->abort();
    viewer->deleteLater();
}

void LogForwardWorker::slotDrain()
{
    const QStringList lines = m_queue->takeAll();
    for (const QString &line : lines) {
        if (m_viewers.isEmpty())
            break;
        const QByteArray bytes = line.toUtf8();
        for (QTcpSocket *viewer : qAsConst(m_viewers)) {
            // With 1048500 bytes unsent, a 76-byte line still fits the limit of 1048576, while a
            // 77-byte one is skipped whole, never cut.
            if (viewer->bytesToWrite() + bytes.size() > kMaxViewerBacklog) {
                if (!m_stalledViewers.contains(viewer)) {
                    m_stalledViewers.append(viewer);
                    qDebug("log viewer %s:%d is not reading; its lines are dropped",
                           qPrintable(viewer->peerAddress().toString()), int(viewer->peerPort()));
                }
                continue;
            }
            // Room again ends the stall, so a later one is logged anew.
            m_stalledViewers.removeOne(viewer);
            viewer->write(bytes);
        }
    }
    // One batch per call: the event loop then sends what was written and
    // takes in viewers. Lines posted meanwhile found the queue non-empty and
    // woke nobody, so the next batch is asked for here.
    if (m_queue->size() > 0)
        QMetaObject::invokeMethod(this, &LogForwardWorker::slotDrain, Qt::QueuedConnection);
}
