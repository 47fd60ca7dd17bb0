#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "peripherals/midcontrolmessage.h"
#include "peripherals/uartinfo.h"

// The command set of a central-control box: compact JSON objects, one per UDP
// datagram to port 16500. The box repeats a query's name in "cmd" and puts its
// payload beside it at the top level.
namespace MidControlCodec {

constexpr quint16 kBoxPort = 16500;

// Query names, in the order the dialog sends them.
extern const char kGetVersion[];
extern const char kGetRs232Info[];
extern const char kGetRs232Local[];
extern const char kGetRs232Remote[];
extern const char kGetRs485Info[];
extern const char kGetRs485Local[];
extern const char kGetRs485Remote[];
extern const char kGetIoInfo[];
extern const char kGetRelayInfo[];
extern const char kGetIrLocal[];
extern const char kGetIrRemote[];

extern const char kSetRs232Info[];
extern const char kSetRs232Remote[];
extern const char kSetRs485Info[];
extern const char kSetRs485Remote[];
extern const char kSetIoInfo[];
extern const char kSetRelayInfo[];
extern const char kSetIrRemote[];

// Payload keys of the replies.
extern const char kUartsKey[];
extern const char kRs232Key[];
extern const char kRs485Key[];
extern const char kIosKey[];
extern const char kRelaysKey[];
extern const char kIrKey[];

// The eleven query names in sending order.
QStringList queryNames();
// {"cmd":"<name>"}
QByteArray queryText(const QString &name);

// Set commands, keys in ascending order as a JSON object writes them.
QByteArray buildSetUart(const QString &cmd, const UartInfo &uart);
QByteArray buildSetEndpoint(const QString &cmd, const CtUdpInfo &endpoint);
QByteArray buildSetIo(const CtIoInfo &io);
QByteArray buildSetRelay(const CtRelayInfo &relay);

// Reading a reply's array into a list, storing by id (a record with the same
// id is overwritten in place, others are appended). False, and the list
// untouched, when the member is missing or not an array; elements that fail
// their test are skipped one by one.
bool readUarts(const QJsonObject &reply, QVector<UartInfo> &list);
bool readEndpoints(const QJsonObject &reply, const QString &key, QVector<CtUdpInfo> &list);
bool readIos(const QJsonObject &reply, QVector<CtIoInfo> &list);
bool readRelays(const QJsonObject &reply, QVector<CtRelayInfo> &list);

// Clears the field and copies at most 19 bytes of the text's Latin-1 form.
void setEndpointIp(CtUdpInfo &endpoint, const QString &ip);
QString endpointIp(const CtUdpInfo &endpoint);

// The record with that id, or null.
template <typename T>
T *findById(QVector<T> &list, int id)
{
    for (T &r : list) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}
template <typename T>
const T *findById(const QVector<T> &list, int id)
{
    for (const T &r : list) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// A forwarding address the box can use: four dotted decimal numbers 0..255
// without leading zeros.
bool isDottedQuad(const QString &ip);
bool isPortNumber(int port);

} // namespace MidControlCodec
