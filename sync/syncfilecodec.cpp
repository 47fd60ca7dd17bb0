/*
 * Builds the requests and the file header of a database exchange and reads the node's answers,
 * without touching a socket or keeping state. The parsers check the exact header length before
 * they read a word, so a caller can hand over a header cut to what really arrived and have it
 * rejected.
 */
#include "sync/syncfilecodec.h"

#include <QJsonObject>
#include <QJsonValue>

#include "app/untrustedjson.h"
#include "net/devicemessagecodec.h"
#include "sync/syncframe.h"

namespace SyncFileCodec {

QByteArray requestHeader(uint32_t type)
{
    return DeviceMessageCodec::makeDatagram(type, kHeaderSize);
}

QByteArray fileHeader(const QByteArray &fileName, uint32_t size)
{
    QByteArray header = DeviceMessageCodec::makeDatagram(kSendDatabase, kFileHeaderSize);
    // The length counts what follows the 20-byte message header: 68 bytes of name and size, then
    // the file. A file of 1000 bytes gives 1068 here and 1000 at offset 84. The sum is 32 bits
    // wide, so the caller must keep `size` at least 68 below the maximum.
    DeviceMessageCodec::putU32(header, kLengthOffset, size + uint32_t(kFileHeaderSize - kHeaderSize));
    DeviceMessageCodec::putText(header, kFileNameOffset, kFileNameSize, fileName);
    DeviceMessageCodec::putU32(header, kFileSizeOffset, size);
    return header;
}

QByteArray versionQuery()
{
    QJsonObject query;
    query.insert(QStringLiteral("cmd"), QStringLiteral("getsysconfig"));
    query.insert(QStringLiteral("name"), QStringLiteral("sys_setting"));
    query.insert(QStringLiteral("key"), QStringLiteral("db_version"));
    query.insert(QStringLiteral("msgtype"), 1);
    return SyncFrame::encodeCommand(query);
}

Answer parseAnswer(const QByteArray &header)
{
    if (header.size() != kHeaderSize)
        return Answer::Malformed;
    return DeviceMessageCodec::readU32(header, kAnswerWordOffset) == 0 ? Answer::Accepted : Answer::Refused;
}

bool parseFileHeader(const QByteArray &header, uint32_t *size)
{
    if (header.size() != kFileHeaderSize)
        return false;
    // *size is written even when the announced size is 0 and the result is false.
    const uint32_t announced = DeviceMessageCodec::readU32(header, kFileSizeOffset);
    if (size)
        *size = announced;
    return announced != 0;
}

uint32_t versionPayloadLength(const QByteArray &header)
{
    return header.size() == kHeaderSize ? DeviceMessageCodec::readU32(header, kLengthOffset) : 0;
}

int compareDbVersion(const QByteArray &payload, uint32_t localVersion)
{
    QByteArray text = payload;
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    const QJsonDocument doc = parseUntrustedJson(text);
    if (!doc.isObject())
        return Unusable;
    const QJsonObject obj = doc.object();
    for (const char *key : {"cmd", "name", "key", "value"}) {
        if (!obj.value(QLatin1String(key)).isString())
            return Unusable;
    }
    // Only a numeric nonzero code rejects the answer; a missing one, or one of another type, is
    // let through.
    const QJsonValue code = obj.value(QLatin1String("code"));
    if (code.isDouble() && code.toDouble() != 0.0)
        return Unusable;
    if (obj.value(QLatin1String("cmd")).toString() != QLatin1String("getsysconfig")
        || obj.value(QLatin1String("name")).toString() != QLatin1String("sys_setting")
        || obj.value(QLatin1String("key")).toString() != QLatin1String("db_version"))
        return Unusable;
    bool ok = false;
    qint64 version = obj.value(QLatin1String("value")).toString().toLongLong(&ok, 10);
    if (!ok)
        version = 0;
    // Compared as 64-bit signed numbers, so the whole range of localVersion fits. With 11 here,
    // "12" is Newer, while "11" and "abc" (read as 0) are NotNewer.
    return qint64(localVersion) < version ? Newer : NotNewer;
}

} // namespace SyncFileCodec
