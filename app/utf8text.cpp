#include "app/utf8text.h"

QByteArray cutUtf8(const QByteArray &text, int max)
{
    const int end = text.indexOf('\0');
    QByteArray cut = end >= 0 ? text.left(end) : text;
    if (max < 0)
        max = 0;
    if (cut.size() <= max)
        return cut;
    int n = max;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(cut.at(n)) & 0xC0) == 0x80)
        --n;
    return cut.left(n);
}
