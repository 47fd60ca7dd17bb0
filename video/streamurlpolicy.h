#pragma once

#include <QByteArray>
#include <QString>

// Which stream URLs a preview may open. Only network protocols pass: RTSP,
// RTMP, UDP, RTP and HTTP (with their TLS forms); anything that could make the
// demuxer read local files or run programs ("file:", "pipe:", "concat:",
// "subfile:", bare paths...) is refused before anything is opened. The same
// list, with the transports those protocols open underneath, is handed to
// libavformat so that nested opens (playlists, SDP, redirects) stay inside it.
namespace StreamUrlPolicy {

// True when the URL may be opened; otherwise `why` says what is wrong.
bool isAllowed(const QString &url, QString *why = nullptr);

// The lower-case scheme before "://", empty when there is none.
QString schemeOf(const QString &url);

// The value of libavformat's "protocol_whitelist" option.
QByteArray ffmpegProtocolWhitelist();

} // namespace StreamUrlPolicy
