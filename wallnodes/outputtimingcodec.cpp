/*
 * Turns a node's output timing into JSON requests and its datagrams back into a timing. One table
 * pairs each JSON key with its struct field, and writeRequest and decodeReply both walk it, so a
 * member added there is both sent and read. The functions keep no state between calls.
 */
#include "wallnodes/outputtimingcodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "app/jsonhelpers.h"
#include "deviceconfig/devicejsonchannel.h"

namespace {

const QString kCmd = QStringLiteral("cmd");
const QString kCode = QStringLiteral("code");
const QString kData = QStringLiteral("data");

struct Member
{
    const char *key;
    int OutputTiming::*field;
};

// The members both requests and the report carry, in the report's order.
const Member kMembers[] = {
    {"hbb", &OutputTiming::hbb},   {"hfb", &OutputTiming::hfb},   {"hpw", &OutputTiming::hpw},
    {"hact", &OutputTiming::hact}, {"vbb", &OutputTiming::vbb},   {"vfb", &OutputTiming::vfb},
    {"vpw", &OutputTiming::vpw},   {"vact", &OutputTiming::vact},
};

// QJsonObject holds its keys sorted, so the order of insertion does not show in the bytes.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

namespace OutputTimingCodec {

QByteArray readRequest()
{
    return compact(QJsonObject{{kCmd, QLatin1String(kReadCommand)}});
}

QByteArray writeRequest(const OutputTiming &timing)
{
    QJsonObject object{{kCmd, QLatin1String(kWriteCommand)}};
    for (const Member &m : kMembers)
        object.insert(QLatin1String(m.key), timing.*m.field);
    return compact(object);
}

// The kind rises step by step, from Dropped to Other to Timing, and each early return leaves the
// last one reached. Timing is set only after all members are read.
OutputTimingReply decodeReply(const QByteArray &datagram)
{
    OutputTimingReply reply;
    QJsonObject object;
    if (!DeviceJsonChannel::parseDatagram(datagram, &object, &reply.text)) {
        // A dropped reply carries no text, whatever parseDatagram had put there.
        reply.text.clear();
        return reply;
    }
    reply.kind = OutputTimingReply::Kind::Other;
    QString cmd;
    if (getJsonString(object, kCmd, &cmd) != kJsonOk || cmd != QLatin1String(kReadCommand))
        return reply;
    // Starts as a failure, so a report whose code is not filled in is not taken for a success.
    int code = 1;
    getJsonInt(object, kCode, &code);
    if (code != 0)
        return reply;
    const QJsonValue data = object.value(kData);
    if (!data.isObject())
        return reply;
    const QJsonValue timing = data.toObject().value(QLatin1String(kTimingKey));
    if (!timing.isObject())
        return reply;
    const QJsonObject members = timing.toObject();
    reply.timing.local = jsonIntOrZero(members, "local");
    for (const Member &m : kMembers)
        reply.timing.*m.field = jsonIntOrZero(members, m.key);
    reply.kind = OutputTimingReply::Kind::Timing;
    return reply;
}

// With hact 1920, hfb 88 and hbb 192 the width is 2200; with vact 1080, vfb 4 and vbb 41 the
// height is 1125; at 60 frames that gives 148500000.
std::optional<qint64> pixelClock(int frameRate, const OutputTiming &timing)
{
    // Each sum of three ints fits 64 bits; only the products can overflow.
    const qint64 width = qint64(timing.hact) + timing.hfb + timing.hbb;
    const qint64 height = qint64(timing.vact) + timing.vfb + timing.vbb;
    qint64 area = 0;
    qint64 clock = 0;
    if (__builtin_mul_overflow(width, height, &area) || __builtin_mul_overflow(area, qint64(frameRate), &clock))
        return std::nullopt;
    return clock;
}

} // namespace OutputTimingCodec
