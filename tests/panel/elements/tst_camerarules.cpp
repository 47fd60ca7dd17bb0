#include <QtTest>

#include "panel/elements/camerarules.h"

Q_DECLARE_METATYPE(CameraRules::Refusal)

// Which sources the PTZ, KVM and key-combination elements act on, and what
// they say when they refuse.
class TstCameraRules : public QObject
{
    Q_OBJECT
private slots:
    void ptzTarget_data();
    void ptzTarget();
    void kvmTarget_data();
    void kvmTarget();
    void clickedKvmOpens_data();
    void clickedKvmOpens();
    void everyRefusalHasItsMessage();
};

void TstCameraRules::ptzTarget_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("hasWall");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url");
    QTest::addColumn<CameraRules::Refusal>("refusal");
    const QString cam = QStringLiteral("rtsp://admin:pw@127.0.0.5/main");
    QTest::newRow("window camera") << 0 << true << "c" << cam << CameraRules::Accepted;
    QTest::newRow("no wall") << 0 << false << "c" << cam << CameraRules::NoWall;
    QTest::newRow("no window") << 0 << true << "" << cam << CameraRules::NoWindow;
    QTest::newRow("window encoder") << 0 << true << "c" << "udp://127.0.0.1:16000" << CameraRules::WindowNotCamera;
    QTest::newRow("scheme in capitals") << 0 << true << "c" << "RTSP://127.0.0.5/main"
                                        << CameraRules::WindowNotCamera;
    QTest::newRow("empty url") << 0 << true << "c" << "" << CameraRules::WindowNotCamera;
    // The clicked source needs no wall.
    QTest::newRow("clicked camera") << 1 << false << "c" << cam << CameraRules::Accepted;
    QTest::newRow("nothing clicked") << 1 << true << "" << cam << CameraRules::NoSignal;
    QTest::newRow("clicked not camera") << 2 << true << "c" << "Rtsp://x" << CameraRules::SignalNotCamera;
    QTest::newRow("negative choice is the clicked source") << -1 << false << "" << "" << CameraRules::NoSignal;
}

void TstCameraRules::ptzTarget()
{
    QFETCH(int, choice);
    QFETCH(bool, hasWall);
    QFETCH(QString, id);
    QFETCH(QString, url);
    QFETCH(CameraRules::Refusal, refusal);
    QCOMPARE(CameraRules::ptzRefusal(choice, hasWall, id, url), refusal);
}

void TstCameraRules::kvmTarget_data()
{
    QTest::addColumn<bool>("hasWall");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<CameraRules::Refusal>("window");
    QTest::addColumn<CameraRules::Refusal>("clicked");
    QTest::newRow("encoder") << true << "e" << 1 << CameraRules::Accepted << CameraRules::Accepted;
    QTest::newRow("no wall") << false << "e" << 1 << CameraRules::NoWall << CameraRules::Accepted;
    QTest::newRow("no window") << true << "" << 0 << CameraRules::NoKvmWindow << CameraRules::NotEncoder;
    QTest::newRow("camera") << true << "c" << 2 << CameraRules::NotEncoder << CameraRules::NotEncoder;
    QTest::newRow("other type") << true << "x" << 5 << CameraRules::NotEncoder << CameraRules::NotEncoder;
}

void TstCameraRules::kvmTarget()
{
    QFETCH(bool, hasWall);
    QFETCH(QString, id);
    QFETCH(int, type);
    QFETCH(CameraRules::Refusal, window);
    QFETCH(CameraRules::Refusal, clicked);
    QCOMPARE(CameraRules::windowKvmRefusal(hasWall, id, type), window);
    QCOMPARE(CameraRules::clickedKvmRefusal(type), clicked);
}

void TstCameraRules::clickedKvmOpens_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("opens");
    QTest::newRow("device stream") << "udp://127.0.0.9:9705/channel=1" << "127.0.0.9" << true;
    QTest::newRow("device stream, no address") << "udp://127.0.0.9:9705/channel=1" << "" << false;
    QTest::newRow("other stream") << "udp://127.0.0.9:9706/channel=1" << "127.0.0.9" << false;
    QTest::newRow("no stream") << "" << "127.0.0.9" << false;
}

void TstCameraRules::clickedKvmOpens()
{
    QFETCH(QString, url);
    QFETCH(QString, ip);
    QFETCH(bool, opens);
    QCOMPARE(CameraRules::opensClickedKvm(url, ip), opens);
}

void TstCameraRules::everyRefusalHasItsMessage()
{
    QVERIFY(!CameraRules::message(CameraRules::Accepted));
    const QList<QPair<CameraRules::Refusal, QString>> messages{
        {CameraRules::NoWall, QStringLiteral("大屏不存在")},
        {CameraRules::NoWindow, QStringLiteral("请选择的摄像头窗口")},
        {CameraRules::WindowNotCamera, QStringLiteral("选择的窗口不是摄像头")},
        {CameraRules::NoSignal, QStringLiteral("请选择的摄像头信号")},
        {CameraRules::SignalNotCamera, QStringLiteral("选择的信号不是摄像头")},
        {CameraRules::NoKvmWindow, QStringLiteral("请选择的窗口")},
        {CameraRules::NotEncoder, QStringLiteral("信号不支持Kvm")},
    };
    for (const auto &m : messages)
        QCOMPARE(QString::fromUtf8(CameraRules::message(m.first)), m.second);
}

QTEST_GUILESS_MAIN(TstCameraRules)
#include "tst_camerarules.moc"
