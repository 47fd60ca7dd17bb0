#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// Parsing JSON that comes from outside (the network, a peer, a device).
//
// Qt 5.15's parser leaks the earlier value of a key repeated in one object
// when that value is an object or an array, so a sender repeating keys could
// make the program's memory grow without end. These functions refuse such
// texts before Qt's parser sees them. RFC 8259 leaves repeated names to the
// receiver; refusing them loses nothing a correct sender writes.
//
// Files people write by hand (control-panel pages and their lists) do repeat
// plain keys, and were always read as Qt reads them: the last value counts.
// For those, only a repeated key with an object or array value is refused,
// which is all the leak needs.

// Qt's own limit of nested objects and arrays.
constexpr int kUntrustedJsonMaxDepth = 1024;

enum class RepeatedJsonKeys {
    // Any key repeated in one object is refused.
    Refused,
    // A key repeated with plain values only (strings, numbers, true, false,
    // null) is read as Qt reads it, the last value counting; one that has an
    // object or an array as any of its values is refused.
    LastPlainValue,
};

// True when no object of the text repeats a key (compared as decoded text)
// in a way `keys` refuses, and nesting stays within kUntrustedJsonMaxDepth.
// Only scans; whether the text is valid JSON is left to the parser.
bool isSafeUntrustedJson(const QByteArray &json, RepeatedJsonKeys keys = RepeatedJsonKeys::Refused);

// QJsonDocument::fromJson for outside input: a null document with `error`
// set (when given) for a refused or invalid text.
QJsonDocument parseUntrustedJson(const QByteArray &json, QString *error = nullptr,
                                 RepeatedJsonKeys keys = RepeatedJsonKeys::Refused);
