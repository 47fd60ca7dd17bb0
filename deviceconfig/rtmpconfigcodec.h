#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "deviceconfig/rtmpconfiginfo.h"

// The encoder's RTMP push commands ("getrtmpconfig", "setrtmpconfig",
// "deletertmpconfig") and the reading of its configuration list.
class RtmpConfigCodec
{
public:
    static constexpr quint16 kPort = 6004;
    // Numbers the encoder accepts for writing, and what the number box offers.
    static constexpr int kMaxWriteId = 10;
    static constexpr int kMaxEditorId = 9999;
    // The encoder keeps each address in 256 bytes with its terminator.
    static constexpr int kUrlMaxBytes = 255;

    static QByteArray queryRequest();
    // The source address goes only with external streams (number above 0);
    // the server list holds the non-empty addresses in slot order.
    static QByteArray writeRequest(int id, int status, const QString &sourceUrl, const QStringList &serverUrls);
    static QByteArray deleteRequest(int id);

    // True when the reply answers "getrtmpconfig"; `entries` then holds its
    // list, which is empty unless "code" is 0. Addresses longer than the
    // encoder's field are cut at a character boundary, servers beyond the
    // third are left out.
    static bool parseConfigList(const QJsonObject &reply, QVector<RtmpConfigInfo> *entries);

    // The command's "cmd", empty when there is none.
    static QString command(const QJsonObject &message);

    // The message as compact text for the log, with every address shortened
    // by redactStreamUrl: the stream key of a push address is as good as a
    // password. Works on the parsed object, so escaped slashes hide nothing.
    static QString redactForLog(const QJsonObject &message);
    // Keeps the scheme, the host (user and password become "***") and, when
    // more follows, the first path part; the rest of the path and the query
    // become "***". A non-empty text without "://" becomes "***".
    static QString redactStreamUrl(const QString &url);
};
