/*
 * Turns records into JSON command texts and reads the arrays in the box's replies back into record
 * lists. Each builder fills one object and passes it to compact(); each reader fetches its array,
 * tests the elements, converts the numbers through toInt32 and merges the records through
 * storeById. Merging removes nothing, so a caller that wants a list to match the box has to empty
 * it before the reply is read. The functions keep no state between calls.
 */
#include "peripherals/midcontrolcodec.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace MidControlCodec {

const char kGetVersion[] = "get_ct_version";
const char kGetRs232Info[] = "get_ct_rs232_info";
const char kGetRs232Local[] = "get_ct_rs232_local";
const char kGetRs232Remote[] = "get_ct_rs232_remote";
const char kGetRs485Info[] = "get_ct_rs485_info";
const char kGetRs485Local[] = "get_ct_rs485_local";
const char kGetRs485Remote[] = "get_ct_rs485_remote";
const char kGetIoInfo[] = "get_ct_io_info";
const char kGetRelayInfo[] = "get_ct_relay_info";
const char kGetIrLocal[] = "get_ct_ir_local";
const char kGetIrRemote[] = "get_ct_ir_remote";

const char kSetRs232Info[] = "set_ct_rs232_info";
const char kSetRs232Remote[] = "set_ct_rs232_remote";
const char kSetRs485Info[] = "set_ct_rs485_info";
const char kSetRs485Remote[] = "set_ct_rs485_remote";
const char kSetIoInfo[] = "set_ct_io_info";
const char kSetRelayInfo[] = "set_ct_relay_info";
const char kSetIrRemote[] = "set_ct_ir_remote";

const char kUartsKey[] = "uarts";
const char kRs232Key[] = "RS232";
const char kRs485Key[] = "RS485";
const char kIosKey[] = "ios";
const char kRelaysKey[] = "relays";
const char kIrKey[] = "IR";

namespace {

const QString kCmd = QStringLiteral("cmd");
const QString kId = QStringLiteral("id");
const QString kBaudrate = QStringLiteral("baudrate");
const QString kDatawidth = QStringLiteral("datawidth");
const QString kStopbit = QStringLiteral("stopbit");
const QString kParity = QStringLiteral("parity");
const QString kIp = QStringLiteral("ip");
const QString kPort = QStringLiteral("port");
const QString kMode = QStringLiteral("mode");
const QString kDir = QStringLiteral("dir");
const QString kVal = QStringLiteral("val");
const QString kStatus = QStringLiteral("status");

// A number cut to a whole value and clamped to int32; anything else 0.
int32_t toInt32(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // NaN compares false with both limits below, so it would slip through to the cast.
    if (std::isnan(d))
        return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined. So 1e12 gives 2147483647, while 3.9 and -3.9 are cut to 3 and -3.
    if (d >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (d <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(d);
}

// QJsonObject sorts its keys, so the order of the inserts in the builders has no effect: id 0, dir
// 1, val 0 becomes {"cmd":"set_ct_io_info","dir":1,"id":0,"val":0}.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Overwriting in place keeps a record's position, and with it the order of the entries shown from
// the list. An append may move the storage, so pointers from findById must not be held across a
// read.
template <typename T>
void storeById(QVector<T> &list, const T &record)
{
    if (T *existing = findById(list, record.id)) {
        *existing = record;
        return;
    }
    list.append(record);
}

bool arrayOf(const QJsonObject &reply, const QString &key, QJsonArray *out)
{
    // A missing key yields an undefined value, which fails the same test as a value of the wrong
    // type.
    const QJsonValue v = reply.value(key);
    if (!v.isArray())
        return false;
    *out = v.toArray();
    return true;
}

} // namespace

QStringList queryNames()
{
    return {QString::fromLatin1(kGetVersion),     QString::fromLatin1(kGetRs232Info),
            QString::fromLatin1(kGetRs232Local),  QString::fromLatin1(kGetRs232Remote),
            QString::fromLatin1(kGetRs485Info),   QString::fromLatin1(kGetRs485Local),
            QString::fromLatin1(kGetRs485Remote), QString::fromLatin1(kGetIoInfo),
            QString::fromLatin1(kGetRelayInfo),   QString::fromLatin1(kGetIrLocal),
            QString::fromLatin1(kGetIrRemote)};
}

QByteArray queryText(const QString &name)
{
    QJsonObject o;
    o.insert(kCmd, name);
    return compact(o);
}

QByteArray buildSetUart(const QString &cmd, const UartInfo &u)
{
    QJsonObject o;
    o.insert(kCmd, cmd);
    o.insert(kId, u.id);
    o.insert(kBaudrate, u.baudrate);
    o.insert(kDatawidth, u.datawidth);
    o.insert(kStopbit, u.stopbit);
    o.insert(kParity, u.parity);
    return compact(o);
}

// The address and port go out as stored, without a check here; MidControlController runs
// checkEndpoint before it calls this.
QByteArray buildSetEndpoint(const QString &cmd, const CtUdpInfo &e)
{
    QJsonObject o;
    o.insert(kCmd, cmd);
    o.insert(kId, e.id);
    o.insert(kIp, endpointIp(e));
    o.insert(kPort, e.port);
    return compact(o);
}

// The mode that readIos stores is not sent back; only direction and level can be set.
QByteArray buildSetIo(const CtIoInfo &io)
{
    QJsonObject o;
    o.insert(kCmd, QString::fromLatin1(kSetIoInfo));
    o.insert(kId, io.id);
    o.insert(kDir, io.dir);
    o.insert(kVal, io.val);
    return compact(o);
}

QByteArray buildSetRelay(const CtRelayInfo &r)
{
    QJsonObject o;
    o.insert(kCmd, QString::fromLatin1(kSetRelayInfo));
    o.insert(kId, r.id);
    o.insert(kStatus, r.status);
    return compact(o);
}

bool readUarts(const QJsonObject &reply, QVector<UartInfo> &list)
{
    // An empty array is a valid reply: the result is true and the list stays as it was.
    QJsonArray a;
    if (!arrayOf(reply, QString::fromLatin1(kUartsKey), &a))
        return false;
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        // Only the presence of the keys is tested; a value that is no number reads 0.
        if (!e.contains(kId) || !e.contains(kBaudrate) || !e.contains(kDatawidth)
            || !e.contains(kStopbit) || !e.contains(kParity))
            continue;
        UartInfo u;
        u.id = toInt32(e.value(kId));
        u.baudrate = toInt32(e.value(kBaudrate));
        u.datawidth = toInt32(e.value(kDatawidth));
        u.stopbit = toInt32(e.value(kStopbit));
        u.parity = toInt32(e.value(kParity));
        storeById(list, u);
    }
    return true;
}

bool readEndpoints(const QJsonObject &reply, const QString &key, QVector<CtUdpInfo> &list)
{
    QJsonArray a;
    if (!arrayOf(reply, key, &a))
        return false;
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        // Stricter than readUarts: the types are tested here, so an element with a port given as
        // text is skipped instead of being stored with port 0.
        if (!e.value(kId).isDouble() || !e.value(kIp).isString() || !e.value(kPort).isDouble())
            continue;
        CtUdpInfo u;
        u.id = toInt32(e.value(kId));
        u.port = toInt32(e.value(kPort));
        setEndpointIp(u, e.value(kIp).toString());
        storeById(list, u);
    }
    return true;
}

bool readIos(const QJsonObject &reply, QVector<CtIoInfo> &list)
{
    QJsonArray a;
    if (!arrayOf(reply, QString::fromLatin1(kIosKey), &a))
        return false;
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        if (!e.value(kId).isDouble() || !e.value(kMode).isDouble() || !e.value(kDir).isDouble()
            || !e.value(kVal).isDouble())
            continue;
        CtIoInfo io;
        io.id = toInt32(e.value(kId));
        io.mode = toInt32(e.value(kMode));
        io.dir = toInt32(e.value(kDir));
        io.val = toInt32(e.value(kVal));
        storeById(list, io);
    }
    return true;
}

bool readRelays(const QJsonObject &reply, QVector<CtRelayInfo> &list)
{
    QJsonArray a;
    if (!arrayOf(reply, QString::fromLatin1(kRelaysKey), &a))
        return false;
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        if (!e.value(kId).isDouble() || !e.value(kStatus).isDouble())
            continue;
        CtRelayInfo r;
        r.id = toInt32(e.value(kId));
        r.status = toInt32(e.value(kStatus));
        storeById(list, r);
    }
    return true;
}

void setEndpointIp(CtUdpInfo &endpoint, const QString &ip)
{
    std::memset(endpoint.ip, 0, sizeof endpoint.ip);
    const QByteArray bytes = ip.toLatin1();
    // One byte less than the field is copied at most, so the last byte stays zero and ends the
    // text.
    std::memcpy(endpoint.ip, bytes.constData(), size_t(qMin(bytes.size(), CtUdpInfo::kIpSize - 1)));
}

QString endpointIp(const CtUdpInfo &endpoint)
{
    // The length is bounded by the field size, so reading stops there even if no zero byte is
    // found.
    return QString::fromLatin1(endpoint.ip, int(qstrnlen(endpoint.ip, CtUdpInfo::kIpSize)));
}

bool isDottedQuad(const QString &ip)
{
    // split() keeps empty parts, so "1..2.3" also gives four parts and is refused only by the
    // isEmpty() test below.
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        // At most three characters keeps toInt() below 1000, far from overflow. A lone "0" passes,
        // "01" does not.
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p.at(0) == QLatin1Char('0')))
            return false;
        // Comparing with '0' and '9' admits ASCII digits only; signs, spaces and other scripts'
        // digits are refused.
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

bool isPortNumber(int port)
{
    return port >= 0 && port <= 65535;
}

} // namespace MidControlCodec
