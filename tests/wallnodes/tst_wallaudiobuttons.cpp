/*
 * Feeds reported audio values to the mute, sound, switch and mode buttons and checks what they
 * then show. Each test calls the receiving slot directly and reads back status, text, colour or
 * selection. For the status and switch buttons a signal spy also requires that a reported value is
 * not sent out again as if the operator had changed it. The switch test counts paints as well, so
 * it needs an exposed window and running event processing.
 */
#include <QtTest>

#include "tests/support/paintcounter.h"
#include "wallnodes/wallaudiobutton.h"
#include "wallnodes/wallaudiomodebutton.h"
#include "wallnodes/wallaudiomutebutton.h"
#include "wallnodes/wallaudioswitchbutton.h"

// The page controls of a wall's audio state: each shows the value its page
// reports, and only the operator's input makes it report.
class TstWallAudioButtons : public QObject
{
    Q_OBJECT
private slots:
    void statusButtons_data();
    void statusButtons();
    void switchButton();
    void modeButtons();
};

// The two buttons read the number in opposite senses: 0 is on for mute and off for sound. The rows
// with 7 and 5 pin down that the value is judged against zero, not against 1.
void TstWallAudioButtons::statusButtons_data()
{
    QTest::addColumn<bool>("mute"); // the mute button, else the sound button
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::newRow("mute 1: off") << true << 1 << 0;
    QTest::newRow("mute 0: on") << true << 0 << 1;
    QTest::newRow("mute 7: off") << true << 7 << 0;
    QTest::newRow("sound 0: off") << false << 0 << 0;
    QTest::newRow("sound 1: on") << false << 1 << 1;
    QTest::newRow("sound 5: on") << false << 5 << 1;
}

void TstWallAudioButtons::statusButtons()
{
    QFETCH(bool, mute);
    QFETCH(int, value);
    QFETCH(int, status);
    WallAudioMuteButton muteButton;
    WallAudioButton soundButton;
    MyStatusButton &button = mute ? static_cast<MyStatusButton &>(muteButton) : soundButton;
    button.setOnTextStyle("on", 12, 0, "#00ff00");
    button.setOffTextStyle("off", 12, 0, "#ff0000");
    // Start from the other state, so the slot has to change it.
    button.setStatus(!status);
    // Attached after setStatus above, so whatever that call emits is not counted.
    QSignalSpy reported(&button, &MyStatusButton::signalStatusChange);
    if (mute)
        muteButton.slotOnGetAudioMuteData(value);
    else
        soundButton.slotOnGetAudioSwitchData(value);
    QCOMPARE(button.status(), status);
    QCOMPARE(button.currentText(), status ? QStringLiteral("on") : QStringLiteral("off"));
    QCOMPARE(reported.count(), 0);
}

void TstWallAudioButtons::switchButton()
{
    WallAudioSwitchButton button;
    button.setAnimation(false);
    button.resize(60, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy reported(&button, &MySwitchButton::statusChanged);
    PaintCounter paints(&button);
    button.slotOnGetAudioSwitchData(5);
    QVERIFY(button.isChecked());
    QTRY_VERIFY(paints.count > 0);
    QTRY_VERIFY(!button.isAnimating());
    QCoreApplication::processEvents();
    // Taken once painting has settled; a late paint from the first change would otherwise be
    // charged to the repeated values below.
    const int painted = paints.count;
    // 5 and 1 both mean on and the switch is on already, so neither may cause a repaint.
    button.slotOnGetAudioSwitchData(5);
    button.slotOnGetAudioSwitchData(1);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, painted);
    button.slotOnGetAudioSwitchData(0);
    QVERIFY(!button.isChecked());
    QCOMPARE(reported.count(), 0);
}

void TstWallAudioButtons::modeButtons()
{
    WallAudioModeButton buttons[3];
    for (int mode = 0; mode < 3; ++mode) {
        buttons[mode].buttonMode = mode;
        // A press never stands in for the selected look.
        QCOMPARE(buttons[mode].pressEffect(), 0);
        buttons[mode].setTextStyle("mode", 12, 0, "#000000", "#409eff");
    }
    QCOMPARE(WallAudioModeButton().buttonMode, 0);
    for (WallAudioModeButton &b : buttons)
        b.onGetAudioModeData(1);
    // All three hear the same report and match it against their own buttonMode: 1 gives false,
    // true, false.
    QCOMPARE(QList<bool>({buttons[0].isSelected(), buttons[1].isSelected(), buttons[2].isSelected()}),
             QList<bool>({false, true, false}));
    QCOMPARE(buttons[1].currentTextColor(), QStringLiteral("#409eff"));
    QCOMPARE(buttons[0].currentTextColor(), QStringLiteral("#000000"));
    // The second report has to clear button 1 as well as select button 2.
    for (WallAudioModeButton &b : buttons)
        b.onGetAudioModeData(2);
    QCOMPARE(QList<bool>({buttons[0].isSelected(), buttons[1].isSelected(), buttons[2].isSelected()}),
             QList<bool>({false, false, true}));
}

QTEST_MAIN(TstWallAudioButtons)
#include "tst_wallaudiobuttons.moc"
