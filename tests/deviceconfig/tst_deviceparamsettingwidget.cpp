#include <QtTest>

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "deviceconfig/deviceparamsettingwidget.h"

class TstDeviceParamSettingWidget : public QObject
{
    Q_OBJECT
private slots:
    void chineseFontsInstalled();
    void captionsRender();
};

void TstDeviceParamSettingWidget::chineseFontsInstalled()
{
    const QStringList families = QFontDatabase().families(QFontDatabase::SimplifiedChinese);
    QVERIFY2(!families.isEmpty(),
             "no Simplified Chinese font is installed: Chinese captions would show as boxes "
             "(install the Debian package fonts-noto-cjk)");
}

void TstDeviceParamSettingWidget::captionsRender()
{
    DeviceParamSettingWidget window;
    QCOMPARE(window.windowTitle(), QString("修改设备网络参数"));
    QLabel *caption = window.captionLabel();
    QCOMPARE(caption->text(), QString("设备信息"));
    // Every character of the caption has a glyph in the label's font, and
    // the label draws ink.
    const QFontMetrics metrics(caption->font());
    for (const QChar c : caption->text())
        QVERIFY2(metrics.inFont(c), qPrintable(QString("no glyph for ") + c));
    caption->resize(caption->sizeHint());
    QImage image(caption->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    caption->render(&image);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    QVERIFY2(dark > 20, "caption drew no ink");
}

QTEST_MAIN(TstDeviceParamSettingWidget)
#include "tst_deviceparamsettingwidget.moc"
