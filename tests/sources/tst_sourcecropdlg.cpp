/*
 * Tests the crop form in its two shapes, a dialog and a frameless pop-up that covers a page, which
 * share object names and a controller interface. Margins go into four line edits, and the apply
 * button leads either to one JSON command at the fake device or to a message at the notifier. The
 * reset button sends a command of zeros whatever the fields hold. init() starts a new device and a
 * new notifier for each test, so their counts begin at zero.
 */
#include <QtTest>

#include <cstring>

#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropdlg.h"
#include "sources/sourcecropframe.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace {
SourceInfo sourceAt(const char *ip)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.ip, ip);
    return s;
}

// In the order top, bottom, left, right, which the field lists in the tests rely on.
const char *const kFields[] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"};
} // namespace

class TstSourceCropDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void fieldValidator_data();
    void fieldValidator();
    void applyFromTheFields_data();
    void applyFromTheFields();
    void resetSendsZeros();
    void popUpCloses();

private:
    // findChild() searches all levels below w and gives null when no child of that type has the
    // name, so renaming a widget in the form breaks these tests.
    template <class T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }
    void fill(QWidget *w, const QStringList &texts);

    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<FakeDevice> m_device;
};

void TstSourceCropDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstSourceCropDlg::init()
{
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // A new device has an empty record, so a size of 1 later means the command of the running
    // test.
    m_device.reset(new FakeDevice(QHostAddress(QStringLiteral("127.0.0.2"))));
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    o.jsonPort = 6004;
    QString why;
    QVERIFY2(m_device->start(o, &why), qPrintable(why));
}

void TstSourceCropDlg::cleanup()
{
    m_device.reset();
    m_notifier.reset();
}

void TstSourceCropDlg::fill(QWidget *w, const QStringList &texts)
{
    // Needs four texts, in the order of kFields.
    for (int i = 0; i < 4; ++i)
        child<QLineEdit>(w, kFields[i])->setText(texts.at(i));
}

void TstSourceCropDlg::form()
{
    SourceCropDlg dlg;
    SourceCropFrame frame;
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget *w : {static_cast<QWidget *>(&dlg), static_cast<QWidget *>(&frame)}) {
        // isVisible() is false for every child of a window that is not shown, so without this the
        // checks for hidden widgets below would pass for the wrong reason.
        w->show();
        QVERIFY(child<QWidget>(w, "PopWidget"));
        QCOMPARE(child<QLabel>(w, "label_3")->text(), QStringLiteral("信号源裁剪"));
        QCOMPARE(child<QPushButton>(w, "ApplyBtn")->text(), QStringLiteral("应用"));
        QCOMPARE(child<QPushButton>(w, "ResetBtn")->text(), QStringLiteral("还原"));
        QCOMPARE(child<QPushButton>(w, "ApplyBtn")->size(), QSize(100, 28));
        for (const char *name : kFields)
            QCOMPARE(child<QLineEdit>(w, name)->text(), QStringLiteral("0"));
    }
    QCOMPARE(dlg.size(), QSize(605, 460));
    QVERIFY(!child<QWidget>(&dlg, "ExBtn")->isVisible());
    QVERIFY(!child<QWidget>(&dlg, "label_6")->isVisible());
    QVERIFY(child<QWidget>(&frame, "ExBtn")->isVisible());
    QVERIFY(child<QWidget>(&frame, "label_6")->isVisible());
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(frame.testAttribute(Qt::WA_TranslucentBackground));
    // The default size that margins are measured against until a source reports its own.
    QCOMPARE(dlg.controller()->inputWidth(), 1920);
    QCOMPARE(dlg.controller()->inputHeight(), 1080);
}

void TstSourceCropDlg::fieldValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("999") << "999" << true;
    QTest::newRow("1000") << "1000" << false;
    QTest::newRow("leading zero") << "02" << false;
    QTest::newRow("negative") << "-2" << false;
}

void TstSourceCropDlg::fieldValidator()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    SourceCropDlg dlg;
    for (const char *name : kFields) {
        int pos = 0;
        QString t = text;
        // Intermediate counts as not acceptable here. validate() takes its text and position by
        // reference and may change them, so each field gets its own copy.
        QCOMPARE(child<QLineEdit>(&dlg, name)->validator()->validate(t, pos) == QValidator::Acceptable, acceptable);
    }
}

void TstSourceCropDlg::applyFromTheFields_data()
{
    QTest::addColumn<QStringList>("fields"); // top, bottom, left, right
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("message");
    QTest::newRow("top and bottom 2")
        << QStringList{"2", "2", "0", "0"}
        << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1076,"width":1920,"x":0,"y":2})") << QString();
    // Only bottom 4 and right 8 have an effect: 1080 - 4 = 1076 and 1920 - 8 = 1912, with x and y
    // at 0.
    QTest::newRow("an empty field counts as 0")
        << QStringList{"", "4", "", "8"}
        << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1076,"width":1912,"x":0,"y":0})") << QString();
    QTest::newRow("64 pixels left") << QStringList{"0", "0", "928", "928"}
                                    << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1080,"width":64,"x":928,"y":0})")
                                    << QString();
    // 930 + 928 leaves 62 of 1920 pixels, two fewer than the smallest width that is taken.
    QTest::newRow("62 pixels left") << QStringList{"0", "0", "930", "928"} << QByteArray() << "裁剪比例过大";
    QTest::newRow("odd margin first") << QStringList{"999", "0", "0", "0"} << QByteArray() << "所有参数必须是偶数";
}

void TstSourceCropDlg::applyFromTheFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, sent);
    QFETCH(QString, message);
    SourceCropDlg dlg;
    // Commands go to the address of the source, so it has to be the one the fake device listens
    // on.
    dlg.controller()->setSource(sourceAt("127.0.0.2"));
    fill(&dlg, fields);
    child<QPushButton>(&dlg, "ApplyBtn")->click();
    if (!sent.isEmpty()) {
        // The datagram is received through the event loop, so the check has to poll.
        QTRY_COMPARE(m_device->jsonReceived().size(), 1);
        QCOMPARE(m_device->jsonReceived().first().data, sent);
        QVERIFY(m_notifier->boxes.isEmpty());
        return;
    }
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // A restore afterwards is the first thing the device gets.
    child<QPushButton>(&dlg, "ResetBtn")->click();
    QTRY_COMPARE(m_device->jsonReceived().size(), 1);
    QVERIFY(m_device->jsonReceived().first().data.contains("\"width\":0"));
}

void TstSourceCropDlg::resetSendsZeros()
{
    SourceCropFrame frame;
    frame.controller()->setSource(sourceAt("127.0.0.2"));
    // Margins that would be valid for a crop, to show that the reset does not use them.
    fill(&frame, {"4", "6", "8", "10"});
    child<QPushButton>(&frame, "ResetBtn")->click();
    QTRY_COMPARE(m_device->jsonReceived().size(), 1);
    QCOMPARE(m_device->jsonReceived().first().data,
             QByteArray(R"({"chn":0,"cmd":"setenccrop","height":0,"width":0,"x":0,"y":0})"));
    // The reset leaves the typed margins in the form; it changes what the device is told, not the
    // fields.
    QCOMPARE(child<QLineEdit>(&frame, "lineEdit_4")->text(), QStringLiteral("10"));
}

void TstSourceCropDlg::popUpCloses()
{
    QWidget page;
    page.resize(1280, 720);
    // Created before the page is shown. A child added to a visible parent would stay hidden until
    // shown itself, while this one appears together with the page.
    SourceCropFrame frame(&page);
    frame.resize(page.size());
    // A child of the page it covers.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(frame.isVisible());
    QSignalSpy exit(&frame, &SourceCropFrame::signalExit);
    QWidget *panel = child<QWidget>(&frame, "PopWidget");
    QCOMPARE(panel->size(), QSize(605, 460));
    QVERIFY(panel->geometry().contains(frame.rect().center()));
    // The click is sent to the frame itself at a point inside the panel, so it tests the frame's
    // own decision between inside and outside and not the panel catching the event.
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, panel->geometry().center());
    QCOMPARE(exit.size(), 0);
    // Near the corner and outside the panel, which counts as leaving.
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(exit.size(), 1);
    child<QPushButton>(&frame, "ExBtn")->click();
    // The spy adds up, so this is one from the click outside and one from the button.
    QCOMPARE(exit.size(), 2);
}

QTEST_MAIN(TstSourceCropDlg)
#include "tst_sourcecropdlg.moc"
