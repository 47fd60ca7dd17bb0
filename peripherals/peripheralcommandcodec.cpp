/*
 * Turns the peripheral dialogs' values into compact JSON command texts and their replies back into
 * values. Each buildSet function fills an object begun by command() and serialises it through
 * compact(). For a reply, matchReply() comes first and names the kind, which tells the caller
 * which reader fits the object. The array readers walk their payload with eachObject() and check
 * its fields one by one. Nothing here keeps state or sends, and the builders do not check length;
 * that is left to fitsCommand().
 */
#include "peripherals/peripheralcommandcodec.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "app/untrustedjson.h"
#include "peripherals/midcontrolcodec.h"

namespace PeripheralCommandCodec {

namespace {

const char kCmd[] = "cmd";

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject command(const char *name)
{
    QJsonObject o;
    o.insert(QLatin1String(kCmd), QLatin1String(name));
    return o;
}

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// A whole number within int, nothing else (a text or 2.5 is no id).
bool wholeNumber(const QJsonObject &o, const char *k, int *out)
{
    const QJsonValue v = o.value(key(k));
    if (!v.isDouble())
        return false;
    // JSON numbers arrive as double. The range is tested before the cast because converting a
    // double outside int's range is undefined. So 2.0 gives 2, while 2.5 and 3000000000 are
    // refused and leave `out` untouched.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return false;
    *out = int(d);
    return true;
}

bool text(const QJsonObject &o, const char *k, QString *out)
{
    const QJsonValue v = o.value(key(k));
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

// Replies by "cmd", in the order they are compared.
struct Route
{
    const char *name;
    PeripheralReply::Kind kind;
};
// Read in both directions: matchReply() goes from name to kind, replyName() from kind to name. A
// kind without a row here gets an empty name, and its reply would end as Unmatched.
const Route kRoutes[] = {
    {"getio", PeripheralReply::GetIo},
    {"getrelay", PeripheralReply::GetRelay},
    {"getuart", PeripheralReply::GetUart},
    {"getremote", PeripheralReply::GetRemote},
    {"getioremote", PeripheralReply::GetIoRemote},
    {"getuartsel", PeripheralReply::GetUartSel},
    {"getlocal", PeripheralReply::GetLocal},
    {"getmouseconfig", PeripheralReply::GetMouseConfig},
};

// Calls `take` for each object entry of the payload array; false when the
// payload is missing or not an array (entries that are no object are skipped).
template <typename Take>
bool eachObject(const QJsonObject &reply, const char *k, Take take)
{
    const QJsonValue v = reply.value(key(k));
    if (!v.isArray())
        return false;
    // The return value speaks only for the array itself: an empty array, or one whose entries are
    // all skipped, still gives true.
    for (const QJsonValue &entry : v.toArray()) {
        if (entry.isObject())
            take(entry.toObject());
    }
    return true;
}

} // namespace

QList<QByteArray> queryTexts()
{
    return {QByteArrayLiteral(R"({"cmd":"getio"})"),
            QByteArrayLiteral(R"({"cmd":"getrelay"})"),
            QByteArrayLiteral(R"({"cmd":"getuart"})"),
            QByteArrayLiteral(R"({"cmd":"getuartsel"})"),
            QByteArrayLiteral(R"({"cmd":"getremote"})"),
            QByteArrayLiteral(R"({"cmd":"getioremote"})"),
            QByteArrayLiteral(R"({"cmd":"getlocal"})"),
            QByteArrayLiteral(R"({"cmd":"getmouseconfig", "id":0})")};
}

QList<QByteArray> reducedQueryTexts()
{
    return {QByteArrayLiteral(R"({"cmd":"getuart"})"),
            QByteArrayLiteral(R"({"cmd":"getuartsel"})"),
            QByteArrayLiteral(R"({"cmd":"getremote"})"),
            QByteArrayLiteral(R"({"cmd":"getlocal"})")};
}

// --- Set commands -------------------------------------------------------------

QByteArray buildSetIo(const QVector<PeripheralIoEntry> &entries, IoForm form)
{
    QJsonArray ios;
    for (const PeripheralIoEntry &e : entries) {
        QJsonObject o;
        o.insert(key("dir"), e.dir);
        o.insert(key("id"), e.id);
        // "dir" is written in both forms, "mode" only for the panel, so a mode set on a plain pin
        // entry is dropped here.
        if (form == IoForm::IoIr)
            o.insert(key("mode"), e.mode);
        o.insert(key("val"), e.val);
        ios.append(o);
    }
    QJsonObject o = command("setio");
    o.insert(key("ios"), ios);
    return compact(o);
}

// For example (true, false, 1) gives {id 0, dir 1, mode 3, val 0} and {id 1, dir 0, mode 1, val
// 1}. The output level is passed on even when the output side is set to IR.
QVector<PeripheralIoEntry> ioIrEntries(bool inputIsIo, bool outputIsIo, int outputLevel)
{
    PeripheralIoEntry in;
    in.id = kIoIrInputId;
    in.dir = 1;
    in.mode = inputIsIo ? kModeIo : kModeIrIn;
    in.val = 0;
    PeripheralIoEntry out;
    out.id = kIoIrOutputId;
    out.dir = 0;
    out.mode = outputIsIo ? kModeIo : kModeIrOut;
    out.val = outputLevel;
    return {in, out};
}

QByteArray buildSetUart(const QVector<UartInfo> &uarts)
{
    QJsonArray list;
    for (const UartInfo &u : uarts) {
        QJsonObject o;
        o.insert(key("baudrate"), u.baudrate);
        o.insert(key("datawidth"), u.datawidth);
        o.insert(key("id"), u.id);
        o.insert(key("parity"), u.parity);
        o.insert(key("stopbit"), u.stopbit);
        list.append(o);
    }
    QJsonObject o = command("setuart");
    o.insert(key("uarts"), list);
    return compact(o);
}

QByteArray buildSetRemote(const QVector<PeripheralRemoteTarget> &targets)
{
    QJsonArray list;
    for (const PeripheralRemoteTarget &t : targets) {
        QJsonObject o;
        o.insert(key("port"), t.port);
        o.insert(key("remoteip"), t.ip);
        o.insert(key("type"), t.type);
        list.append(o);
    }
    QJsonObject o = command("setremote");
    o.insert(key("remote"), list);
    return compact(o);
}

QByteArray buildSetIoRemote(const QVector<PeripheralIoRemoteTarget> &targets)
{
    QJsonArray list;
    for (const PeripheralIoRemoteTarget &t : targets) {
        QJsonObject o;
        o.insert(key("id"), t.id);
        o.insert(key("ip"), t.ip);
        o.insert(key("port"), t.port);
        o.insert(key("type"), t.type);
        list.append(o);
    }
    QJsonObject o = command("setioremote");
    o.insert(key("remote"), list);
    return compact(o);
}

QByteArray buildSetUartSel(int id)
{
    QJsonObject o = command("setuartsel");
    if (id >= 0)
        o.insert(key("id"), id);
    return compact(o);
}

QByteArray buildSetRelay(int status)
{
    // The command takes a list, but only relay 0 is written, the same id that readRelay() looks
    // for.
    QJsonObject relay;
    relay.insert(key("id"), 0);
    relay.insert(key("status"), status);
    QJsonObject o = command("setrelay");
    o.insert(key("relays"), QJsonArray{relay});
    return compact(o);
}

QByteArray buildSetMouseConfig(int deviceType)
{
    QJsonObject o = command("setmouseconfig");
    o.insert(key("mousedevicetype"), deviceType);
    return compact(o);
}

bool fitsCommand(const QByteArray &text)
{
    // The size is in bytes, not characters: 511 bytes pass and leave room for the terminating
    // zero, 512 do not.
    return !text.isEmpty() && text.size() <= kMaxCommandBytes;
}

// --- Replies ------------------------------------------------------------------

PeripheralReply matchReply(const QString &senderIp, const QString &deviceIp, const QByteArray &datagram)
{
    // The kind starts as Ignored and is raised as each stage is passed, so an early return reports
    // how far the datagram got. Addresses are compared as text, and an empty device address
    // matches nothing, not even an empty sender.
    PeripheralReply r;
    if (deviceIp.isEmpty() || senderIp != deviceIp)
        return r;
    r.kind = PeripheralReply::Malformed;
    // Bytes after the first zero are dropped before the length check, so a 15-byte {"cmd":"getio"}
    // followed by a zero and padding is read as those 15 bytes. A datagram that starts with a zero
    // leaves nothing and stays Malformed.
    const int zero = datagram.indexOf('\0');
    const QByteArray json = zero >= 0 ? datagram.left(zero) : datagram;
    if (json.isEmpty() || json.size() > kMaxReplyBytes)
        return r;
    const QJsonDocument doc = parseUntrustedJson(json);
    if (doc.isNull())
        return r;
    r.kind = PeripheralReply::Unmatched;
    r.object = doc.isObject() ? doc.object() : QJsonObject();
    const QJsonValue cmd = r.object.value(QLatin1String(kCmd));
    if (!cmd.isString())
        return r;
    const QString name = cmd.toString();
    for (const Route &route : kRoutes) {
        if (name == QLatin1String(route.name)) {
            r.kind = route.kind;
            break;
        }
    }
    return r;
}

QString replyName(PeripheralReply::Kind kind)
{
    for (const Route &route : kRoutes) {
        if (route.kind == kind)
            return QString::fromLatin1(route.name);
    }
    return QString();
}

bool readIo(const QJsonObject &reply, IoForm form, QVector<PeripheralIoEntry> *entries)
{
    // Cleared before the payload is looked at, so a false return leaves an empty list rather than
    // the entries of an earlier reply.
    entries->clear();
    return eachObject(reply, "ios", [&](const QJsonObject &o) {
        PeripheralIoEntry e;
        if (!wholeNumber(o, "id", &e.id) || !wholeNumber(o, "val", &e.val))
            return;
        // Only the key that belongs to the form is required; the other field keeps its default 0.
        // An entry with id 2, val 1 and dir 0 but no mode is taken for Pins and skipped for IoIr.
        const bool shaped = form == IoForm::Pins ? wholeNumber(o, "dir", &e.dir) : wholeNumber(o, "mode", &e.mode);
        if (shaped && e.id >= 0 && e.id < kIoPinCount)
            entries->append(e);
    });
}

bool readRelay(const QJsonObject &reply, int *status)
{
    // The result of eachObject() is not enough here, since an array without a usable entry for id
    // 0 must give false too. `status` is written only after both fields were read, so a broken
    // entry leaves it unchanged.
    bool found = false;
    eachObject(reply, "relays", [&](const QJsonObject &o) {
        int id = 0;
        int s = 0;
        if (wholeNumber(o, "id", &id) && wholeNumber(o, "status", &s) && id == 0) {
            *status = s;
            found = true;
        }
    });
    return found;
}

bool readUarts(const QJsonObject &reply, QVector<UartInfo> *uarts)
{
    uarts->clear();
    return eachObject(reply, "uarts", [&](const QJsonObject &o) {
        // The id is not limited here, so a caller must check it before using it as an index.
        UartInfo u;
        if (wholeNumber(o, "id", &u.id) && wholeNumber(o, "baudrate", &u.baudrate)
            && wholeNumber(o, "datawidth", &u.datawidth) && wholeNumber(o, "stopbit", &u.stopbit)
            && wholeNumber(o, "parity", &u.parity))
            uarts->append(u);
    });
}

bool readUartSel(const QJsonObject &reply, int *choice)
{
    // This reply carries its value at the top level instead of in an array. Ids 1 to 3 pass
    // through, while 0, 4 or -1 become choice 0.
    int id = 0;
    if (!wholeNumber(reply, "id", &id))
        return false;
    *choice = id >= 1 && id <= kUartSelRs485 ? id : 0;
    return true;
}

bool readRemote(const QJsonObject &reply, QVector<PeripheralRemoteTarget> *targets)
{
    targets->clear();
    return eachObject(reply, "remote", [&](const QJsonObject &o) {
        PeripheralRemoteTarget t;
        if (wholeNumber(o, "type", &t.type) && text(o, "remoteip", &t.ip) && wholeNumber(o, "port", &t.port)
            && t.type >= 0 && t.type < kRemoteTypeCount)
            targets->append(t);
    });
}

bool readIoRemote(const QJsonObject &reply, QVector<PeripheralIoRemoteTarget> *targets)
{
    targets->clear();
    // The payload key is "remote" as in readRemote(), but the address is under "ip" instead of
    // "remoteip". The caller must therefore pick the reader by the reply's kind, not by the
    // payload key.
    return eachObject(reply, "remote", [&](const QJsonObject &o) {
        PeripheralIoRemoteTarget t;
        if (wholeNumber(o, "id", &t.id) && wholeNumber(o, "type", &t.type) && text(o, "ip", &t.ip)
            && wholeNumber(o, "port", &t.port) && t.id >= 0 && t.id < kIoRemoteCount)
            targets->append(t);
    });
}

bool readLocal(const QJsonObject &reply, QVector<PeripheralLocalPort> *ports)
{
    ports->clear();
    return eachObject(reply, "local", [&](const QJsonObject &o) {
        // The bounds on the type let a caller index a table of kLocalTypeCount elements with it.
        PeripheralLocalPort p;
        if (wholeNumber(o, "type", &p.type) && wholeNumber(o, "port", &p.port) && p.type >= 0
            && p.type < kLocalTypeCount)
            ports->append(p);
    });
}

bool readMouseConfig(const QJsonObject &reply, int *deviceType)
{
    int type = 0;
    if (!wholeNumber(reply, "mousedevicetype", &type))
        return false;
    *deviceType = type == 0 ? kMouseHost : kMouseDevice;
    return true;
}

// --- The operator's fields ----------------------------------------------------

TargetCheck checkTarget(const QString &ip, const QString &portText, int *port)
{
    // The address is judged first, so when both fields are bad the result is TargetBadIp.
    if (!ip.isEmpty() && !MidControlCodec::isDottedQuad(ip))
        return TargetBadIp;
    int value = 0;
    if (!portText.isEmpty()) {
        // At most five digits means at most 99999, so toInt() cannot overflow: "65536" gets
        // through to the range check and fails there. Leading zeros count towards the length, so
        // "000080" is refused.
        if (portText.size() > 5)
            return TargetBadPort;
        // toInt() alone would also accept a sign or surrounding blanks; this lets only the ASCII
        // digits through.
        for (const QChar c : portText) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return TargetBadPort;
        }
        value = portText.toInt();
        if (value > 65535)
            return TargetBadPort;
    }
    // `port` may be null when only the verdict is wanted, and it is left untouched on a bad field.
    if (port)
        *port = value;
    return TargetOk;
}

} // namespace PeripheralCommandCodec
