#pragma once

#include <cstdint>

#include <QByteArray>
#include <QJsonObject>

// The frames of the command channel to a management node: the 20-byte
// message header (little-endian words; the type at offset 4, the payload
// length at offset 12, the others zero) and a compact JSON payload without a
// terminating zero.
namespace SyncFrame {

constexpr int kHeaderSize = 20;
constexpr int kTypeOffset = 4;
constexpr int kLengthOffset = 12;
constexpr uint32_t kCommand = 0x6300;
constexpr uint32_t kReply = 0x6301;
// The largest payload a frame may announce; a longer one ends the connection.
constexpr uint32_t kMaxPayload = 10485760;

QByteArray encode(uint32_t type, const QByteArray &payload);
// A command frame carrying the object as compact JSON.
QByteArray encodeCommand(const QJsonObject &cmd);

// Header fields; 0 when the frame is shorter than the header.
uint32_t type(const QByteArray &frame);
uint32_t payloadLength(const QByteArray &frame);

// The payload as the handlers take it: the bytes behind the header, at most
// the announced length and as many as the frame holds, up to the first zero
// byte.
QByteArray payloadText(const QByteArray &frame);

// Whether the frame is a command or a reply whose payload is a JSON object
// naming its "cmd" with a text: what a node that works sends.
bool carriesCommand(const QByteArray &frame);

} // namespace SyncFrame
