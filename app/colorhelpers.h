#pragma once

#include <QColor>
#include <QString>

// Colour texts and packed colour integers ("#rrggbb", 0x00RRGGBB).

// "#rrggbb" of 0x00RRGGBB, lower-case digits.
QString rgbToColorString(int rgb);
// "#[aa]rrggbb", lower-case, zero-filled; alpha only with the flag.
QString colorToString(const QColor &color, bool withAlpha);
// red << 16 | green << 8 | blue, plus alpha << 24 when alpha is not 0.
int colorToInt(const QColor &color, int alpha);
