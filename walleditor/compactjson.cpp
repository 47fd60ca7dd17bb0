#include "walleditor/compactjson.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Text that needs no escape: printable ASCII without quote or backslash.
bool appendPlain(QByteArray &out, const QString &text)
{
    const int start = out.size();
    out.resize(start + text.size() + 2);
    char *p = out.data() + start;
    *p++ = '"';
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == '"' || u == '\\')
            return false;
        *p++ = char(u);
    }
    *p = '"';
    return true;
}

bool appendNumber(QByteArray &out, double value)
{
    // Qt keeps a whole double as an integer and writes it without a point;
    // within 32 bits the two agree exactly, beyond that Qt decides.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        return false;
    const int whole = int(value);
    if (double(whole) != value)
        return false;
    out += QByteArray::number(whole);
    return true;
}

// Each writer returns false, leaving `out` unfinished, at the first value
// that needs Qt's writer.
bool writeArray(QByteArray &out, const QJsonArray &array);
bool writeObject(QByteArray &out, const QJsonObject &object);

bool writeValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        out += "null";
        return true;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return true;
    case QJsonValue::Double:
        return appendNumber(out, value.toDouble());
    case QJsonValue::String:
        return appendPlain(out, value.toString());
    case QJsonValue::Array:
        return writeArray(out, value.toArray());
    case QJsonValue::Object:
        return writeObject(out, value.toObject());
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

bool writeArray(QByteArray &out, const QJsonArray &array)
{
    out += '[';
    bool first = true;
    for (const QJsonValue &v : array) {
        if (!first)
            out += ',';
        first = false;
        if (!writeValue(out, v))
            return false;
    }
    out += ']';
    return true;
}

bool writeObject(QByteArray &out, const QJsonObject &object)
{
    out += '{';
    bool first = true;
    // Keys come sorted, as Qt writes them.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!first)
            out += ',';
        first = false;
        if (!appendPlain(out, it.key()))
            return false;
        out += ':';
        if (!writeValue(out, it.value()))
            return false;
    }
    out += '}';
    return true;
}

} // namespace

QByteArray CompactJson::text(const QJsonObject &object)
{
    QByteArray out;
    out.reserve(512);
    if (writeObject(out, object))
        return out;
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
