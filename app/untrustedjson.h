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

// Qt's own limit of nested objects and arrays.
constexpr int kUntrustedJsonMaxDepth = 1024;

// True when no object of the text repeats a key (compared as decoded text)
// and nesting stays within kUntrustedJsonMaxDepth. Only scans; whether the
// text is valid JSON is left to the parser.
bool isSafeUntrustedJson(const QByteArray &json);

// QJsonDocument::fromJson for outside input: a null document with `error`
// set (when given) for a refused or invalid text.
QJsonDocument parseUntrustedJson(const QByteArray &json, QString *error = nullptr);
