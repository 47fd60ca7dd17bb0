/*
 * Wraps one QUdpSocket that serves both directions, so replies return to the port the request left
 * from. sendData() passes on a single datagram and reports whether the system took all of it;
 * dataReceived() runs on readyRead and emits each waiting datagram with its sender.
 */
#include "net/udpclient.h"

#include <QHostAddress>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"

UDPClient::UDPClient(QObject *parent) : QObject(parent), m_socket(new QUdpSocket(this))
{
    if (UIData::getInstance()->m_vlanMode == 1) {
        // Bound to the chosen local address; when none is chosen the socket
        // stays unbound and the first send binds it to any address.
        GlobalData::getInstance()->bindSocket(m_socket);
    } else {
        m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0, QAbstractSocket::ShareAddress);
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &UDPClient::dataReceived);
}

UDPClient::~UDPClient()
{
    disconnect(m_socket, &QUdpSocket::readyRead, this, &UDPClient::dataReceived);
    m_socket->abort();
    delete m_socket;
}

bool UDPClient::sendData(const char *data, int length, const char *ip, quint16 port)
{
    if (length < 0 || (length > 0 && !data))
        return false;
    const QHostAddress host(QString::fromLatin1(ip ? ip : ""));
    // Text that does not parse as an address ends here, and so does a null ip, which was turned
    // into an empty text.
    if (host.isNull())
        return false;
    return m_socket->writeDatagram(data ? data : "", length, host, port) == qint64(length);
}

void UDPClient::dataReceived()
{
    // Read until nothing is left: Qt does not emit readyRead again while an earlier datagram is
    // still unread.
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        QByteArray datagram(int(qMax<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        const qint64 got = m_socket->readDatagram(datagram.data(), datagram.size(), &sender);
        if (got < 0)
            break;
        datagram.resize(int(got));
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        emit recvData(isV4 ? QHostAddress(v4).toString() : QString(), datagram);
    }
}
