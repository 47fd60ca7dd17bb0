#pragma once

#include <QByteArray>
#include <QString>

// The longest start of the text's UTF-8 form that fits `maxBytes` bytes and
// ends on a character boundary, so that a cut never leaves half a character
// (which a later reader would show as a replacement mark or refuse).
QByteArray utf8Prefix(const QString &text, int maxBytes);
