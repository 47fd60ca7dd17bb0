/*
 * Checks how the stream client behaves when a server accepts it but gives it nothing to show: the
 * growing pause between attempts, the CPU used during a pause, and packets that never become
 * pictures. The servers live in the test's own thread, so they only work while a QTRY macro or
 * qWait() runs the event loop. Each test uses its own port and ends with requestStop() followed by
 * wait(), before the client goes out of scope.
 */
#include <QtTest>

#include <ctime>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

extern "C" {
#include <libavutil/log.h>
}

#include "video/streamclient.h"
#include "video/videosink.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/testenv.h"

namespace {

const QHostAddress kHost(QStringLiteral("127.0.0.81"));

// Answers every connection with bytes that are no stream, for as long as
// the client stays; notes when each connection came and went.
class GarbageServer : public QObject
{
public:
    bool start(quint16 port)
    {
        // The class has no Q_OBJECT and needs none, since it connects only to lambdas and declares
        // no signals or slots.
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket *socket = m_server.nextPendingConnection();
            accepted << m_clock.elapsed();
            auto send = [socket]() {
                // Each bytesWritten signal asks for another 16 KiB. Above 256 KiB queued it
                // pauses, so a client that reads slowly cannot make the buffer grow without end;
                // the next bytesWritten starts it again.
                if (socket->bytesToWrite() > 256 * 1024)
                    return;
                QByteArray junk(16 * 1024, Qt::Uninitialized);
                for (int i = 0; i < junk.size(); ++i)
                    junk[i] = char(QRandomGenerator::global()->bounded(256));
                socket->write(junk);
            };
            // The first block must be sent by hand, because bytesWritten fires only after
            // something has been written.
            send();
            connect(socket, &QTcpSocket::bytesWritten, socket, send);
            connect(socket, &QTcpSocket::readyRead, socket, [socket]() { socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
                closed << m_clock.elapsed();
                // The socket is still emitting this signal, so it must not be deleted on the spot.
                socket->deleteLater();
            });
        });
        m_clock.start();
        return m_server.listen(kHost, port);
    }
    // Milliseconds since start(), in order of arrival; garbageBacksOff() pairs these with `closed`
    // by index.
    QList<qint64> accepted;
    QList<qint64> closed;

private:
    QTcpServer m_server;
    QElapsedTimer m_clock;
};

// CPU time of the whole process, summed over its threads, so work done outside the calling thread
// counts too. For example, 1 s and 250000000 ns give 1250.
qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

class TstStreamClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void garbageBacksOff();
    void waitingCostsNoCpu();
    void packetsWithoutPicturesCountAsLost();
};

void TstStreamClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    av_log_set_level(AV_LOG_QUIET);
}

void TstStreamClient::garbageBacksOff()
{
    GarbageServer server;
    QVERIFY(server.start(8554));
    StreamClientSettings settings;
    settings.openTimeoutMs = 1000;
    settings.retryIntervalMs = 200;
    settings.maxRetryIntervalMs = 800;
    StreamClient client(QStringLiteral("rtsp://127.0.0.81:8554/live"), settings);
    client.start();
    // Six connections are needed to measure the five pauses between them.
    QTRY_VERIFY_WITH_TIMEOUT(server.accepted.size() >= 6, 20000);
    client.requestStop();
    client.wait();
    // The wait between a failed attempt and the next: 200, 400, 800, then
    // the ceiling.
    const QList<int> expected{200, 400, 800, 800, 800};
    for (int i = 0; i < expected.size(); ++i) {
        // The pause runs from the end of attempt i to the start of attempt i + 1. If no close was
        // noted, the time of the accept stands in for it.
        const qint64 waited = server.accepted.at(i + 1) - server.closed.value(i, server.accepted.at(i));
        // Allows 20 percent less and 700 ms more than planned: 160 to 900 ms for 200, and 640 to
        // 1500 ms for 800.
        QVERIFY2(waited >= expected.at(i) * 8 / 10 && waited <= expected.at(i) + 700,
                 qPrintable(QStringLiteral("wait %1: %2 ms, not %3").arg(i).arg(waited).arg(expected.at(i))));
    }
}

void TstStreamClient::waitingCostsNoCpu()
{
    GarbageServer server;
    QVERIFY(server.start(8555));
    StreamClientSettings settings;
    settings.openTimeoutMs = 1000;
    // Must stay well above the 1500 ms measured below, so that the whole measurement falls into
    // one pause.
    settings.retryIntervalMs = 3000;
    StreamClient client(QStringLiteral("rtsp://127.0.0.81:8555/live"), settings);
    QSignalSpy states(&client, &StreamClient::signalStateChanged);
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(QVariantList{int(StreamOffline)}), 10000);
    // Waiting for the next attempt.
    const qint64 before = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(1500);
    const qint64 used = processCpuMs() - before;
    // Still one connection, so no new attempt fell into the measured time.
    QCOMPARE(server.accepted.size(), 1);
    // The limit is a tenth of the elapsed time, about 150 ms for the 1500 ms wait. A client that
    // polls in a tight loop would use far more.
    QVERIFY2(used < wall.elapsed() / 10, qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(used).arg(wall.elapsed())));
    client.requestStop();
    client.wait();
}

void TstStreamClient::packetsWithoutPicturesCountAsLost()
{
    FakeRtspServer server(kHost, 8556);
    server.setGarbage(true);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    StreamClientSettings settings;
    settings.openTimeoutMs = 3000;
    settings.readTimeoutMs = 5000;
    // Shorter than the read timeout on purpose: packets keep arriving, so it is the missing
    // pictures that must end the connection.
    settings.pictureTimeoutMs = 1000;
    settings.retryIntervalMs = 500;
    settings.maxRetryIntervalMs = 1000;
    StreamClient client(server.url(), settings);
    QSignalSpy states(&client, &StreamClient::signalStateChanged);
    client.start();
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(QVariantList{int(StreamPlaying)}), 10000);
    // The order matters: the client first reports playing, then offline, and then connects a
    // second time.
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(QVariantList{int(StreamOffline)}), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(server.connectionsAccepted() >= 2, 5000);
    QCOMPARE(client.decodedFrames(), 0);
    client.requestStop();
    client.wait();
}

QTEST_GUILESS_MAIN(TstStreamClient)
#include "tst_streamclient.moc"
