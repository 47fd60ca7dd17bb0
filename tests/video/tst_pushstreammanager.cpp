/*
 * Exercises the push stream manager against a fake JSON device on a loopback address: which URLs
 * lead to a datagram, when the followed stream is forgotten, how replies are decoded and which
 * replies are believed. The manager is one shared instance, so its followed wall outlives a test,
 * and init() resets it before each run. Tests that expect traffic start their own device first,
 * call the manager, then let the event loop run until the datagrams or signals are in. The parsing
 * and command-building tests call static functions and need no device.
 */
#include <QtTest>

#include <functional>

#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/pushstreammanager.h"

using Calls = std::function<void(PushStreamManager *)>;
// QtTest carries column values in a QVariant, and this declaration lets a std::function travel
// that way. followedStream_data() relies on it to store a whole call sequence in a row.
Q_DECLARE_METATYPE(Calls)

namespace {
const QHostAddress kServer(QStringLiteral("127.0.0.3"));
const quint16 kServerPort = 19999;
// Spells out kServer and kServerPort again, as do the expected JSON texts below. All of them have
// to change together, or the datagrams go where no fake device listens.
const QString kPushed = QStringLiteral("stcpm://127.0.0.3:19999/a.mp4");

// Builds the reply the fake device gives. The total is in microseconds, while the manager reports
// whole seconds: 120000000 here comes out as 120 in the signal.
QByteArray infoReply(int status, int time, qint64 total, const QString &url)
{
    QJsonObject o{{QStringLiteral("cmd"), QStringLiteral("getstreaminfo")},
                  {QStringLiteral("status"), status},
                  {QStringLiteral("time"), time},
                  {QStringLiteral("totaltime"), double(total)},
                  {QStringLiteral("url"), url}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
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
    void parseReply_data();
    void parseReply();
    void streamInfoQuery();
    void otherUrlAnsweredAtOnce();
    void queryOnTheDefaultPort();
    void seekTo();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstPushStreamManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

// QtTest runs this before each test function and again before each data row. Without it a row
// would start with the wall followed by the row before, and the counts of clear signals would
// depend on the order of the rows.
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
    // A seek needs the port in the URL. The info query is more lenient: queryOnTheDefaultPort()
    // shows it falling back to a default port for a URL of this kind.
    QTest::newRow("pushed stream without port") << "stcpm://127.0.0.3/a.mp4" << false;
    QTest::newRow("host name, not an address") << "stcpm://server.local:19999/a.mp4" << false;
    // The scheme is matched with its case, so the same address that works in the first row sends
    // nothing here.
    QTest::newRow("scheme in capitals") << "STCPM://127.0.0.3:19999/a.mp4" << false;
    QTest::newRow("port zero") << "stcpm://127.0.0.3:0/a.mp4" << false;
    QTest::newRow("empty") << "" << false;
}

void TstPushStreamManager::seekStream()
{
    QFETCH(QString, url);
    QFETCH(bool, sent);
    // A new device for each row, so the list of received texts starts empty and the count below
    // covers this row alone.
    FakeJsonDevice server(kServer, kServerPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    PushStreamManager::getInstance()->seekStream(url);
    // A known datagram after it: when that one is in, anything sent before is too.
    PushStreamManager::getInstance()->seekStream(kPushed + QStringLiteral("?marker"));
    const QByteArray marker = R"({"cmd":"seekstream","time":0,"url":"stcpm://127.0.0.3:19999/a.mp4?marker"})";
    QTRY_VERIFY(server.texts().contains(marker));
    const QList<QByteArray> texts = server.texts();
    // The marker is one datagram in each row; a URL that may be sought adds its own in front of
    // it, which makes two.
    QCOMPARE(texts.size(), sent ? 2 : 1);
    // Compared byte for byte, so the order of the keys and the lack of spaces are part of what is
    // checked. A plain seekStream() asks for time 0.
    const QByteArray command = R"({"cmd":"seekstream","time":0,"url":"stcpm://127.0.0.3:19999/a.mp4"})";
    if (sent)
        QCOMPARE(texts.first(), command);
}

// Each row holds a sequence of calls, the number of clear signals it must raise and the URL still
// followed afterwards. The arguments are wall id, wall type, window id and URL; (5, 0) and (5, 1)
// are different walls. A clear signal is due just when a followed pushed stream is dropped by a
// close or a clear that matches it.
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
    // The first close already ends the following, so the second finds nothing to match and must
    // not signal again.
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
    // Neither call may match on the id alone: the wall followed is (5, 0), and both calls name (5,
    // 1).
    QTest::newRow("same id, other wall type") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onClearStreamInfo(5, 1);
        m->onCloseStreamInfo(5, 1, 1, kPushed);
    }) << 0 << kPushed;
    // The lambda runs later, in followedStream(), when this function's locals are gone, so it
    // takes `other` by value. kPushed lives at namespace scope and needs no capture.
    QTest::newRow("another stream closed") << Calls([other](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, kPushed);
        m->onCloseStreamInfo(5, 0, 2, other);
    }) << 0 << kPushed;
    // An rtsp URL is never taken up as the followed stream, so closing its window and clearing its
    // wall both stay silent.
    QTest::newRow("no pushed stream selected") << Calls([](PushStreamManager *m) {
        m->onGetStreamInfo(5, 0, 1, QStringLiteral("rtsp://10.0.0.5/live"));
        m->onCloseStreamInfo(5, 0, 1, QStringLiteral("rtsp://10.0.0.5/live"));
        m->onClearStreamInfo(5, 0);
    }) << 0 << QString();
    // Selecting window 2 with an rtsp URL silently replaces the followed stream. The late close of
    // window 1 then matches nothing, which gives no signal and an empty followed URL.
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
    // Created after init() has run and before the calls, so it counts this row's signals alone.
    // The result is read without an event loop in between, which means the signal has to be raised
    // inside the calls.
    QSignalSpy spy(manager, &PushStreamManager::signalClearStreamInfo);
    calls(manager);
    QCOMPARE(spy.size(), cleared);
    QCOMPARE(manager->followedUrl(), followedAfter);
}

// Rows with `ok` false carry zeros only to fill the columns; parseReply() returns before it looks
// at them.
void TstPushStreamManager::parseReply_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("time");
    const QByteArray head = R"({"cmd":"getstreaminfo","url":"u",)";
    QTest::newRow("playing") << head + R"("status":1,"time":10,"totaltime":120000000})" << true << 1 << 120 << 10;
    // 7200000000 microseconds do not fit in 32 bits (the unsigned maximum is 4294967295), so the
    // division down to 7200 seconds has to happen in a wider type.
    QTest::newRow("two hours, beyond 32 bits")
        << head + R"("status":1,"time":0,"totaltime":7200000000})" << true << 1 << 7200 << 0;
    // Seconds are rounded up: 1000001 microseconds are one second and one microsecond, reported as
    // 2.
    QTest::newRow("remainder is one more second")
        << head + R"("status":0,"time":3,"totaltime":1000001})" << true << 0 << 2 << 3;
    QTest::newRow("no length") << head + R"("status":1,"time":3})" << true << 1 << 0 << 3;
    // A negative length counts as 0. Status and time are missing from this reply as well, and each
    // of them reads as 0 without making the reply invalid.
    QTest::newRow("negative length") << head + R"("totaltime":-5})" << true << 0 << 0 << 0;
    // The value is far outside any integer type, so it must be limited before it is converted; the
    // result is INT_MAX.
    QTest::newRow("huge length capped") << head + R"("totaltime":1e300})" << true << 0 << INT_MAX << 0;
    QTest::newRow("other command") << QByteArray(R"({"cmd":"seekstream","url":"u"})") << false << 0 << 0 << 0;
    QTest::newRow("url not a text") << QByteArray(R"({"cmd":"getstreaminfo","url":5})") << false << 0 << 0 << 0;
    QTest::newRow("array") << QByteArray(R"([{"cmd":"getstreaminfo","url":"u"}])") << false << 0 << 0 << 0;
    // Both values are the same, so it is the repetition itself that is refused, not a conflict
    // between them.
    QTest::newRow("repeated key refused")
        << QByteArray(R"({"cmd":"getstreaminfo","url":"u","url":"u"})") << false << 0 << 0 << 0;
    QTest::newRow("garbage") << QByteArray("\x01\x02{") << false << 0 << 0 << 0;
}

void TstPushStreamManager::parseReply()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, ok);
    PushStreamManager::StreamInfo info;
    QCOMPARE(PushStreamManager::parseStreamInfoReply(datagram, &info), ok);
    if (!ok)
        return;
    QCOMPARE(info.url, QStringLiteral("u"));
    // QTEST looks up the expected value by column name, so these strings have to match the names
    // given in parseReply_data().
    QTEST(info.status, "status");
    QTEST(info.totalSeconds, "total");
    QTEST(info.time, "time");
}

// Goes through one conversation step by step. The sizes and counts are running totals over the
// whole test, so a step added in the middle shifts the numbers after it.
void TstPushStreamManager::streamInfoQuery()
{
    PushStreamManager *manager = PushStreamManager::getInstance();
    FakeJsonDevice server(kServer, kServerPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    server.setReplies({{QStringLiteral("getstreaminfo"), infoReply(1, 10, 120000000, kPushed)}});
    QSignalSpy info(manager, &PushStreamManager::signalGetStreamInfo);

    // A selection on a wall asks after a second; an explicit request soon.
    manager->onGetStreamInfo(5, 0, 1, kPushed);
    // Checked before the event loop runs again: the selection by itself must not produce an answer
    // for a pushed stream.
    QVERIFY(info.isEmpty());
    QTRY_COMPARE(info.size(), 1);
    const QByteArray query = "{\"cmd\":\"getstreaminfo\",\"url\":\"stcpm://127.0.0.3:19999/a.mp4\"}";
    QCOMPARE(server.texts(), (QList<QByteArray>{query}));
    // The signal carries URL, status, total seconds and time in that order. The 120000000
    // microseconds of the reply have become 120.
    QCOMPARE(info.first(), (QVariantList{kPushed, 1, 120, 10}));

    manager->requestStreamInfo(kPushed);
    QTRY_COMPARE(info.size(), 2);
    QCOMPARE(server.count(), 2);

    // Answers about another URL or from another host are dropped; a good one
    // after them shows they were read.
    const quint16 port = manager->localPort();
    // Uses the same port as the real device, so the sender's address is the only thing that tells
    // the two apart. The text it sends is the very one that is accepted from the right host.
    FakeJsonDevice stranger(QHostAddress(QStringLiteral("127.0.0.4")), kServerPort);
    QVERIFY2(stranger.start(&error), qPrintable(error));
    const QByteArray good = infoReply(0, 1, 0, kPushed);
    QVERIFY(stranger.sendTo(good, QHostAddress::LocalHost, port));
    const QByteArray otherUrl = infoReply(1, 1, 5000000, QStringLiteral("stcpm://127.0.0.3:19999/b.mp4"));
    QVERIFY(server.sendTo(otherUrl, QHostAddress::LocalHost, port));
    QVERIFY(server.sendTo(good, QHostAddress::LocalHost, port));
    QTRY_COMPARE(info.size(), 3);
    QCOMPARE(info.last(), (QVariantList{kPushed, 0, 0, 1}));

    // A cleared wall stops a pending query.
    manager->onGetStreamInfo(5, 0, 1, kPushed);
    manager->onClearStreamInfo(5, 0);
    manager->requestStreamInfo(QStringLiteral("rtsp://127.0.0.3/x"));
    // The fourth signal is the immediate answer for the rtsp URL, which never goes to a device.
    QCOMPARE(info.size(), 4);
    QCOMPARE(server.count(), 2);
}

void TstPushStreamManager::otherUrlAnsweredAtOnce()
{
    PushStreamManager *manager = PushStreamManager::getInstance();
    QSignalSpy info(manager, &PushStreamManager::signalGetStreamInfo);
    const QString camera = QStringLiteral("rtsp://127.0.0.3/live");
    manager->onGetStreamInfo(5, 0, 2, camera);
    manager->requestStreamInfo(QString());
    // No QTRY here: a URL that is not a pushed stream is answered inside the call, with zeros for
    // status, total and time. That holds for a selection as well as for an explicit request, and
    // for an empty URL.
    QCOMPARE(info.size(), 2);
    QCOMPARE(info.at(0), (QVariantList{camera, 0, 0, 0}));
    QCOMPARE(info.at(1), (QVariantList{QString(), 0, 0, 0}));
}

void TstPushStreamManager::queryOnTheDefaultPort()
{
    // A pushed file without a port is served on the default port; the query
    // goes there, and a host name (which would need a lookup) is not asked.
    PushStreamManager *manager = PushStreamManager::getInstance();
    // The port has to equal the manager's default for pushed URLs, since noPort gives the query no
    // other hint where to go.
    FakeJsonDevice server(kServer, 9728);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString noPort = QStringLiteral("stcpm://127.0.0.3/b.mp4");
    server.setReplies({{QStringLiteral("getstreaminfo"), infoReply(1, 2, 3000000, noPort)}});
    QSignalSpy info(manager, &PushStreamManager::signalGetStreamInfo);
    manager->requestStreamInfo(QStringLiteral("stcpm://localhost/b.mp4"));
    // Called by hand, so the test need not wait for a timer between the two requests.
    manager->onTimeOut();
    manager->requestStreamInfo(noPort);
    QTRY_COMPARE(info.size(), 1);
    // 3000000 microseconds give 3 seconds; the single signal also shows that the localhost URL got
    // no answer.
    QCOMPARE(info.first(), (QVariantList{noPort, 1, 3, 2}));
    QCOMPARE(server.count(), 1);
}

void TstPushStreamManager::seekTo()
{
    const QByteArray expected = "{\"cmd\":\"seekstream\",\"time\":30,\"url\":\"stcpm://127.0.0.3:19999/a.mp4\"}";
    // Building the command is separate from sending it, so the time can be checked without a
    // device. The 30 goes into the JSON unchanged.
    QCOMPARE(PushStreamManager::buildSeekCommand(kPushed, 30), expected);
}

// Provides main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstPushStreamManager)
#include "tst_pushstreammanager.moc"
