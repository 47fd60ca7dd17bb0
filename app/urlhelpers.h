#pragma once

#include <cstddef>
#include <string>

#include <QString>

// Stream addresses: parsing into caller buffers and percent-encoding.
//
// The parsers return 0 when parsed, kUrlNotThisScheme for a null address or
// another scheme, and kUrlPartTooLong when a part does not fit its buffer (the
// buffers are then left empty). Buffers always come back zero-terminated.

constexpr int kUrlParsed = 0;
constexpr int kUrlNotThisScheme = -1;
constexpr int kUrlPartTooLong = -2;

constexpr int kPptDefaultPort = 9640;
constexpr int kStcpmDefaultPort = 9728;
constexpr int kRtspDefaultPort = 554;

// "ppt://host[:port][/...]", default port 9640.
int parsePptUrl(const char *url, char *host, std::size_t hostSize, int *port);
// "stcpm://host[:port][/...]", default port 9728.
int parseStcpmUrl(const char *url, char *host, std::size_t hostSize, int *port);

// "rtsp://" (rtmp 0) or "rtmp://" (rtmp 1), case-sensitive; optional
// "user[:password]@" up to the first "@"; host up to the next "/"; port after
// ":" in the host part, else 554 for both schemes.
int parseRtspUrl(const char *url, char *user, std::size_t userSize, char *password, std::size_t passwordSize,
                 char *host, std::size_t hostSize, int *port, int *rtmp);

// Whether the host and port of "scheme://[user[:password]@]host[:port][/...]"
// can be reached at all: the host a dotted IPv4 address with every number
// 0..255 or a host name (labels of letters, digits and inner hyphens, the
// last one not all digits), the port, when one is written, 1..65535. The
// user part ends at the first "@", as parseRtspUrl reads it.
enum class StreamHostCheck { Ok, NoHost, BadHost, BadPort };
StreamHostCheck checkStreamHost(const QString &url);

// Percent-encodes the user and password of an RTSP/RTMP address in place;
// the address unchanged when it has no user or no password.
std::string encodeUrlCredentials(const std::string &url);

// True for the device preview form "...:9705/channel=...".
bool isDeviceStreamUrl(const std::string &url);

// True when the text has "//" after an optional scheme and colon.
bool isValidUrl(const QString &url);

// Keeps A-Z a-z 0-9 - _ . ~; a blank becomes "+"; every other byte "%XX".
std::string encodeUrlComponent(const std::string &text);

// Keeps A-Z a-z 0-9 and - _ . ~ / : ? ! & * = ( ) # $ + , ; @; every other
// byte (the percent sign and the apostrophe too) "%XX".
std::string encodeUrl(const std::string &text);
