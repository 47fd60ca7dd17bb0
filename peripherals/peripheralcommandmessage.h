#pragma once

#include <QJsonObject>
#include <QString>

// Values of the peripheral command family of the model-specific peripheral
// dialogs, as the readers take them out of a reply and the builders put
// them into a set command.

// One entry of "ios": an IO pin (dir and val) or a side of the IO/IR panel
// (mode and val; the input side is id 0, the output side id 1).
struct PeripheralIoEntry
{
    int id = 0;
    int dir = 0;  // 1 input, 0 output
    int mode = 0; // 3 plain IO; 2 IR input, 1 IR output
    int val = 0;  // 1 high, 0 low
};

// One forwarding target of "setremote"/"getremote": where the device passes
// what arrives on its RS232 (type 0), RS485 (1) or IR (2) input.
struct PeripheralRemoteTarget
{
    int type = 0;
    QString ip;
    int port = 0;
};

// One IO forwarding target of "setioremote"/"getioremote": id 0 IO1, id 1 IO2;
// type 0 the pin itself, 1 the relay.
struct PeripheralIoRemoteTarget
{
    int id = 0;
    int type = 0;
    QString ip;
    int port = 0;
};

// One local receive port of "getlocal": type 0 RS232 UDP, 1 RS485 UDP, 2 IR
// UDP, 3 IR learning TCP, 4 IO/relay UDP.
struct PeripheralLocalPort
{
    int type = 0;
    int port = 0;
};

// A datagram matched to the query it answers.
struct PeripheralReply
{
    enum Kind {
        Ignored,   // another sender
        Malformed, // no JSON document, or far too long for an answer
        Unmatched, // no "cmd" or none of the queries (answers to set commands)
        GetIo,
        GetRelay,
        GetUart,
        GetRemote,
        GetIoRemote,
        GetUartSel,
        GetLocal,
        GetMouseConfig
    };
    Kind kind = Ignored;
    QJsonObject object;
};
