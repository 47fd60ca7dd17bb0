#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Typed readers of a JSON object's keys. Each returns kJsonOk with the output
// set, kJsonKeyMissing, or kJsonWrongType (the output is then left untouched).

constexpr int kJsonOk = 0;
constexpr int kJsonKeyMissing = 1;
constexpr int kJsonWrongType = 2;

// A number value, its fraction cut off and clamped to the int range.
int getJsonInt(const QJsonObject &object, const QString &key, int *value);
int getJsonString(const QJsonObject &object, const QString &key, QString *value);

// The same readers for values that default: 0 for a missing or non-numeric
// value, the empty text for a missing or non-text one.
int jsonIntOrZero(const QJsonObject &object, const char *key);
QString jsonStringOrEmpty(const QJsonObject &object, const char *key);

// Appends the array's string elements in order; elements of other types are skipped.
int getJsonStringArray(const QJsonObject &object, const QString &key, QStringList *list);

// Appends one rectangle per object element: from (0, 0, 0 x 0), "x", "y", "w"
// and "h" (when present, numeric and not negative) set the left edge, the top
// edge, the width and the height in that order. Other elements are skipped.
int getJsonRectArray(const QJsonObject &object, const QString &key, QList<QRect> *list);
