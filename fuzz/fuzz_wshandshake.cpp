// The reply head of the WebSocket opening handshake, as a server may send it.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "net/wshandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray head = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    static const QByteArray key("dGhlIHNhbXBsZSBub25jZQ==");
    QString why;
    if (WsHandshake::checkReply(head, key, &why) && !head.contains(WsHandshake::acceptFor(key)))
        __builtin_trap();
    return 0;
}
