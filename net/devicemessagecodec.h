#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "net/searchnode.h"
#include "net/tmsghead.h"
#include "net/userdefinfo.h"
#include "net/vencattrnode.h"
#include "net/viattrnode.h"

// Codes, sizes and field offsets of the binary discovery and configuration
// protocol. Offsets count from the first byte of the datagram, header included.
namespace DeviceMsg {

// Header.
constexpr int kHeaderSize = 20;
constexpr int kCodeOffset = 4;
constexpr int kPayloadLengthOffset = 12;

// Message codes; a reply carries its request's code plus one.
constexpr uint32_t kSearch = 0x6598;
constexpr uint32_t kSearchReply = 0x6599;
constexpr uint32_t kGetUserDefInfo = 0x5002;
constexpr uint32_t kUserDefInfoReply = 0x5003;
constexpr uint32_t kSetUserDefInfo = 0x5004;
constexpr uint32_t kSetDevType = 0x5006;
constexpr uint32_t kSetNodeType = 0x5008;
constexpr uint32_t kGetViAttr = 0x679A;
constexpr uint32_t kViAttrReply = 0x679B;
constexpr uint32_t kGetVoAttr = 0x679C;
constexpr uint32_t kVoAttrReply = 0x679D;
constexpr uint32_t kPictureLevel = 0x679E;
constexpr uint32_t kSetDevId = 0x67AC;
constexpr uint32_t kSetKeyLock = 0x67AE;
constexpr uint32_t kSetMacMode = 0x67B0;
constexpr uint32_t kSelectDevice = 0x67B2;
constexpr uint32_t kGetVencAttr = 0x67BA; // never built by this program; by the N + 1 rule
constexpr uint32_t kVencAttrReply = 0x67BB;
constexpr uint32_t kSetDhcp = 0x7602;
constexpr uint32_t kSetNetParam = 0x7604;
constexpr uint32_t kReboot = 0x760E;
constexpr uint32_t kResetFactory = 0x7614;
constexpr uint32_t kResetDevice = 0x7616;
constexpr uint32_t kInputStateQuery = 0x7646;
constexpr uint32_t kInputStateReply = 0x7647;
constexpr uint32_t kOnlineQuery = 0x7700;
constexpr uint32_t kOnlineReply = 0x7701;

// Ports.
constexpr quint16 kMulticastPort = 8803;
constexpr quint16 kBroadcastPort = 8805;
constexpr quint16 kDevicePort = 7000;
constexpr const char *kMulticastGroup = "239.1.0.0";
constexpr const char *kMulticastGroupV2 = "224.0.1.0"; // "mcast_version" nonzero

// Total datagram sizes of the requests.
constexpr int kSearchSize = 36;
constexpr int kGetUserDefInfoSize = 76;
constexpr int kSetUserDefInfoSize = 156;
constexpr int kSetDevTypeSize = 80;
constexpr int kSetNodeTypeSize = 84;
constexpr int kAttrQuerySize = 156;     // 0x679A, 0x679C, 0x7646
constexpr int kDeviceValueSize = 160;   // 0x67AC, 0x67AE, 0x67B0, 0x67B2
constexpr int kSetDhcpSize = 156;
constexpr int kSetNetParamSize = 345;
constexpr int kRebootSize = 90;
constexpr int kResetSize = 89;          // 0x7614, 0x7616
constexpr int kOnlineQuerySize = 25;

// Text field widths.
constexpr int kShortTextWidth = 20;
constexpr int kTextWidth = 64;
constexpr int kUserModelWidth = 16;
constexpr int kUserNameWidth = 64;

// 0x6598 search.
constexpr int kSearchTimeOffset = 20;
constexpr int kSearchKindOffset = 28;
constexpr uint32_t kSearchKind = 3;

// Requests whose payload starts with IP char[20] and MAC char[20]
// (0x5002, 0x5004, 0x5006, 0x5008).
constexpr int kShortIpOffset = 20;
constexpr int kShortMacOffset = 40;
constexpr int kUserModelOffset = 72;    // 0x5004 and reply 0x5003
constexpr int kUserNameOffset = 88;     // 0x5004 and reply 0x5003
constexpr int kDevTypeOffset = 72;      // 0x5006
constexpr int kKvmFlagOffset = 72;      // 0x5008
constexpr int kNodeTypeOffset = 76;     // 0x5008

// Requests with a leading word, IP char[64] at 24 and MAC char[64] at 88
// (0x679A, 0x679C, 0x7646, 0x67AC, 0x67AE, 0x67B0, 0x67B2).
constexpr int kLeadWordOffset = 20;
constexpr int kWideIpOffset = 24;
constexpr int kWideMacOffset = 88;
constexpr int kDeviceValueOffset = 152;
constexpr uint32_t kDeviceValueLead = 3;
constexpr uint32_t kAttrKindInput = 1;
constexpr uint32_t kAttrKindOutput = 2;
constexpr uint32_t kInputStateLead = 3;
constexpr const char *kAnyIp = "255.255.255.255";
constexpr const char *kAnyMac = "FF:FF:FF:FF:FF:FF";

// 0x7602 address mode.
constexpr int kDhcpIpOffset = 20;
constexpr int kDhcpMacOffset = 84;
constexpr int kDhcpValueOffset = 148;

// 0x7604 network parameters.
constexpr int kNetParamLeadOffset = 20;
constexpr uint8_t kNetParamLead = 0xFF;
constexpr int kNetParamIpOffset = 21;
constexpr int kNetParamGatewayOffset = 85;
constexpr int kNetParamMaskOffset = 149;
constexpr int kNetParamMacOffset = 213;
constexpr int kNetParamServerOffset = 277;

// 0x760E, 0x7614, 0x7616.
constexpr int kMaintLeadOffset = 20;
constexpr uint8_t kMaintLead = 3;
constexpr int kMaintMacOffset = 21;

// 0x7700 online query.
constexpr int kOnlineLeadOffset = 20;
constexpr uint8_t kOnlineLead = 3;

// 0x6599 search reply.
constexpr int kSrDevTypeOffset = 28;
constexpr int kSrFlagOffset = 32;
constexpr int kSrIpOffset = 34;
constexpr int kSrMaskOffset = 98;
constexpr int kSrGatewayOffset = 162;
constexpr int kSrSoft1Offset = 226;
constexpr int kSrSoft2Offset = 246;
constexpr int kSrSoft3Offset = 266;
constexpr int kSrSoftWidth = 20;
constexpr int kSrMacOffset = 286;
constexpr int kSrExtraOffset = 350;
constexpr int kSrModelOffset = 414;
constexpr int kSrLinkOffset = 415;
constexpr int kSrBoardOffset = 417;
constexpr int kSrBoardWidth = 66;
constexpr int kSrDeviceIdOffset = 483;
constexpr int kSearchReplyMinSize = 418;  // up to the first byte of the board text
constexpr int kSearchReplyLongSize = 485; // the long form carries the device ID

// 0x5003 user-defined info reply (IP and MAC as in 0x5002).
constexpr int kUserDefInfoReplyMinSize = 152;

// 0x679B / 0x679D attribute replies and 0x7647 input state.
constexpr int kAttrChannelOffset = 20;
constexpr int kViValidOffset = 152;
constexpr int kViWidthOffset = 156;
constexpr int kViHeightOffset = 160;
constexpr int kViFrameRateOffset = 164;
constexpr int kViAttrReplyMinSize = 204;
constexpr int kVoWidthOffset = 152;
constexpr int kVoHeightOffset = 156;
constexpr int kVoFrameRateOffset = 160;
constexpr int kVoAttrReplyMinSize = 168;
constexpr int kIsChannelOffset = 152;
constexpr int kIsStateOffset = 160;
constexpr int kInputStateReplyMinSize = 161;

// 0x67BB encoder stream attributes.
constexpr int kVencWord20Offset = 20;
constexpr int kVencWord24Offset = 24;
constexpr int kVencWidthOffset = 36;
constexpr int kVencHeightOffset = 40;
constexpr int kVencWord44Offset = 44;
constexpr int kVencAttrReplyMinSize = 60;

} // namespace DeviceMsg

// Builds the requests and parses the replies of the device protocol. Builders
// return datagrams of exactly their total size; every byte not named by the
// layout is zero. Texts are copied up to their first zero byte and never past
// their field; a text that fills its field goes out without a terminator.
// Parsers check the length each code needs before reading any field, cut texts
// to the record's field and always terminate them.
class DeviceMessageCodec
{
public:
    // Header -------------------------------------------------------------
    // A zeroed datagram of `totalSize` bytes with code and payload length set.
    static QByteArray makeDatagram(uint32_t code, int totalSize);
    // false when the datagram is shorter than the header.
    static bool readHead(const QByteArray &datagram, TMsgHead *head);
    // The code at offset 4, or 0 when the datagram cannot hold one.
    static uint32_t messageCode(const QByteArray &datagram);

    // Requests -----------------------------------------------------------
    static QByteArray buildSearch(uint32_t secondsSinceEpoch);
    static QByteArray buildGetUserDefInfo(const QByteArray &mac, const QByteArray &ip);
    static QByteArray buildChangeUserDefInfo(const QByteArray &ip, const QByteArray &mac, const UserDefInfo &info);
    // type: 1 encoder, 2 decoder, 3 codec.
    static QByteArray buildChangeDevType(const QByteArray &mac, const QByteArray &ip, int type);
    // mode: 0 KVM, 1 encoder, anything else decoder.
    static QByteArray buildChangeNodeType(const QByteArray &mac, const QByteArray &ip, int mode);
    static QByteArray buildGetViAttr(const QByteArray &mac, const QByteArray &ip);
    static QByteArray buildGetVoAttr(const QByteArray &mac, const QByteArray &ip);
    static QByteArray buildChangeDevID(const QByteArray &mac, const QByteArray &ip, int id);
    static QByteArray buildChangeKeyLock(const QByteArray &mac, const QByteArray &ip, int lock);
    static QByteArray buildChangeMacMode(const QByteArray &mac, const QByteArray &ip, int fixed);
    static QByteArray buildSelectDevice(const QByteArray &mac, const QByteArray &ip, int value);
    static QByteArray buildChangeDhcp(const QByteArray &mac, const QByteArray &ip, int dhcp);
    static QByteArray buildChangeNetParam(const QByteArray &mac, const QByteArray &newIp, const QByteArray &netmask,
                                          const QByteArray &gateway, const QByteArray &serverIp);
    static QByteArray buildReboot(const QByteArray &mac);
    static QByteArray buildResetFactory(const QByteArray &mac);
    static QByteArray buildResetDevice(const QByteArray &mac);
    // Queries of the status polling, fixed by the same header.
    static QByteArray buildInputStateQuery();
    static QByteArray buildOnlineQuery();

    // Replies ------------------------------------------------------------
    // 0x6599; viaBroadcast is left 0 for the caller to set. longForm tells
    // whether the datagram carried the device ID.
    static bool parseSearchReply(const QByteArray &datagram, SearchNode *node, bool *longForm = nullptr);
    static bool parseUserDefInfoReply(const QByteArray &datagram, QString *ip, QString *mac, UserDefInfo *info);
    static bool parseViAttrReply(const QByteArray &datagram, ViAttrNode *node);
    static bool parseVoAttrReply(const QByteArray &datagram, VoAttrNode *node);
    // The record's ip stays empty; the unicast thread fills in the sender.
    static bool parseVencAttrReply(const QByteArray &datagram, VencAttrNode *node);
    static bool parseInputStateReply(const QByteArray &datagram, QString *ip, QString *mac, int *channel, int *state);

    // Field helpers, shared with the test devices that speak the other side.
    static void putU8(QByteArray &datagram, int offset, uint8_t value);
    static void putU16(QByteArray &datagram, int offset, uint16_t value);
    static void putU32(QByteArray &datagram, int offset, uint32_t value);
    // Copies `text` up to its first zero byte, at most `width` bytes.
    static void putText(QByteArray &datagram, int offset, int width, const QByteArray &text);
    static void putText(QByteArray &datagram, int offset, int width, const char *text, int textCapacity);
    // Callers check the datagram length before reading.
    static uint8_t readU8(const QByteArray &datagram, int offset);
    static uint16_t readU16(const QByteArray &datagram, int offset);
    static uint32_t readU32(const QByteArray &datagram, int offset);
    // Reads the wire field [offset, offset + width) up to its first zero byte
    // or the datagram's end, into `dst` of `dstSize` bytes, cut to
    // dstSize - 1 and always terminated.
    static void readText(const QByteArray &datagram, int offset, int width, char *dst, int dstSize);
    static QString readString(const QByteArray &datagram, int offset, int width);
};
