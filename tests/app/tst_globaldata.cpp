#include <QtTest>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

class TstGlobalData : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void orientationSwapsOnce();
    void informationIsQueuedToNotifier();
    void messageBoxAnswer();
    void paths();
    void projectConfigPath_data();
    void projectConfigPath();
    void fontSize();
    void applicationFontDrawsChineseCaptions();
    void styleSheetCutAtZeroByte();
    void styleSheetMissing();
    void localIpListSkipsLoopback();
    void bindMulticastSocketWithoutInterface();
};

void TstGlobalData::scale_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("expected");
    QTest::newRow("1920x1080") << 1920 << 1080 << 1.0;
    QTest::newRow("2560x1080 height bound") << 2560 << 1080 << 1.0;
    QTest::newRow("1280x1024 width bound") << 1280 << 1024 << 1280.0 / 1920.0;
    QTest::newRow("1080x1920 portrait") << 1080 << 1920 << 1.0;
    QTest::newRow("square") << 1000 << 1000 << 1000.0 / 1920.0;
}

void TstGlobalData::scale()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, expected);
    QVERIFY(qAbs(GlobalData::scaleFor(w, h) - expected) < 1e-4);
}

void TstGlobalData::orientationSwapsOnce()
{
    GlobalData *g = GlobalData::getInstance();
    g->m_portrait = 0;
    g->m_screenWidth = 1920;
    g->m_screenHeight = 1080;
    QSignalSpy spy(g, &GlobalData::signalOrientationChanged);
    g->onOrientationChanged(Qt::PortraitOrientation);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(g->m_screenWidth, 1080);
    QCOMPARE(g->m_screenHeight, 1920);
    QCOMPARE(g->m_portrait, 1);
    g->onOrientationChanged(Qt::InvertedPortraitOrientation);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(g->m_screenWidth, 1080);
    g->onOrientationChanged(Qt::PrimaryOrientation);
    QCOMPARE(spy.count(), 1);
    g->onOrientationChanged(Qt::LandscapeOrientation);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(g->m_screenWidth, 1920);
    QCOMPARE(g->m_portrait, 0);
}

void TstGlobalData::informationIsQueuedToNotifier()
{
    RecordingNotifier recorder;
    recorder.install();
    GlobalData *g = GlobalData::getInstance();
    QCOMPARE(g->showInformation("提示", "请先选中要设置的节点", 0x400), 0);
    // Queued: nothing shown until the event loop runs.
    QCOMPARE(recorder.boxes.size(), 0);
    QTRY_COMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().title, QString("提示"));
    QCOMPARE(recorder.boxes.first().text, QString("请先选中要设置的节点"));
    QCOMPARE(recorder.boxes.first().buttons, 0x400);
}

void TstGlobalData::messageBoxAnswer()
{
    RecordingNotifier recorder;
    recorder.install();
    recorder.answerNext(0x10000);
    GlobalData *g = GlobalData::getInstance();
    QCOMPARE(g->showMessageBox("提示", "是否继续?", 0x4000 | 0x10000, 0x4000), 0x10000);
    QCOMPARE(g->showMessageBox("提示", "是否继续?", 0x4000 | 0x10000, 0x4000), 0x4000);
    g->notify("t", "b", 3, 1000);
    QCOMPARE(recorder.notifications.size(), 1);
    QCOMPARE(recorder.notifications.first().corner, 3);
}

void TstGlobalData::paths()
{
    GlobalData *g = GlobalData::getInstance();
    QCOMPARE(GlobalData::getDbPath(), QString("./Resources/data/database/Trivane.db"));
    QCOMPARE(GlobalData::getDataPath(), QString("./Resources/data"));
    QCOMPARE(GlobalData::getAssetsPath(), QString("./Resources/data/assets"));
    QCOMPARE(GlobalData::getFilePath("./x/y"), QString("./x/y"));
    // Installed files: the one beside the executable (here the test itself)
    // before the working folder's.
    QCOMPARE(GlobalData::programFile("./x/y"), QString("./x/y"));
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(GlobalData::programFile("./" + exe), QCoreApplication::applicationFilePath());
    QVERIFY(g->m_userDataDir.endsWith("/Documents/Trivane"));
    QVERIFY(QDir(g->m_userDataDir).exists());
    QCOMPARE(g->getConfigFilePath(), g->m_userDataDir + "/conf.ini");
    QCOMPARE(g->getMidCtrlFilePath(), g->m_userDataDir + "/mid_ctrl.json");
}

void TstGlobalData::projectConfigPath_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folder");
    QTest::newRow("0") << 0 << "zh_cn";
    QTest::newRow("1") << 1 << "zh_tw";
    QTest::newRow("2") << 2 << "en";
    QTest::newRow("3") << 3 << "ru";
    QTest::newRow("9") << 9 << "en";
}

void TstGlobalData::projectConfigPath()
{
    QFETCH(int, language);
    QFETCH(QString, folder);
    const int old = UIData::getInstance()->m_languageIndex;
    UIData::getInstance()->m_languageIndex = language;
    QCOMPARE(GlobalData::getInstance()->getProjectConfigPath(), "./Resources/data/Project/config/" + folder);
    UIData::getInstance()->m_languageIndex = old;
}

void TstGlobalData::fontSize()
{
    UIData *ui = UIData::getInstance();
    const int old = ui->m_systemFontSize;
    ui->m_systemFontSize = 15;
    QCOMPARE(GlobalData::getInstance()->getFontSize(), 15);
    ui->m_systemFontSize = 0;
    QCOMPARE(GlobalData::getInstance()->getFontSize(), 12);
    ui->m_systemFontSize = old;
}

void TstGlobalData::applicationFontDrawsChineseCaptions()
{
    // No font files shipped: the captions take the CJK family of the
    // application font, with no style sheet rule naming it.
    TestWorkDir dir;
    qApp->setStyleSheet(QString());
    UIData *ui = UIData::getInstance();
    const int old = ui->m_systemFontSize;
    ui->m_systemFontSize = 14;
    GlobalData::getInstance()->initFonts();
    ui->m_systemFontSize = old;
    const QFont font = QApplication::font();
    QCOMPARE(font.pixelSize(), 14);
    QCOMPARE(font.families().value(0), QStringLiteral("Noto Sans CJK SC"));
    QLabel label(QStringLiteral("修改设备网络参数"));
    QCOMPARE(QFontInfo(label.font()).family(), QStringLiteral("Noto Sans CJK SC"));
    for (const QChar c : label.text())
        QVERIFY(label.fontMetrics().inFont(c));
}

void TstGlobalData::styleSheetCutAtZeroByte()
{
    TestWorkDir dir;
    QByteArray sheet("QLabel { color: red; }");
    sheet.append('\0');
    sheet.append("QPushButton { color: blue; }");
    QVERIFY(dir.writeFile("Resources/data/assets/qss/trivane.qss", sheet));
    GlobalData::getInstance()->initStyleSheet();
    QCOMPARE(qApp->styleSheet(), QString("QLabel { color: red; }"));
}

void TstGlobalData::styleSheetMissing()
{
    TestWorkDir dir;
    qApp->setStyleSheet(QString());
    GlobalData::getInstance()->initStyleSheet();
    QCOMPARE(qApp->styleSheet(), QString());
}

void TstGlobalData::localIpListSkipsLoopback()
{
    TRIVANE_REQUIRE_NETNS();
    QList<QString> list{"kept"};
    GlobalData::getLocalIpList(list);
    // Only lo exists in the test's namespace, and loopback is never listed.
    QCOMPARE(list, QList<QString>{"kept"});
}

void TstGlobalData::bindMulticastSocketWithoutInterface()
{
    TRIVANE_REQUIRE_NETNS();
    GlobalData *g = GlobalData::getInstance();
    QUdpSocket socket;
    g->m_localCommIp = "127.0.0.1";
    QVERIFY(!g->bindMulticastSocket(&socket));
    g->m_localCommIp.clear();
    QVERIFY(!g->bindMulticastSocket(&socket));
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

QTEST_MAIN(TstGlobalData)
#include "tst_globaldata.moc"
