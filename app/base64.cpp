/*
 * Encodes through QByteArray and copies the result into malloc'ed memory, which callers can
 * release without Qt.
 */
#include "app/base64.h"

#include <cstdlib>
#include <cstring>

#include <QByteArray>

namespace {
// QByteArray holds at most INT_MAX bytes; the encoded text is 4/3 the input.
const std::size_t kMaxInput = 1u << 29;
} // namespace

char *base64Encode(const unsigned char *data, std::size_t length)
{
    // The largest input, 536870912 bytes, gives 715827884 characters, well within an int; longer
    // input returns null.
    if (length > kMaxInput)
        return nullptr;
    const QByteArray encoded = (data && length > 0)
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(length)).toBase64()
        : QByteArray();
    char *text = static_cast<char *>(std::malloc(std::size_t(encoded.size()) + 1));
    if (!text)
        return nullptr;
    std::memcpy(text, encoded.constData(), std::size_t(encoded.size()));
    text[encoded.size()] = '\0';
    return text;
}
