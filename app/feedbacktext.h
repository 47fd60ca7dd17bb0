#pragma once

#include <cstddef>

#include <QJsonValue>
#include <QString>

// Helpers shared by the feedback records: zero-terminated UTF-8 fields and
// the integer reading of their JSON numbers.

// Clears the field and stores the text's UTF-8 bytes, cut at a character
// boundary to at most size - 1 bytes, so the field stays terminated.
void storeFeedBackText(char *dest, std::size_t size, const QString &text);
// The field's text up to its first zero byte (or its whole size).
QString feedBackText(const char *field, std::size_t size);

// A JSON number as an integer: a whole number within the int range as it is,
// anything else (a fraction, a huge value, another type) 0.
int feedBackWholeInt(const QJsonValue &value);
