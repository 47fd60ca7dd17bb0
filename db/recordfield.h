#pragma once

#include <cstddef>
#include <cstring>

#include <QByteArray>

// Fixed-width, zero-terminated text fields of the table records.
namespace SQLiteDB {

// True when the field holds a terminated text (at most N - 1 bytes).
template <std::size_t N>
bool fieldFits(const char (&field)[N])
{
    return std::memchr(field, '\0', N) != nullptr;
}

// Copies `text` into the field when it fits (at most N - 1 bytes) and returns
// true; otherwise empties the field and returns false: a value is never
// stored cut short without the caller knowing.
template <std::size_t N>
bool setField(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    if (static_cast<std::size_t>(text.size()) >= N || text.contains('\0'))
        return false;
    std::memcpy(field, text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

} // namespace SQLiteDB
