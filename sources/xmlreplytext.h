#pragma once

#include <QByteArray>
#include <QString>

// The text of an XML document that came from a device, decoded as its bytes
// are rather than as its declaration says: cameras are seen to declare
// encoding="utf-16" (or a name no codec knows) on plain 8-bit text, which a
// reader trusting the declaration refuses as malformed. A byte-order mark or
// the zero bytes of 16-bit text decide first; 8-bit text that is valid UTF-8
// is UTF-8; other 8-bit text uses the declared 8-bit encoding when it is one
// of a fixed set, else Latin-1. The encoding in the declaration is dropped
// from the result, so that the reader does not act on it again.
namespace XmlReplyText {

QString decode(const QByteArray &bytes);

// The 8-bit encoding a declared name stands for, as one of a fixed set of
// names ("ISO-8859-1", "windows-1252", "GB18030", "KOI8-R", ...), whatever
// its case and separators ("iso_8859--1", "Latin1", "CP1252"); empty for a
// name outside the set. Only these names reach the codec lookup, which keeps
// every name it was ever asked for: names made up by a sender cannot grow it.
QByteArray knownEncoding(const QString &declared);

} // namespace XmlReplyText
