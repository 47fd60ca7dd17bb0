/*
 * Reads typed values out of JSON objects without converting between types: a number held as text
 * counts as the wrong type. The getJson functions look the key up, check its type and only then
 * touch the output. The OrZero and OrEmpty forms build on them and drop the result code. The array
 * readers append, so what the caller's list already holds stays.
 */
#include "app/jsonhelpers.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonValue>

namespace {
int toIntTruncated(const QJsonValue &value)
{
    // Cuts towards zero: 3.9 gives 3 and -2.7 gives -2.
    const double d = std::trunc(value.toDouble());
    // Clamped before the cast, since converting a double outside the int range is undefined.
    if (d >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(d);
}

// The non-negative integer of a numeric key, or -1 when it does not apply.
int rectField(const QJsonObject &object, const char *key)
{
    // A missing key yields an undefined value, which is no double, so it takes the same -1 path as
    // a wrong type.
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isDouble())
        return -1;
    const int n = toIntTruncated(v);
    return n >= 0 ? n : -1;
}
} // namespace

int getJsonInt(const QJsonObject &object, const QString &key, int *value)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return kJsonKeyMissing;
    if (!it.value().isDouble())
        return kJsonWrongType;
    *value = toIntTruncated(it.value());
    return kJsonOk;
}

int jsonIntOrZero(const QJsonObject &object, const char *key)
{
    int value = 0;
    // The result code can be ignored: on failure value keeps its initial 0.
    getJsonInt(object, QLatin1String(key), &value);
    return value;
}

QString jsonStringOrEmpty(const QJsonObject &object, const char *key)
{
    QString value;
    getJsonString(object, QLatin1String(key), &value);
    return value;
}

int getJsonString(const QJsonObject &object, const QString &key, QString *value)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return kJsonKeyMissing;
    if (!it.value().isString())
        return kJsonWrongType;
    *value = it.value().toString();
    return kJsonOk;
}

int getJsonStringArray(const QJsonObject &object, const QString &key, QStringList *list)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return kJsonKeyMissing;
    if (!it.value().isArray())
        return kJsonWrongType;
    const QJsonArray array = it.value().toArray();
    for (const QJsonValue &element : array) {
        if (element.isString())
            list->append(element.toString());
    }
    return kJsonOk;
}

int getJsonRectArray(const QJsonObject &object, const QString &key, QList<QRect> *list)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return kJsonKeyMissing;
    if (!it.value().isArray())
        return kJsonWrongType;
    const QJsonArray array = it.value().toArray();
    for (const QJsonValue &element : array) {
        // Skipped elements leave no placeholder, so list positions may differ from array
        // positions.
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        QRect rect(0, 0, 0, 0);
        int n = rectField(o, "x");
        if (n >= 0)
            rect.setLeft(n);
        // Edges are set before sizes because setLeft and setTop keep the opposite edge. With x 10
        // and w 100 the right edge becomes 109; setting the width first would leave it at 99 and
        // the width at 90.
        n = rectField(o, "y");
        if (n >= 0)
            rect.setTop(n);
        n = rectField(o, "w");
        if (n >= 0)
            rect.setWidth(n);
        n = rectField(o, "h");
        if (n >= 0)
            rect.setHeight(n);
        list->append(rect);
    }
    return kJsonOk;
}
