/*
 * Turns the values of a device change form into an ordered list of requests, one set per device,
 * without sending anything. The parse functions turn text into numbers, the check functions refuse
 * values that would not work for the whole batch, and the plan functions then count addresses, IDs
 * and MACs up by one per device. The plans do not check again, so the matching check has to pass
 * first. Delays are only noted in the requests, for whoever sends them.
 */
#include "deviceconfig/devicechangeplanner.h"

#include <cstring>

#include <QDebug>
#include <QRegularExpression>

namespace DeviceChangePlanner {

namespace {
// The 48 bits of a MAC address, held in the low part of a 64-bit number.
constexpr uint64_t kMacMask = 0xFFFFFFFFFFFFull;

// Lenient on purpose of never failing: text that is no number gives 0, and 300 keeps its low eight
// bits, 44. Strict checking is done by parseAddressParts.
int byteOf(const QString &part)
{
    // The panel writes one byte per edit.
    return part.toInt() & 0xFF;
}

// Copies as many whole UTF-8 characters as fit into `size` bytes.
void copyUtf8Cut(char *dst, int size, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    int n = qMin(size, utf8.size());
    // Back off from the middle of a multi-byte character (continuation bytes
    // are 10xxxxxx).
    if (n < utf8.size()) {
        // With size 8 and characters of three bytes each, n starts inside the third character and
        // backs off to 6, where that character begins.
        while (n > 0 && (uchar(utf8.at(n)) & 0xC0) == 0x80)
            --n;
    }
    // Bytes after the text stay zero. A text that takes up all of size has no zero behind it, so
    // the field must be read by its length.
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, utf8.constData(), size_t(n));
}

DeviceRequest request(DeviceRequest::Kind kind, const DeviceTarget &target, int value = 0)
{
    DeviceRequest r;
    r.kind = kind;
    r.target = target;
    r.value = value;
    return r;
}
} // namespace

// With fewer than four parts all four numbers become 0, not just the absent ones; parts after the
// fourth are ignored.
void splitAddress(const QString &address, int parts[4])
{
    const QStringList texts = address.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        parts[i] = texts.size() >= 4 ? byteOf(texts.at(i)) : 0;
}

RangeProposal proposeRange(const QString &firstIp, int n)
{
    RangeProposal p;
    int parts[4];
    splitAddress(firstIp, parts);
    const int a = parts[0], b = parts[1], c = parts[2], d = parts[3];
    p.start[0] = a;
    p.start[1] = b;
    p.start[2] = c;
    p.start[3] = d;
    p.server[0] = a;
    p.server[1] = b;
    p.server[2] = c;
    p.server[3] = 1;
    p.startId = d;
    if (d + n <= 255) {
        // Up to .254 for the last device, as the change assigns them.
        p.hasEnd = true;
        // Start and end both count: from .250, five devices end at 250 + 5 - 1 = 254.
        p.end[3] = (d + n - 1) & 0xFF;
        p.endId = p.end[3];
    } else if (n < 255) {
        p.start[3] = (255 - n) & 0xFF;
        p.hasEnd = true;
        p.end[3] = 255;
        p.endId = 255;
    }
    if (p.hasEnd) {
        p.end[0] = a;
        p.end[1] = b;
        p.end[2] = c;
    }
    return p;
}

bool parseAddressParts(const QStringList &parts, bool firstNonZero, uint32_t *number)
{
    if (parts.size() != 4)
        return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        const int value = part.toInt();
        if (value > 255 || (i == 0 && firstNonZero && value == 0))
            return false;
        n = (n << 8) | uint32_t(value);
    }
    if (number)
        *number = n;
    return true;
}

bool isContiguousMask(uint32_t mask)
{
    // The inverted mask must be of the form 0...01...1.
    const uint32_t host = ~mask;
    return (host & (host + 1)) == 0;
}

// Never fails: parts that are absent count as 0, so an empty list gives 0.0.0.0.
uint32_t ipNumber(const QStringList &parts)
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | uint32_t(i < parts.size() ? byteOf(parts.at(i)) : 0);
    return n;
}

QString ipText(uint32_t number)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((number >> 24) & 0xFF)
        .arg((number >> 16) & 0xFF)
        .arg((number >> 8) & 0xFF)
        .arg(number & 0xFF);
}

// On refusal *number stays as it was. It is written without a null check, so a valid pointer is
// required. 02:00:00:00:00:0A gives 0x02000000000A.
Refusal parseMac(const QString &text, uint64_t *number)
{
    static const QRegularExpression format(QStringLiteral("^([0-9A-Fa-f]{2}[:]){5}([0-9A-Fa-f]{2})$"));
    if (!format.match(text).hasMatch())
        return Refusal::MacFormat;
    uint64_t n = 0;
    for (const QString &part : text.split(QLatin1Char(':')))
        n = (n << 8) | uint64_t(part.toUInt(nullptr, 16));
    *number = n;
    return Refusal::None;
}

QString macText(uint64_t number)
{
    QStringList parts;
    // From the highest of the six bytes down, each padded to two digits; bits above the 48th are
    // ignored.
    for (int shift = 40; shift >= 0; shift -= 8)
        parts << QStringLiteral("%1").arg((number >> shift) & 0xFF, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(':')).toUpper();
}

// Only the ticked groups are checked, and the first problem found is the one returned.
Refusal checkBatch(const BatchValues &values, int n)
{
    if (n <= 0)
        return Refusal::None;
    if (values.devId) {
        // Computed in 64 bits, because a large start ID plus the count could overflow an int.
        // Start 10 with five devices ends at 14.
        const qint64 last = qint64(values.startId) + n - 1;
        if (values.startId < 1 || last > kMaxDeviceId)
            return Refusal::DeviceIdOutOfRange;
    }
    if (values.netParam) {
        uint32_t start = 0;
        uint32_t mask = 0;
        if (!parseAddressParts(values.startIpParts, true, &start))
            return Refusal::StartIpFormat;
        if (!parseAddressParts(values.netmaskParts, false, &mask))
            return Refusal::NetmaskFormat;
        if (!isContiguousMask(mask))
            return Refusal::NetmaskNotContiguous;
        if (!parseAddressParts(values.gatewayParts, false, nullptr))
            return Refusal::GatewayFormat;
        if (!parseAddressParts(values.serverIpParts, false, nullptr))
            return Refusal::ServerIpFormat;
        // Consecutive addresses stay inside the first address's subnet and
        // never take its broadcast address.
        const uint64_t broadcast = (start & mask) | ~mask;
        const uint64_t last = uint64_t(start) + uint64_t(n) - 1;
        if (last >= broadcast)
            return Refusal::IpRangeLeavesSubnet;
    }
    return Refusal::None;
}

Refusal checkAdvanced(const AdvancedValues &values, int n)
{
    if (!values.mac)
        return Refusal::None;
    const uint64_t firstByte = (values.startMac >> 40) & 0xFF;
    // The lowest bit of the first byte marks a group address, so 02 passes and 03 does not.
    if (firstByte & 1)
        return Refusal::MacNotUnicast;
    if (n > 1) {
        // Starting at 02:FF:FF:FF:FF:FF, the second device would get 03:00:00:00:00:00, a group
        // address, although the start itself is fine.
        const uint64_t last = values.startMac + uint64_t(n) - 1;
        // Carry into the first byte sets its group bit (or runs past 48 bits).
        if (last > kMacMask || ((last >> 40) & 0xFF) != firstByte)
            return Refusal::MacNotUnicast;
    }
    return Refusal::None;
}

QList<DeviceRequest> planBatch(const QList<DeviceTarget> &targets, const BatchValues &values)
{
    QList<DeviceRequest> out;
    // These values are worked out even when no network change is ticked; ipNumber copes with empty
    // parts, and the results then reach only the debug output.
    uint32_t ip = ipNumber(values.startIpParts);
    const QString netmask = ipText(ipNumber(values.netmaskParts));
    const QString gateway = ipText(ipNumber(values.gatewayParts));
    const QString serverIp = ipText(ipNumber(values.serverIpParts));
    for (int i = 0; i < targets.size(); ++i) {
        const DeviceTarget &t = targets.at(i);
        const QString newIp = ipText(ip);
        qDebug() << "origin " << t.ip << "change to " << newIp;
        if (values.keyLock)
            out << request(DeviceRequest::KeyLock, t, values.keyLockValue);
        if (values.devId)
            out << request(DeviceRequest::DevId, t, values.startId + i);
        if (values.macMode)
            out << request(DeviceRequest::MacMode, t, values.macModeValue);
        if (values.devType)
            out << request(DeviceRequest::DevType, t, values.devTypeValue);
        // Counts on for every device, so the address offset equals the position in targets, just
        // as startId + i does for the IDs.
        ++ip;
        if (values.netParam) {
            // Planned last for each device: the target still names the present address, while
            // newIp is the one the device moves to.
            DeviceRequest r = request(DeviceRequest::NetParam, t);
            r.newIp = newIp;
            r.netmask = netmask;
            r.gateway = gateway;
            r.serverIp = serverIp;
            if (values.keyLock || values.devId)
                r.delayBeforeMs = kNetParamGapMs;
            out << r;
        }
    }
    return out;
}

// Makes two passes, so that no device is reset before all devices have their changes. For A and B
// with DHCP and MAC ticked the order is Dhcp A, SetMac A, Dhcp B, SetMac B, JsonReset A, JsonReset
// B.
QList<DeviceRequest> planAdvanced(const QList<DeviceTarget> &targets, const AdvancedValues &values)
{
    QList<DeviceRequest> out;
    QList<DeviceTarget> changed;
    uint64_t mac = values.startMac;
    for (const DeviceTarget &t : targets) {
        if (values.dhcp)
            out << request(DeviceRequest::Dhcp, t, values.dhcpValue);
        if (values.mac) {
            DeviceRequest r = request(DeviceRequest::SetMac, t);
            r.mac = macText(mac);
            out << r;
            ++mac;
        }
        if (values.nodeType)
            out << request(DeviceRequest::NodeType, t, values.nodeTypeValue);
        if (values.dhcp || values.mac || values.nodeType)
            changed << t;
    }
    for (int i = 0; i < changed.size(); ++i) {
        DeviceRequest r = request(DeviceRequest::JsonReset, changed.at(i));
        // One pause parts the changes from the resets; the later resets need none of their own.
        if (i == 0)
            r.delayBeforeMs = kResetGapMs;
        out << r;
    }
    return out;
}

QList<DeviceRequest> planCommand(DeviceRequest::Kind kind, const QList<DeviceTarget> &targets)
{
    QList<DeviceRequest> out;
    for (const DeviceTarget &t : targets)
        out << request(kind, t);
    return out;
}

// Both limits count UTF-8 bytes, not characters, so a name in Chinese characters is cut after
// fewer characters than a Latin one.
UserDefInfo makeUserDefInfo(const QString &name, const QString &model)
{
    UserDefInfo info;
    copyUtf8Cut(info.name, UserDefInfo::kNameBytes, name);
    copyUtf8Cut(info.model, UserDefInfo::kModelBytes, model);
    return info;
}

} // namespace DeviceChangePlanner
