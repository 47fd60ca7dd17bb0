#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include "peripherals/peripheralcommandmessage.h"
#include "peripherals/uartinfo.h"

// The JSON command family of the model-specific peripheral dialogs, one
// compact object per UDP datagram to port 6004: the fixed query texts, the
// set commands (written by QJsonDocument, so keys in ascending order), the
// matching of a reply to its query and the readers of the replies. Replies
// carry "cmd" and their payload key at the top level, not under "data".
namespace PeripheralCommandCodec {

constexpr quint16 kCommandPort = 6004;
// The devices take a command through a 512-byte buffer with its terminating
// zero; a longer text would be cut there, so it is refused here.
constexpr int kMaxCommandBytes = 511;
// The longest answer of this family is a few hundred bytes; a text far
// beyond that is no answer to these queries and is not parsed.
constexpr int kMaxReplyBytes = 8192;

constexpr int kIoPinCount = 8;
// Port ids of "setuart"/"getuart": the first RS232 port and the RS485 port.
constexpr int kUartRs232Id = 0;
constexpr int kUartRs485Id = 3;
// Receive choices of "setuartsel"/"getuartsel": three RS232 ports, then RS485.
constexpr int kUartSelRs485 = 3;
// "mode" of the IO/IR panel.
constexpr int kModeIo = 3;
constexpr int kModeIrIn = 2;
constexpr int kModeIrOut = 1;
// Entries of the IO/IR panel in "ios".
constexpr int kIoIrInputId = 0;
constexpr int kIoIrOutputId = 1;
constexpr int kRemoteTypeCount = 3;   // RS232, RS485, IR
constexpr int kIoRemoteCount = 2;     // IO1, IO2
constexpr int kLocalTypeCount = 5;    // RS232, RS485, IR, IR learning, IO/relay
constexpr int kMouseHost = 0;
constexpr int kMouseDevice = 1;

// The eight queries in their sending order; the texts are fixed as the
// devices expect them (the last one has a blank after the comma).
QList<QByteArray> queryTexts();
// The four of the reduced dialog: getuart, getuartsel, getremote, getlocal.
QList<QByteArray> reducedQueryTexts();

// The two shapes of "ios": IO pins carry dir and val, the IO/IR panel mode
// and val (and a fixed dir).
enum class IoForm { Pins, IoIr };

// Set commands. Each gives the compact text; fitsCommand tells whether the
// devices can take it.
QByteArray buildSetIo(const QVector<PeripheralIoEntry> &entries, IoForm form);
// The two entries of the IO/IR panel: input side {dir 1, mode 3 or 2, val 0},
// output side {dir 0, mode 3 or 1, val}.
QVector<PeripheralIoEntry> ioIrEntries(bool inputIsIo, bool outputIsIo, int outputLevel);
QByteArray buildSetUart(const QVector<UartInfo> &uarts);
QByteArray buildSetRemote(const QVector<PeripheralRemoteTarget> &targets);
QByteArray buildSetIoRemote(const QVector<PeripheralIoRemoteTarget> &targets);
// A negative id (no receive choice selected) leaves "id" out.
QByteArray buildSetUartSel(int id);
QByteArray buildSetRelay(int status);
QByteArray buildSetMouseConfig(int deviceType);
bool fitsCommand(const QByteArray &text);

// A datagram taken only from the device asked (the sender's text equal to
// the device's), read up to its first zero byte, parsed as untrusted JSON
// and matched on "cmd" in the order getio, getrelay, getuart, getremote,
// getioremote, getuartsel, getlocal, getmouseconfig. A document that is no
// object is Unmatched with an empty object.
PeripheralReply matchReply(const QString &senderIp, const QString &deviceIp, const QByteArray &datagram);
// The "cmd" of the query a reply kind answers; empty for the others.
QString replyName(PeripheralReply::Kind kind);

// Readers: false when the payload is missing or of the wrong JSON type.
// Entries that are not objects, lack a key, or carry a value of the wrong
// type (ids, types and numbers must be whole numbers, addresses strings) are
// skipped.
// Entries with 0 <= id < 8 and dir and val (Pins) or mode and val (IoIr).
bool readIo(const QJsonObject &reply, IoForm form, QVector<PeripheralIoEntry> *entries);
// The status of the entry with id 0 (the last one, when repeated).
bool readRelay(const QJsonObject &reply, int *status);
// Entries with all five keys, any id; an empty array is read too.
bool readUarts(const QJsonObject &reply, QVector<UartInfo> *uarts);
// 1, 2 and 3 give those choices, any other whole number choice 0.
bool readUartSel(const QJsonObject &reply, int *choice);
// Entries of types 0 to 2.
bool readRemote(const QJsonObject &reply, QVector<PeripheralRemoteTarget> *targets);
// Entries of ids 0 and 1, any type.
bool readIoRemote(const QJsonObject &reply, QVector<PeripheralIoRemoteTarget> *targets);
// Entries of types 0 to 4.
bool readLocal(const QJsonObject &reply, QVector<PeripheralLocalPort> *ports);
// 0 host, any other whole number device.
bool readMouseConfig(const QJsonObject &reply, int *deviceType);

// A forwarding target as the operator typed it: the address empty or a
// dotted IPv4 address; the port empty (sent as 0) or a decimal 0 to 65535.
enum TargetCheck { TargetOk, TargetBadIp, TargetBadPort };
TargetCheck checkTarget(const QString &ip, const QString &portText, int *port);

} // namespace PeripheralCommandCodec
