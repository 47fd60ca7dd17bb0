/*
 * Runs VideoClientManager against loopback streams: MPEG-TS pictures from a UDP sender and a small
 * RTSP server, both changing colour on demand. A test subscribes RecordingVideoSink receivers
 * under an id and stream number, waits with QTRY macros while the event loop runs, and then
 * compares what the sinks got with the manager's client and thread counts and the server's
 * connections. The manager is one shared instance, so cleanup() shuts it down between tests.
 */
#include <QtTest>

#include <memory>

extern "C" {
#include <libavutil/log.h>
}

#include "app/loghandler.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingvideosink.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "tests/support/udptssender.h"
#include "video/videoclientmanager.h"

namespace {

const QHostAddress kUdpHost(QStringLiteral("127.0.0.1"));
const QHostAddress kRtspHost(QStringLiteral("127.0.0.2"));
const quint16 kUdpPort = 15000;
const quint16 kRtspPort = 8554;
// Loopback pictures come within a few hundred milliseconds; the sanitizers
// and a busy machine stretch that.
const int kPictureWaitMs = 15000;
const int kType = 5;

VideoClientManager *manager()
{
    return VideoClientManager::getInstance();
}

QString udpUrl(quint16 port)
{
    return QStringLiteral("udp://127.0.0.1:%1").arg(port);
}

} // namespace

class TstVideoClientManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void udpPicturesAndImages();
    void picturesScaledToEachReceiversSize();
    void rtspConnectionEndsWithLastReceiver_data();
    void rtspConnectionEndsWithLastReceiver();
    void receiversShareOneClientPerKey();
    void refusedUrlsAreNotOpened_data();
    void refusedUrlsAreNotOpened();
    void unreachableServerComesBack_data();
    void unreachableServerComesBack();
    void passwordsNeverLogged();
    void subscriptionBookkeeping();
    void pauseHoldsEveryStreamUntilResumed();
    // Last: it quits the application's event loop.
    void quitEndsEveryClient();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

// The two timeouts of 1.5 s let a refused or silent server show up as offline well inside the 15 s
// of kPictureWaitMs. TRIVANE_REQUIRE_NETNS comes first, before a socket is bound to one of the
// fixed ports.
void TstVideoClientManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    av_log_set_level(AV_LOG_ERROR);
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    StreamClientSettings settings;
    settings.openTimeoutMs = 1500;
    settings.readTimeoutMs = 1500;
    manager()->setClientSettings(settings);
}

// QtTest calls this after each test function or data row, also after a failed one. A failed check
// returns early and may leave clients running; the shutdown ends them, so that the next test
// starts from zero threads.
void TstVideoClientManager::cleanup()
{
    QVERIFY(manager()->shutdown());
    QCOMPARE(manager()->runningThreadCount(), 0);
}

// One subscription feeds two outputs: decoded frames go to the sink, and signalGotDecodeImage
// carries a still QImage at a much lower rate. The colour change halfway proves that new pictures
// keep coming rather than the first one being repeated.
void TstVideoClientManager::udpPicturesAndImages()
{
    UdpTsSender sender(kUdpHost, kUdpPort);
    QVERIFY2(sender.isValid(), qPrintable(sender.error()));
    sender.start();
    QSignalSpy images(manager(), &VideoClientManager::signalGotDecodeImage);
    RecordingVideoSink sink;
    QElapsedTimer elapsed;
    elapsed.start();
    manager()->subscribe(&sink, QStringLiteral("127.0.0.1"), QStringLiteral("cam1"), kType, udpUrl(kUdpPort), 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(sink.showsColour(Qt::red), kPictureWaitMs);
    QCOMPARE(sink.last.width, 320);
    QCOMPARE(sink.last.height, 180);
    QCOMPARE(sink.lastState(), int(StreamPlaying));
    sender.setColour(Qt::blue);
    QTRY_VERIFY_WITH_TIMEOUT(sink.showsColour(Qt::blue), kPictureWaitMs);
    const int framesSeen = sink.frames;
    const qint64 ms = elapsed.elapsed();

    // The first picture at once, then at most once a second.
    QVERIFY(!images.isEmpty());
    // Integer division rounds down: after 2500 ms the limit is 2 + 1 = 3 images, the extra one
    // being the first, which comes at once.
    QVERIFY2(images.size() <= ms / 1000 + 1, qPrintable(QStringLiteral("%1 in %2 ms").arg(images.size()).arg(ms)));
    QVERIFY(framesSeen > images.size());
    QCOMPARE(images.first().at(0).toString(), QStringLiteral("127.0.0.1"));
    const QImage first = images.first().at(1).value<QImage>();
    QCOMPARE(first.size(), QSize(320, 180));
    // (160, 90) is the middle of 320x180. Encoding and the way through YUV shift the colour
    // slightly, so red above 230 with green and blue under 25 is accepted as pure red.
    const QColor centre = first.pixelColor(160, 90);
    QVERIFY2(centre.red() > 230 && centre.green() < 25 && centre.blue() < 25, qPrintable(centre.name()));
}

// The stream client scales the pictures to every size its receivers paint
// at, and follows a receiver that is resized; a receiver that asks for no
// size gets none.
void TstVideoClientManager::picturesScaledToEachReceiversSize()
{
    UdpTsSender sender(kUdpHost, kUdpPort);
    QVERIFY2(sender.isValid(), qPrintable(sender.error()));
    sender.start();
    RecordingVideoSink small;
    small.wantedSize = QSize(218, 108);
    RecordingVideoSink large;
    // Neither size has the exact 16:9 shape of the 320x180 stream, and 641x359 is odd both ways;
    // the scaled picture must still have exactly the size asked for.
    large.wantedSize = QSize(641, 359);
    RecordingVideoSink none;
    for (RecordingVideoSink *sink : {&small, &large, &none})
        manager()->subscribe(sink, QString(), QStringLiteral("cam2"), kType, udpUrl(kUdpPort), 1, 0);
    QCOMPARE(manager()->clientCount(), 1);
    auto redAt = [](const RecordingVideoSink &sink, const QSize &size) {
        if (sink.lastScaled.size() != size)
            return false;
        const QColor centre = sink.lastScaled.pixelColor(size.width() / 2, size.height() / 2);
        return centre.red() > 230 && centre.green() < 25 && centre.blue() < 25;
    };
    QTRY_VERIFY_WITH_TIMEOUT(redAt(small, QSize(218, 108)) && redAt(large, QSize(641, 359)), kPictureWaitMs);
    // Proves that this receiver got pictures, so the zero scaled ones below are not just a lack of
    // frames.
    QVERIFY(none.frames > 0);
    QCOMPARE(none.scaledPictures, 0);

    small.wantedSize = QSize(120, 68);
    // The call is given no size, so wantedSize must hold the new one before it.
    VideoClientManager::sinkResized(&small);
    QTRY_VERIFY_WITH_TIMEOUT(redAt(small, QSize(120, 68)), kPictureWaitMs);
    // Gone with its receiver: the other one keeps its size.
    manager()->unsubscribe(&small, QString(), QStringLiteral("cam2"), kType, 1, 0);
    // Counting on from here means that the size check below sees a picture scaled after the small
    // receiver left.
    const int before = large.scaledPictures;
    QTRY_VERIFY_WITH_TIMEOUT(large.scaledPictures > before + 3, kPictureWaitMs);
    QCOMPARE(large.lastScaled.size(), QSize(641, 359));
    manager()->unsubscribe(&large, QString(), QStringLiteral("cam2"), kType, 1, 0);
    manager()->unsubscribe(&none, QString(), QStringLiteral("cam2"), kType, 1, 0);
}

void TstVideoClientManager::rtspConnectionEndsWithLastReceiver_data()
{
    QTest::addColumn<bool>("stopSending");
    QTest::newRow("while it sends") << false;
    QTest::newRow("after it stopped sending") << true;
}

void TstVideoClientManager::rtspConnectionEndsWithLastReceiver()
{
    QFETCH(bool, stopSending);
    // Long enough that only stopping can end a read that waits for data.
    const StreamClientSettings shortTimes = manager()->clientSettings();
    // The old settings stay in shortTimes and are put back at the end, because the manager is
    // shared with the tests that follow. With 60 s for a read, a connection that closes within the
    // 1000 ms waited for below cannot have run into the timeout.
    StreamClientSettings settings = shortTimes;
    settings.readTimeoutMs = 60000;
    manager()->setClientSettings(settings);
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    server.setColour(Qt::blue);
    RecordingVideoSink sink;
    manager()->subscribe(&sink, kRtspHost.toString(), QStringLiteral("cam2"), kType, server.url(), 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(sink.showsColour(Qt::blue), kPictureWaitMs);
    QCOMPARE(server.connectionsAccepted(), 1);
    QVERIFY(server.requests().contains(QStringLiteral("PLAY ") + server.url() + QLatin1Char('/')));
    if (stopSending) {
        server.setSending(false);
        // Waits until what was already queued has gone out, so that the client is left waiting for
        // data and not still reading old pictures.
        QTRY_COMPARE(server.bytesToWrite(), qint64(0));
    }
    // The connection must still be open here, or its closing below would prove nothing.
    QCOMPARE(server.openConnections(), 1);
    manager()->unsubscribe(&sink, kRtspHost.toString(), QStringLiteral("cam2"), kType, 1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 1000);
    QTRY_COMPARE(manager()->runningThreadCount(), 0);
    manager()->setClientSettings(shortTimes);
}

// Clients are shared by id and stream number: the first two receivers both use the key abc_2, the
// third uses abc_1 and gets a client and a connection of its own. A client lives until the last
// receiver of its key has left.
void TstVideoClientManager::receiversShareOneClientPerKey()
{
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString ip = kRtspHost.toString();
    const QString id = QStringLiteral("abc");
    RecordingVideoSink first;
    RecordingVideoSink second;
    manager()->subscribe(&first, ip, id, kType, server.url(), 2, 0);
    manager()->subscribe(&second, ip, id, kType, server.url(), 2, 0);
    QTRY_VERIFY_WITH_TIMEOUT(first.frames > 0 && second.frames > 0, kPictureWaitMs);
    QCOMPARE(server.connectionsAccepted(), 1);
    QCOMPARE(manager()->clientCount(), 1);

    manager()->unsubscribe(&first, ip, id, kType, 2, 0);
    const int before = second.frames;
    QTRY_VERIFY_WITH_TIMEOUT(second.frames > before + 5, kPictureWaitMs);
    QCOMPARE(server.openConnections(), 1);

    // Stream 1 of the same source is a stream of its own.
    RecordingVideoSink other;
    manager()->subscribe(&other, ip, id, kType, server.url(QStringLiteral("main")), 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(other.frames > 0, kPictureWaitMs);
    QCOMPARE(server.connectionsAccepted(), 2);
    QCOMPARE(manager()->clientCount(), 2);

    manager()->unsubscribe(&second, ip, id, kType, 2, 0);
    QTRY_COMPARE(server.openConnections(), 1);
    QCOMPARE(manager()->clientCount(), 1);
    const int otherBefore = other.frames;
    QTRY_VERIFY_WITH_TIMEOUT(other.frames > otherBefore, kPictureWaitMs);
    manager()->unsubscribe(&other, ip, id, kType, 1, 0);
    QTRY_COMPARE(server.openConnections(), 0);
}

void TstVideoClientManager::refusedUrlsAreNotOpened_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("pipe") << "pipe:0";
    QTest::newRow("concat") << "concat:udp://127.0.0.1:15001|udp://127.0.0.1:15002";
    QTest::newRow("subfile") << "subfile,,start,0,end,100,,:udp://127.0.0.1:15003";
}

// A refused URL is answered inside subscribe(): the sink gets a single StreamOffline, and no
// client or thread is made. The receiver stays registered under its key bad_1 even so, which is
// why it still has to be unsubscribed.
void TstVideoClientManager::refusedUrlsAreNotOpened()
{
    QFETCH(QString, url);
    LogCapture log;
    RecordingVideoSink sink;
    manager()->subscribe(&sink, QString(), QStringLiteral("bad"), kType, url, 1, 0);
    QCOMPARE(sink.states, QList<int>{StreamOffline});
    QCOMPARE(manager()->clientCount(), 0);
    QCOMPARE(manager()->runningThreadCount(), 0);
    QCOMPARE(manager()->sinkCount(VideoClientManager::streamKey(QStringLiteral("bad"), 1)), 1);
    QVERIFY(!log.warnings().filter(QStringLiteral("refused")).isEmpty());
    manager()->unsubscribe(&sink, QString(), QStringLiteral("bad"), kType, 1, 0);
    QCOMPARE(manager()->sinkCount(VideoClientManager::streamKey(QStringLiteral("bad"), 1)), 0);
}

void TstVideoClientManager::unreachableServerComesBack_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("connection refused") << false;
    QTest::newRow("server silent") << true;
}

// The client has to keep trying on its own: the sink subscribes once, goes offline, and must play
// when the server starts to answer, with no second subscribe().
void TstVideoClientManager::unreachableServerComesBack()
{
    QFETCH(bool, silent);
    // Constructed but not started, the server does not listen yet, so connections are refused in
    // the first row. Its url() can be used already.
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString error;
    if (silent) {
        server.setSilent(true);
        QVERIFY2(server.start(&error), qPrintable(error));
    }
    RecordingVideoSink sink;
    manager()->subscribe(&sink, kRtspHost.toString(), QStringLiteral("cam3"), kType, server.url(), 1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(sink.lastState(), int(StreamOffline), kPictureWaitMs);
    QCOMPARE(sink.frames, 0);
    if (silent)
        QTRY_VERIFY(server.connectionsAccepted() > 0);

    server.setSilent(false);
    QVERIFY2(server.start(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(sink.showsColour(Qt::red), kPictureWaitMs);
    QCOMPARE(sink.lastState(), int(StreamPlaying));
    manager()->unsubscribe(&sink, kRtspHost.toString(), QStringLiteral("cam3"), kType, 1, 0);
}

// Three addresses with a password take different ways: one plays, one fails to connect, and one is
// refused before it is opened. No line logged on these ways may hold the password.
void TstVideoClientManager::passwordsNeverLogged()
{
    const QByteArray password = "S3cretPw";
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    LogCapture log;
    // FFmpeg's own messages too, as the program routes them.
    av_log_set_callback(ffmpegLogCallback);
    // At debug level FFmpeg writes far more, including messages that may name the URL. Callback
    // and level hold for the whole process, so both are set back below.
    av_log_set_level(AV_LOG_DEBUG);
    const QString withPassword = QStringLiteral("rtsp://viewer:%1@%2:%3/live")
                                     .arg(QString::fromLatin1(password), kRtspHost.toString())
                                     .arg(kRtspPort);
    const QString closedPort = QStringLiteral("rtsp://viewer:%1@%2:1/live")
                                   .arg(QString::fromLatin1(password), kRtspHost.toString());
    const QString refused = QStringLiteral("file://viewer:%1@localhost/etc/hostname").arg(QString::fromLatin1(password));
    RecordingVideoSink playing;
    RecordingVideoSink offline;
    RecordingVideoSink bad;
    manager()->subscribe(&playing, QString(), QStringLiteral("p1"), kType, withPassword, 1, 0);
    manager()->subscribe(&offline, QString(), QStringLiteral("p2"), kType, closedPort, 1, 0);
    manager()->subscribe(&bad, QString(), QStringLiteral("p3"), kType, refused, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(playing.frames > 0, kPictureWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(offline.lastState(), int(StreamOffline), kPictureWaitMs);
    manager()->unsubscribe(&playing, QString(), QStringLiteral("p1"), kType, 1, 0);
    manager()->unsubscribe(&offline, QString(), QStringLiteral("p2"), kType, 1, 0);
    manager()->unsubscribe(&bad, QString(), QStringLiteral("p3"), kType, 1, 0);
    // The client threads must be gone before the callback is set back and the lines are read, or
    // late messages would miss the capture.
    QTRY_COMPARE(manager()->runningThreadCount(), 0);
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(av_log_default_callback);

    const QStringList lines = log.lines();
    // Makes sure that an address was logged at all, with its password masked; without this the
    // loop below could pass on an empty log.
    QVERIFY(!lines.filter(QStringLiteral("viewer:***@")).isEmpty());
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QString::fromLatin1(password)), qPrintable(line));
}

// Subscriptions are not counted up: subscribing the same sink twice leaves one entry, and one
// unsubscribe() removes it. A sink or an id that does not match is ignored.
void TstVideoClientManager::subscriptionBookkeeping()
{
    const QString key = VideoClientManager::streamKey(QStringLiteral("cam4"), 2);
    QCOMPARE(key, QStringLiteral("cam4_2"));
    RecordingVideoSink sink;
    // Nothing sends there: the client waits for the stream.
    manager()->subscribe(&sink, QString(), QStringLiteral("cam4"), 1, udpUrl(15010), 2, 1);
    manager()->subscribe(&sink, QString(), QStringLiteral("cam4"), 1, udpUrl(15010), 2, 1);
    QCOMPARE(manager()->sinkCount(key), 1);
    QCOMPARE(manager()->clientCount(), 1);

    RecordingVideoSink stranger;
    manager()->unsubscribe(&stranger, QString(), QStringLiteral("cam4"), 1, 2, 1);
    manager()->unsubscribe(&sink, QString(), QStringLiteral("unknown"), 1, 2, 1);
    QCOMPARE(manager()->sinkCount(key), 1);

    manager()->unsubscribe(&sink, QString(), QStringLiteral("cam4"), 1, 2, 1);
    QCOMPARE(manager()->sinkCount(key), 0);
    // Client and sink counts drop within unsubscribe(), while the thread ends in its own time and
    // is waited for.
    QCOMPARE(manager()->clientCount(), 0);
    QTRY_COMPARE(manager()->runningThreadCount(), 0);

    // A receiver that goes away leaves its streams.
    {
        RecordingVideoSink shortLived;
        manager()->subscribe(&shortLived, QString(), QStringLiteral("cam5"), 1, udpUrl(15011), 1, 0);
        QCOMPARE(manager()->clientCount(), 1);
    }
    QCOMPARE(manager()->clientCount(), 0);
    QTRY_COMPARE(manager()->runningThreadCount(), 0);
}

// Both a direct and a stream-server subscription are held and resumed; a
// stream started during the pause plays.
void TstVideoClientManager::pauseHoldsEveryStreamUntilResumed()
{
    UdpTsSender sender(kUdpHost, kUdpPort);
    QVERIFY2(sender.isValid(), qPrintable(sender.error()));
    sender.start();
    RecordingVideoSink direct;
    RecordingVideoSink viaServer;
    manager()->subscribe(&direct, QString(), QStringLiteral("cam6"), kType, udpUrl(kUdpPort), 1, 0);
    // Nothing sends there.
    manager()->subscribe(&viaServer, QString(), QStringLiteral("cam7"), kType, udpUrl(15012), 2, 1);
    QTRY_VERIFY_WITH_TIMEOUT(direct.showsColour(Qt::red), kPictureWaitMs);

    manager()->setPause(true);
    QCOMPARE(manager()->pausedCount(), 2);
    manager()->setPause(true);
    QCOMPARE(manager()->pausedCount(), 2);
    // Changed during the pause: direct must go on showing red until it is resumed, and turn blue
    // afterwards.
    sender.setColour(Qt::blue);

    UdpTsSender later(kUdpHost, kUdpPort + 1);
    QVERIFY2(later.isValid(), qPrintable(later.error()));
    later.setColour(Qt::green);
    later.start();
    RecordingVideoSink fresh;
    manager()->subscribe(&fresh, QString(), QStringLiteral("cam8"), kType, udpUrl(kUdpPort + 1), 1, 0);
    // A stream subscribed during the pause is not held, so the count stays at 2.
    QCOMPARE(manager()->pausedCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(fresh.showsColour(Qt::green), kPictureWaitMs);
    // The green picture took time and a full trip through the manager, so direct still being red
    // shows that it is held and not just late.
    QVERIFY(direct.showsColour(Qt::red));

    manager()->setPause(false);
    QCOMPARE(manager()->pausedCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(direct.showsColour(Qt::blue), kPictureWaitMs);
    // Pausing and resuming lost no client and made none twice: those of cam6, cam7 and cam8 are
    // left.
    QCOMPARE(manager()->clientCount(), 3);
}

void TstVideoClientManager::quitEndsEveryClient()
{
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const int streams = 8;
    // The manager is handed raw pointers; as separate heap objects the sinks keep their addresses
    // while the vector grows.
    std::vector<std::unique_ptr<RecordingVideoSink>> sinks;
    for (int i = 0; i < streams; ++i) {
        sinks.emplace_back(new RecordingVideoSink);
        manager()->subscribe(sinks.back().get(), kRtspHost.toString(), QStringLiteral("q%1").arg(i), kType,
                             server.url(QStringLiteral("q%1").arg(i)), 1, 0);
    }
    for (const auto &sink : sinks)
        QTRY_VERIFY_WITH_TIMEOUT(sink->frames > 0, kPictureWaitMs);
    QCOMPARE(manager()->runningThreadCount(), streams);
    QCOMPARE(server.openConnections(), streams);

    // The application's own quit: its aboutToQuit stops the clients, waiting
    // for their threads at most 2 s.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // The zero timer fires once this loop runs; a quit() before exec() would have no effect.
    // aboutToQuit is emitted before exec() returns, so the manager's counts are compared below
    // without waiting.
    QCoreApplication::exec();
    QCOMPARE(manager()->runningThreadCount(), 0);
    QCOMPARE(manager()->clientCount(), 0);
    QTRY_COMPARE(server.openConnections(), 0);
}

QTEST_GUILESS_MAIN(TstVideoClientManager)
#include "tst_videoclientmanager.moc"
