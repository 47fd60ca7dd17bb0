#pragma once

#include <cstddef>
#include <cstring>

#include <QByteArray>
#include <QString>

// Texts cut to the fixed-width fields of the records.

// The text up to its first zero byte, cut to at most `max` bytes without
// splitting a UTF-8 sequence.
QByteArray cutUtf8(const QByteArray &text, int max);

// Fills the field with the text cut to fit (one byte stays for the
// terminating zero) and zeros behind it.
template <std::size_t N>
void copyUtf8Field(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    const QByteArray cut = cutUtf8(text, int(N) - 1);
    std::memcpy(field, cut.constData(), static_cast<std::size_t>(cut.size()));
}

template <std::size_t N>
void copyUtf8Field(char (&field)[N], const QString &text)
{
    copyUtf8Field(field, text.toUtf8());
}

// The field's text up to its first zero byte (or its whole width), decoded.
template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    const void *end = std::memchr(field, '\0', N);
    const int length = end ? int(static_cast<const char *>(end) - field) : int(N);
    return QString::fromUtf8(field, length);
}
