/*
 * Turns access settings into JSON commands and a device's answer back into settings. Requests and
 * log text share one compact serializer, so both come out without line breaks or padding. The
 * secret is masked in the log text alone; a request that carries it holds the real value.
 */
#include "deviceconfig/iotaccesscodec.h"

#include <QJsonDocument>
#include <QJsonValue>

#include "app/jsonhelpers.h"

namespace {
const QLatin1String kCmd("cmd");
const QLatin1String kMsgType("msgType");
const QLatin1String kCode("code");
const QLatin1String kData("data");
const QLatin1String kGet("getMqtt");
const QLatin1String kSet("setMqtt");
const QLatin1String kReset("resetMqtt");
const QLatin1String kHost("mqttHost");
const QLatin1String kPortKey("mqttPort");
const QLatin1String kProductId("productId");
const QLatin1String kProductSecret("productSecret");
const QLatin1String kMask("***");
const int kMsgTypeValue = 0;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Works on its own copy, so the caller's message keeps its secret. The recursion reaches the
// secret inside "data" at whatever depth of nested objects; arrays are not searched.
QJsonObject hideSecret(QJsonObject object)
{
    // Tested first because insert() would otherwise add a masked secret to messages that have
    // none.
    if (object.contains(kProductSecret))
        object.insert(kProductSecret, kMask);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject())
            it.value() = hideSecret(it.value().toObject());
    }
    return object;
}
} // namespace

QByteArray IotAccessCodec::getRequest()
{
    return compact(QJsonObject {{kCmd, kGet}, {kMsgType, kMsgTypeValue}});
}

// A setting whose flag is not given is left out rather than sent empty: Host | Port yields a
// "data" object with just "mqttHost" and "mqttPort".
QByteArray IotAccessCodec::setRequest(const Settings &settings, Fields fields)
{
    QJsonObject data;
    if (fields & Host)
        data.insert(kHost, settings.host);
    if (fields & Port)
        data.insert(kPortKey, settings.port);
    if (fields & ProductId)
        data.insert(kProductId, settings.productId);
    if (fields & ProductSecret)
        data.insert(kProductSecret, settings.productSecret);
    return compact(QJsonObject {{kCmd, kSet}, {kData, data}, {kMsgType, kMsgTypeValue}});
}

QByteArray IotAccessCodec::resetRequest()
{
    return compact(QJsonObject {{kCmd, kReset}, {kMsgType, kMsgTypeValue}});
}

bool IotAccessCodec::parseGetReply(const QJsonObject &reply, Settings *settings)
{
    QString cmd;
    getJsonString(reply, kCmd, &cmd);
    if (cmd != kGet)
        return false;
    int code = 0;
    getJsonInt(reply, kCode, &code);
    // A missing "data" key reads as an undefined value, which fails isObject() and so rejects the
    // reply.
    const QJsonValue data = reply.value(kData);
    if (code != 0 || !data.isObject())
        return false;
    const QJsonObject object = data.toObject();
    // Starts from the defaults, not from the caller's old values, and is copied out only at the
    // end, so a rejected reply leaves `*settings` untouched.
    Settings out;
    getJsonString(object, kHost, &out.host);
    getJsonString(object, kProductId, &out.productId);
    getJsonString(object, kProductSecret, &out.productSecret);
    getJsonInt(object, kPortKey, &out.port);
    *settings = out;
    return true;
}

QString IotAccessCodec::redactForLog(const QJsonObject &message)
{
    return QString::fromUtf8(compact(hideSecret(message)));
}
