#include "deviceconfig/textlimits.h"

QByteArray utf8Prefix(const QString &text, int maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    if (maxBytes <= 0)
        return QByteArray();
    if (utf8.size() <= maxBytes)
        return utf8;
    int end = maxBytes;
    // Continuation bytes are 10xxxxxx: step back to the start of the
    // character that the limit cuts through.
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    utf8.truncate(end);
    return utf8;
}
