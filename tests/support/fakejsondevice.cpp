/*
 * Stands in for a device that speaks JSON over UDP, on one QUdpSocket driven by the event loop of
 * the object's thread. The socket is bound either to the device's own address or to a multicast
 * group, and both ways lead to readPending(), which records each datagram, announces it and sends
 * whatever the responder returns. The remaining methods query that record or send from the same
 * socket.
 */
#include "tests/support/fakejsondevice.h"

#include <sys/socket.h>

#include <QHash>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "tests/support/arrivalclock.h"

QJsonObject FakeJsonDevice::Datagram::object() const
{
    // Text that does not parse, or whose top level is not an object, such as [1], gives an empty
    // object, and command() then returns an empty string.
    return QJsonDocument::fromJson(data).object();
}

QString FakeJsonDevice::Datagram::command() const
{
    return object().value(QStringLiteral("cmd")).toString();
}

FakeJsonDevice::FakeJsonDevice(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent), m_address(address), m_port(port)
{
    // Registration lets the datagram type travel through queued signal connections and be captured
    // by QSignalSpy.
    qRegisterMetaType<FakeJsonDevice::Datagram>();
}

FakeJsonDevice::~FakeJsonDevice() = default;

bool FakeJsonDevice::start(QString *error)
{
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(m_address, m_port)) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &FakeJsonDevice::readPending);
    ArrivalClock::start(*m_socket);
    return true;
}

bool FakeJsonDevice::startInGroup(const QNetworkInterface &iface, QString *error)
{
    m_socket = new QUdpSocket(this);
    // Here m_address is the group, not a local address, so the bind is to the IPv4 wildcard.
    // ShareAddress lets other sockets that also share use the port, and the join is tried only
    // once the bind has succeeded.
    const bool ok = m_socket->bind(QHostAddress::AnyIPv4, m_port, QAbstractSocket::ShareAddress)
        && m_socket->joinMulticastGroup(m_address, iface);
    if (!ok) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &FakeJsonDevice::readPending);
    ArrivalClock::start(*m_socket);
    return true;
}

bool FakeJsonDevice::setReceiveBuffer(int bytes)
{
    // The descriptor exists only once the socket is bound, so call this after start() or
    // startInGroup().
    if (!m_socket || m_socket->socketDescriptor() < 0)
        return false;
    const int fd = int(m_socket->socketDescriptor());
    // The forced form passes the system's cap; tests run as root in their namespace.
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0
        || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

void FakeJsonDevice::setReplies(const QHash<QString, QByteArray> &replies)
{
    // The lambda holds its own copy of the table, so later changes to the caller's hash have no
    // effect. A command that is not in the table gets an empty list, meaning no answer.
    m_responder = [replies](const Datagram &request) {
        const auto it = replies.constFind(request.command());
        return it == replies.constEnd() ? QList<QByteArray>() : QList<QByteArray> {it.value()};
    };
}

void FakeJsonDevice::readPending()
{
    // Reads until nothing is pending, because one readyRead may stand for several datagrams.
    while (m_socket->hasPendingDatagrams()) {
        // The pending size can be -1, so it is clamped to 0 before allocating; the array is later
        // cut to the bytes really read.
        QByteArray data(int(qMax<qint64>(m_socket->pendingDatagramSize(), 0)), Qt::Uninitialized);
        Datagram d;
        const qint64 got = m_socket->readDatagram(data.data(), data.size(), &d.sender, &d.senderPort);
        if (got < 0)
            break;
        data.resize(int(got));
        d.data = data;
        d.monotonicMs = ArrivalClock::steadyNs(*m_socket) / 1000000;
        // Recording precedes the signal and the replies, so a directly connected slot already
        // finds this datagram through lastSender() or replyToLast().
        m_received.append(d);
        emit datagramReceived(d);
        if (m_responder) {
            for (const QByteArray &reply : m_responder(d))
                m_socket->writeDatagram(reply, d.sender, d.senderPort);
        }
    }
}

QList<QByteArray> FakeJsonDevice::texts() const
{
    QList<QByteArray> out;
    for (const Datagram &d : m_received)
        out << d.data;
    return out;
}

QStringList FakeJsonDevice::commands() const
{
    QStringList out;
    for (const Datagram &d : m_received)
        out << d.command();
    return out;
}

QHostAddress FakeJsonDevice::lastSender() const
{
    return m_received.isEmpty() ? QHostAddress() : m_received.last().sender;
}

quint16 FakeJsonDevice::lastSenderPort() const
{
    return m_received.isEmpty() ? 0 : m_received.last().senderPort;
}

bool FakeJsonDevice::replyToLast(const QByteArray &data)
{
    if (m_received.isEmpty())
        return false;
    return sendTo(data, lastSender(), lastSenderPort());
}

bool FakeJsonDevice::sendTo(const QByteArray &data, const QHostAddress &to, quint16 port)
{
    // False before a socket exists; a failed write returns -1, which never equals a size.
    return m_socket && m_socket->writeDatagram(data, to, port) == data.size();
}
