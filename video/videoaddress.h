#pragma once

#include <QString>

// What a live video window makes of a stream address: the stream id (the
// lower-case hexadecimal MD5 of the address as given) and the host it names.
// Only an RTSP or RTMP address (scheme in any letter case) of at most
// kMaxLength characters is accepted; anything else opens no stream, so an
// address from a page file or an outside controller can never hand a local
// file or another protocol to the stream client.
struct VideoAddress
{
    static constexpr int kMaxLength = 255;
    // Every accepted address is opened by the network stream client.
    static constexpr int kSourceType = 5;

    QString url;
    QString id;
    QString host;

    bool accepted() const { return !id.isEmpty(); }

    static VideoAddress decide(const QString &url);
};
