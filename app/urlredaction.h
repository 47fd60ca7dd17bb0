#pragma once

#include <QString>

// Hides the secrets a log line may carry, so that none reaches the log:
// - the password of every URL: "rtsp://user:pass@host/x" becomes
//   "rtsp://user:***@host/x", also where a JSON writer escaped the slashes
//   ("rtsp:\/\/user:***@host\/x");
// - the stream name of an RTMP URL, which push services take as the key:
//   "rtmp://host/live/KEY?token=T" becomes "rtmp://host/live/***";
// - the value of a "password=" parameter (any case): "password=***".
// Every line the log handler writes or forwards passes through it; a caller
// that cuts a text to a length for the log runs it before cutting.
//
// A URL runs from its "scheme://" to the next blank, quote or angle bracket,
// or to the next "scheme://"; its credentials end at the last "@" in it, so a
// password holding "@" or "/" is still hidden whole. A user without a password
// is kept. Applying it twice changes nothing more. Texts without "://" and
// "=" come back unchanged (and cheaply).
QString redactUrlCredentials(const QString &text);

// For a log line that must be cut to a length: the secrets hidden first (a
// cut could part a password from the "@" that ends it, or a key from its
// "rtmp://"), then the text cut to at most maxBytes bytes of UTF-8 without
// splitting a character.
QString redactedPrefix(const QString &text, int maxBytes);
