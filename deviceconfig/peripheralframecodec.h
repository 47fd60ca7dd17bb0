#pragma once

#include <QByteArray>

// The F5 03 control frame of a device's peripheral side, one frame per UDP
// datagram to port 6004:
//   F5 03, subcommand, payload length N (one byte), N payload bytes, 5F.
// A query is the frame without payload. The EDID upload is the one frame with
// a 256-byte payload; it carries its length in two bytes (little-endian).
namespace PeripheralFrameCodec {

constexpr quint16 kControlPort = 6004;

constexpr quint8 kLead0 = 0xF5;
constexpr quint8 kLead1 = 0x03;
constexpr quint8 kEndByte = 0x5F;
constexpr int kSubcmdOffset = 2;
constexpr int kLengthOffset = 3;
constexpr int kPayloadOffset = 4;
constexpr int kMaxShortPayload = 255;

// Subcommands.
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

constexpr int kEdidSize = 256;
constexpr int kEdidPayloadOffset = 5;
constexpr int kEdidFrameSize = 262;

// A frame with a payload of at most 255 bytes; empty for a longer payload.
QByteArray buildFrame(quint8 subcmd, const QByteArray &payload = QByteArray());
QByteArray buildQuery(quint8 subcmd);
// Empty unless `edid` is exactly 256 bytes.
QByteArray buildEdidUpload(const QByteArray &edid);
QByteArray buildEdidRestore();

} // namespace PeripheralFrameCodec
