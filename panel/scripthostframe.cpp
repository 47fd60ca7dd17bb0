/*
 * Packs JSON objects into length-prefixed byte frames and cuts such frames back off the front of a
 * growing receive buffer.
 */
#include "panel/scripthostframe.h"

#include <QJsonDocument>
#include <QJsonParseError>

QByteArray ScriptHostFrame::encode(const QJsonObject &message)
{
    const QByteArray payload = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const quint32 n = quint32(payload.size());
    QByteArray frame;
    frame.reserve(kHeaderBytes + payload.size());
    frame.append(char((n >> 24) & 0xff));
    frame.append(char((n >> 16) & 0xff));
    frame.append(char((n >> 8) & 0xff));
    frame.append(char(n & 0xff));
    frame.append(payload);
    return frame;
}

ScriptHostFrame::Take ScriptHostFrame::take(QByteArray *buffer, QJsonObject *message)
{
    if (buffer->size() < kHeaderBytes)
        return Take::NeedMore;
    const auto byte = [buffer](int i) { return quint32(quint8(buffer->at(i))); };
    // The bytes 00 00 01 02 give n = 258. The cast through quint8 in byte() keeps a byte above
    // 0x7f from being sign-extended.
    const quint32 n = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    if (n > quint32(kMaxPayloadBytes))
        return Take::Bad;
    if (buffer->size() - kHeaderBytes < int(n))
        return Take::NeedMore;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(buffer->mid(kHeaderBytes, int(n)), &error);
    // Removed before the parse result is looked at, so a malformed payload is consumed too,
    // whereas a length over the cap stays in the buffer.
    buffer->remove(0, kHeaderBytes + int(n));
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return Take::Bad;
    *message = doc.object();
    return Take::Frame;
}
