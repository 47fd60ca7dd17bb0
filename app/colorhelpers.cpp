/*
 * Formats colours as hex text and packs them into integers, one byte per channel.
 */
#include "app/colorhelpers.h"

namespace {
QString hex2(int value)
{
    // The mask lets callers shift without masking: 0x3d7fc4 >> 8 is 0x3d7f, which gives "7f".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}
} // namespace

QString rgbToColorString(int rgb)
{
    return QLatin1Char('#') + hex2(rgb >> 16) + hex2(rgb >> 8) + hex2(rgb);
}

QString colorToString(const QColor &color, bool withAlpha)
{
    QString out(QLatin1Char('#'));
    if (withAlpha)
        out += hex2(color.alpha());
    return out + hex2(color.red()) + hex2(color.green()) + hex2(color.blue());
}

// The colour's own alpha is not read; red with an alpha argument of 255 gives 0xFFFF0000, a
// negative int.
int colorToInt(const QColor &color, int alpha)
{
    const unsigned rgb = (unsigned(color.red()) << 16) | (unsigned(color.green()) << 8) | unsigned(color.blue());
    // Shifting into the sign bit is done on unsigned to stay defined.
    return int(alpha != 0 ? rgb | (unsigned(alpha) << 24) : rgb);
}
