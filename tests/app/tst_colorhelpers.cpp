/*
 * Checks the colour conversions to text and to an integer, with alpha placed above red in both.
 */
#include <QtTest>

#include "app/colorhelpers.h"

class TstColorHelpers : public QObject
{
    Q_OBJECT
private slots:
    void colorTexts();
    void colorToInt();
};

void TstColorHelpers::colorTexts()
{
    QCOMPARE(rgbToColorString(0x0A0B0C), QString("#0a0b0c"));
    QCOMPARE(rgbToColorString(0xFFFFFF), QString("#ffffff"));
    // Bits above the colour do not leak into red.
    QCOMPARE(rgbToColorString(int(0xFF123456)), QString("#123456"));
    const QColor c(1, 0xAB, 0xFE, 5);
    QCOMPARE(colorToString(c, false), QString("#01abfe"));
    // Alpha, the constructor's last argument, comes first in the text: 5 gives 05.
    QCOMPARE(colorToString(c, true), QString("#0501abfe"));
}

void TstColorHelpers::colorToInt()
{
    const QColor c(0x12, 0x34, 0x56);
    // The :: reaches the helper past the slot of the same name.
    QCOMPARE(::colorToInt(c, 0), 0x123456);
    QCOMPARE(::colorToInt(c, 0x7F), 0x7F123456);
    QCOMPARE(uint(::colorToInt(c, 0xFF)), 0xFF123456u);
}

QTEST_GUILESS_MAIN(TstColorHelpers)
#include "tst_colorhelpers.moc"
