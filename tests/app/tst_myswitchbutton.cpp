/*
 * Checks a sliding switch whose knob travels between 0 and an end position equal to width minus
 * height. A mouse press toggles it and emits statusChanged, while setChecked moves the knob
 * without a signal; both animate unless animation is turned off. Each test gets a new switch in a
 * window that is already shown, because repaint counts and timers need a running, exposed widget.
 * Several checks therefore wait in the event loop for the animation to end before they read the
 * final position.
 */
#include <QtTest>

#include "app/myswitchbutton.h"
#include "tests/support/paintcounter.h"

class TstMySwitchButton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressTogglesAndAnimates();
    void setCheckedOnlyOnChange();
    void animationOff();
    void narrowSwitchEnds_data();
    void narrowSwitchEnds();
    void settersRepaintOnlyOnChange();
    void painting();

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it dangles from cleanup until the next init.
    MySwitchButton *m_switch = nullptr;
};

void TstMySwitchButton::init()
{
    m_window.reset(new QWidget);
    m_window->resize(200, 100);
    m_switch = new MySwitchButton(m_window.get());
    m_switch->setGeometry(10, 10, 100, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Handles events left over from showing the window, so that a PaintCounter made by the test
    // does not count them.
    QCoreApplication::processEvents();
}

void TstMySwitchButton::cleanup()
{
    m_window.reset();
}

void TstMySwitchButton::pressTogglesAndAnimates()
{
    QSignalSpy spy(m_switch, &MySwitchButton::statusChanged);
    // A press without a release is enough to toggle the switch.
    QTest::mousePress(m_switch, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(m_switch->isChecked());
    // Width 100 minus height 30 gives 70, which takes seven steps of 10 from position 0.
    QCOMPARE(m_switch->knobEndPosition(), 70);
    QCOMPARE(m_switch->step(), 10);
    QVERIFY(m_switch->isAnimating());
    // No event has been handled since the press, so the knob cannot have arrived yet.
    QVERIFY(m_switch->knobPosition() < 70);
    QTRY_VERIFY(!m_switch->isAnimating());
    QCOMPARE(m_switch->knobPosition(), 70);

    QTest::mousePress(m_switch, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QTRY_VERIFY(!m_switch->isAnimating());
    QCOMPARE(m_switch->knobPosition(), 0);
}

void TstMySwitchButton::setCheckedOnlyOnChange()
{
    QSignalSpy spy(m_switch, &MySwitchButton::statusChanged);
    PaintCounter paints(m_switch);
    // The switch starts unchecked, so this repeats the current state and must cause neither a
    // repaint nor an animation.
    m_switch->setChecked(false);
    QCoreApplication::processEvents();
    QVERIFY(!m_switch->isAnimating());
    QCOMPARE(paints.count, 0);

    m_switch->setChecked(true);
    QVERIFY(m_switch->isAnimating());
    QTRY_VERIFY(!m_switch->isAnimating());
    QVERIFY(paints.count > 0);
    QCOMPARE(m_switch->knobPosition(), 70);
    // Only a press reports a change; a caller that sets the state gets no echo of it.
    QCOMPARE(spy.count(), 0);

    paints.count = 0;
    m_switch->setChecked(true);
    QCoreApplication::processEvents();
    QVERIFY(!m_switch->isAnimating());
    QCOMPARE(paints.count, 0);
}

void TstMySwitchButton::animationOff()
{
    m_switch->setAnimation(false);
    QTest::mousePress(m_switch, Qt::LeftButton);
    QVERIFY(!m_switch->isAnimating());
    // Read without waiting, because the knob must jump to its end inside the press itself.
    QCOMPARE(m_switch->knobPosition(), 70);
    m_switch->setChecked(false);
    QCOMPARE(m_switch->knobPosition(), 0);
}

// The ends again are width minus height: 8 - 3 = 5, 9 - 1 = 8 and 6 - 20 = -14. In the last row
// the "on" end lies left of 0, so the animation must run backwards and still stop exactly there.
void TstMySwitchButton::narrowSwitchEnds_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("end");
    QTest::newRow("8 x 3") << QSize(8, 3) << 5;
    QTest::newRow("9 x 1") << QSize(9, 1) << 8;
    QTest::newRow("taller than wide") << QSize(6, 20) << -14;
}

void TstMySwitchButton::narrowSwitchEnds()
{
    QFETCH(QSize, size);
    QFETCH(int, end);
    m_switch->resize(size);
    m_switch->setChecked(true);
    QTRY_VERIFY(!m_switch->isAnimating());
    QCOMPARE(m_switch->knobPosition(), end);
    m_switch->setChecked(false);
    QTRY_VERIFY(!m_switch->isAnimating());
    QCOMPARE(m_switch->knobPosition(), 0);
}

void TstMySwitchButton::settersRepaintOnlyOnChange()
{
    PaintCounter paints(m_switch);
    // An empty colour string keeps the colour in use, whereas the last two arguments are always
    // taken as texts.
    m_switch->setColors("", "", "", "", "", "", "on", "off");
    m_switch->setColors("#159c77", "#6f7a7e", "#ffffff", "white", "", "", "on", "off");
    m_switch->setSpace(2);
    m_switch->setRadius(5);
    m_switch->setShowText(true);
    m_switch->setShowCircle(false);
    // The same colour as "#159c77", since 15, 9c and 77 in hex are 21, 156 and 119; equality is
    // judged by value and not by spelling.
    m_switch->setBgColorOn(QColor(21, 156, 119));
    m_switch->setTextOn("on");
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);

    m_switch->setColors("#ff0000", "", "", "", "", "", "on", "off");
    QTRY_VERIFY(paints.count > 0);
    paints.count = 0;
    // An empty text is a text like any other.
    m_switch->setColors("", "", "", "", "", "", "", "off");
    QTRY_VERIFY(paints.count > 0);
}

void TstMySwitchButton::painting()
{
    m_switch->setAnimation(false);
    // The texts are emptied so that no glyph can cover a sampled pixel.
    m_switch->setColors("#0000ff", "#ff0000", "#00ff00", "#ffff00", "", "", "", "");
    m_switch->setChecked(true);
    QImage image(m_switch->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // With no flags set, render leaves out the window background, so pixels the switch does not
    // paint stay transparent.
    m_switch->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Knob: diameter 26 at x = 2 + 70.
    QCOMPARE(image.pixelColor(2 + 70 + 13, 15), QColor("#00ff00"));
    // Background of an enabled switch at alpha 140; outside the pill nothing.
    const QColor bg = image.pixelColor(30, 15);
    QCOMPARE(bg.alpha(), 140);
    // Blending at partial alpha rounds the channels, so nearly pure blue is accepted.
    QVERIFY(bg.blue() > 250 && bg.red() < 5);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

    m_switch->setChecked(false);
    m_switch->setEnabled(false);
    image.fill(Qt::transparent);
    m_switch->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // With the knob back at 0 its middle is at x = 2 + 13 = 15. Comparing with plain colours also
    // demands full alpha, so a disabled switch has an opaque background.
    QCOMPARE(image.pixelColor(2 + 13, 15), QColor("#ffff00"));
    QCOMPARE(image.pixelColor(70, 15), QColor("#ff0000"));
}

QTEST_MAIN(TstMySwitchButton)
#include "tst_myswitchbutton.moc"
