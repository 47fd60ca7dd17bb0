#include "wallnodes/nodecommandsender.h"

#include <QDebug>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "app/iphelpers.h"

namespace {
// 224 and above: multicast, reserved and the limited broadcast address.
constexpr quint32 kFirstGroupAddress = 224u << 24;

// An empty address is the normal "no node here" of the callers; any other
// that is refused is logged.
bool isSendableAddress(const QString &ip)
{
    if (ip.isEmpty())
        return false;
    if (isNodeCommandAddress(ip))
        return true;
    qDebug() << "node command not sent, no unicast IPv4 address:" << ip;
    return false;
}

bool fitsOneDatagram(const QString &ip, const QByteArray &payload)
{
    if (payload.size() <= kMaxNodeDatagramBytes)
        return true;
    qWarning() << "node command not sent to" << ip << ":" << payload.size() << "bytes exceed one datagram";
    return false;
}
} // namespace

bool isNodeCommandAddress(const QString &ip)
{
    return isValidIp(ip) && QHostAddress(ip).toIPv4Address() < kFirstGroupAddress;
}

bool sendUdpJsonMessage(const QString &ip, const QJsonObject &obj)
{
    // An empty address is the normal "no node here" of the callers: checked
    // before the object is written at all.
    if (ip.isEmpty())
        return false;
    return sendNodeDatagram(ip, QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

bool sendNodeDatagram(const QString &ip, const QByteArray &payload, quint16 port)
{
    return sendNodeDatagrams(ip, {payload}, port) == 1;
}

int sendNodeDatagrams(const QString &ip, const QVector<QByteArray> &payloads, quint16 port)
{
    if (!isSendableAddress(ip))
        return 0;
    const QHostAddress to(ip);
    int sent = 0;
    for (const QByteArray &payload : payloads) {
        if (!fitsOneDatagram(ip, payload))
            continue;
        QUdpSocket socket;
        GlobalData::getInstance()->bindSocket(&socket);
        if (socket.writeDatagram(payload, to, port) == payload.size())
            ++sent;
    }
    return sent;
}

int sendNodeDatagramsToEach(const QVector<QPair<QString, QByteArray>> &datagrams)
{
    QUdpSocket socket;
    bool bound = false;
    int sent = 0;
    // A node often gets several commands (one per window of its wall): its
    // address is checked and parsed once, a refused one left null.
    QHash<QString, QHostAddress> addresses;
    for (const auto &datagram : datagrams) {
        const QString &ip = datagram.first;
        const QByteArray &payload = datagram.second;
        auto to = addresses.constFind(ip);
        if (to == addresses.constEnd())
            to = addresses.insert(ip, isSendableAddress(ip) ? QHostAddress(ip) : QHostAddress());
        if (to->isNull() || !fitsOneDatagram(ip, payload))
            continue;
        if (!bound) {
            GlobalData::getInstance()->bindSocket(&socket);
            bound = true;
        }
        if (socket.writeDatagram(payload, *to, kNodeCommandPort) == payload.size())
            ++sent;
    }
    return sent;
}
