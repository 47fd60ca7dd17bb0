/*
 * Builds command-channel frames and takes them apart again, as free functions over byte arrays
 * that share no state. Encoding puts the codec's header in front of a copied payload; the readers
 * test the frame's size first, so a frame cut short yields 0 or an empty text. The command check
 * builds on those readers and the JSON parser.
 */
#include "sync/syncframe.h"

#include <cstring>

#include <QJsonDocument>

#include "app/untrustedjson.h"
#include "net/devicemessagecodec.h"

namespace SyncFrame {

QByteArray encode(uint32_t type, const QByteArray &payload)
{
    QByteArray frame = DeviceMessageCodec::makeDatagram(type, kHeaderSize + payload.size());
    if (!payload.isEmpty())
        std::memcpy(frame.data() + kHeaderSize, payload.constData(), size_t(payload.size()));
    return frame;
}

QByteArray encodeCommand(const QJsonObject &cmd)
{
    return encode(kCommand, QJsonDocument(cmd).toJson(QJsonDocument::Compact));
}

uint32_t type(const QByteArray &frame)
{
    return frame.size() < kHeaderSize ? 0 : DeviceMessageCodec::readU32(frame, kTypeOffset);
}

uint32_t payloadLength(const QByteArray &frame)
{
    return frame.size() < kHeaderSize ? 0 : DeviceMessageCodec::readU32(frame, kLengthOffset);
}

QByteArray payloadText(const QByteArray &frame)
{
    if (frame.size() <= kHeaderSize)
        return QByteArray();
    const uint32_t announced = payloadLength(frame);
    const int present = frame.size() - kHeaderSize;
    // With 100 bytes announced and 60 present it takes 60; with 40 announced, 40. Comparing
    // unsigned keeps an announcement beyond int from turning negative.
    const int length = announced < uint32_t(present) ? int(announced) : present;
    QByteArray text = frame.mid(kHeaderSize, length);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

bool carriesCommand(const QByteArray &frame)
{
    const uint32_t kind = type(frame);
    if (kind != kCommand && kind != kReply)
        return false;
    const QJsonDocument doc = parseUntrustedJson(payloadText(frame));
    return doc.isObject() && doc.object().value(QLatin1String("cmd")).isString();
}

} // namespace SyncFrame
