#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The IoT (MQTT) access commands of a device: "getMqtt", "setMqtt" and
// "resetMqtt", each with "msgType" 0, on their own UDP port.
class IotAccessCodec
{
public:
    static constexpr quint16 kPort = 6701;
    static constexpr int kDefaultMqttPort = 1883;

    struct Settings
    {
        QString host;
        int port = kDefaultMqttPort;
        QString productId;
        QString productSecret;
    };

    // Which settings a "setMqtt" carries.
    enum Field { Host = 0x1, Port = 0x2, ProductId = 0x4, ProductSecret = 0x8 };
    Q_DECLARE_FLAGS(Fields, Field)

    static QByteArray getRequest();
    static QByteArray setRequest(const Settings &settings, Fields fields);
    static QByteArray resetRequest();

    // True for a successful "getMqtt" reply (code 0 with a "data" object);
    // `settings` then holds its values, missing ones empty (the port 1883).
    static bool parseGetReply(const QJsonObject &reply, Settings *settings);

    // The message as compact text for the log, the product secret hidden.
    static QString redactForLog(const QJsonObject &message);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(IotAccessCodec::Fields)
