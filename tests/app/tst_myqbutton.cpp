#include <QtTest>

#include <QImage>

#include "app/directionbutton.h"
#include "app/featurebutton.h"
#include "app/globaldata.h"
#include "app/homebutton.h"
#include "app/myqbutton.h"
#include "tests/support/paintcounter.h"
#include "tests/support/testworkdir.h"

namespace {
QColor centre(QWidget *w)
{
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}

int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return n;
}
} // namespace

class TstMyQButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pressedAndNormalLook();
    void pictureAndBackground();
    void selectKeepsPressedLook();
    void pressEffectOff_data();
    void pressEffectOff();
    void deleteText_data();
    void deleteText();
    void textEditing();
    void verticalText();
    void standardTextNotDrawn();
    void fontFollowsScreenScale();
    void paintDisabled();
    void pictureFitsWithoutStretch();
    void subclasses();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstMyQButton::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstMyQButton::pressedAndNormalLook()
{
    MyQButton button;
    button.resize(120, 48);
    button.setBgStyle("#ff0000", "#0000ff", "", "");
    button.setTextStyle("开", 30, 1, "#00ff00", "#ffff00");
    button.setPressText("关");
    QCOMPARE(button.objectName(), QString("MyQButton"));
    QCOMPARE(button.grab().toImage().pixelColor(5, 24).name(), QString("#ff0000"));
    QVERIFY(pixelsOf(button.grab().toImage(), QColor("#00ff00")) > 10);

    QSignalSpy pressed(&button, &MyQButton::signalOnPress);
    QSignalSpy released(&button, &MyQButton::signalOnRelease);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(button.currentText(), QString("关"));
    const QImage down = button.grab().toImage();
    QCOMPARE(down.pixelColor(5, 24).name(), QString("#0000ff"));
    QVERIFY(pixelsOf(down, QColor("#ffff00")) > 10);
    QCOMPARE(pixelsOf(down, QColor("#00ff00")), 0);

    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(released.count(), 1);
    QCOMPARE(button.currentText(), QString("开"));
    QCOMPARE(button.grab().toImage().pixelColor(5, 24).name(), QString("#ff0000"));
}

void TstMyQButton::pictureAndBackground()
{
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor("#00ff00"));
    const QString path = m_work->filePath("green.png");
    QVERIFY(green.save(path));

    MyQButton button;
    button.resize(60, 30);
    button.setBgStyle("#ff0000", "#0000ff", path, "/no/such/file.png");
    QCOMPARE(centre(&button).name(), QString("#00ff00"));
    // An unreadable pressed picture: the pressed colour shows instead.
    button.onPress();
    QCOMPARE(centre(&button).name(), QString("#0000ff"));
    button.onRelease();
    QCOMPARE(centre(&button).name(), QString("#00ff00"));

    // An empty colour paints nothing.
    MyQButton empty;
    empty.resize(60, 30);
    empty.setBgStyle("", "", "", "");
    QImage image(empty.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    empty.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(qAlpha(image.pixel(30, 15)), 0);
    // The default look: white, rounded corners left unpainted.
    MyQButton plain;
    plain.resize(60, 30);
    QImage plainImage(plain.size(), QImage::Format_ARGB32_Premultiplied);
    plainImage.fill(Qt::transparent);
    plain.render(&plainImage, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(plainImage.pixelColor(30, 15).name(), QString("#ffffff"));
    QCOMPARE(qAlpha(plainImage.pixel(0, 0)), 0);
}

void TstMyQButton::selectKeepsPressedLook()
{
    QWidget window;
    MyQButton button(&window);
    button.resize(60, 30);
    button.setBgStyle("#ff0000", "#0000ff", "", "");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(&button, &MyQButton::signalOnPress);

    button.onSelect(true);
    QVERIFY(button.isSelected());
    QCOMPARE(centre(&button).name(), QString("#0000ff"));
    QCOMPARE(pressed.count(), 0);

    QCoreApplication::processEvents();
    PaintCounter paints(&button);
    button.onSelect(true);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    button.onUpdate();
    QTRY_VERIFY(paints.count > 0);

    // With the press effect on, a click shows the normal look although the
    // button stays selected.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isSelected());
    QCOMPARE(centre(&button).name(), QString("#ff0000"));
    button.onSelect(false);
    QVERIFY(!button.isSelected());
    QCOMPARE(centre(&button).name(), QString("#ff0000"));
}

void TstMyQButton::pressEffectOff_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("effectAfter");
    QTest::newRow("group id 0 keeps it") << "group" << 0 << true;
    QTest::newRow("group id 3 turns it off") << "group" << 3 << false;
    QTest::newRow("self-locking 0 keeps it") << "locking" << 0 << true;
    QTest::newRow("self-locking 1 turns it off") << "locking" << 1 << false;
    QTest::newRow("press effect 0") << "effect" << 0 << false;
}

void TstMyQButton::pressEffectOff()
{
    QFETCH(QString, setter);
    QFETCH(int, value);
    QFETCH(bool, effectAfter);
    MyQButton button;
    button.resize(60, 30);
    button.setBgStyle("#ff0000", "#0000ff", "", "");
    if (setter == "group")
        button.setGroupId(value);
    else if (setter == "locking")
        button.setSelfLocking(value);
    else
        button.setPressEffect(value);
    QCOMPARE(button.pressEffect() != 0, effectAfter);
    QSignalSpy pressed(&button, &MyQButton::signalOnPress);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), effectAfter ? 1 : 0);
    QCOMPARE(centre(&button).name(), QString(effectAfter ? "#0000ff" : "#ff0000"));
    QTest::mouseRelease(&button, Qt::LeftButton);

    // Turning it on again restores pressing, with one connection only.
    button.setPressEffect(1);
    button.setPressEffect(1);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), effectAfter ? 2 : 1);
    QCOMPARE(centre(&button).name(), QString("#0000ff"));
    QTest::mouseRelease(&button, Qt::LeftButton);
}

void TstMyQButton::deleteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only the last of two trailing occurrences") << "xabab" << "ab" << "xab";
    QTest::newRow("text not at the end") << "abx" << "ab" << "abx";
    QTest::newRow("whole text") << "ab" << "ab" << "";
    QTest::newRow("case-sensitive") << "xAB" << "ab" << "xAB";
    QTest::newRow("empty cut") << "abc" << "" << "abc";
    QTest::newRow("Chinese") << "音量加加" << "加" << "音量加";
}

void TstMyQButton::deleteText()
{
    QFETCH(QString, text);
    QFETCH(QString, cut);
    QFETCH(QString, expected);
    MyQButton button;
    button.setTextStyle(text, 12, 0, "#000000", "#ffffff");
    button.deleteText(cut);
    QCOMPARE(button.currentText(), expected);
    QCOMPARE(button.normalText(), expected);
    QCOMPARE(button.pressText(), expected);
}

void TstMyQButton::textEditing()
{
    MyQButton button;
    button.setTextStyle("a", 12, 0, "#000000", "#ffffff");
    button.setPressText("p");
    button.appendText("b");
    QCOMPARE(button.currentText(), QString("ab"));
    QCOMPARE(button.pressText(), QString("pb"));
    button.setButtonText("设");
    QCOMPARE(button.normalText(), QString("设"));
    QCOMPARE(button.pressText(), QString("设"));
    button.clearText();
    QCOMPARE(button.currentText(), QString());
    QCOMPARE(button.pressText(), QString());
}

void TstMyQButton::verticalText()
{
    QCOMPARE(MyQButton::layoutText("ab", true), QString("\na\nb\n"));
    QCOMPARE(MyQButton::layoutText("ab", true).split('\n').size(), 4);
    QCOMPARE(MyQButton::layoutText("ab", false), QString("ab"));

    MyQButton flat;
    MyQButton upright;
    for (MyQButton *b : {&flat, &upright}) {
        b->resize(40, 120);
        b->setBgStyle("#ffffff", "#ffffff", "", "");
        b->setTextStyle("音量", 16, 0, "#000000", "#000000");
    }
    upright.setWordWrap(1);
    const QImage a = flat.grab().toImage();
    const QImage b = upright.grab().toImage();
    QVERIFY(a != b);
    // Upright text is taller than it is wide.
    QRect ink;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixelColor(x, y).lightness() < 128)
                ink |= QRect(x, y, 1, 1);
    QVERIFY2(ink.height() > ink.width(), qPrintable(QString("%1x%2").arg(ink.width()).arg(ink.height())));
}

void TstMyQButton::standardTextNotDrawn()
{
    MyQButton withText;
    MyQButton without;
    withText.resize(80, 30);
    without.resize(80, 30);
    withText.setText("标准文字");
    QCOMPARE(withText.grab().toImage(), without.grab().toImage());
}

void TstMyQButton::fontFollowsScreenScale()
{
    GlobalData *g = GlobalData::getInstance();
    const double old = g->m_scale;
    g->m_scale = 1.5;
    MyQButton button;
    button.setTextStyle("x", 20, 0, "#000000", "#000000");
    QCOMPARE(button.paintedPixelSize(), 30);
    button.setTextStyle("x", 0, 0, "#000000", "#000000");
    QCOMPARE(button.paintedPixelSize(), 18);
    g->m_scale = 0.6667;
    button.setTextStyle("x", 13, 0, "#000000", "#000000");
    QCOMPARE(button.paintedPixelSize(), 8);
    g->m_scale = old;
}

void TstMyQButton::paintDisabled()
{
    MyQButton button;
    button.resize(60, 30);
    button.setBgStyle("#ff0000", "#0000ff", "", "");
    button.setPaintDisabled(1);
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(qAlpha(image.pixel(30, 15)), 0);
    button.setPaintDisabled(0);
    QCOMPARE(centre(&button).name(), QString("#ff0000"));
}

void TstMyQButton::pictureFitsWithoutStretch()
{
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(QColor("#00ff00"));
    const QString path = m_work->filePath("square.png");
    QVERIFY(green.save(path));

    MyQButton button;
    button.resize(60, 30);
    button.setBgStyle("#ff0000", "#0000ff", path, path);
    QVERIFY(button.fillStretch());
    QCOMPARE(button.grab().toImage().pixelColor(2, 15).name(), QString("#00ff00"));

    // A square picture in a 60 x 30 button: 30 x 30 in the middle, the sides
    // left unpainted (not even the background colour).
    button.setFillStretch(false);
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(qAlpha(image.pixel(2, 15)), 0);
    QCOMPARE(qAlpha(image.pixel(57, 15)), 0);
    QCOMPARE(image.pixelColor(16, 1).name(), QString("#00ff00"));
    QCOMPARE(image.pixelColor(43, 28).name(), QString("#00ff00"));
    QCOMPARE(qAlpha(image.pixel(14, 15)), 0);
    QCOMPARE(qAlpha(image.pixel(45, 15)), 0);
}

void TstMyQButton::subclasses()
{
    DirectionButton direction;
    direction.setDirection(3);
    QSignalSpy dir(&direction, &DirectionButton::signalSetDirection);
    QTest::mouseClick(&direction, Qt::LeftButton);
    QCOMPARE(dir.count(), 1);
    QCOMPARE(dir.at(0).at(0).toInt(), 3);

    HomeButton home;
    QSignalSpy back(&home, &HomeButton::signalBackHome);
    QTest::mouseClick(&home, Qt::LeftButton);
    QCOMPARE(back.count(), 1);

    FeatureButton feature;
    QCOMPARE(feature.m_featureType, 0);
    QCOMPARE(feature.m_featureStringValue, QString());
}

QTEST_MAIN(TstMyQButton)
#include "tst_myqbutton.moc"
