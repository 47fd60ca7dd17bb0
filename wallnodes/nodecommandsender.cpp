#include "wallnodes/nodecommandsender.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "app/iphelpers.h"

namespace {
// 224 and above: multicast, reserved and the limited broadcast address.
constexpr quint32 kFirstGroupAddress = 224u << 24;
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

bool sendNodeDatagram(const QString &ip, const QByteArray &payload)
{
    return sendNodeDatagrams(ip, {payload}) == 1;
}

int sendNodeDatagrams(const QString &ip, const QVector<QByteArray> &payloads)
{
    if (ip.isEmpty())
        return 0;
    if (!isNodeCommandAddress(ip)) {
        qDebug() << "node command not sent, no unicast IPv4 address:" << ip;
        return 0;
    }
    const QHostAddress to(ip);
    int sent = 0;
    for (const QByteArray &payload : payloads) {
        if (payload.size() > kMaxNodeDatagramBytes) {
            qWarning() << "node command not sent to" << ip << ":" << payload.size() << "bytes exceed one datagram";
            continue;
        }
        QUdpSocket socket;
        GlobalData::getInstance()->bindSocket(&socket);
        if (socket.writeDatagram(payload, to, kNodeCommandPort) == payload.size())
            ++sent;
    }
    return sent;
}
