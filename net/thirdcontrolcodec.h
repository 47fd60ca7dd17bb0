#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One command of the external control channel (UDP port 6104), decoded.
struct ThirdControlCommand
{
    // Invalid: a command of the table whose keys are all there, one of them
    // holding the wrong JSON type ("name": null, "wallid": "3"); the sender
    // is told, and it goes no further.
    enum Kind { None, CallScene, SetWidget, ChangeVideo, ChangePage, Invalid };

    Kind kind = None;
    // The whole object as received, every key kept, so receivers read their
    // own arguments ("id", "name", "url", ...) from it.
    QJsonObject object;
    int wallType = 0;
    int wallId = 0;
};

// Decodes the JSON objects that outside controllers send to the external
// control server. Anything that is not a complete command of the table comes
// back as kind None; a complete one with a key of the wrong type as Invalid.
// The scene keys ("wallid", "walltype", "id") are numbers, the element keys
// ("name", "page", "url") texts.
class ThirdControlCodec
{
public:
    static constexpr int kLoggedBytes = 512;

    static ThirdControlCommand decode(const QByteArray &datagram);

    // The datagram as a log may show it: secrets hidden, then its first
    // kLoggedBytes bytes as UTF-8 with control characters escaped (no line of
    // it can pass for a log line of its own), and the full size when it was cut.
    static QString loggable(const QByteArray &datagram);
};
