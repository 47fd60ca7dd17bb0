#include "sync/synctcprecvwork.h"

#include <cerrno>

#include <QDebug>
#include <QThread>

#include "sync/syncconnection.h"

SyncTCPRecvWork::SyncTCPRecvWork(SyncConnection *connection, Delivery delivery)
    : m_connection(connection), m_delivery(std::move(delivery))
{
}

void SyncTCPRecvWork::setAddress(const QString &ip, int port)
{
    m_ip = ip;
    m_port = port;
}

void SyncTCPRecvWork::stop()
{
    m_stopped = true;
    m_running = false;
}

void SyncTCPRecvWork::pause(int ms)
{
    for (int waited = 0; waited < ms && m_running; waited += SyncConnection::kSliceMs)
        QThread::msleep(SyncConnection::kSliceMs);
}

void SyncTCPRecvWork::doWork()
{
    if (m_stopped)
        return;
    m_running = true;
    while (m_running) {
        if (!m_connection->isConnected()) {
            // Also a connection the send worker found broken.
            m_connection->close();
            if (!m_connection->open(m_ip, m_port, kConnectTimeoutMs))
                pause(kRetryPauseMs);
            continue;
        }
        const int ready = m_connection->waitReadable(kDataWaitMs, m_running);
        if (ready < 0) {
            fail(1, "SyncTCPRecvWork header disconnnect");
            continue;
        }
        if (ready > 0)
            readFrame();
    }
    emit finish();
}

void SyncTCPRecvWork::fail(int state, const char *line)
{
    emit signalWorkState(state);
    qWarning("%s", line);
    m_connection->close();
}

void SyncTCPRecvWork::readFrame()
{
    m_reader.reset();
    for (;;) {
        const bool header = m_reader.inHeader();
        if (!m_running) {
            // Torn down mid-frame: the partial frame goes with the connection.
            m_connection->close();
            return;
        }
        const int n = m_connection->receive(m_reader.writePosition(), m_reader.missing());
        if (n > 0) {
            const SyncFrameReader::Status status = m_reader.commit(n);
            m_capacity = m_reader.capacity();
            if (status == SyncFrameReader::Complete) {
                m_delivery(m_reader.frame());
                return;
            }
            if (status == SyncFrameReader::Empty)
                return;
            if (status == SyncFrameReader::TooLong) {
                fail(1, "SyncTCPRecvWork header valid disconnnect");
                return;
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            if (header)
                fail(1, "SyncTCPRecvWork header disconnnect");
            else
                fail(2, "SyncTCPRecvWork body valid disconnnect");
            return;
        }
        // More is missing: wait for it, piece by piece, while the worker runs.
        if (m_reader.missing() > 0 && m_connection->waitReadable(kPieceWaitMs, m_running) < 0) {
            if (m_reader.inHeader())
                fail(1, "SyncTCPRecvWork header disconnnect");
            else
                fail(2, "SyncTCPRecvWork body valid disconnnect");
            return;
        }
    }
}
