#pragma once

#include <QByteArray>
#include <QString>

// The client side of the WebSocket opening handshake (RFC 6455 section 4).
class WsHandshake
{
public:
    // 16 random bytes, Base64: the Sec-WebSocket-Key of one request.
    static QByteArray makeKey();
    // The upgrade request; empty when host or path could change its meaning
    // (line breaks, spaces, a path not starting with '/').
    static QByteArray request(const QByteArray &host, int port, const QByteArray &path, const QByteArray &key);
    // What a server must answer in Sec-WebSocket-Accept for this key.
    static QByteArray acceptFor(const QByteArray &key);
    // True when head (status line and headers up to the blank line) switches to
    // the websocket protocol with the accept value of key.
    static bool checkReply(const QByteArray &head, const QByteArray &key, QString *why = nullptr);
};
