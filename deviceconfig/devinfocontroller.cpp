#include "deviceconfig/devinfocontroller.h"

#include <QDebug>
#include <QTimer>

#include "app/iphelpers.h"
#include "app/replywaitcontroller.h"
#include "deviceconfig/deviceparamcodec.h"
#include "deviceconfig/devinfocodec.h"
#include "net/udpclient.h"
#include "video/streamconfigcodec.h"

namespace {
namespace Dp = DeviceParamCodec;
namespace Di = DevInfoCodec;
} // namespace

DevInfoController::DevInfoController(QObject *parent)
    : QObject(parent), m_client(new UDPClient(this)), m_timer(new QTimer(this)), m_wait(new ReplyWaitController(this))
{
    connect(m_client, &UDPClient::recvData, this, &DevInfoController::slotRecvData);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &DevInfoController::slotTimerOut);
    m_timer->start(kIntervalMs);
}

DevInfoController::~DevInfoController()
{
    m_timer->stop();
    disconnect(m_client, &UDPClient::recvData, this, &DevInfoController::slotRecvData);
}

QList<QByteArray> DevInfoController::initialQueries(int devType)
{
    const bool encoder = (devType & 1) != 0;
    const bool decoder = (devType & 2) != 0;
    QList<QByteArray> q;
    if (encoder)
        q << Dp::buildDevAddrReq(Dp::kGetResolutionFollowCode) << Dp::buildDevAddrReq(Dp::kGetViAttrCode);
    q << Dp::buildDevAddrReq(Dp::kGetDhcpCode) << Dp::buildDevAddrReq(Dp::kGetVoAttrCode)
      << Dp::buildHeaderOnly(Dp::kGetAudioSelectCode) << Dp::buildDevAddrValReq(Dp::kGetPicLevelCode, 0);
    if (encoder)
        q << Di::buildQuery(Di::kGetStreamSendDelay);
    if (decoder)
        q << Dp::buildDevAddrValReq(Dp::kGetProtocolCode, 0) << Di::buildQuery(Di::kGetRotationIndex)
          << Di::buildQuery(Di::kGetWinLimit);
    q << Di::buildQuery(Di::kGetHdmiOutMode) << Di::buildQuery(Di::kGetVoAttr);
    // The stream service query goes out at once, not through the queue; the
    // property query comes after it.
    q << Di::buildQuery(Di::kGetProperty);
    return q;
}

void DevInfoController::showDevice(const QString &ip, int devType)
{
    m_timer->stop();
    m_queue.clear();
    // The gap counts per device: the first message to a new device waits one
    // full tick, whatever was sent to the previous one.
    m_sinceSend.invalidate();
    m_timer->start(kIntervalMs);
    m_device = ip;
    for (const QByteArray &q : initialQueries(devType))
        addMessage(q);
    sendTo(m_device, StreamConfigCodec::buildQuery(), kStreamServerPort);
    m_wait->expect();
}

void DevInfoController::clearDevice()
{
    m_device.clear();
    m_queue.clear();
    m_wait->stop();
}

void DevInfoController::addMessage(const QByteArray &message)
{
    if (m_device.isEmpty() || message.isEmpty())
        return;
    m_queue.append({m_device, message});
}

void DevInfoController::addMessage(const char *data, int length)
{
    if (data && length > 0)
        addMessage(QByteArray(data, length));
}

QList<QByteArray> DevInfoController::queuedMessages() const
{
    QList<QByteArray> out;
    for (const Queued &q : m_queue)
        out << q.data;
    return out;
}

void DevInfoController::slotTimerOut()
{
    if (m_queue.isEmpty())
        return;
    // A late tick is followed early by the next one (the timer keeps its
    // schedule); the device needs the full gap, so such a tick waits.
    if (m_sinceSend.isValid() && m_sinceSend.elapsed() < kIntervalMs * 8 / 10)
        return;
    const Queued q = m_queue.takeFirst();
    if (q.ip != m_device)
        return;
    m_sinceSend.start();
    const bool isJson = q.data.at(0) == '{';
    if (isJson)
        qDebug().noquote() << QStringLiteral("HDMI: ") + QString::fromUtf8(q.data);
    const quint16 port = isJson ? kJsonPort : kBinaryPort;
    sendTo(q.ip, q.data, port);
    emit signalQueuedSent(q.data, port);
}

void DevInfoController::sendTo(const QString &ip, const QByteArray &data, quint16 port)
{
    // Only the exact dotted form, never a text a resolver reads as another
    // address.
    if (!isValidIp(ip))
        return;
    const QByteArray host = ip.toLatin1();
    m_client->sendData(data.constData(), data.size(), host.constData(), port);
}

void DevInfoController::slotRecvData(const QString &ip, const QByteArray &ba)
{
    if (ip.isEmpty() || ip != m_device)
        return;
    m_wait->answered();
    emit signalReply(ba);
}
