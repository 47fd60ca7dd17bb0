#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Hexadecimal texts of bytes, and MD5 identifiers.

// "0AFF01": two upper-case digits per byte.
QString byteArrayToHex(const QByteArray &bytes);
// "0A FF 01 ": two upper-case digits and one blank per byte, the final blank kept
// (the stored form of passwords relies on it).
QString byteArrayToHexSpaced(const QByteArray &bytes);
// "0A FF 01": as above without the final blank.
QString byteArrayToHexSpacedTrimmed(const QByteArray &bytes);
// Blank-separated base-16 numbers, one byte each (its low 8 bits); parts that
// are no hexadecimal number are skipped.
QByteArray hexStringToByteArray(const QString &text);
// The same reading, for commands a page file holds: `skipped` gets the parts
// that are no hexadecimal number and `cut` those wider than a byte (such as
// "010A", sent as 0A), so that the reader can say so.
QByteArray hexStringToByteArray(const QString &text, QStringList *skipped, QStringList *cut);
// A strict form: white space separates
// the parts, and every part is one or two hexadecimal digits, optionally after
// "0x". One part of another form fails the whole text, so nothing is sent in
// part: false, `bytes` untouched and the first such part in `badPart`. A text
// of white space only gives no bytes and true.
bool hexStringToByteArrayStrict(const QString &text, QByteArray *bytes, QString *badPart = nullptr);

// The MD5 digest of the text's UTF-8 bytes as 32 lower-case digits; empty for
// an empty text. Identifiers of sources, windows and scenes.
QString md5Hex(const QString &text);
