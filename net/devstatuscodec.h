#pragma once

#include <QByteArray>

#include "net/allvencattrnode.h"

// The JSON commands of the device status services (UDP 6004): the encoder
// stream attributes the polling asks for and the stream protocol the status
// page shows. Parsers take outside input: repeated keys and anything that is
// not the expected object are refused.
class DevStatusCodec
{
public:
    static QByteArray buildEncoderAttrQuery(); // {"cmd":"getvencattr"}
    static QByteArray buildProtocolQuery();    // {"cmd":"getprotocol"}

    // A "getvencattr" answer: the main stream from the "vencattr" element
    // whose "id" is 0, the sub stream from "id" 1; `node`'s ip is left empty.
    // False when the answer is an error, another command, or holds no
    // element with numeric "id", "width", "height" and "fps".
    static bool parseEncoderAttrReply(const QByteArray &datagram, AllVencAttrNode *node);

    // A "getprotocol" answer: its "protocol" (0 when missing or not a
    // number). False when the datagram is not such an answer.
    static bool parseProtocolReply(const QByteArray &datagram, int *protocol);
};
