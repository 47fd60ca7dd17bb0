#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The driver IC commands of a device: the three queries, the apply command
// and the reading of the replies, whose members stand beside "cmd".
class DriverSettingCodec
{
public:
    static constexpr quint16 kPort = 6004;
    // The device reads the apply command into 512 bytes with its terminator.
    static constexpr int kApplyMaxBytes = 511;

    struct Reply
    {
        enum class Kind { Other, DriverList, CurrentDriver, BoardInfo };
        Kind kind = Kind::Other;
        // DriverList: the lists present as arrays, their "ic" names in order.
        bool hasDacList = false;
        QStringList dacList;
        bool hasMiniScreenList = false;
        QStringList miniScreenList;
        // CurrentDriver: "dac" and "miniscreen"; BoardInfo: "vendor" and
        // "hardversion". Each only when present as a string.
        bool hasFirst = false;
        QString first;
        bool hasSecond = false;
        QString second;
    };

    // getdrivers, getcurdriver, getboardinfo: the order in which they go.
    static QList<QByteArray> queries();
    // Empty when either name is empty or the text would not fit the device.
    static QByteArray applyCommand(const QString &dac, const QString &miniScreen);
    static Reply parseReply(const QJsonObject &reply);
};
