#pragma once

#include <QByteArray>
#include <QJsonObject>

// One command of the external control channel (UDP port 6104), decoded.
struct ThirdControlCommand
{
    enum Kind { None, CallScene, SetWidget, ChangeVideo, ChangePage };

    Kind kind = None;
    // The whole object as received, every key kept, so receivers read their
    // own arguments ("id", "name", "url", ...) from it.
    QJsonObject object;
    int wallType = 0;
    int wallId = 0;
};

// Decodes the JSON objects that outside controllers send to the external
// control server. Anything that is not a complete command of the table comes
// back as kind None.
class ThirdControlCodec
{
public:
    static ThirdControlCommand decode(const QByteArray &datagram);
};
