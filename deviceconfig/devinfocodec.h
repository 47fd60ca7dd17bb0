#pragma once

#include <QByteArray>
#include <QString>

#include "deviceconfig/devinforeply.h"

// The JSON commands of the parameter panel (compact objects, keys in sorted
// order) and the decoding of everything a device answers it, binary or JSON,
// into a DevInfoReply.
namespace DevInfoCodec {

constexpr quint16 kJsonPort = 6004;
constexpr quint16 kBinaryPort = 7000;

constexpr const char *kGetStreamSendDelay = "getstreamsenddelay";
constexpr const char *kGetRotationIndex = "getrorationindex";
constexpr const char *kGetWinLimit = "getwinlimit";
constexpr const char *kGetHdmiOutMode = "gethdmioutmode";
constexpr const char *kGetVoAttr = "getvoattr";
constexpr const char *kGetProperty = "getproperty";

// Keys of "sethdmioutmode" and "setproperty".
constexpr const char *kHdmiOutModeKey = "hdmioutmode";
constexpr const char *kColorSpaceKey = "colorspace";
constexpr const char *kColorLimitKey = "colorlimit";
constexpr const char *kIrFollowKey = "ir_with_win_src";
constexpr const char *kRs232FollowKey = "rs232_with_win_src";
constexpr const char *kRs485FollowKey = "rs485_with_win_src";

// A reply the panel reads is at most one datagram; a binary one needs more
// than the header.
constexpr int kMinBinaryReply = DeviceParamCodec::kHeaderSize + 1;

// {"cmd":name}
QByteArray buildQuery(const char *name);
QByteArray buildSendDelay(int delay);
// {"cmd":"sethdmioutmode",key:value}, key one of the three keys above.
QByteArray buildHdmiOutMode(const char *key, int value);
QByteArray buildBackColor(int rgb);
QByteArray buildSyncStep(int value);
QByteArray buildWinLimit(int limit);
QByteArray buildRotationIndex(int id);
// {"cmd":"setproperty",key:{"enable":E}} for the infrared follow, with
// "id":0 beside it for the serial ones.
QByteArray buildFollow(const char *key, int enable, bool withId);
QByteArray buildTemperature(int enable, int threshold, int time);

// The output level value of a selector index (0x1000 to 0x8000; 0x2000 for
// any other index), and the index of a value (-1 for another value).
int syncStepValue(int index);
int syncStepIndex(int value);

// Anything a device sends the panel. A JSON text (first byte "{", read up
// to a zero byte) that parses to an object gives its answer by "cmd"; a
// binary message of more than the header gives its code and, for a known
// code of the right length, its values. Everything else is Kind::None.
DevInfoReply decodeReply(const QByteArray &datagram);

} // namespace DevInfoCodec
