#pragma once

#include <QByteArray>
#include <QJsonObject>

// The messages between the program and its page-script helper process: a
// 4-byte big-endian length, then that many bytes of compact JSON (one
// object). Shared by both sides; the helper builds it without the program's
// libraries.
class ScriptHostFrame
{
public:
    static constexpr int kHeaderBytes = 4;
    // A script of 1 MiB escaped into JSON stays well below it.
    static constexpr int kMaxPayloadBytes = 8 * 1024 * 1024;

    enum class Take { Frame, NeedMore, Bad };

    static QByteArray encode(const QJsonObject &message);
    // Takes the first whole frame off the front of `buffer` into *message.
    // NeedMore leaves the buffer as it was; Bad means a length over the cap
    // or a payload that is not one JSON object (the stream cannot go on).
    static Take take(QByteArray *buffer, QJsonObject *message);
};
