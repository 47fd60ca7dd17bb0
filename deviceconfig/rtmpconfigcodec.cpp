/*
 * Builds the JSON requests for a device's RTMP settings, reads its list reply into RtmpConfigInfo
 * entries, and masks stream URLs for the log. Requests and replies share the key names below. For
 * logging, redactForLog walks a whole message recursively and hands each string that looks like an
 * address to redactStreamUrl. The masked text is a copy, and the message itself stays unchanged.
 */
#include "deviceconfig/rtmpconfigcodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "app/jsonhelpers.h"
#include "deviceconfig/textlimits.h"

namespace {
const QLatin1String kCmd("cmd");
const QLatin1String kCode("code");
const QLatin1String kData("data");
const QLatin1String kId("id");
const QLatin1String kLocal("local");
const QLatin1String kStatus("status");
const QLatin1String kAudio("audio");
const QLatin1String kMaxServer("maxserver");
const QLatin1String kSourceUrl("sourceurl");
const QLatin1String kServerUrlArr("serverurlarr");
const QLatin1String kQuery("getrtmpconfig");
const QLatin1String kWrite("setrtmpconfig");
const QLatin1String kDelete("deletertmpconfig");
const QLatin1String kMask("***");
const QLatin1String kSchemeSeparator("://");

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The limit counts UTF-8 bytes, not characters, hence the way through UTF-8 and back.
QString fitted(const QString &text)
{
    return QString::fromUtf8(utf8Prefix(text, RtmpConfigCodec::kUrlMaxBytes));
}

void readInt(const QJsonObject &object, QLatin1String key, int *value)
{
    getJsonInt(object, key, value);
}

// The read results of the numbers are not looked at, so an entry is kept even when some of them
// are missing.
RtmpConfigInfo readEntry(const QJsonObject &object)
{
    RtmpConfigInfo entry;
    readInt(object, kId, &entry.id);
    readInt(object, kStatus, &entry.status);
    readInt(object, kLocal, &entry.local);
    readInt(object, kAudio, &entry.audio);
    readInt(object, kMaxServer, &entry.maxserver);
    QString source;
    if (getJsonString(object, kSourceUrl, &source) == kJsonOk)
        entry.sourceurl = fitted(source);
    QStringList servers;
    getJsonStringArray(object, kServerUrlArr, &servers);
    // Servers beyond kServerCount are dropped; with fewer, the remaining slots keep their initial
    // value.
    for (int i = 0; i < servers.size() && i < RtmpConfigInfo::kServerCount; ++i)
        entry.serverurl[size_t(i)] = fitted(servers.at(i));
    return entry;
}

// Declared ahead because arrays and objects call it for their elements while it calls them for
// nested values.
QJsonValue redactValue(const QJsonValue &value, bool isAddress);

QJsonArray redactArray(const QJsonArray &array, bool isAddress)
{
    QJsonArray out;
    for (const QJsonValue &v : array)
        out.append(redactValue(v, isAddress));
    return out;
}

QJsonObject redactObject(const QJsonObject &object)
{
    QJsonObject out;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Decided afresh for the keys of each object. Array elements instead inherit the flag of
        // the array, so every string under serverurlarr is masked.
        const bool isAddress = it.key() == kSourceUrl || it.key() == kServerUrlArr;
        out.insert(it.key(), redactValue(it.value(), isAddress));
    }
    return out;
}

QJsonValue redactValue(const QJsonValue &value, bool isAddress)
{
    if (value.isString()) {
        const QString text = value.toString();
        // A string under any other key is masked too once it contains "://".
        if (isAddress || text.contains(kSchemeSeparator))
            return RtmpConfigCodec::redactStreamUrl(text);
        return value;
    }
    if (value.isArray())
        return redactArray(value.toArray(), isAddress);
    if (value.isObject())
        return redactObject(value.toObject());
    return value;
}
} // namespace

QByteArray RtmpConfigCodec::queryRequest()
{
    return compact(QJsonObject {{kCmd, kQuery}});
}

QByteArray RtmpConfigCodec::writeRequest(int id, int status, const QString &sourceUrl, const QStringList &serverUrls)
{
    QJsonObject object {{kCmd, kWrite}, {kId, id}, {kStatus, status}};
    // The source address is sent only with a positive id; otherwise the key is left out
    // altogether.
    if (id > 0)
        object.insert(kSourceUrl, sourceUrl);
    QJsonArray servers;
    for (const QString &url : serverUrls) {
        // Empty addresses are skipped and later ones move up: "a", "", "b" is sent as two items.
        // The array is sent even when nothing is left in it.
        if (!url.isEmpty())
            servers.append(url);
    }
    object.insert(kServerUrlArr, servers);
    return compact(object);
}

QByteArray RtmpConfigCodec::deleteRequest(int id)
{
    return compact(QJsonObject {{kCmd, kDelete}, {kId, id}});
}

QString RtmpConfigCodec::command(const QJsonObject &message)
{
    QString cmd;
    getJsonString(message, kCmd, &cmd);
    return cmd;
}

// False means the reply belongs to another command and entries is untouched. True with an empty
// list covers a refused query as well as a device without entries.
bool RtmpConfigCodec::parseConfigList(const QJsonObject &reply, QVector<RtmpConfigInfo> *entries)
{
    if (command(reply) != kQuery)
        return false;
    entries->clear();
    // Starts as a failure, so a code that getJsonInt leaves unset is not taken for success.
    int code = 1;
    getJsonInt(reply, kCode, &code);
    const QJsonValue data = reply.value(kData);
    if (code != 0 || !data.isArray())
        return true;
    for (const QJsonValue &element : data.toArray()) {
        // Elements that are no objects are skipped, so an index in entries need not match the one
        // in the reply.
        if (element.isObject())
            entries->append(readEntry(element.toObject()));
    }
    return true;
}

QString RtmpConfigCodec::redactStreamUrl(const QString &url)
{
    if (url.isEmpty())
        return url;
    const int sep = url.indexOf(kSchemeSeparator);
    // Without a scheme the parts cannot be told apart, so the whole text is masked.
    if (sep < 0)
        return kMask;
    const int authorityStart = sep + kSchemeSeparator.size();
    int authorityEnd = authorityStart;
    while (authorityEnd < url.size()) {
        const QChar c = url.at(authorityEnd);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            break;
        ++authorityEnd;
    }
    QString out = url.left(authorityStart);
    const QString authority = url.mid(authorityStart, authorityEnd - authorityStart);
    // The last "@" counts, so a password that itself contains one is hidden completely; mid(at)
    // keeps the "@" before the host.
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    out += at >= 0 ? kMask + authority.mid(at) : authority;

    const QString rest = url.mid(authorityEnd);
    if (rest.isEmpty() || rest == QLatin1String("/"))
        return out + rest;
    // The first path part names the application on the server; what follows
    // it (the stream name with its key) and any query are hidden.
    int pathEnd = 0;
    // The query is cut off before slashes are searched, so in "/live?k=a/b" the slash after "a"
    // does not make "live?k=a" pass for an application name.
    while (pathEnd < rest.size() && rest.at(pathEnd) != QLatin1Char('?') && rest.at(pathEnd) != QLatin1Char('#'))
        ++pathEnd;
    const QString path = rest.left(pathEnd);
    // Starts at 1 to pass the leading slash. In "/live/key" it finds 5, and as 6 is below the size
    // 9, "/live/" is kept. For "/key" or "/live/" no second part follows, so the single part is
    // masked as well.
    const int second = path.indexOf(QLatin1Char('/'), 1);
    if (second > 0 && second + 1 < path.size())
        return out + path.left(second + 1) + kMask;
    return out + QLatin1String("/") + kMask;
}

QString RtmpConfigCodec::redactForLog(const QJsonObject &message)
{
    return QString::fromUtf8(compact(redactObject(message)));
}
