/*
 * Plays the device end of a UDP exchange: one socket is bound per port, and each drains its queue
 * when data becomes readable. A datagram is stored, announced by signal and then answered from
 * reply tables keyed by message code or command. Unprompted sends use the same sockets, so they
 * need a successful start, and replying to the last sender also needs an earlier datagram.
 */
#include "tests/support/fakeparamdevice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include "tests/support/arrivalclock.h"

namespace {
constexpr int kHeaderSize = 20;
constexpr int kCodeOffset = 4;
} // namespace

quint32 FakeParamDevice::Datagram::code() const
{
    // The size check keeps the four-byte read at offset 4 inside the data. Bytes 10 27 00 00 there
    // give 10000; a shorter message or one opening with a brace gives 0.
    if (data.size() < kHeaderSize || data.startsWith('{'))
        return 0;
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + kCodeOffset));
}

QString FakeParamDevice::Datagram::command() const
{
    // Data that is not a JSON object falls through each step to an empty string.
    return QJsonDocument::fromJson(data).object().value(QStringLiteral("cmd")).toString();
}

FakeParamDevice::FakeParamDevice(const QHostAddress &address, QObject *parent) : QObject(parent), m_address(address)
{
    qRegisterMetaType<FakeParamDevice::Datagram>("FakeParamDevice::Datagram");
}

FakeParamDevice::~FakeParamDevice() = default;

bool FakeParamDevice::start(QString *error)
{
    for (quint16 port : {kBinaryPort, kJsonPort, kStreamServerPort}) {
        auto *socket = new QUdpSocket(this);
        if (!socket->bind(m_address, port)) {
            if (error)
                *error = QStringLiteral("bind %1:%2: %3").arg(m_address.toString()).arg(port).arg(socket->errorString());
            return false;
        }
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readPending(socket); });
        ArrivalClock::start(*socket);
        m_sockets.insert(port, socket);
    }
    return true;
}

void FakeParamDevice::setBinaryReplies(quint32 requestCode, const QList<QByteArray> &replies)
{
    m_binaryReplies.insert(requestCode, replies);
}

void FakeParamDevice::setJsonReplies(const QString &command, const QList<QByteArray> &replies)
{
    m_jsonReplies.insert(command, replies);
}

QUdpSocket *FakeParamDevice::socketFor(quint16 port) const
{
    return m_sockets.value(port, nullptr);
}

bool FakeParamDevice::sendFrom(quint16 fromPort, const QByteArray &data, const QHostAddress &to, quint16 toPort)
{
    QUdpSocket *s = socketFor(fromPort);
    // Null when the port was never bound; a partial write also counts as failure.
    return s && s->writeDatagram(data, to, toPort) == data.size();
}

bool FakeParamDevice::sendToLastSender(quint16 fromPort, const QByteArray &data)
{
    return !m_lastSender.isNull() && sendFrom(fromPort, data, m_lastSender, m_lastSenderPort);
}

void FakeParamDevice::readPending(QUdpSocket *socket)
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram nd = socket->receiveDatagram();
        if (!nd.isValid())
            break;
        Datagram d;
        d.data = nd.data();
        d.port = socket->localPort();
        // Reduces an IPv4-mapped IPv6 sender to plain IPv4.
        d.sender = QHostAddress(nd.senderAddress().toIPv4Address());
        d.senderPort = quint16(nd.senderPort());
        d.monotonicNs = ArrivalClock::steadyNs(*socket);
        m_lastSender = d.sender;
        m_lastSenderPort = d.senderPort;
        m_received.append(d);
        // Emitted before the lookup below, so a directly connected slot can still script the
        // answer to this datagram.
        emit datagramReceived(d);
        // A key with no script yields an empty list, so nothing is sent.
        const QList<QByteArray> replies =
            d.code() != 0 ? m_binaryReplies.value(d.code()) : m_jsonReplies.value(d.command());
        for (const QByteArray &reply : replies)
            socket->writeDatagram(reply, d.sender, d.senderPort);
    }
}
