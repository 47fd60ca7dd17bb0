/*
 * Turns the panel's settings and queries into compact JSON commands, and turns a device's datagram
 * into one DevInfoReply. The builders start from an object holding only "cmd", add their values
 * and serialize it. On the way back, decodeReply looks at the first byte and hands the datagram
 * either to the JSON branch, which picks the answer by command name, or to the binary branch,
 * which tries one parser after another. No state is kept between calls, so a reply is decoded
 * without knowing which query it answers.
 */
#include "deviceconfig/devinfocodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "app/jsonhelpers.h"
#include "deviceconfig/devicejsonchannel.h"
#include "video/streamconfigcodec.h"

namespace DevInfoCodec {

namespace {
namespace Dp = DeviceParamCodec;

const char kCmd[] = "cmd";
const char kSetStreamSendDelay[] = "setstreamsenddelay";
const char kSetHdmiOutMode[] = "sethdmioutmode";
const char kSetVoAttr[] = "setvoattr";
const char kSetProperty[] = "setproperty";
const char kSetWinLimit[] = "setwinlimit";
const char kSetRotationIndex[] = "setrorationindex";
const char kGetStreamConfig[] = "getstreamconfig";

// The position in this table is the selector index. Both lookups below use a literal 4 as its
// length, so a new entry means changing them too.
const int kSyncSteps[] = {0x1000, 0x2000, 0x4000, 0x8000};
const int kDefaultSyncStep = 0x2000;

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// QJsonObject sorts its keys, so the order of the insert calls does not show in the text: a delay
// of 5 gives {"cmd":"setstreamsenddelay","senddelay":5}.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject command(const char *name)
{
    return QJsonObject{{key(kCmd), key(name)}};
}

// The status of getJsonInt is dropped, so a caller cannot tell a missing key from a device that
// really sent the fallback value.
int intOr(const QJsonObject &o, const char *k, int fallback)
{
    int v = fallback;
    getJsonInt(o, key(k), &v);
    return v;
}

bool number(const QJsonObject &o, const char *k, int *v)
{
    return getJsonInt(o, key(k), v) == kJsonOk;
}

// present separates a switch reported as off from one not reported: both have enable 0.
DevInfoReply::Toggle toggle(const QJsonObject &data, const char *k)
{
    DevInfoReply::Toggle t;
    const QJsonValue v = data.value(key(k));
    if (v.isObject())
        t.present = number(v.toObject(), "enable", &t.enable);
    return t;
}

void decodeProperty(const QJsonObject &reply, DevInfoReply *out)
{
    const QJsonValue dataValue = reply.value(QStringLiteral("data"));
    if (!dataValue.isObject())
        return;
    const QJsonObject data = dataValue.toObject();
    // The kind is set as soon as "data" is an object, even an empty one, so a reader must check
    // the present flags and hasSyncStep before using a value.
    out->kind = DevInfoReply::Kind::Property;
    const QJsonValue temp = data.value(QStringLiteral("temperature_threshold"));
    if (temp.isObject()) {
        const QJsonObject t = temp.toObject();
        DevInfoReply::Temperature &r = out->temperature;
        // All three keys are required, but only threshold and time must be readable numbers; an
        // unreadable enable counts as 0. If time fails, threshold may already be filled while
        // present stays false.
        if (t.contains(QStringLiteral("enable")) && number(t, "threshold", &r.threshold)
            && number(t, "time", &r.time)) {
            r.present = true;
            r.enable = intOr(t, "enable", 0);
        }
    }
    const QJsonValue step = data.value(QStringLiteral("hdmi_sync_step"));
    if (step.isObject())
        out->hasSyncStep = number(step.toObject(), "value", &out->syncStep);
    out->irFollow = toggle(data, kIrFollowKey);
    out->rs232Follow = toggle(data, kRs232FollowKey);
    out->rs485Follow = toggle(data, kRs485FollowKey);
}

void decodeJson(const QJsonObject &o, const QByteArray &text, DevInfoReply *out)
{
    // Stored before the command is examined, so an unknown command still leaves its text for the
    // log with Kind::None.
    out->text = text;
    QString name;
    if (getJsonString(o, key(kCmd), &name) != kJsonOk)
        return;
    using K = DevInfoReply::Kind;
    if (name == QLatin1String(kGetHdmiOutMode)) {
        out->kind = K::HdmiOutMode;
        out->hdmiOutMode = intOr(o, kHdmiOutModeKey, 0);
        out->colorSpace = intOr(o, kColorSpaceKey, 0);
        out->colorLimit = intOr(o, kColorLimitKey, 0);
    } else if (name == QLatin1String(kGetVoAttr)) {
        // Here -1 means no colour was given; the kind then stays None. Black is 0 and is still
        // reported.
        out->value = intOr(o, "backcolor", -1);
        if (out->value != -1)
            out->kind = K::BackColor;
    } else if (name == QLatin1String(kGetProperty)) {
        decodeProperty(o, out);
    } else if (name == QLatin1String(kGetStreamSendDelay)) {
        out->kind = K::SendDelay;
        out->value = intOr(o, "senddelay", 0);
    } else if (name == QLatin1String(kGetRotationIndex)) {
        out->kind = K::Rotation;
        out->value = intOr(o, "id", 0);
    } else if (name == QLatin1String(kGetWinLimit)) {
        out->kind = K::WinLimit;
        out->value = intOr(o, "winlimit", 16);
    } else if (name == QLatin1String(kGetStreamConfig)) {
        // This parser takes the raw text instead of the object, and the kind is set only if it
        // accepts it.
        if (StreamConfigCodec::parseReply(text, &out->streamServer))
            out->kind = K::StreamServer;
    }
}

void decodeBinary(const QByteArray &m, DevInfoReply *out)
{
    using K = DevInfoReply::Kind;
    // The code is kept even if no parser below accepts the message. The first one that does
    // decides the kind; the last two share flag, so only the kind tells what it means.
    out->code = Dp::messageCode(m);
    if (Dp::parseViAttrReply(m, &out->viAttr))
        out->kind = K::ViAttr;
    else if (Dp::parseVoAttrReply(m, &out->voAttr))
        out->kind = K::VoAttr;
    else if (Dp::parseAudioSelectReply(m, &out->audio))
        out->kind = K::AudioSelect;
    else if (Dp::parsePicLevelReply(m, &out->levels))
        out->kind = K::PicLevels;
    else if (Dp::parseProtocolReply(m, &out->protocol))
        out->kind = K::Protocol;
    else if (Dp::parseVencAttrReply(m, &out->venc))
        out->kind = K::VencAttr;
    else if (Dp::parseDhcpReply(m, &out->flag))
        out->kind = K::Dhcp;
    else if (Dp::parseResolutionFollowReply(m, &out->flag))
        out->kind = K::ResolutionFollow;
}
} // namespace

QByteArray buildQuery(const char *name)
{
    return compact(command(name));
}

QByteArray buildSendDelay(int delay)
{
    QJsonObject o = command(kSetStreamSendDelay);
    o.insert(QStringLiteral("senddelay"), delay);
    return compact(o);
}

QByteArray buildHdmiOutMode(const char *k, int value)
{
    QJsonObject o = command(kSetHdmiOutMode);
    o.insert(key(k), value);
    return compact(o);
}

QByteArray buildBackColor(int rgb)
{
    QJsonObject o = command(kSetVoAttr);
    o.insert(QStringLiteral("backcolor"), rgb);
    return compact(o);
}

QByteArray buildSyncStep(int value)
{
    QJsonObject o = command(kSetProperty);
    o.insert(QStringLiteral("hdmi_sync_step"), QJsonObject{{QStringLiteral("value"), value}});
    return compact(o);
}

QByteArray buildWinLimit(int limit)
{
    QJsonObject o = command(kSetWinLimit);
    o.insert(QStringLiteral("winlimit"), limit);
    return compact(o);
}

QByteArray buildRotationIndex(int id)
{
    QJsonObject o = command(kSetRotationIndex);
    o.insert(QStringLiteral("id"), id);
    return compact(o);
}

// With withId, an enable of 1 for the RS232 key gives
// {"cmd":"setproperty","rs232_with_win_src":{"enable":1,"id":0}}.
QByteArray buildFollow(const char *k, int enable, bool withId)
{
    QJsonObject inner{{QStringLiteral("enable"), enable}};
    if (withId)
        inner.insert(QStringLiteral("id"), 0);
    QJsonObject o = command(kSetProperty);
    o.insert(key(k), inner);
    return compact(o);
}

QByteArray buildTemperature(int enable, int threshold, int time)
{
    QJsonObject o = command(kSetProperty);
    o.insert(QStringLiteral("temperature_threshold"),
             QJsonObject{{QStringLiteral("enable"), enable},
                         {QStringLiteral("threshold"), threshold},
                         {QStringLiteral("time"), time}});
    return compact(o);
}

// Index 3 gives 0x8000, while -1 or 4 gives 0x2000, which syncStepIndex maps back to index 1.
int syncStepValue(int index)
{
    return index >= 0 && index < 4 ? kSyncSteps[index] : kDefaultSyncStep;
}

int syncStepIndex(int value)
{
    for (int i = 0; i < 4; ++i) {
        if (kSyncSteps[i] == value)
            return i;
    }
    return -1;
}

DevInfoReply decodeReply(const QByteArray &datagram)
{
    DevInfoReply out;
    // Must come before at(0), which needs at least one byte.
    if (datagram.isEmpty())
        return out;
    if (datagram.at(0) == '{') {
        QJsonObject o;
        QByteArray text;
        if (DeviceJsonChannel::parseDatagram(datagram, &o, &text))
            decodeJson(o, text, &out);
        // Returns even when the parse failed, so a datagram starting with a brace is never tried
        // as binary; a failed one comes back with all defaults.
        return out;
    }
    // A message of just the header, or shorter, is not decoded at all, so its code stays 0 too.
    if (datagram.size() >= kMinBinaryReply)
        decodeBinary(datagram, &out);
    return out;
}

} // namespace DevInfoCodec
