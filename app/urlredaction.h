#pragma once

#include <QString>

// Hides the password of every URL in a text: "rtsp://user:pass@host/x"
// becomes "rtsp://user:***@host/x". Every log line that may carry a URL goes
// through it (the log handler applies it to each line it writes or forwards).
//
// A URL runs from its "scheme://" to the next blank, quote or angle bracket,
// or to the next "scheme://"; its credentials end at the last "@" in it, so a
// password holding "@" or "/" is still hidden whole. A user without a password
// is kept. Texts without "://" come back unchanged (and cheaply).
QString redactUrlCredentials(const QString &text);
