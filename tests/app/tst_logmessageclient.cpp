#include <QtTest>

#include <ctime>
#include <pthread.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSemaphore>
#include <QTcpSocket>

#include "app/loghandler.h"
#include "app/logmessageclient.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
const quint16 kPort = LogMessageClient::kPort;

std::unique_ptr<QTcpSocket> connectViewer(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(address, kPort);
    if (!socket->waitForConnected(3000))
        return nullptr;
    return socket;
}

// Reads until `bytes` have arrived or the time is up.
QByteArray readBytes(QTcpSocket *socket, int bytes, int timeoutMs = 5000)
{
    QByteArray data;
    QElapsedTimer timer;
    timer.start();
    while (data.size() < bytes && timer.elapsed() < timeoutMs) {
        if (socket->bytesAvailable() == 0)
            socket->waitForReadyRead(100);
        data += socket->readAll();
    }
    return data;
}

// Runs `f` on the thread of the client's worker and waits for it.
template <typename F>
void runOnWorkerThread(LogMessageClient &client, F f)
{
    QObject context;
    context.moveToThread(client.workerThread());
    QSemaphore done;
    QMetaObject::invokeMethod(&context, [&]() {
        f();
        done.release();
    });
    done.acquire();
    // The context goes with this scope: hand it back first.
    QMetaObject::invokeMethod(&context, [&]() {
        context.moveToThread(QCoreApplication::instance()->thread());
        done.release();
    });
    done.acquire();
}

qint64 threadCpuNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
} // namespace

class TstLogMessageClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoViewersEachLineOnce();
    void thirdViewerClosed();
    void viewerLeavingMidSend();
    void viewerThatNeverReads();
    void blockedWorkerKeeps501();
    void viewerDataDiscarded();
    void idleWorkerSleeps();
    void bindsLoopbackUnlessConfigured();
    void configuredAddress_data();
    void configuredAddress();
    void singletonForwardsViewerLines();
    void portInUseIsReported();

private:
    std::unique_ptr<LogMessageClient> m_client;
};

void TstLogMessageClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstLogMessageClient::init()
{
    m_client = std::make_unique<LogMessageClient>(QHostAddress(QHostAddress::LocalHost), kPort);
    QTRY_VERIFY(m_client->isListening());
}

void TstLogMessageClient::cleanup()
{
    m_client.reset();
}

void TstLogMessageClient::twoViewersEachLineOnce()
{
    auto a = connectViewer();
    auto b = connectViewer();
    QVERIFY(a && b);
    QTRY_COMPARE(m_client->viewerCount(), 2);
    QByteArray expected;
    for (int i = 0; i < 50; ++i) {
        const QString line = QString::fromUtf8("第 %1 行 line\n").arg(i);
        m_client->postLog(line);
        expected += line.toUtf8();
    }
    QCOMPARE(readBytes(a.get(), expected.size()), expected);
    QCOMPARE(readBytes(b.get(), expected.size()), expected);
    // Nothing more, no repeats.
    QVERIFY(!a->waitForReadyRead(200));
}

void TstLogMessageClient::thirdViewerClosed()
{
    auto a = connectViewer();
    auto b = connectViewer();
    QVERIFY(a && b);
    QTRY_COMPARE(m_client->viewerCount(), 2);
    auto c = connectViewer();
    QVERIFY(c);
    if (c->state() == QAbstractSocket::ConnectedState) {
        QSignalSpy closed(c.get(), &QTcpSocket::disconnected);
        QVERIFY(closed.wait(1000));
    }
    QCOMPARE(m_client->viewerCount(), 2);
    // When one leaves, a new viewer is taken in and served.
    a->disconnectFromHost();
    QTRY_COMPARE(m_client->viewerCount(), 1);
    auto d = connectViewer();
    QVERIFY(d);
    QTRY_COMPARE(m_client->viewerCount(), 2);
    m_client->postLog("after\n");
    QCOMPARE(readBytes(d.get(), 6), QByteArray("after\n"));
    QCOMPARE(readBytes(b.get(), 6), QByteArray("after\n"));
}

void TstLogMessageClient::viewerLeavingMidSend()
{
    auto a = connectViewer();
    QVERIFY(a);
    QTRY_COMPARE(m_client->viewerCount(), 1);
    const QString big = QString(60000, 'x') + "\n";
    for (int i = 0; i < 40; ++i)
        m_client->postLog(big);
    QVERIFY(a->waitForReadyRead(3000));
    // Reset in the middle of the stream: the server's next send hits a dead
    // socket, which must not raise SIGPIPE.
    a->abort();
    for (int i = 0; i < 40; ++i)
        m_client->postLog(big);
    QTRY_COMPARE(m_client->viewerCount(), 0);
    auto b = connectViewer();
    QVERIFY(b);
    QTRY_COMPARE(m_client->viewerCount(), 1);
    m_client->postLog("alive\n");
    QByteArray got = readBytes(b.get(), 6);
    QVERIFY2(got.endsWith("alive\n"), got.right(40).constData());
}

void TstLogMessageClient::viewerThatNeverReads()
{
    // A raw socket with a small receive buffer that is never read.
    const int stuck = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(stuck >= 0);
    const int small = 4096;
    ::setsockopt(stuck, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kPort);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(stuck, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    auto reader = connectViewer();
    QVERIFY(reader);
    QTRY_COMPARE(m_client->viewerCount(), 2);

    const QString line = QString(16000, 'y') + "\n";
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 600; ++i) {
        m_client->postLog(line);
        QVERIFY(m_client->waitingLineCount() <= 501);
    }
    // Posting never waits for a viewer.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // The reading viewer is not held up by the one that does not read: once
    // it has caught up with its own backlog, new lines reach it.
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((m_client->postLog("marker\n"), got += reader->readAll()).contains("marker\n"), 10000);
    QCOMPARE(m_client->viewerCount(), 2);
    ::close(stuck);
}

void TstLogMessageClient::blockedWorkerKeeps501()
{
    auto viewer = connectViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(m_client->viewerCount(), 1);
    // Hold the worker thread while 600 lines are posted.
    QSemaphore blocked;
    QSemaphore release;
    QObject context;
    context.moveToThread(m_client->workerThread());
    QMetaObject::invokeMethod(&context, [&]() {
        blocked.release();
        release.acquire();
        context.moveToThread(QCoreApplication::instance()->thread());
    });
    blocked.acquire();
    QByteArray expected;
    for (int i = 0; i < 600; ++i) {
        const QString line = QStringLiteral("%1\n").arg(i);
        m_client->postLog(line);
        if (i < 501)
            expected += line.toUtf8();
    }
    QCOMPARE(m_client->waitingLineCount(), 501);
    QCOMPARE(m_client->droppedLineCount(), quint64(99));
    release.release();
    QCOMPARE(readBytes(viewer.get(), expected.size()), expected);
    QVERIFY(!viewer->waitForReadyRead(200));
    QTRY_COMPARE(context.thread(), QCoreApplication::instance()->thread());
}

void TstLogMessageClient::viewerDataDiscarded()
{
    auto viewer = connectViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(m_client->viewerCount(), 1);
    viewer->write(QByteArray(200000, 'q'));
    QVERIFY(viewer->waitForBytesWritten(3000));
    m_client->postLog("still here\n");
    QCOMPARE(readBytes(viewer.get(), 11), QByteArray("still here\n"));
    QCOMPARE(viewer->state(), QAbstractSocket::ConnectedState);
}

void TstLogMessageClient::idleWorkerSleeps()
{
    auto viewer = connectViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(m_client->viewerCount(), 1);
    clockid_t clock{};
    runOnWorkerThread(*m_client, [&]() { pthread_getcpuclockid(pthread_self(), &clock); });
    const qint64 before = threadCpuNs(clock);
    // A measuring interval, not a wait for an outcome.
    QTimer interval;
    interval.setSingleShot(true);
    QSignalSpy elapsed(&interval, &QTimer::timeout);
    interval.start(500);
    QVERIFY(elapsed.wait(3000));
    const qint64 used = threadCpuNs(clock) - before;
    // A polling loop would use most of the half second.
    QVERIFY2(used < 25000000, qPrintable(QString("%1 ns").arg(used)));
}

void TstLogMessageClient::bindsLoopbackUnlessConfigured()
{
    QCOMPARE(m_client->bindAddress(), QHostAddress(QHostAddress::LocalHost));
    // Another loopback address of this machine does not reach it.
    QTcpSocket other;
    other.connectToHost(QHostAddress("127.0.0.2"), kPort);
    QVERIFY(!other.waitForConnected(2000));
    QCOMPARE(other.error(), QAbstractSocket::ConnectionRefusedError);

    m_client.reset();
    LogMessageClient wide(QHostAddress("127.0.0.2"), kPort);
    QTRY_VERIFY(wide.isListening());
    QTcpSocket there;
    there.connectToHost(QHostAddress("127.0.0.2"), kPort);
    QVERIFY(there.waitForConnected(2000));
}

void TstLogMessageClient::configuredAddress_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("warns");
    QTest::newRow("no config.ini") << QByteArray() << "127.0.0.1" << false;
    QTest::newRow("key missing") << QByteArray("[log]\non=1\n") << "127.0.0.1" << false;
    QTest::newRow("other address") << QByteArray("[log]\nforward_address=192.168.10.5\n") << "192.168.10.5" << false;
    QTest::newRow("all addresses") << QByteArray("[log]\nforward_address=0.0.0.0\n") << "0.0.0.0" << false;
    QTest::newRow("not an address") << QByteArray("[log]\nforward_address=everyone\n") << "127.0.0.1" << true;
}

void TstLogMessageClient::configuredAddress()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, address);
    QFETCH(bool, warns);
    TestWorkDir dir;
    if (!config.isEmpty())
        QVERIFY(dir.writeFile("config.ini", config));
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("forward_address.*127\\.0\\.0\\.1"));
    QCOMPARE(LogMessageClient::configuredBindAddress(), QHostAddress(address));
}

void TstLogMessageClient::singletonForwardsViewerLines()
{
    m_client.reset();
    TestWorkDir dir;
    LogMessageClient *client = LogMessageClient::getInstance();
    QCOMPARE(client, LogMessageClient::getInstance());
    QCOMPARE(client->bindAddress(), QHostAddress(QHostAddress::LocalHost));
    QTRY_VERIFY(client->isListening());
    auto viewer = connectViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(client->viewerCount(), 1);
    postLogMessage(QtWarningMsg, QString::fromUtf8("打开 rtsp://admin:Secret1@cam/1 失败"), "video.cpp", 88);
    QByteArray got;
    QTRY_VERIFY((got += viewer->readAll()).endsWith('\n'));
    const QString line = QString::fromUtf8(got);
    const QRegularExpression re(QString::fromUtf8(
        R"(^Warning  \| \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \| video\.cpp : 88 \| 打开 rtsp://admin:\*\*\*@cam/1 失败\n$)"));
    QVERIFY2(re.match(line).hasMatch(), got.constData());
    client->stop();
    QVERIFY(!client->isListening());
    client->postLog("dropped after stop\n");
}

// The port is taken (here by the client of init()): the failure says why.
void TstLogMessageClient::portInUseIsReported()
{
    LogMessageClient second(QHostAddress(QHostAddress::LocalHost), kPort);
    QSignalSpy failed(&second, &LogMessageClient::signalListenFailed);
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.at(0).at(0).toInt(), int(QAbstractSocket::AddressInUseError));
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    QVERIFY(!second.isListening());
    QVERIFY(m_client->isListening());
}

QTEST_GUILESS_MAIN(TstLogMessageClient)
#include "tst_logmessageclient.moc"
