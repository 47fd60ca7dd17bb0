/*
 * Checks buttons with two states, in which status 1 uses the "on" colour, text and picture and
 * status 0 the "off" ones. A click on MyStatusButton flips the status and emits
 * signalStatusChange, while VideoButton takes its status from a value passed to its slot and emits
 * nothing. SwitchBtn shows its state through its object name, which selects a style sheet rule.
 * The tests compare the getters with a pixel taken near the left edge.
 */
#include <QtTest>

#include "app/mystatusbutton.h"
#include "app/switchbtn.h"
#include "db/uidata.h"
#include "app/videobutton.h"
#include "tests/support/testworkdir.h"

namespace {
// Samples 4 pixels from the left at half height, (4, 20) in a 100 x 40 button, to stay clear of
// text in the middle.
QColor edge(QWidget *w)
{
    return w->grab().toImage().pixelColor(4, w->height() / 2);
}

void configure(MyStatusButton &b)
{
    b.resize(100, 40);
    b.setBgStyle("#00ff00", "#ff0000", "", "");
    b.setOnTextStyle("开", 20, 1, "#ffffff");
    // The size 0 is deliberate: it makes the off state fall back to the program's font size, which
    // clickToggles checks.
    b.setOffTextStyle("关", 0, 0, "#000000");
    b.setExtraParams(1, 0, 1, "", "");
}
} // namespace

class TstMyStatusButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void initialLook();
    void clickToggles();
    void videoButtonFollowsPlayState_data();
    void videoButtonFollowsPlayState();
    void picturePerState();
    void switchBtnStyleByName();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstMyStatusButton::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

// A button without any settings starts in the on state, white and without text.
void TstMyStatusButton::initialLook()
{
    MyStatusButton b;
    QCOMPARE(b.objectName(), QString("MyStatusButton"));
    QCOMPARE(b.status(), 1);
    QCOMPARE(b.currentBkColor(), QString("#ffffff"));
    QCOMPARE(b.currentText(), QString());
    b.resize(60, 30);
    QCOMPARE(edge(&b).name(), QString("#ffffff"));
}

void TstMyStatusButton::clickToggles()
{
    MyStatusButton b;
    configure(b);
    b.setStatus(1);
    QCOMPARE(b.currentText(), QString("开"));
    QCOMPARE(b.currentFontSize(), 20);
    QCOMPARE(edge(&b).name(), QString("#00ff00"));

    QSignalSpy spy(&b, &MyStatusButton::signalStatusChange);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.status(), 0);
    QCOMPARE(b.currentText(), QString("关"));
    QCOMPARE(b.currentTextColor(), QString("#000000"));
    // A size below 1 takes the program's font size.
    QCOMPARE(b.currentFontSize(), UIData::getInstance()->m_systemFontSize);
    QCOMPARE(b.currentBold(), 0);
    QCOMPARE(edge(&b).name(), QString("#ff0000"));

    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.status(), 1);
    QCOMPARE(edge(&b).name(), QString("#00ff00"));
    QCOMPARE(spy.count(), 2);
    // The signal carries the new status and not the old one: 0 after the first click, 1 after the
    // second.
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

void TstMyStatusButton::videoButtonFollowsPlayState_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::newRow("playing") << 1 << 1;
    QTest::newRow("any nonzero is on") << 7 << 1;
    QTest::newRow("negative is on") << -1 << 1;
    QTest::newRow("stopped") << 0 << 0;
}

void TstMyStatusButton::videoButtonFollowsPlayState()
{
    QFETCH(int, value);
    QFETCH(int, status);
    VideoButton b;
    configure(b);
    // Starts from the opposite of the expected status, so a slot that did nothing would fail. For
    // the value 7 the button goes from 0 to 1.
    b.setStatus(status ? 0 : 1);
    // Created after setStatus, so only signals caused by the slot would be counted.
    QSignalSpy spy(&b, &MyStatusButton::signalStatusChange);
    b.slotOnSwitchData(value);
    QCOMPARE(b.status(), status);
    QCOMPARE(b.currentText(), QString(status ? "开" : "关"));
    QCOMPARE(spy.count(), 0);
}

void TstMyStatusButton::picturePerState()
{
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(QColor("#0000ff"));
    const QString path = m_work->filePath("on.png");
    QVERIFY(blue.save(path));
    MyStatusButton b;
    configure(b);
    // Blue occurs in neither colour, so seeing it proves that the picture was drawn. The off
    // picture does not exist, and that state must fall back to red.
    b.setBgStyle("#00ff00", "#ff0000", path, "/no/such.png");
    b.setStatus(1);
    QCOMPARE(edge(&b).name(), QString("#0000ff"));
    b.setStatus(0);
    QCOMPARE(edge(&b).name(), QString("#ff0000"));
}

void TstMyStatusButton::switchBtnStyleByName()
{
    QWidget window;
    window.setStyleSheet("#sw_1 { background: #00ff00; border: none; } #sw_2 { background: #ff0000; border: none; }");
    SwitchBtn sw(&window);
    sw.resize(60, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first call switches on and renames the button to sw_1. The colour check after it fails
    // if the name changes without the style being applied again.
    sw._ChangeStyle();
    QVERIFY(sw.isOn());
    QCOMPARE(sw.objectName(), QString("sw_1"));
    QCOMPARE(edge(&sw).name(), QString("#00ff00"));
    sw._ChangeStyle();
    QVERIFY(!sw.isOn());
    QCOMPARE(sw.objectName(), QString("sw_2"));
    QCOMPARE(edge(&sw).name(), QString("#ff0000"));
}

QTEST_MAIN(TstMyStatusButton)
#include "tst_mystatusbutton.moc"
