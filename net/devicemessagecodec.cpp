/*
 * Translates between in-memory records and the flat little-endian datagrams of the device
 * protocol, using the offsets from the DeviceMsg namespace. Each request starts in makeDatagram(),
 * which zeroes the buffer and fills in the header. The four layout helpers at the top then place
 * the address texts shared by several codes, and the builder adds its own fields. On the way in,
 * each parser first passes hasCode(), which ties the code to a minimum length, and only then reads
 * at fixed offsets. Nothing is kept between calls, so the functions have no required order.
 */
#include "net/devicemessagecodec.h"

#include <cstring>

#include <QtEndian>

using namespace DeviceMsg;

namespace {

// Layout shared by the four codes that set one number. The value takes bytes 152 to 155 of 160,
// and the last four bytes stay zero from makeDatagram(). A negative value goes out as two's
// complement, so -1 becomes FF FF FF FF.
QByteArray deviceValueRequest(uint32_t code, const QByteArray &mac, const QByteArray &ip, int value)
{
    QByteArray d = DeviceMessageCodec::makeDatagram(code, kDeviceValueSize);
    DeviceMessageCodec::putU32(d, kLeadWordOffset, kDeviceValueLead);
    DeviceMessageCodec::putText(d, kWideIpOffset, kTextWidth, ip);
    DeviceMessageCodec::putText(d, kWideMacOffset, kTextWidth, mac);
    DeviceMessageCodec::putU32(d, kDeviceValueOffset, uint32_t(value));
    return d;
}

// The same address layout as deviceValueRequest() but without a value: the MAC field ends at 88 +
// 64 = 152, and bytes 152 to 155 stay zero. The lead word at offset 20 varies by request, so the
// caller passes it as kind.
QByteArray attrQuery(uint32_t code, uint32_t kind, const QByteArray &mac, const QByteArray &ip)
{
    QByteArray d = DeviceMessageCodec::makeDatagram(code, kAttrQuerySize);
    DeviceMessageCodec::putU32(d, kLeadWordOffset, kind);
    DeviceMessageCodec::putText(d, kWideIpOffset, kTextWidth, ip);
    DeviceMessageCodec::putText(d, kWideMacOffset, kTextWidth, mac);
    return d;
}

// Fills only the two 20-byte address fields, which end at byte 60. Callers add their own fields
// from offset 72 on, so size must cover those as well, and bytes 60 to 71 stay zero.
QByteArray shortAddressed(uint32_t code, int size, const QByteArray &mac, const QByteArray &ip)
{
    QByteArray d = DeviceMessageCodec::makeDatagram(code, size);
    DeviceMessageCodec::putText(d, kShortIpOffset, kShortTextWidth, ip);
    DeviceMessageCodec::putText(d, kShortMacOffset, kShortTextWidth, mac);
    return d;
}

// The single lead byte puts the MAC at the odd offset 21, ending at 85. The size differs by code
// (90 for reboot, 89 for both resets), so the rest is four or five zero bytes.
QByteArray maintenance(uint32_t code, int size, const QByteArray &mac)
{
    QByteArray d = DeviceMessageCodec::makeDatagram(code, size);
    DeviceMessageCodec::putU8(d, kMaintLeadOffset, kMaintLead);
    DeviceMessageCodec::putText(d, kMaintMacOffset, kTextWidth, mac);
    return d;
}

// The gate in front of the parsers' field reads. minSize has to reach past the last fixed-width
// field the parser reads, because readU8(), readU16() and readU32() do not report a short datagram
// themselves.
bool hasCode(const QByteArray &datagram, uint32_t code, int minSize)
{
    return datagram.size() >= minSize && DeviceMessageCodec::messageCode(datagram) == code;
}

} // namespace

QByteArray DeviceMessageCodec::makeDatagram(uint32_t code, int totalSize)
{
    // A size below the header is raised to 20, so the header writes below stay in bounds and the
    // payload length cannot go negative. The zero fill also matters to putText(), which writes no
    // padding.
    QByteArray d(totalSize < kHeaderSize ? kHeaderSize : totalSize, '\0');
    putU32(d, kCodeOffset, code);
    // The length counts only what follows the header: a 36-byte search carries 16 here, and a bare
    // header carries 0.
    putU32(d, kPayloadLengthOffset, uint32_t(d.size() - kHeaderSize));
    return d;
}

// Copies the five header words as they stand, without checking that the code is known or that
// payloadLength matches the bytes received. On false, head is left untouched.
bool DeviceMessageCodec::readHead(const QByteArray &datagram, TMsgHead *head)
{
    if (datagram.size() < kHeaderSize)
        return false;
    head->reserved0 = readU32(datagram, 0);
    head->code = readU32(datagram, kCodeOffset);
    head->reserved1 = readU32(datagram, 8);
    head->payloadLength = readU32(datagram, kPayloadLengthOffset);
    head->reserved2 = readU32(datagram, 16);
    return true;
}

uint32_t DeviceMessageCodec::messageCode(const QByteArray &datagram)
{
    // Eight bytes are enough here, so a datagram shorter than the full header can still yield its
    // code.
    return datagram.size() >= kCodeOffset + 4 ? readU32(datagram, kCodeOffset) : 0;
}

QByteArray DeviceMessageCodec::buildSearch(uint32_t secondsSinceEpoch)
{
    QByteArray d = makeDatagram(kSearch, kSearchSize);
    // The time fills bytes 20 to 23 and the kind starts at 28, so the word between them goes out
    // as zero.
    putU32(d, kSearchTimeOffset, secondsSinceEpoch);
    putU32(d, kSearchKindOffset, kSearchKind);
    return d;
}

QByteArray DeviceMessageCodec::buildGetUserDefInfo(const QByteArray &mac, const QByteArray &ip)
{
    return shortAddressed(kGetUserDefInfo, kGetUserDefInfoSize, mac, ip);
}

// Takes ip before mac, unlike the other builders that take both. Both are QByteArray, so the
// compiler will not notice swapped arguments.
QByteArray DeviceMessageCodec::buildChangeUserDefInfo(const QByteArray &ip, const QByteArray &mac,
                                                      const UserDefInfo &info)
{
    QByteArray d = shortAddressed(kSetUserDefInfo, kSetUserDefInfoSize, mac, ip);
    // The capacity argument stops the scan at the end of the record's array, even when the text
    // has no zero byte. The model field ends at 72 + 16 = 88, exactly where the name field begins.
    putText(d, kUserModelOffset, kUserModelWidth, info.model, UserDefInfo::kModelBytes);
    putText(d, kUserNameOffset, kUserNameWidth, info.name, UserDefInfo::kNameBytes);
    return d;
}

QByteArray DeviceMessageCodec::buildChangeDevType(const QByteArray &mac, const QByteArray &ip, int type)
{
    QByteArray d = shortAddressed(kSetDevType, kSetDevTypeSize, mac, ip);
    putU32(d, kDevTypeOffset, uint32_t(type));
    return d;
}

QByteArray DeviceMessageCodec::buildChangeNodeType(const QByteArray &mac, const QByteArray &ip, int mode)
{
    QByteArray d = shortAddressed(kSetNodeType, kSetNodeTypeSize, mac, ip);
    // One mode is spread over two words. Mode 0 gives flag 1 and type 0, mode 1 gives 0 and 1, and
    // any other mode, such as 5 or -1, gives 0 and 2.
    const uint32_t kvm = mode == 0 ? 1 : 0;
    const uint32_t nodeType = mode == 0 ? 0 : (mode == 1 ? 1 : 2);
    putU32(d, kKvmFlagOffset, kvm);
    putU32(d, kNodeTypeOffset, nodeType);
    return d;
}

QByteArray DeviceMessageCodec::buildGetViAttr(const QByteArray &mac, const QByteArray &ip)
{
    return attrQuery(kGetViAttr, kAttrKindInput, mac, ip);
}

QByteArray DeviceMessageCodec::buildGetVoAttr(const QByteArray &mac, const QByteArray &ip)
{
    return attrQuery(kGetVoAttr, kAttrKindOutput, mac, ip);
}

QByteArray DeviceMessageCodec::buildChangeDevID(const QByteArray &mac, const QByteArray &ip, int id)
{
    return deviceValueRequest(kSetDevId, mac, ip, id);
}

QByteArray DeviceMessageCodec::buildChangeKeyLock(const QByteArray &mac, const QByteArray &ip, int lock)
{
    return deviceValueRequest(kSetKeyLock, mac, ip, lock);
}

QByteArray DeviceMessageCodec::buildChangeMacMode(const QByteArray &mac, const QByteArray &ip, int fixed)
{
    return deviceValueRequest(kSetMacMode, mac, ip, fixed);
}

QByteArray DeviceMessageCodec::buildSelectDevice(const QByteArray &mac, const QByteArray &ip, int value)
{
    return deviceValueRequest(kSelectDevice, mac, ip, value);
}

// Has no lead word, so the addresses start right after the header at 20 and 84, four bytes earlier
// than in deviceValueRequest(). The two layouts cannot share a helper with the same offsets.
QByteArray DeviceMessageCodec::buildChangeDhcp(const QByteArray &mac, const QByteArray &ip, int dhcp)
{
    QByteArray d = makeDatagram(kSetDhcp, kSetDhcpSize);
    putText(d, kDhcpIpOffset, kTextWidth, ip);
    putText(d, kDhcpMacOffset, kTextWidth, mac);
    putU32(d, kDhcpValueOffset, uint32_t(dhcp));
    return d;
}

QByteArray DeviceMessageCodec::buildChangeNetParam(const QByteArray &mac, const QByteArray &newIp,
                                                   const QByteArray &netmask, const QByteArray &gateway,
                                                   const QByteArray &serverIp)
{
    QByteArray d = makeDatagram(kSetNetParam, kSetNetParamSize);
    // The one-byte lead shifts the five 64-byte texts to odd offsets. They run without gaps from
    // 21 to 341, and the last four of the 345 bytes stay zero.
    putU8(d, kNetParamLeadOffset, kNetParamLead);
    putText(d, kNetParamIpOffset, kTextWidth, newIp);
    // On the wire the gateway comes before the netmask, the reverse of the parameter order.
    putText(d, kNetParamGatewayOffset, kTextWidth, gateway);
    putText(d, kNetParamMaskOffset, kTextWidth, netmask);
    putText(d, kNetParamMacOffset, kTextWidth, mac);
    putText(d, kNetParamServerOffset, kTextWidth, serverIp);
    return d;
}

QByteArray DeviceMessageCodec::buildReboot(const QByteArray &mac)
{
    return maintenance(kReboot, kRebootSize, mac);
}

QByteArray DeviceMessageCodec::buildResetFactory(const QByteArray &mac)
{
    return maintenance(kResetFactory, kResetSize, mac);
}

QByteArray DeviceMessageCodec::buildResetDevice(const QByteArray &mac)
{
    return maintenance(kResetDevice, kResetSize, mac);
}

QByteArray DeviceMessageCodec::buildInputStateQuery()
{
    // Reuses the attribute query layout with the broadcast texts in place of one device's
    // addresses. The lead word is 3 here, where the attribute queries send 1 or 2.
    return attrQuery(kInputStateQuery, kInputStateLead, QByteArray(kAnyMac), QByteArray(kAnyIp));
}

QByteArray DeviceMessageCodec::buildOnlineQuery()
{
    QByteArray d = makeDatagram(kOnlineQuery, kOnlineQuerySize);
    putU8(d, kOnlineLeadOffset, kOnlineLead);
    return d;
}

// Accepts a short and a long form of the reply. node is reset only after the code and length have
// passed, so a false return leaves both node and longForm as the caller had them.
bool DeviceMessageCodec::parseSearchReply(const QByteArray &datagram, SearchNode *node, bool *longForm)
{
    if (!hasCode(datagram, kSearchReply, kSearchReplyMinSize))
        return false;
    *node = SearchNode();
    node->devType = int32_t(readU32(datagram, kSrDevTypeOffset));
    node->flag = readU8(datagram, kSrFlagOffset);
    readText(datagram, kSrIpOffset, kTextWidth, node->ip, int(sizeof node->ip));
    readText(datagram, kSrMaskOffset, kTextWidth, node->netmask, int(sizeof node->netmask));
    readText(datagram, kSrGatewayOffset, kTextWidth, node->gateway, int(sizeof node->gateway));
    readText(datagram, kSrSoft1Offset, kSrSoftWidth, node->softVersion1, int(sizeof node->softVersion1));
    readText(datagram, kSrSoft2Offset, kSrSoftWidth, node->softVersion2, int(sizeof node->softVersion2));
    readText(datagram, kSrSoft3Offset, kSrSoftWidth, node->softVersion3, int(sizeof node->softVersion3));
    readText(datagram, kSrMacOffset, kTextWidth, node->mac, int(sizeof node->mac));
    readText(datagram, kSrExtraOffset, kTextWidth, node->extraText, int(sizeof node->extraText));
    node->devModel = readU8(datagram, kSrModelOffset);
    node->linkSpeed = readU8(datagram, kSrLinkOffset);
    // The one text here that may be cut by the datagram's end: its field runs from 417 to 483, but
    // 418 bytes are enough to be accepted. With 420 bytes, readText() sees at most three
    // characters.
    readText(datagram, kSrBoardOffset, kSrBoardWidth, node->boardVersion, int(sizeof node->boardVersion));
    // The device ID takes bytes 483 and 484, hence the limit of 485. A deviceId of 0 can mean a
    // short reply or a real zero, and longForm tells the two apart.
    const bool isLong = datagram.size() >= kSearchReplyLongSize;
    node->deviceId = isLong ? readU16(datagram, kSrDeviceIdOffset) : 0;
    if (longForm)
        *longForm = isLong;
    return true;
}

bool DeviceMessageCodec::parseUserDefInfoReply(const QByteArray &datagram, QString *ip, QString *mac,
                                               UserDefInfo *info)
{
    // The minimum of 152 is where the name field ends (88 + 64), so both texts below lie wholly
    // inside the datagram.
    if (!hasCode(datagram, kUserDefInfoReply, kUserDefInfoReplyMinSize))
        return false;
    *ip = readString(datagram, kShortIpOffset, kShortTextWidth);
    *mac = readString(datagram, kShortMacOffset, kShortTextWidth);
    *info = UserDefInfo();
    readText(datagram, kUserNameOffset, kUserNameWidth, info->name, int(sizeof info->name));
    readText(datagram, kUserModelOffset, kUserModelWidth, info->model, int(sizeof info->model));
    return true;
}

bool DeviceMessageCodec::parseViAttrReply(const QByteArray &datagram, ViAttrNode *node)
{
    if (!hasCode(datagram, kViAttrReply, kViAttrReplyMinSize))
        return false;
    *node = ViAttrNode();
    // The cast back to int32_t restores negative values that travel as unsigned words.
    node->channel = int32_t(readU32(datagram, kAttrChannelOffset));
    readText(datagram, kWideIpOffset, kTextWidth, node->ip, int(sizeof node->ip));
    readText(datagram, kWideMacOffset, kTextWidth, node->mac, int(sizeof node->mac));
    // The validity word sits at 152 and moves width, height and frame rate four bytes further than
    // in the output reply. The two layouts are therefore not interchangeable.
    node->valid = int32_t(readU32(datagram, kViValidOffset));
    node->width = int32_t(readU32(datagram, kViWidthOffset));
    node->height = int32_t(readU32(datagram, kViHeightOffset));
    node->frameRate = int32_t(readU32(datagram, kViFrameRateOffset));
    return true;
}

bool DeviceMessageCodec::parseVoAttrReply(const QByteArray &datagram, VoAttrNode *node)
{
    if (!hasCode(datagram, kVoAttrReply, kVoAttrReplyMinSize))
        return false;
    *node = VoAttrNode();
    node->channel = int32_t(readU32(datagram, kAttrChannelOffset));
    readText(datagram, kWideIpOffset, kTextWidth, node->ip, int(sizeof node->ip));
    readText(datagram, kWideMacOffset, kTextWidth, node->mac, int(sizeof node->mac));
    node->width = int32_t(readU32(datagram, kVoWidthOffset));
    node->height = int32_t(readU32(datagram, kVoHeightOffset));
    node->frameRate = int32_t(readU32(datagram, kVoFrameRateOffset));
    // This layout has no validity word, as width already starts at 152, so an accepted reply is
    // itself taken as valid.
    node->valid = 1;
    return true;
}

bool DeviceMessageCodec::parseVencAttrReply(const QByteArray &datagram, VencAttrNode *node)
{
    if (!hasCode(datagram, kVencAttrReply, kVencAttrReplyMinSize))
        return false;
    *node = VencAttrNode();
    // This reply is read as plain words from offset 20 on, with no address texts, so the sender
    // cannot be learned from the record.
    node->word24 = int32_t(readU32(datagram, kVencWord24Offset));
    node->width = int32_t(readU32(datagram, kVencWidthOffset));
    node->height = int32_t(readU32(datagram, kVencHeightOffset));
    node->word44 = int32_t(readU32(datagram, kVencWord44Offset));
    node->word20 = int32_t(readU32(datagram, kVencWord20Offset));
    return true;
}

bool DeviceMessageCodec::parseInputStateReply(const QByteArray &datagram, QString *ip, QString *mac, int *channel,
                                              int *state)
{
    // The minimum of 161 is the state's offset plus its single byte. The channel before it is a
    // full word at 152.
    if (!hasCode(datagram, kInputStateReply, kInputStateReplyMinSize))
        return false;
    *ip = readString(datagram, kWideIpOffset, kTextWidth);
    *mac = readString(datagram, kWideMacOffset, kTextWidth);
    *channel = int(readU32(datagram, kIsChannelOffset));
    *state = readU8(datagram, kIsStateOffset);
    return true;
}

void DeviceMessageCodec::putU8(QByteArray &datagram, int offset, uint8_t value)
{
    // The bounds checks in these helpers are Q_ASSERTs, which vanish in release builds. Offsets
    // must therefore be right at the call.
    Q_ASSERT(offset >= 0 && offset + 1 <= datagram.size());
    datagram[offset] = char(value);
}

void DeviceMessageCodec::putU16(QByteArray &datagram, int offset, uint16_t value)
{
    Q_ASSERT(offset >= 0 && offset + 2 <= datagram.size());
    qToLittleEndian(value, datagram.data() + offset);
}

void DeviceMessageCodec::putU32(QByteArray &datagram, int offset, uint32_t value)
{
    Q_ASSERT(offset >= 0 && offset + 4 <= datagram.size());
    // Stores the low byte first whatever the host's byte order: 0x6598 becomes 98 65 00 00. The
    // pointer may be unaligned, which the odd offsets of some layouts need.
    qToLittleEndian(value, datagram.data() + offset);
}

void DeviceMessageCodec::putText(QByteArray &datagram, int offset, int width, const QByteArray &text)
{
    // The array's size serves as the capacity, so an empty text copies nothing and leaves the
    // field as it was.
    putText(datagram, offset, width, text.constData(), text.size());
}

void DeviceMessageCodec::putText(QByteArray &datagram, int offset, int width, const char *text, int textCapacity)
{
    Q_ASSERT(offset >= 0 && offset + width <= datagram.size());
    if (!text)
        return;
    int n = 0;
    // Stops at the field width, the source capacity or the first zero byte, whichever comes first.
    // The width test comes before the read, so a source that fills its array needs no terminator.
    while (n < width && n < textCapacity && text[n] != '\0')
        ++n;
    std::memcpy(datagram.data() + offset, text, size_t(n));
}

uint8_t DeviceMessageCodec::readU8(const QByteArray &datagram, int offset)
{
    // The cast keeps bytes of 0x80 and above positive where char is signed: 0xF0 reads as 240, not
    // -16.
    return uint8_t(datagram.at(offset));
}

uint16_t DeviceMessageCodec::readU16(const QByteArray &datagram, int offset)
{
    Q_ASSERT(offset >= 0 && offset + 2 <= datagram.size());
    return qFromLittleEndian<uint16_t>(datagram.constData() + offset);
}

uint32_t DeviceMessageCodec::readU32(const QByteArray &datagram, int offset)
{
    Q_ASSERT(offset >= 0 && offset + 4 <= datagram.size());
    return qFromLittleEndian<uint32_t>(datagram.constData() + offset);
}

void DeviceMessageCodec::readText(const QByteArray &datagram, int offset, int width, char *dst, int dstSize)
{
    if (dstSize <= 0)
        return;
    // A field that starts at or past the datagram's end counts as having no bytes, and dst then
    // becomes an empty string.
    int available = datagram.size() - offset;
    if (available < 0)
        available = 0;
    // One byte of dst is held back for the terminator. A 20-byte field read into a 16-byte array
    // gives at most 15 characters.
    const int limit = qMin(qMin(width, available), dstSize - 1);
    // With nothing available the offset is not applied, so no pointer beyond the buffer is formed.
    const char *src = datagram.constData() + (available > 0 ? offset : 0);
    int n = 0;
    while (n < limit && src[n] != '\0')
        ++n;
    std::memcpy(dst, src, size_t(n));
    dst[n] = '\0';
}

QString DeviceMessageCodec::readString(const QByteArray &datagram, int offset, int width)
{
    int available = datagram.size() - offset;
    if (available <= 0)
        return QString();
    const int limit = qMin(width, available);
    const char *src = datagram.constData() + offset;
    int n = 0;
    while (n < limit && src[n] != '\0')
        ++n;
    // Latin-1 maps each byte to one character, so no byte sequence from the network can fail to
    // decode.
    return QString::fromLatin1(src, n);
}
