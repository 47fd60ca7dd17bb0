/*
 * Sends a video-input query to one encoder and turns its reply into a size signal. The address
 * stored by query is what slotReturnData compares each datagram's sender with, so a later query to
 * another encoder makes late replies from the former one count for nothing.
 */
#include "walleditor/kvmvideoinputquery.h"

#include "net/devicemessagecodec.h"
#include "net/udpclient.h"
#include "net/viattrnode.h"
#include "wallnodes/nodecommandsender.h"

KvmVideoInputQuery::KvmVideoInputQuery(QObject *parent) : QObject(parent), m_client(new UDPClient(this))
{
    connect(m_client, &UDPClient::recvData, this, &KvmVideoInputQuery::slotReturnData);
}

KvmVideoInputQuery::~KvmVideoInputQuery() = default;

QByteArray KvmVideoInputQuery::buildQuery()
{
    return DeviceMessageCodec::buildGetViAttr(DeviceMsg::kAnyMac, DeviceMsg::kAnyIp);
}

bool KvmVideoInputQuery::parseAnswer(const QByteArray &datagram, int *width, int *height)
{
    // The encoder's JSON service may answer on the same socket.
    if (datagram.startsWith('{'))
        return false;
    ViAttrNode node;
    if (!DeviceMessageCodec::parseViAttrReply(datagram, &node))
        return false;
    // Both sides are checked before either output is written, so a caller never gets half a size.
    if (node.width < 1 || node.width > kMaxPictureSide || node.height < 1 || node.height > kMaxPictureSide)
        return false;
    *width = node.width;
    *height = node.height;
    return true;
}

bool KvmVideoInputQuery::query(const QString &encoderIp)
{
    if (!isNodeCommandAddress(encoderIp)) {
        // A refused address also forgets the former encoder, so its replies are dropped too.
        m_encoderIp.clear();
        return false;
    }
    m_encoderIp = encoderIp;
    const QByteArray q = buildQuery();
    const QByteArray to = encoderIp.toLatin1();
    return m_client->sendData(q.constData(), q.size(), to.constData(), DeviceMsg::kDevicePort);
}

void KvmVideoInputQuery::slotReturnData(const QString &ip, const QByteArray &datagram)
{
    // The empty test matters: without an encoder, an empty sender address would otherwise match.
    if (m_encoderIp.isEmpty() || ip != m_encoderIp)
        return;
    int width = 0;
    int height = 0;
    if (parseAnswer(datagram, &width, &height))
        emit signalPictureSize(width, height);
}
