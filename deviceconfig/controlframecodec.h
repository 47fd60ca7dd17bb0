#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "deviceconfig/controlframemessage.h"

// The F5 03 control frame of a device's peripheral side, one frame per UDP
// datagram to port 6004; all integers little-endian, no checksum:
//   F5 03, subcommand, payload length N (one byte), N payload bytes, 5F.
// A query is the frame without payload. The EDID upload is the one frame
// whose payload does not fit the length byte; it carries 256 as two bytes.
namespace ControlFrameCodec {

constexpr quint16 kControlPort = 6004;

constexpr quint8 kLead0 = 0xF5;
constexpr quint8 kLead1 = 0x03;
constexpr quint8 kEndByte = 0x5F;
constexpr int kSubcmdOffset = 2;
constexpr int kLengthOffset = 3;
constexpr int kPayloadOffset = 4;
constexpr int kHeaderSize = 4;
constexpr int kMaxShortPayload = 255;
// Replies this short carry no payload byte and are not looked at.
constexpr int kMinReplySize = 6;

// Subcommands.
constexpr quint8 kAudioNodeSubcmd = 0x07;   // a decoder takes its wall's audio
constexpr quint8 kIoPinModeSubcmd = 0x0B;   // MATRIX_IOPIN_MODE_SUBCMD
constexpr quint8 kIoPinOutValSubcmd = 0x0C; // MATRIX_IOPIN_OUTVAL_SUBCMD
constexpr quint8 kIoPinInValSubcmd = 0x0D;  // MATRIX_IOPIN_INVAL_SUBCMD
constexpr quint8 kUartSetSubcmd = 0x0F;     // MATRIX_UART_SET_SUBCMD
constexpr quint8 kUartGetSubcmd = 0x10;     // MATRIX_UART_GET_SUBCMD
constexpr quint8 kRemoteSetSubcmd = 0x13;   // MATRIX_REMOTE_SET_SUBCMD
constexpr quint8 kRemoteGetSubcmd = 0x14;   // MATRIX_REMOTE_GET_SUBCMD
constexpr quint8 kLocalGetSubcmd = 0x16;    // MATRIX_LOCAL_GET_SUBCMD
constexpr quint8 kEdidUploadSubcmd = 0x17;
constexpr quint8 kEdidRestoreSubcmd = 0x18;

// Payload layouts.
constexpr int kUartPayloadSize = 7;       // baud uint32, data bits, stop bits, parity
constexpr int kUartBaudOffset = 0;
constexpr int kUartDataBitsOffset = 4;
constexpr int kUartStopBitsOffset = 5;
constexpr int kUartParityOffset = 6;
constexpr int kUartFieldMask = 0x0F;      // only the low four bits of the byte fields count
constexpr int kTargetRecordSize = 12;     // kind uint32, address 4 bytes, port uint32
constexpr int kTargetCount = 3;
constexpr int kRemotePayloadSize = kTargetRecordSize * kTargetCount; // 36
constexpr int kLocalPayloadSize = 16;     // four uint32
constexpr int kPinModeIrReceive = 1;
constexpr int kPinModeIrSend = 2;
constexpr int kPinModeIo = 3;
constexpr quint8 kAudioNodeOn = 0x01;

constexpr int kEdidSize = 256;
constexpr int kEdidPayloadOffset = 5;
constexpr int kEdidFrameSize = 262;

// A frame with a payload of at most 255 bytes; empty for a longer payload.
QByteArray buildFrame(quint8 subcmd, const QByteArray &payload = QByteArray());
// F5 03 subcmd 00 5F.
QByteArray buildQuery(quint8 subcmd);
// The 262-byte EDID upload; empty unless `edid` is exactly 256 bytes.
QByteArray buildEdidUpload(const QByteArray &edid);
// F5 03 18 00 5F.
QByteArray buildEdidRestore();

// 0x0F, 12 bytes. The byte fields keep their low 8 bits.
QByteArray buildUartSet(const UartFrameSettings &uart);
// 0x0B with the pin mode (1 IR receive, 2 IR send, 3 IO).
QByteArray buildPinModeSet(int mode);
// 0x0C with 1 for high, 0 for low.
QByteArray buildOutputLevelSet(bool high);
// 0x07 with 1: sent last when a decoder becomes an audio node of a wall.
QByteArray buildAudioNodeOn();
// 0x13, 41 bytes: the three targets in the order given, each address from its
// dotted text (a text that is not four dotted numbers 0..255 gives 0.0.0.0).
QByteArray buildRemoteSet(const ForwardTarget (&targets)[kTargetCount]);

// The queries the peripheral panel sends on opening and after applying, in order.
QVector<quint8> panelQuerySubcmds();

// Reads one received datagram. Invalid unless it is at least 6 bytes long,
// starts with F5 03 and its length byte fits the datagram; a known subcommand
// whose payload is shorter than its layout (or, for 0x14 and 0x16, not
// exactly its size) is Invalid too. Other subcommands give Other.
ControlFrameReply decodeReply(const QByteArray &datagram);

// The four address bytes of a dotted text in text order; false unless it is
// exactly four dotted decimal numbers 0..255.
bool addressBytes(const QString &ip, quint8 (&bytes)[4]);

} // namespace ControlFrameCodec
