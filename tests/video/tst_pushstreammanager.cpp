#include <QtTest>

#include <functional>

#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/pushstreammanager.h"

using Calls = std::function<void(PushStreamManager *)>;
Q_DECLARE_METATYPE(Calls)

namespace {
const QHostAddress kServer(QStringLiteral("127.0.0.3"));
const quint16 kServerPort = 19999;
const QString kPushed = QStringLiteral("stcpm://127.0.0.3:19999/a.mp4");
} // namespace

class TstPushStreamManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void seekStream_data();
    void seekStream();
    void followedStream_data();
    void followedStream();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstPushStreamManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstPushStreamManager::init()
{
    // Follows no wall.
    PushStreamManager::getInstance()->onGetStreamInfo(-1, -1, -1, QString());
}

void TstPushStreamManager::seekStream_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sent");
    QTest::newRow("pushed stream") << kPushed << true;
    QTest::newRow("rtsp") << "rtsp://127.0.0.3:19999/a.mp4" << false;
    QTest::newRow("pushed stream without port") << "stcpm://127.0.0.3/a.mp4" << false;
    QTest::newRow("host name, not an address") << "stcpm://server.local:19999/a.mp4" << false;
    QTest::newRow("scheme in capitals") << "STCPM://127.0.0.3:19999/a.mp4" << false;
    QTest::newRow("port zero") << "stcpm://127.0.0.3:0/a.mp4" << false;
    QTest::newRow("empty") << "" << false;
}

void TstPushStreamManager::seekStream()
{
    QFETCH(QString, url);
    QFETCH(bool, sent);
    FakeJsonDevice server(kServer, kServerPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    PushStreamManager::getInstance()->seekStream(url);
    // A known datagram after it: when that one is in, anything sent before is too.
    PushStreamManager::getInstance()->seekStream(kPushed + QStringLiteral("?marker"));
    const QByteArray marker = R"({"cmd":"seekstream","time":0,"url":"stcpm://127.0.0.3:19999/a.mp4?marker"})";
    QTRY_VERIFY(server.texts().contains(marker));
    const QList<QByteArray> texts = server.texts();
    QCOMPARE(texts.size(), sent ? 2 : 1);
    const QByteArray command = R"({"cmd":"seekstream","time":0,"url":"stcpm://127.0.0.3:19999/a.mp4"})";
    if (sent)
        QCOMPARE(texts.first(), command);
}

void TstPushStreamManager::followedStream_data()
{
    QTest::addColumn<Calls>("calls");
    QTest::addColumn<int>("cleared");
    QTest::addColumn<QString>("followedAfter");
    const QString other = QStringLiteral("stcpm://127.0.0.3:19999/b.mp4");
    QTest::newRow("window of the stream closed") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onCloseStreamInfo(5, 0, 1, kPushed);
    }) << 1 << QString();
    QTest::newRow("closed twice") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onCloseStreamInfo(5, 0, 1, kPushed);
        m->onCloseStreamInfo(5, 0, 1, kPushed);
    }) << 1 << QString();
    QTest::newRow("followed wall cleared") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onClearStreamInfo(5, 0);
    }) << 1 << QString();
    QTest::newRow("another wall cleared") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onClearStreamInfo(6, 0);
    }) << 0 << kPushed;
    QTest::newRow("same id, other wall type") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onClearStreamInfo(5, 1);
        m->onCloseStreamInfo(5, 1, 1, kPushed);
    }) << 0 << kPushed;
    QTest::newRow("another stream closed") << Calls([other](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onCloseStreamInfo(5, 0, 2, other);
    }) << 0 << kPushed;
    QTest::newRow("no pushed stream selected") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, QStringLiteral("rtsp://10.0.0.5/live"));
        m->onCloseStreamInfo(5, 0, 1, QStringLiteral("rtsp://10.0.0.5/live"));
        m->onClearStreamInfo(5, 0);
    }) << 0 << QString();
    QTest::newRow("other window selected since") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onGetStreamInfo(5, 0, 2, QStringLiteral("rtsp://10.0.0.5/live"));
        m->onCloseStreamInfo(5, 0, 1, kPushed);
    }) << 0 << QString();
    QTest::newRow("nothing followed") << Calls([](PushStreamManager *m) { m->onClearStreamInfo(6, 0); }) << 0
                                      << QString();
}

void TstPushStreamManager::followedStream()
{
    QFETCH(Calls, calls);
    QFETCH(int, cleared);
    QFETCH(QString, followedAfter);
    PushStreamManager *manager = PushStreamManager::getInstance();
    QSignalSpy spy(manager, &PushStreamManager::signalClearStreamInfo);
    calls(manager);
    QCOMPARE(spy.size(), cleared);
    QCOMPARE(manager->followedUrl(), followedAfter);
}

QTEST_GUILESS_MAIN(TstPushStreamManager)
#include "tst_pushstreammanager.moc"
