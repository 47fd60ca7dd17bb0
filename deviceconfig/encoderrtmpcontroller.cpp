/*
 * Keeps a local list of one encoder's RTMP configurations in step with the device. Requests are
 * queued on the channel, which reports back when one has gone out and when a reply arrives. A
 * change never edits m_entries directly: the read queued behind it brings the new list, and
 * slotReply() passes that on to listeners.
 */
#include "deviceconfig/encoderrtmpcontroller.h"

#include <QDebug>
#include <QJsonDocument>

#include "app/replywaitcontroller.h"
#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/rtmpconfigcodec.h"

EncoderRtmpController::EncoderRtmpController(QObject *parent)
    : QObject(parent), m_channel(new DeviceJsonChannel(RtmpConfigCodec::kPort, this)), m_wait(new ReplyWaitController(this))
{
    connect(m_channel, &DeviceJsonChannel::signalReply, this, &EncoderRtmpController::slotReply);
    connect(m_channel, &DeviceJsonChannel::signalQueuedSent, this, &EncoderRtmpController::slotQueuedSent);
    // Started after both connections are made, so no sent message or reply is missed.
    m_channel->startQueue(kSendIntervalMs);
}

EncoderRtmpController::~EncoderRtmpController() = default;

void EncoderRtmpController::setIp(const QString &ip)
{
    m_channel->setDevice(ip);
    queryRtmpConfig();
}

QString EncoderRtmpController::ip() const
{
    return m_channel->device();
}

void EncoderRtmpController::queryRtmpConfig()
{
    m_channel->enqueue(RtmpConfigCodec::queryRequest());
}

EncoderRtmpController::Result EncoderRtmpController::write(int id, int status, const QString &sourceUrl,
                                                           const QStringList &serverUrls)
{
    // The limit itself is still accepted, and a refused write queues neither request.
    if (id > RtmpConfigCodec::kMaxWriteId)
        return Result::IdOverLimit;
    m_channel->enqueue(RtmpConfigCodec::writeRequest(id, status, sourceUrl, serverUrls));
    // Queued after the write, so the read goes out behind it.
    queryRtmpConfig();
    return Result::Queued;
}

EncoderRtmpController::Result EncoderRtmpController::remove(int id)
{
    if (id == 0)
        return Result::DefaultUndeletable;
    m_channel->enqueue(RtmpConfigCodec::deleteRequest(id));
    queryRtmpConfig();
    return Result::Queued;
}

void EncoderRtmpController::slotQueuedSent(const QByteArray &message)
{
    const QJsonDocument doc = QJsonDocument::fromJson(message);
    // Compares the bytes sent with a freshly built read request, so a write or delete does not
    // start the reply wait.
    if (message == RtmpConfigCodec::queryRequest())
        m_wait->expect();
    qDebug().noquote() << QStringLiteral("HDMI: ") + RtmpConfigCodec::redactForLog(doc.object());
}

void EncoderRtmpController::slotReply(const QJsonObject &reply, const QByteArray &text)
{
    // Replies that do not parse as a configuration list, such as an answer to some other request,
    // neither end the wait nor signal a change.
    Q_UNUSED(text)
    if (RtmpConfigCodec::parseConfigList(reply, &m_entries)) {
        m_wait->answered();
        emit signalEntriesChanged(m_entries);
    }
    qDebug().noquote() << QStringLiteral("onReturnData ") + RtmpConfigCodec::redactForLog(reply);
}
