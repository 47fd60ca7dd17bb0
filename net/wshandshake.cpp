/*
 * Builds the client's upgrade request and judges the server's answer, purely on byte arrays. A
 * connection attempt takes one key from makeKey(), sends it inside request() and passes the same
 * key to checkReply(), which compares the server's accept value with acceptFor(). Nothing is kept
 * between the calls, so the caller has to hold on to the key.
 */
#include "net/wshandshake.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

namespace {
const char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
const int kKeyBytes = 16;

// Accepts bytes 0x21 to 0x7E only and refuses an empty text, so a value cannot bring in a space or
// line break that would split the request line or add a header.
bool plainToken(const QByteArray &text)
{
    for (char c : text) {
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7F)
            return false;
    }
    return !text.isEmpty();
}

// Returns false in every case, so a check can report its reason and leave in one statement; why
// may be null.
bool fail(QString *why, const char *text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}
} // namespace

QByteArray WsHandshake::makeKey()
{
    QByteArray raw(kKeyBytes, Qt::Uninitialized);
    // The buffer is filled as four 32-bit words, so kKeyBytes has to stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), kKeyBytes / 4);
    return raw.toBase64();
}

QByteArray WsHandshake::request(const QByteArray &host, int port, const QByteArray &path, const QByteArray &key)
{
    if (!plainToken(host) || !plainToken(path) || !path.startsWith('/') || !plainToken(key) || port <= 0
        || port > 65535)
        return QByteArray();
    QByteArray out;
    out += "GET " + path + " HTTP/1.1\r\n";
    out += "Host: " + host + ':' + QByteArray::number(port) + "\r\n";
    out += "Upgrade: websocket\r\n";
    out += "Connection: Upgrade\r\n";
    out += "Sec-WebSocket-Key: " + key + "\r\n";
    out += "Sec-WebSocket-Version: 13\r\n";
    out += "\r\n";
    return out;
}

QByteArray WsHandshake::acceptFor(const QByteArray &key)
{
    // The hash runs over the Base64 text of the key, not the 16 bytes behind it.
    return QCryptographicHash::hash(key + kGuid, QCryptographicHash::Sha1).toBase64();
}

bool WsHandshake::checkReply(const QByteArray &head, const QByteArray &key, QString *why)
{
    // Splitting at LF leaves a CR on each line, which trimmed() removes.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return fail(why, "empty reply");
    const QList<QByteArray> status = lines.first().trimmed().split(' ');
    if (status.size() < 2 || !status.at(0).startsWith("HTTP/1.1") || status.at(1) != "101")
        return fail(why, "not 101 Switching Protocols");
    bool upgrade = false;
    bool connection = false;
    QByteArray accept;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Passes over the blank end line and lines without a header name.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Connection may be a list such as "keep-alive, Upgrade", hence the search; Upgrade must
        // match whole. When a header is repeated, the last one counts.
        if (name == "upgrade")
            upgrade = value.toLower() == "websocket";
        else if (name == "connection")
            connection = value.toLower().contains("upgrade");
        else if (name == "sec-websocket-accept")
            accept = value;
    }
    if (!upgrade || !connection)
        return fail(why, "no websocket upgrade");
    if (accept != acceptFor(key))
        return fail(why, "wrong Sec-WebSocket-Accept");
    return true;
}
