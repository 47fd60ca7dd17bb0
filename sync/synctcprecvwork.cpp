#include "sync/synctcprecvwork.h"

#include <cerrno>

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include "sync/syncconnection.h"
#include "sync/syncframe.h"
#include "sync/syncinflow.h"

SyncTCPRecvWork::SyncTCPRecvWork(SyncConnection *connection, Delivery delivery)
    : m_connection(connection), m_delivery(std::move(delivery))
{
    m_retryDelayMs = m_backoff.currentMs();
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
            // Every attempt but the first waits: the node may refuse, close
            // at once or answer garbage, and must not be hammered.
            if (m_attempted) {
                const int delay = m_backoff.nextDelayMs();
                m_retryDelayMs = m_backoff.currentMs();
                pause(delay);
                if (!m_running)
                    break;
            }
            m_attempted = true;
            m_connection->open(m_ip, m_port, kConnectTimeoutMs);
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
    // From the frame's first byte: a node that trickles must not hold the
    // channel for ever.
    QElapsedTimer sinceFirstByte;
    for (;;) {
        const bool header = m_reader.inHeader();
        if (!m_running) {
            // Torn down mid-frame: the partial frame goes with the connection.
            m_connection->close();
            return;
        }
        const int n = m_connection->receive(m_reader.writePosition(), m_reader.missing());
        if (n > 0) {
            if (!sinceFirstByte.isValid())
                sinceFirstByte.start();
            const SyncFrameReader::Status status = m_reader.commit(n);
            m_capacity = m_reader.capacity();
            if (status == SyncFrameReader::Complete) {
                const QByteArray frame = m_reader.frame();
                // A good exchange: the next loss is retried soon again. A
                // node that answers junk in whole frames is no good one.
                if (!m_backoff.atFirst() && SyncFrame::carriesCommand(frame)) {
                    m_backoff.reset();
                    m_retryDelayMs = m_backoff.currentMs();
                }
                // Waits here, reading nothing, while too much waits to be handled.
                if (m_inflow && !m_inflow->admit(frame.size(), m_running))
                    return;
                m_delivery(frame);
                return;
            }
            if (status == SyncFrameReader::Empty) {
                sinceFirstByte.invalidate();
                return;
            }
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
        } else if (!sinceFirstByte.isValid()) {
            // Nothing begun: the channel waits for a frame as before.
            return;
        }
        if (sinceFirstByte.hasExpired(m_frameDeadlineMs)) {
            if (m_reader.inHeader())
                fail(1, "SyncTCPRecvWork header not whole in time: disconnect");
            else
                fail(2, "SyncTCPRecvWork body not whole in time: disconnect");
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
