/*
 * Plays one network device that listens on up to four UDP sockets and answers the device protocol.
 * Every socket feeds readPending(), which records a datagram, announces it and, unless it came by
 * the JSON socket, hands it to answer(). Replies come from a handler set for the request's code,
 * or else from defaultReplies(), and leave through the unicast socket so that they carry the
 * device's own address. Set requests change the node data that later replies are encoded from. All
 * of it runs in the thread of the sockets, without locks.
 */
#include "tests/support/fakedevice.h"

#include <cstring>

#include <QDateTime>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "net/devicemessagecodec.h"
#include "tests/support/arrivalclock.h"

using namespace DeviceMsg;
using C = DeviceMessageCodec;

namespace {
// Several fake devices, and the program under test, may need the same port on one host, so every
// bind here shares it.
const QAbstractSocket::BindMode kShared = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

constexpr int kUserDefInfoReplySize = 156;
constexpr int kInputStateReplySize = 164;
constexpr int kOnlineReplySize = 25;

QNetworkInterface interfaceHolding(const QHostAddress &address)
{
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : all) {
        for (const QNetworkAddressEntry &e : iface.addressEntries()) {
            if (e.ip() == address)
                return iface;
        }
    }
    // 127.0.0.N other than 127.0.0.1 is not listed, but lives on loopback.
    if (address.isLoopback()) {
        for (const QNetworkInterface &iface : all) {
            if (iface.flags() & QNetworkInterface::IsLoopBack)
                return iface;
        }
    }
    // An invalid interface is a normal result: start() then leaves the choice of multicast
    // interface to the system.
    return QNetworkInterface();
}

// Clears the whole field and copies at most size - 1 bytes, so the text always ends in a zero: a
// 16-byte field takes 15 characters and longer text is cut.
void copyText(char *dst, int size, const QByteArray &text)
{
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, text.constData(), size_t(qMin(size - 1, text.size())));
}

// The MAC field of a request, by its layout; empty when it carries none.
QByteArray requestMac(const QByteArray &d)
{
    switch (C::messageCode(d)) {
    case kGetUserDefInfo:
    case kSetUserDefInfo:
    case kSetDevType:
    case kSetNodeType:
        return C::readString(d, kShortMacOffset, kShortTextWidth).toLatin1();
    case kGetViAttr:
    case kGetVoAttr:
    case kInputStateQuery:
    case kSetDevId:
    case kSetKeyLock:
    case kSetMacMode:
    case kSelectDevice:
        return C::readString(d, kWideMacOffset, kTextWidth).toLatin1();
    case kSetDhcp:
        return C::readString(d, kDhcpMacOffset, kTextWidth).toLatin1();
    case kSetNetParam:
        return C::readString(d, kNetParamMacOffset, kTextWidth).toLatin1();
    case kReboot:
    case kResetFactory:
    case kResetDevice:
        return C::readString(d, kMaintMacOffset, kTextWidth).toLatin1();
    // A code not listed above counts as carrying no MAC, and addressedToMe() takes such a request
    // as meant for every device.
    default:
        return QByteArray();
    }
}
} // namespace

quint32 FakeDevice::Datagram::code() const
{
    return C::messageCode(data);
}

FakeDevice::FakeDevice(const QHostAddress &address, QObject *parent) : QObject(parent), m_address(address)
{
    // Registered so that datagramReceived can carry the type through queued connections.
    qRegisterMetaType<FakeDevice::Datagram>("FakeDevice::Datagram");
    const quint32 v4 = address.toIPv4Address();
    copyText(node.ip, sizeof node.ip, address.toString().toLatin1());
    copyText(node.mac, sizeof node.mac,
             QStringLiteral("02:00:%1:%2:%3:%4")
                 .arg((v4 >> 24) & 0xFF, 2, 16, QLatin1Char('0'))
                 .arg((v4 >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                 .arg((v4 >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                 .arg(v4 & 0xFF, 2, 16, QLatin1Char('0'))
                 .toUpper()
                 .toLatin1());
    node.devType = 1;
    node.devModel = 7;
    node.deviceId = int(v4 & 0xFF);
    node.linkSpeed = 3;
    copyText(node.boardVersion, sizeof node.boardVersion, "board-A1");
    copyText(node.softVersion1, sizeof node.softVersion1, "1.0.1");
    copyText(node.softVersion2, sizeof node.softVersion2, "2.0.2");
    copyText(node.softVersion3, sizeof node.softVersion3, "3.0.3");
    copyText(node.netmask, sizeof node.netmask, "255.255.255.0");
    copyText(node.gateway, sizeof node.gateway, "10.77.0.254");
    copyText(node.extraText, sizeof node.extraText, "extra");
    node.flag = 2;
    copyText(userDefInfo.name, sizeof userDefInfo.name, "fake device");
    copyText(userDefInfo.model, sizeof userDefInfo.model, "FD-1");
}

FakeDevice::~FakeDevice() = default;

// Opens the sockets the options ask for and stops at the first failure, with the reason in *error.
// Sockets made before the failure stay open as children of the device.
bool FakeDevice::start(const Options &options, QString *error)
{
    m_options = options;
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Replies go out of this socket, so its address is the device's own.
    m_unicast = new QUdpSocket(this);
    if (!m_unicast->bind(m_address, options.unicastPort, kShared))
        return fail(QStringLiteral("bind %1:%2: %3")
                        .arg(m_address.toString())
                        .arg(options.unicastPort)
                        .arg(m_unicast->errorString()));
    // Group traffic must use the interface that holds the device's address, which on a host with
    // several need not be the one the system would pick.
    const QNetworkInterface iface = interfaceHolding(m_address);
    if (iface.isValid())
        m_unicast->setMulticastInterface(iface);
    // Asks the system not to loop group sends back to this host; readPending() still drops by
    // sender whatever does come back.
    m_unicast->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    // Without this option the socket stays bound, because every reply is sent from it, but
    // requests that reach it are not read.
    if (options.unicast)
        connect(m_unicast, &QUdpSocket::readyRead, this, [this] { readPending(m_unicast); });
    ArrivalClock::start(*m_unicast);

    if (options.multicast) {
        m_multicast = new QUdpSocket(this);
        // Bound to any address, since a socket bound to the device's own address would not get
        // datagrams sent to a group.
        if (!m_multicast->bind(QHostAddress::AnyIPv4, kMulticastPort, kShared))
            return fail(QStringLiteral("bind 8803: ") + m_multicast->errorString());
        for (const QString &group : options.groups) {
            const bool joined = iface.isValid() ? m_multicast->joinMulticastGroup(QHostAddress(group), iface)
                                                : m_multicast->joinMulticastGroup(QHostAddress(group));
            if (!joined)
                return fail(QStringLiteral("join %1: %2").arg(group, m_multicast->errorString()));
        }
        connect(m_multicast, &QUdpSocket::readyRead, this, [this] { readPending(m_multicast); });
        ArrivalClock::start(*m_multicast);
    }
    if (options.jsonPort != 0) {
        m_json = new QUdpSocket(this);
        if (!m_json->bind(m_address, options.jsonPort, kShared))
            return fail(QStringLiteral("bind %1:%2: %3")
                            .arg(m_address.toString())
                            .arg(options.jsonPort)
                            .arg(m_json->errorString()));
        connect(m_json, &QUdpSocket::readyRead, this, [this] { readPending(m_json); });
        ArrivalClock::start(*m_json);
    }
    if (options.broadcast) {
        m_broadcast = new QUdpSocket(this);
        // Bound to any address for the same reason: a broadcast is not addressed to the device's
        // own IP.
        if (!m_broadcast->bind(QHostAddress::AnyIPv4, kBroadcastPort, kShared))
            return fail(QStringLiteral("bind 8805: ") + m_broadcast->errorString());
        connect(m_broadcast, &QUdpSocket::readyRead, this, [this] { readPending(m_broadcast); });
        ArrivalClock::start(*m_broadcast);
    }
    return true;
}

void FakeDevice::setHandler(quint32 requestCode, Handler handler)
{
    // A second handler for the same code replaces the first, and a handler replaces the default
    // replies altogether.
    m_handlers.insert(requestCode, std::move(handler));
}

void FakeDevice::setSilent(quint32 requestCode)
{
    // An empty list is not the same as no handler: it sends nothing, while a code without a
    // handler gets the default replies.
    setHandler(requestCode, [](const Datagram &) { return QList<QByteArray>(); });
}

void FakeDevice::resetHandler(quint32 requestCode)
{
    m_handlers.remove(requestCode);
}

QList<FakeDevice::Datagram> FakeDevice::received(quint32 code) const
{
    QList<Datagram> out;
    for (const Datagram &d : m_received) {
        // Datagrams from the JSON port are left out even if their first bytes happen to read as
        // this code; jsonReceived() returns those.
        if (d.code() == code && (m_options.jsonPort == 0 || d.localPort != m_options.jsonPort))
            out << d;
    }
    return out;
}

QList<FakeDevice::Datagram> FakeDevice::jsonReceived() const
{
    QList<Datagram> out;
    for (const Datagram &d : m_received) {
        if (m_options.jsonPort != 0 && d.localPort == m_options.jsonPort)
            out << d;
    }
    return out;
}

bool FakeDevice::sendFromOwnAddress(const QByteArray &datagram, const QHostAddress &to, quint16 port)
{
    // False before start() has made the socket, and also when fewer bytes were sent than given.
    return m_unicast && m_unicast->writeDatagram(datagram, to, port) == datagram.size();
}

int FakeDevice::sendBurst(const QList<QByteArray> &datagrams, const QHostAddress &to, quint16 port)
{
    int sent = 0;
    // A failed send does not end the burst; it is only missing from the count returned.
    for (const QByteArray &d : datagrams)
        sent += sendFromOwnAddress(d, to, port) ? 1 : 0;
    return sent;
}

void FakeDevice::readPending(QUdpSocket *socket)
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram nd = socket->receiveDatagram();
        if (!nd.isValid())
            break;
        Datagram d;
        d.data = nd.data();
        // Reduced to plain IPv4 so that the comparison with m_address below is between addresses
        // of the same kind.
        d.sender = QHostAddress(nd.senderAddress().toIPv4Address());
        d.senderPort = quint16(nd.senderPort());
        d.destination = nd.destinationAddress();
        d.localPort = socket->localPort();
        d.msecsSinceEpoch = QDateTime::currentMSecsSinceEpoch();
        d.monotonicNs = ArrivalClock::steadyNs(*socket);
        // Its own group or broadcast replies come back to it; they are not
        // requests.
        if (d.sender == m_address && d.senderPort == m_options.unicastPort)
            continue;
        // Recorded and announced before any reply is sent, so a directly connected slot runs first
        // and finds the datagram already in the list.
        m_received.append(d);
        emit datagramReceived(d);
        // JSON datagrams are only recorded; they have no message code to choose a reply by.
        if (socket != m_json)
            answer(d);
    }
}

void FakeDevice::answer(const Datagram &request)
{
    const quint32 code = request.code();
    // A handler sees the request whatever MAC it names; only defaultReplies() checks whom it is
    // addressed to.
    const QList<QByteArray> replies =
        m_handlers.contains(code) ? m_handlers.value(code)(request) : defaultReplies(request);
    if (replies.isEmpty())
        return;
    QHostAddress to = request.sender;
    quint16 port = request.senderPort;
    // The socket a request came in by decides where the reply goes. A unicast request is answered
    // to the sender's address and port. A group or broadcast request is answered on that
    // well-known port instead, to the sender's address or back to the whole group or network, as
    // replyTo says.
    if (request.localPort == kMulticastPort) {
        port = kMulticastPort;
        if (m_options.replyTo == ReplyTo::GroupOrBroadcast)
            to = request.destination;
    } else if (request.localPort == kBroadcastPort) {
        port = kBroadcastPort;
        if (m_options.replyTo == ReplyTo::GroupOrBroadcast)
            to = QHostAddress::Broadcast;
    }
    for (const QByteArray &reply : replies)
        sendFromOwnAddress(reply, to, port);
}

bool FakeDevice::addressedToMe(const Datagram &request) const
{
    const QByteArray mac = requestMac(request.data);
    // Three requests pass: one with no MAC, one with this device's MAC in either letter case, and
    // one with the wildcard.
    return mac.isEmpty() || mac.compare(QByteArray(node.mac), Qt::CaseInsensitive) == 0
        || mac.compare(QByteArray(kAnyMac), Qt::CaseInsensitive) == 0;
}

// Get and query codes return replies built from the current state. The two set codes handled here
// change that state and return nothing, so their effect shows only in a later reply. Any other
// code is met with silence.
QList<QByteArray> FakeDevice::defaultReplies(const Datagram &request)
{
    QList<QByteArray> out;
    if (!addressedToMe(request))
        return out;
    const QByteArray &d = request.data;
    switch (request.code()) {
    case kSearch:
        // A search shorter than the full request gets no reply.
        if (d.size() >= kSearchSize)
            out << encodeSearchReply(node, longForm);
        break;
    case kGetUserDefInfo:
        out << encodeUserDefInfoReply(node.ip, node.mac, userDefInfo);
        break;
    case kGetViAttr:
        // One reply for each input, so a device without inputs stays silent.
        for (const ViAttrNode &a : qAsConst(inputs))
            out << encodeViAttrReply(a);
        break;
    case kGetVoAttr:
        for (const ViAttrNode &a : qAsConst(outputs))
            out << encodeVoAttrReply(a);
        break;
    case kGetVencAttr:
        out << encodeVencAttrReply(vencAttr);
        break;
    case kInputStateQuery:
        // An input with no entry in inputStates reports 1: with two inputs and the single state 0,
        // the replies carry 0 and then 1.
        for (int i = 0; i < inputs.size(); ++i)
            out << encodeInputStateReply(node.ip, node.mac, inputs[i].channel, i < inputStates.size() ? inputStates[i] : 1);
        break;
    case kOnlineQuery:
        out << encodeOnlineReply();
        break;
    case kSetUserDefInfo:
        // The raw copy of the model below has no bounds check of its own and relies on this one.
        if (d.size() >= kSetUserDefInfoSize) {
            C::readText(d, kUserNameOffset, kUserNameWidth, userDefInfo.name, int(sizeof userDefInfo.name));
            // The model field may be full (16 characters, no terminator).
            std::memset(userDefInfo.model, 0, sizeof userDefInfo.model);
            std::memcpy(userDefInfo.model, d.constData() + kUserModelOffset, kUserModelWidth);
        }
        break;
    case kSetDevId:
        // The new id shows in the next search reply, provided that reply is in the long form.
        if (d.size() >= kDeviceValueSize)
            node.deviceId = int(C::readU32(d, kDeviceValueOffset));
        break;
    default:
        break;
    }
    return out;
}

QByteArray FakeDevice::encodeSearchReply(const SearchNode &n, bool longForm)
{
    // The short form ends exactly where the device id would begin, so the two forms differ only in
    // their tail.
    QByteArray d = C::makeDatagram(kSearchReply, longForm ? kSearchReplyLongSize : kSrDeviceIdOffset);
    C::putU32(d, kSrDevTypeOffset, uint32_t(n.devType));
    C::putU8(d, kSrFlagOffset, n.flag);
    C::putText(d, kSrIpOffset, kTextWidth, n.ip, int(sizeof n.ip));
    C::putText(d, kSrMaskOffset, kTextWidth, n.netmask, int(sizeof n.netmask));
    C::putText(d, kSrGatewayOffset, kTextWidth, n.gateway, int(sizeof n.gateway));
    C::putText(d, kSrSoft1Offset, kSrSoftWidth, n.softVersion1, int(sizeof n.softVersion1));
    C::putText(d, kSrSoft2Offset, kSrSoftWidth, n.softVersion2, int(sizeof n.softVersion2));
    C::putText(d, kSrSoft3Offset, kSrSoftWidth, n.softVersion3, int(sizeof n.softVersion3));
    C::putText(d, kSrMacOffset, kTextWidth, n.mac, int(sizeof n.mac));
    C::putText(d, kSrExtraOffset, kTextWidth, n.extraText, int(sizeof n.extraText));
    C::putU8(d, kSrModelOffset, uint8_t(n.devModel));
    C::putU8(d, kSrLinkOffset, uint8_t(n.linkSpeed));
    C::putText(d, kSrBoardOffset, kSrBoardWidth, n.boardVersion, int(sizeof n.boardVersion));
    // In the short form this offset is already past the end of the datagram. The id is cut to 16
    // bits: 70000 would go out as 4464.
    if (longForm)
        C::putU16(d, kSrDeviceIdOffset, uint16_t(n.deviceId));
    return d;
}

// Built from its arguments alone, so a reply can be made for an address and MAC other than this
// device's.
QByteArray FakeDevice::encodeUserDefInfoReply(const QByteArray &ip, const QByteArray &mac, const UserDefInfo &info)
{
    QByteArray d = C::makeDatagram(kUserDefInfoReply, kUserDefInfoReplySize);
    C::putText(d, kShortIpOffset, kShortTextWidth, ip);
    C::putText(d, kShortMacOffset, kShortTextWidth, mac);
    C::putText(d, kUserModelOffset, kUserModelWidth, info.model, int(sizeof info.model));
    C::putText(d, kUserNameOffset, kUserNameWidth, info.name, int(sizeof info.name));
    return d;
}

// The address and MAC come from the attribute node, not from the device, so each entry of inputs
// must have its own filled in.
QByteArray FakeDevice::encodeViAttrReply(const ViAttrNode &a)
{
    QByteArray d = C::makeDatagram(kViAttrReply, kViAttrReplyMinSize);
    C::putU32(d, kAttrChannelOffset, uint32_t(a.channel));
    C::putText(d, kWideIpOffset, kTextWidth, a.ip, int(sizeof a.ip));
    C::putText(d, kWideMacOffset, kTextWidth, a.mac, int(sizeof a.mac));
    C::putU32(d, kViValidOffset, uint32_t(a.valid));
    C::putU32(d, kViWidthOffset, uint32_t(a.width));
    C::putU32(d, kViHeightOffset, uint32_t(a.height));
    C::putU32(d, kViFrameRateOffset, uint32_t(a.frameRate));
    return d;
}

// Outputs use the same struct as inputs, but its valid field is not sent.
QByteArray FakeDevice::encodeVoAttrReply(const ViAttrNode &a)
{
    QByteArray d = C::makeDatagram(kVoAttrReply, kVoAttrReplyMinSize);
    C::putU32(d, kAttrChannelOffset, uint32_t(a.channel));
    C::putText(d, kWideIpOffset, kTextWidth, a.ip, int(sizeof a.ip));
    C::putText(d, kWideMacOffset, kTextWidth, a.mac, int(sizeof a.mac));
    C::putU32(d, kVoWidthOffset, uint32_t(a.width));
    C::putU32(d, kVoHeightOffset, uint32_t(a.height));
    C::putU32(d, kVoFrameRateOffset, uint32_t(a.frameRate));
    return d;
}

// Neither an IP nor a MAC is written here, unlike in the other attribute replies.
QByteArray FakeDevice::encodeVencAttrReply(const VencAttrNode &a)
{
    QByteArray d = C::makeDatagram(kVencAttrReply, kVencAttrReplyMinSize);
    C::putU32(d, kVencWord20Offset, uint32_t(a.word20));
    C::putU32(d, kVencWord24Offset, uint32_t(a.word24));
    C::putU32(d, kVencWidthOffset, uint32_t(a.width));
    C::putU32(d, kVencHeightOffset, uint32_t(a.height));
    C::putU32(d, kVencWord44Offset, uint32_t(a.word44));
    return d;
}

QByteArray FakeDevice::encodeInputStateReply(const QByteArray &ip, const QByteArray &mac, int channel, int state)
{
    QByteArray d = C::makeDatagram(kInputStateReply, kInputStateReplySize);
    C::putText(d, kWideIpOffset, kTextWidth, ip);
    C::putText(d, kWideMacOffset, kTextWidth, mac);
    C::putU32(d, kIsChannelOffset, uint32_t(channel));
    // The channel takes a 32-bit word but the state a single byte, so only its low 8 bits are
    // sent.
    C::putU8(d, kIsStateOffset, uint8_t(state));
    return d;
}

// Uses nothing of the device, so the bytes are the same for every one.
QByteArray FakeDevice::encodeOnlineReply()
{
    QByteArray d = C::makeDatagram(kOnlineReply, kOnlineReplySize);
    C::putU8(d, kOnlineLeadOffset, kOnlineLead);
    return d;
}

// Makes a crowd of devices from one base node: each copy gets its own IP, MAC and id and keeps the
// other fields.
QList<QByteArray> FakeDevice::distinctSearchReplies(const SearchNode &base, int count)
{
    QList<QByteArray> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        SearchNode n = base;
        copyText(n.ip, sizeof n.ip, QStringLiteral("10.200.%1.%2").arg(i / 250).arg(i % 250 + 1).toLatin1());
        // The index fills the last two bytes: 300 is 0x012C and gives 02:C8:00:00:01:2C.
        copyText(n.mac, sizeof n.mac,
                 QStringLiteral("02:C8:00:00:%1:%2")
                     .arg((i >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                     .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                     .toUpper()
                     .toLatin1());
        n.deviceId = i & 0xFFFF;
        // Always the long form, as the short one would leave out the id just set.
        out << encodeSearchReply(n, true);
    }
    return out;
}
