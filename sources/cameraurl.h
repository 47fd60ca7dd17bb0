#pragma once

#include <QString>

// Camera stream addresses and the credentials in them. User names and
// passwords are percent-encoded when they go into an address, so that '@',
// ':' or '/' in a password cannot change where the address points; readers
// decode them again.
namespace CameraUrl {

// "rtsp://" + user + ":" + password + "@", both percent-encoded.
QString credentialsPrefix(const QString &user, const QString &password);

// The address with these credentials in it: when it holds "rtsp://u:p@" with
// u and p made of letters, digits and underscores, every occurrence of that
// text is replaced; otherwise the credentials go after every "rtsp://".
QString withCredentials(const QString &uri, const QString &user, const QString &password);

// The user and password after "scheme://" up to the first "@" before the
// path, split at the first ":" and decoded; false (both cleared) when the
// address has no "@" there.
bool credentials(const QString &url, QString *user, QString *password);

// The host of "scheme://[userinfo@]host[:port][/...]", lower case, without
// brackets; empty when there is none.
QString host(const QString &url);

// True when both addresses name the same host.
bool sameHost(const QString &url, const QString &host);

} // namespace CameraUrl
