#include "net/udprecvwork.h"

#include <QElapsedTimer>

#include "net/rawudpsocket.h"

UDPRecvWork::UDPRecvWork(RawUdpSocket *socket, QObject *owner, Handler handler)
    : m_socket(socket), m_owner(owner), m_handler(handler)
{
}

void UDPRecvWork::recvMsg()
{
    if (!m_socket)
        return;
    if (m_buffer.size() != kMaxDatagram)
        m_buffer.resize(kMaxDatagram);
    // Silence is measured from the last counted answer, not in empty waits:
    // datagrams that are not answers wake the loop but never extend a cycle.
    const qint64 quietMs = qint64(m_quietSlices) * kSliceMs;
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    while (m_running) {
        const qint64 left = quietMs - sinceAnswer.elapsed();
        if (left <= 0)
            break;
        if (!m_socket->waitReadable(int(qMin<qint64>(left, kSliceMs))))
            continue;
        // Drain what is there before waiting again: a burst of answers from
        // many devices must not outgrow the socket's buffer.
        while (m_running && sinceAnswer.elapsed() < quietMs) {
            QString ip;
            int port = 0;
            const int n = m_socket->recvFrom(m_buffer.data(), m_buffer.size(), ip, port);
            if (n <= 0)
                break;
            if (m_handler && m_handler(m_owner, ip, QByteArray(m_buffer.constData(), n)))
                sinceAnswer.restart();
        }
    }
    emit finish();
}
