#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

#include "wallnodes/outputtimingmessage.h"

// The output timing commands of a node, on its JSON command port: the read
// request "getvouersync", the node's report of its timing, and the write
// request "setvouersync" (compact JSON, keys in ascending order).
namespace OutputTimingCodec {

constexpr char kReadCommand[] = "getvouersync";
constexpr char kWriteCommand[] = "setvouersync";
constexpr char kTimingKey[] = "vo_user_sync";

// {"cmd":"getvouersync"}
QByteArray readRequest();
// The nine members "cmd", "hact", "hbb", "hfb", "hpw", "vact", "vbb", "vfb",
// "vpw"; "local" is not written.
QByteArray writeRequest(const OutputTiming &timing);

// Reads one datagram. Timing only for the text of a JSON object (up to a zero
// byte, the first byte "{") whose "cmd" is "getvouersync", whose "code" is the
// number 0 and whose "data" holds the object "vo_user_sync"; a timing member
// that is missing or no number reads as 0.
OutputTimingReply decodeReply(const QByteArray &datagram);

// The pixel clock in hertz: frame rate x (hact + hfb + hbb) x (vact + vfb +
// vbb). The sync widths lie inside the porches and do not count. Empty when
// the product does not fit 64 bits.
std::optional<qint64> pixelClock(int frameRate, const OutputTiming &timing);

} // namespace OutputTimingCodec
