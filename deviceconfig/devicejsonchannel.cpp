#include "deviceconfig/devicejsonchannel.h"

#include <QJsonDocument>
#include <QTimer>

#include "app/iphelpers.h"
#include "app/untrustedjson.h"
#include "net/udpclient.h"

namespace {
// The only datagrams worth parsing: a JSON object's text.
const char kObjectStart = '{';
} // namespace

DeviceJsonChannel::DeviceJsonChannel(quint16 port, QObject *parent)
    : QObject(parent), m_port(port), m_client(new UDPClient(this))
{
    connect(m_client, &UDPClient::recvData, this, &DeviceJsonChannel::slotRecvData);
}

DeviceJsonChannel::~DeviceJsonChannel()
{
    if (m_timer)
        m_timer->stop();
    disconnect(m_client, &UDPClient::recvData, this, &DeviceJsonChannel::slotRecvData);
}

void DeviceJsonChannel::setDevice(const QString &ip)
{
    m_device = ip;
}

void DeviceJsonChannel::send(const QByteArray &message)
{
    sendTo(m_device, message);
}

void DeviceJsonChannel::sendTo(const QString &ip, const QByteArray &message)
{
    // Only the exact dotted form: no blanks, no shortened or octal-looking
    // forms that a resolver would read as some other address.
    if (!isValidIp(ip))
        return;
    const QByteArray host = ip.toLatin1();
    m_client->sendData(message.constData(), message.size(), host.constData(), m_port);
}

void DeviceJsonChannel::sendMessage(const char *data, int length)
{
    if (!data || length < 0)
        return;
    send(QByteArray(data, length));
}

void DeviceJsonChannel::startQueue(int intervalMs)
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &DeviceJsonChannel::slotTimerOut);
    }
    m_intervalMs = intervalMs;
    m_timer->start(intervalMs);
}

void DeviceJsonChannel::enqueue(const QByteArray &message)
{
    m_queue.append(message);
}

void DeviceJsonChannel::slotTimerOut()
{
    if (m_queue.isEmpty())
        return;
    // A late tick is followed early by the next one (the timer keeps its
    // schedule); devices need the full gap, so such a tick waits for the next.
    if (m_sinceQueuedSend.isValid() && m_sinceQueuedSend.elapsed() < m_intervalMs * 8 / 10)
        return;
    m_sinceQueuedSend.start();
    const QByteArray message = m_queue.takeFirst();
    send(message);
    emit signalQueuedSent(message);
}

bool DeviceJsonChannel::parseDatagram(const QByteArray &datagram, QJsonObject *object, QByteArray *text)
{
    const int zero = datagram.indexOf('\0');
    const QByteArray body = zero >= 0 ? datagram.left(zero) : datagram;
    if (body.isEmpty() || body.at(0) != kObjectStart)
        return false;
    const QJsonDocument doc = parseUntrustedJson(body);
    if (!doc.isObject())
        return false;
    *object = doc.object();
    *text = body;
    return true;
}

void DeviceJsonChannel::slotRecvData(const QString &ip, const QByteArray &ba)
{
    if (ip.isEmpty() || ip != m_device)
        return;
    QJsonObject object;
    QByteArray text;
    if (parseDatagram(ba, &object, &text))
        emit signalReply(object, text);
}
