/*
 * Takes at most one queued message per call, sends it to each address of the list and records how
 * many sends went out whole.
 */
#include "net/udpsendwork.h"

#include <QMutexLocker>

#include "net/rawudpsocket.h"

UDPSendWork::UDPSendWork(RawUdpSocket *socket, QStringList *ipList) : m_socket(socket), m_ipList(ipList)
{
}

void UDPSendWork::doSendWrok(TMsgQueue<TMsgBuf> *pMsgQueue)
{
    // Held for the whole pass, including the wait for a message, so two passes cannot overlap.
    QMutexLocker lock(&m_mutex);
    if (!pMsgQueue || !m_running)
        return;
    TMsgBuf msg;
    if (!pMsgQueue->takeMsg(&msg, kTakeWaitMs))
        return;
    // Keeps the read inside the data array: a length of 2000 becomes 1024, and -1 becomes 0.
    const int length = qBound(0, int(msg.length), TMsgBuf::kMaxData);
    const quint16 port = msg.json ? kJsonPort : kBinaryPort;
    int sent = 0;
    for (const QString &ip : qAsConst(*m_ipList)) {
        // Tested before each address, so a stop takes effect between two sends.
        if (!m_running)
            break;
        if (m_socket->sendTo(msg.data, length, ip, port) == length)
            ++sent;
    }
    m_lastPassSent = sent;
}
