#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

#include <cstdint>

// Values carried by the F5 03 control frames of a device's peripheral side.

// Serial settings of subcommands 0x0F (set) and 0x10 (query reply).
struct UartFrameSettings
{
    uint32_t baudrate = 0;
    int dataBits = 0;
    int stopBits = 0;
    int parity = 0; // 0 none, 1 odd, 2 even
};

// One forwarding target of subcommands 0x13 and 0x14: where the device passes
// what arrives on one of its channels.
struct ForwardTarget
{
    uint32_t kind = 0; // 0 RS232, 1 IO, 2 IR
    QString ip;        // dotted text, first number first
    uint32_t port = 0;
};

// The device's own receive ports (reply of 0x16).
struct LocalPorts
{
    uint32_t rs232UdpPort = 0;
    uint32_t ioUdpPort = 0;
    uint32_t irUdpPort = 0;
    uint32_t irLearnTcpPort = 0;
};

// One decoded reply frame. Only the fields of its kind are meaningful.
struct ControlFrameReply
{
    enum Kind { Invalid, PinMode, OutputLevel, InputLevel, Uart, Remote, Local, Other };
    Kind kind = Invalid;
    int subcmd = -1;
    int value = 0; // PinMode: the mode byte; OutputLevel/InputLevel: the level byte
    UartFrameSettings uart;
    QVector<ForwardTarget> targets; // Remote: records of kind 0, 1 or 2 only
    LocalPorts local;
};

// What the peripheral panel applies: the form's values in one struct.
struct DevParamSettings
{
    enum PinMode { NoMode = 0, IrReceive = 1, IrSend = 2, Io = 3 };
    UartFrameSettings uart;
    int mode = NoMode;
    bool outputHigh = false;
    ForwardTarget targets[3]; // RS232, IO, IR in this order
};

Q_DECLARE_METATYPE(UartFrameSettings)
Q_DECLARE_METATYPE(ForwardTarget)
Q_DECLARE_METATYPE(LocalPorts)
