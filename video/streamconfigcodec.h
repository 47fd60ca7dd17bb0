#pragma once

#include <QByteArray>

#include "video/streamserverinfo.h"

// The query of a device's stream-forwarding service (UDP 9905) and its reply.
namespace StreamConfigCodec {

constexpr quint16 kPort = 9905;

// {"cmd":"getstreamconfig"}
QByteArray buildQuery();

// A reply is {"cmd":"getstreamconfig","code":0,"data":{...}}: "code" missing
// counts as 0. False (info untouched) for other commands, another code, a
// missing or non-object "data", or text that is no JSON object. Missing or
// mistyped values give empty texts and zeros.
bool parseReply(const QByteArray &datagram, StreamServerInfo *info);

} // namespace StreamConfigCodec
