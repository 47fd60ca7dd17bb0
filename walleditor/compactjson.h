#pragma once

#include <QByteArray>
#include <QJsonObject>

// The compact text of a JSON object, byte for byte what
// QJsonDocument::toJson(QJsonDocument::Compact) gives, written straight from
// the object. Qt's writer first copies the whole object into a CBOR value;
// for the many small commands a wall gets at once that copy is most of the
// cost. Objects holding anything beyond plain ASCII text without quotes or
// backslashes, whole numbers within 32 bits, booleans, nulls, and nested
// objects and arrays of these go to Qt's writer, which then sets the text.
class CompactJson
{
public:
    static QByteArray text(const QJsonObject &object);
};
