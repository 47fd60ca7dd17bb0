/*
 * Builds and reads the control frames of a device's peripheral side without doing any network work
 * itself. Short frames go through buildFrame, which adds the lead bytes, length and end byte; the
 * EDID upload is put together separately because its size needs two length bytes. Replies take the
 * opposite way through decodeReply, which checks lengths before it touches the payload. No state
 * is kept, so calls can come in any order.
 */
#include "deviceconfig/controlframecodec.h"

#include <QStringList>

namespace ControlFrameCodec {

namespace {

// Lowest byte first, whatever the host's byte order: 9600 is 0x2580 and becomes 80 25 00 00.
void appendU32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The unsigned view keeps bytes from 0x80 up from being sign-extended. Reading byte by byte also
// works at any alignment. The caller must make sure that four bytes are there.
uint32_t readU32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// Addresses stand in text order, unlike the little-endian integers around them: C0 A8 01 0A gives
// 192.168.1.10.
QString dottedText(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return QStringLiteral("%1.%2.%3.%4").arg(u[0]).arg(u[1]).arg(u[2]).arg(u[3]);
}

} // namespace

QByteArray buildFrame(quint8 subcmd, const QByteArray &payload)
{
    // A longer payload would wrap in the single length byte, 256 becoming 0, so it is refused with
    // an empty result.
    if (payload.size() > kMaxShortPayload)
        return QByteArray();
    QByteArray frame;
    frame.reserve(payload.size() + kHeaderSize + 1);
    frame.append(char(kLead0));
    frame.append(char(kLead1));
    frame.append(char(subcmd));
    frame.append(char(payload.size()));
    frame.append(payload);
    frame.append(char(kEndByte));
    return frame;
}

QByteArray buildQuery(quint8 subcmd)
{
    return buildFrame(subcmd);
}

QByteArray buildEdidUpload(const QByteArray &edid)
{
    if (edid.size() != kEdidSize)
        return QByteArray();
    QByteArray frame;
    frame.reserve(kEdidFrameSize);
    frame.append(char(kLead0));
    frame.append(char(kLead1));
    frame.append(char(kEdidUploadSubcmd));
    // The length goes low byte first, so 256 is written as 00 01. With three bytes before it, 256
    // after it and the end byte, the frame has 262 bytes.
    frame.append(char(kEdidSize & 0xFF));
    frame.append(char((kEdidSize >> 8) & 0xFF));
    frame.append(edid);
    frame.append(char(kEndByte));
    return frame;
}

QByteArray buildEdidRestore()
{
    return buildQuery(kEdidRestoreSubcmd);
}

QByteArray buildUartSet(const UartFrameSettings &uart)
{
    QByteArray payload;
    payload.reserve(kUartPayloadSize);
    // The order must match the kUart offsets that decodeReply reads with: baud rate at 0, then the
    // three single bytes at 4, 5 and 6.
    appendU32(payload, uart.baudrate);
    payload.append(char(uart.dataBits & 0xFF));
    payload.append(char(uart.stopBits & 0xFF));
    payload.append(char(uart.parity & 0xFF));
    return buildFrame(kUartSetSubcmd, payload);
}

// The same subcommand without payload is the query for the mode, so the length byte alone tells a
// set from a query.
QByteArray buildPinModeSet(int mode)
{
    return buildFrame(kIoPinModeSubcmd, QByteArray(1, char(mode & 0xFF)));
}

QByteArray buildOutputLevelSet(bool high)
{
    return buildFrame(kIoPinOutValSubcmd, QByteArray(1, char(high ? 1 : 0)));
}

QByteArray buildAudioNodeOn()
{
    return buildFrame(kAudioNodeSubcmd, QByteArray(1, char(kAudioNodeOn)));
}

QByteArray buildRemoteSet(const ForwardTarget (&targets)[kTargetCount])
{
    QByteArray payload;
    payload.reserve(kRemotePayloadSize);
    for (const ForwardTarget &t : targets) {
        appendU32(payload, t.kind);
        quint8 a[4] = {0, 0, 0, 0};
        // An unreadable address still takes up its four bytes, as zeros, so that the port and the
        // records after it keep their offsets.
        if (!addressBytes(t.ip, a))
            a[0] = a[1] = a[2] = a[3] = 0;
        for (quint8 b : a)
            payload.append(char(b));
        appendU32(payload, t.port);
    }
    return buildFrame(kRemoteSetSubcmd, payload);
}

QVector<quint8> panelQuerySubcmds()
{
    return {kUartGetSubcmd, kIoPinModeSubcmd, kIoPinInValSubcmd,
            kIoPinOutValSubcmd, kRemoteGetSubcmd, kLocalGetSubcmd};
}

// The result starts as Invalid with subcmd -1, and each early return hands it back so. subcmd is
// set only at the end, once the payload has been accepted.
ControlFrameReply decodeReply(const QByteArray &datagram)
{
    ControlFrameReply r;
    if (datagram.size() < kMinReplySize)
        return r;
    const auto *u = reinterpret_cast<const unsigned char *>(datagram.constData());
    if (u[0] != kLead0 || u[1] != kLead1)
        return r;
    // Read as unsigned, so the length lies in 0..255 and the sum cannot go negative. A length of 7
    // needs at least 11 bytes in the datagram.
    const int length = u[kLengthOffset];
    if (kPayloadOffset + length > datagram.size())
        return r; // the length byte promises more than arrived
    const char *payload = datagram.constData() + kPayloadOffset;
    const int subcmd = u[kSubcmdOffset];

    switch (subcmd) {
    case kIoPinModeSubcmd:
    case kIoPinOutValSubcmd:
    case kIoPinInValSubcmd:
        // The minimum datagram size does not ensure a payload, because the length byte itself may
        // be 0.
        if (length < 1)
            return r;
        r.value = static_cast<unsigned char>(payload[0]);
        r.kind = subcmd == kIoPinModeSubcmd ? ControlFrameReply::PinMode
               : subcmd == kIoPinOutValSubcmd ? ControlFrameReply::OutputLevel
                                               : ControlFrameReply::InputLevel;
        break;
    case kUartGetSubcmd:
        // A longer payload is accepted and its extra bytes are ignored. In the byte fields the
        // high four bits are dropped, so 0x18 reads as 8.
        if (length < kUartPayloadSize)
            return r;
        r.uart.baudrate = readU32(payload + kUartBaudOffset);
        r.uart.dataBits = static_cast<unsigned char>(payload[kUartDataBitsOffset]) & kUartFieldMask;
        r.uart.stopBits = static_cast<unsigned char>(payload[kUartStopBitsOffset]) & kUartFieldMask;
        r.uart.parity = static_cast<unsigned char>(payload[kUartParityOffset]) & kUartFieldMask;
        r.kind = ControlFrameReply::Uart;
        break;
    case kRemoteGetSubcmd:
        if (length != kRemotePayloadSize)
            return r;
        for (int i = 0; i < kTargetCount; ++i) {
            const char *rec = payload + i * kTargetRecordSize;
            ForwardTarget t;
            t.kind = readU32(rec);
            // A record of unknown kind is skipped, so the list may be shorter than three and a
            // target's index says nothing about its channel; go by kind.
            if (t.kind > 2)
                continue;
            t.ip = dottedText(rec + 4);
            t.port = readU32(rec + 8);
            r.targets.append(t);
        }
        r.kind = ControlFrameReply::Remote;
        break;
    case kLocalGetSubcmd:
        if (length != kLocalPayloadSize)
            return r;
        r.local.rs232UdpPort = readU32(payload);
        r.local.ioUdpPort = readU32(payload + 4);
        r.local.irUdpPort = readU32(payload + 8);
        r.local.irLearnTcpPort = readU32(payload + 12);
        r.kind = ControlFrameReply::Local;
        break;
    default:
        // The payload is not interpreted, but the caller still gets the subcommand.
        r.kind = ControlFrameReply::Other;
        break;
    }
    r.subcmd = subcmd;
    return r;
}

// The output is written only after all four parts have passed, so a failure leaves the caller's
// bytes untouched.
bool addressBytes(const QString &ip, quint8 (&bytes)[4])
{
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint8 out[4];
    for (int i = 0; i < 4; ++i) {
        const QString &p = parts.at(i);
        // split keeps empty parts, so "1..2.3" fails here. The limit of three characters also
        // keeps toInt far from overflow.
        if (p.isEmpty() || p.size() > 3)
            return false;
        // toInt alone would accept signs and surrounding spaces, such as "+5".
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        const int v = p.toInt();
        if (v > 255)
            return false;
        out[i] = quint8(v);
    }
    for (int i = 0; i < 4; ++i)
        bytes[i] = out[i];
    return true;
}

} // namespace ControlFrameCodec
