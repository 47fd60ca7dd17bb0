/*
 * Queues control frames for one device and turns its UDP replies into signals. Both sendQueries()
 * and apply() build a list of timed steps and hand it to the paced sender. As each query goes out,
 * slotSent() starts a wait for its answer; onDataRecv() ends that wait and emits the decoded
 * value. When the sender runs idle after an apply(), slotSenderIdle() reports the end.
 */
#include "peripherals/devparamcontroller.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <QDebug>

#include "app/replywaitcontroller.h"
#include "net/udpclient.h"
#include "deviceconfig/controlframecodec.h"
#include "peripherals/pacedsendcontroller.h"

namespace Cf = ControlFrameCodec;

namespace {
// Enough of a reply for the log line; replies are short.
constexpr int kLoggedBytes = 64;
} // namespace

DevParamController::DevParamController(QObject *parent)
    : QObject(parent), m_client(std::make_unique<UDPClient>())
{
    m_sender = new PacedSendController(m_client.get(), this);
    m_wait = new ReplyWaitController(this);
    connect(m_client.get(), &UDPClient::recvData, this, &DevParamController::onDataRecv);
    connect(m_sender, &PacedSendController::signalIdle, this, &DevParamController::slotSenderIdle);
    connect(m_sender, &PacedSendController::signalSent, this, &DevParamController::slotSent);
}

DevParamController::~DevParamController()
{
    // m_client is a member and goes before the child objects, the sender among them, so the sender
    // is cleared while its client still exists.
    m_sender->clear();
    disconnect(m_client.get(), &UDPClient::recvData, this, &DevParamController::onDataRecv);
}

void DevParamController::setIp(const QString &ip)
{
    m_ip = ip;
    sendQueries();
}

void DevParamController::queue(QVector<PacedSendController::Step> &steps, const QByteArray &frame,
                               int delayMs) const
{
    PacedSendController::Step s;
    s.delayMs = delayMs;
    // The address is copied into the step, so steps already queued keep the old one when setIp()
    // changes it.
    s.ip = m_ip;
    s.port = Cf::kControlPort;
    s.data = frame;
    steps.append(s);
}

void DevParamController::queueQueries(QVector<PacedSendController::Step> &steps, int firstDelayMs) const
{
    bool first = true;
    for (quint8 sub : Cf::panelQuerySubcmds()) {
        // With the default pauses the delays run 0, 50, 50 and so on from sendQueries(), and 200,
        // 50, 50 and so on from apply().
        queue(steps, Cf::buildQuery(sub), first ? firstDelayMs : m_queryPause);
        first = false;
    }
}

void DevParamController::sendQueries()
{
    QVector<PacedSendController::Step> steps;
    queueQueries(steps, 0);
    m_sender->enqueue(steps);
}

void DevParamController::apply(const DevParamSettings &s)
{
    QVector<PacedSendController::Step> steps;
    // Each pause is the one the device needs after the frame before.
    queue(steps, Cf::buildUartSet(s.uart), 0);
    // An extra pause owed to whichever frame follows the serial one. With 200 ms, Io gives delays
    // of 0, 400, 200 and 200 for serial, pin mode, level and forwarding; the infrared modes give
    // 0, 400 and 200; with no mode frame the forwarding frame itself waits 400.
    int pending = m_sendPause;
    switch (s.mode) {
    case DevParamSettings::Io:
        queue(steps, Cf::buildPinModeSet(Cf::kPinModeIo), pending + m_sendPause);
        queue(steps, Cf::buildOutputLevelSet(s.outputHigh), m_sendPause);
        pending = 0;
        break;
    case DevParamSettings::IrReceive:
        queue(steps, Cf::buildPinModeSet(Cf::kPinModeIrReceive), pending + m_sendPause);
        pending = 0;
        break;
    case DevParamSettings::IrSend:
        queue(steps, Cf::buildPinModeSet(Cf::kPinModeIrSend), pending + m_sendPause);
        pending = 0;
        break;
    default:
        break;
    }
    queue(steps, Cf::buildRemoteSet(s.targets), pending + m_sendPause);
    queueQueries(steps, m_sendPause);
    // Set before enqueue() so that the idle signal of this batch finds it; plain queries leave it
    // false and report nothing.
    m_applying = true;
    m_sender->enqueue(steps);
}

QString DevParamController::replyKey(int subcmd)
{
    // Hexadecimal, so subcommand 26 becomes "1a". slotSent() and onDataRecv() must both use this
    // form for a reply to match its query.
    return QString::number(subcmd, 16);
}

void DevParamController::slotSent(const QString &ip, quint16 port, const QByteArray &data)
{
    Q_UNUSED(ip);
    if (port != Cf::kControlPort || data.size() <= Cf::kSubcmdOffset)
        return;
    // The query is rebuilt from this byte and compared whole, so a setting frame is not awaited as
    // if it were a query.
    const quint8 sub = quint8(data.at(Cf::kSubcmdOffset));
    // Each query is awaited from the moment it went out.
    if (data == Cf::buildQuery(sub) && Cf::panelQuerySubcmds().contains(sub))
        m_wait->expect(replyKey(sub));
}

bool DevParamController::isBusy() const
{
    return !m_sender->isIdle();
}

void DevParamController::slotSenderIdle()
{
    if (!m_applying)
        return;
    // Cleared before the signal, so a slot that calls apply() again does not lose the new flag.
    m_applying = false;
    emit signalApplyFinished();
}

DevParamController::IpCheck DevParamController::checkTargetIp(const QString &text, QString *printedBack)
{
    const QByteArray typed = text.toLatin1();
    const in_addr_t addr = inet_addr(typed.constData());
    in_addr a;
    a.s_addr = addr;
    const QString printed = QString::fromLatin1(inet_ntoa(a));
    if (printedBack)
        *printedBack = printed;
    if (addr == 0)
        return IpZero;
    if (printed != text)
        return IpNotCanonical;
    return IpOk;
}

void DevParamController::onDataRecv(const QString &ip, const QByteArray &ba)
{
    // Every reply is logged, as the device's engineers read these logs.
    qDebug().noquote() << "rev" << QString::fromLatin1(ba.left(kLoggedBytes).toHex(' '));
    // Until setIp() has given an address, replies are logged but not decoded.
    if (m_ip.isEmpty() || ip != m_ip)
        return;
    const ControlFrameReply r = Cf::decodeReply(ba);
    if (r.kind != ControlFrameReply::Invalid && r.kind != ControlFrameReply::Other)
        m_wait->answered(replyKey(r.subcmd));
    switch (r.kind) {
    case ControlFrameReply::PinMode:
        qDebug() << "rev MATRIX_IOPIN_MODE_SUBCMD" << r.value;
        emit signalPinMode(r.value);
        break;
    case ControlFrameReply::OutputLevel:
        emit signalOutputLevel(r.value);
        break;
    case ControlFrameReply::InputLevel:
        emit signalInputLevel(r.value);
        break;
    case ControlFrameReply::Uart:
        emit signalUart(r.uart);
        break;
    case ControlFrameReply::Remote:
        emit signalRemote(r.targets);
        break;
    case ControlFrameReply::Local:
        emit signalLocalPorts(r.local);
        break;
    default:
        break;
    }
}
