#include <QtTest>

#include <atomic>
#include <thread>

#include <QTcpServer>
#include <QTcpSocket>

#include "sources/rtsptestopener.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/testenv.h"

namespace {
// Longer than a socket time-out of a fifth of a second, as slow cameras and
// loaded servers answer.
constexpr int kSlowAnswerMs = 600;
constexpr int kRtmpHandshakeBytes = 1536;
} // namespace

// The stream test runs as the camera client does: a blocking open on a
// thread of its own, while this thread plays the other side.
class TstRtspTestOpener : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensAsAClient_data();
    void opensAsAClient();
    void slowRtspServer();
    void slowRtmpServer();
};

void TstRtspTestOpener::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstRtspTestOpener::opensAsAClient_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("rtmp") << "rtmp";
    QTest::newRow("rtsp") << "rtsp";
}

void TstRtspTestOpener::opensAsAClient()
{
    QFETCH(QString, scheme);
    const QHostAddress host(QStringLiteral("127.0.0.71"));
    const quint16 port = scheme == QLatin1String("rtmp") ? 1935 : 8554;
    // Listening on the stream's own address: an open that listened there
    // itself would find it taken and never connect.
    QTcpServer server;
    QVERIFY(server.listen(host, port));
    QByteArray firstBytes;
    connect(&server, &QTcpServer::newConnection, this, [&]() {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, this, [&firstBytes, socket]() {
            firstBytes += socket->readAll();
            // Not a camera: the client gives up when the line closes.
            socket->close();
        });
    });

    RtspTestOpener::Options options;
    options.deadlineMs = 3000;
    const QString url = QStringLiteral("%1://127.0.0.71:%2/live/cam").arg(scheme).arg(port);
    std::atomic_bool finished{false};
    bool opened = true;
    QString error;
    std::thread opener([&]() {
        opened = RtspTestOpener::open(url, options, &error);
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 8000);
    opener.join();
    QVERIFY(!opened);
    QVERIFY2(!firstBytes.isEmpty(), qPrintable(error));
    if (scheme == QLatin1String("rtmp"))
        QCOMPARE(int(firstBytes.at(0)), 3); // the client's handshake: version 3
    else
        QVERIFY(firstBytes.startsWith("OPTIONS rtsp://"));
}

void TstRtspTestOpener::slowRtspServer()
{
    FakeRtspServer server(QHostAddress(QStringLiteral("127.0.0.72")), 8554);
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    server.setAnswerDelayMs(kSlowAnswerMs);
    std::atomic_bool finished{false};
    bool opened = false;
    QString error;
    std::thread opener([&]() {
        opened = RtspTestOpener::open(server.url(QStringLiteral("main")), RtspTestOpener::Options(), &error);
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 20000);
    opener.join();
    QVERIFY2(opened, qPrintable(error));
    QVERIFY(server.requests().contains(QStringLiteral("PLAY rtsp://127.0.0.72:8554/main/")));
}

void TstRtspTestOpener::slowRtmpServer()
{
    // The server's half of the handshake comes late; a client that waits for
    // it goes on with its own next part (its echo of the server's bytes).
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.73")), 1935));
    QByteArray received;
    int answeredAt = -1;
    QTcpSocket *socket = nullptr;
    connect(&server, &QTcpServer::newConnection, this, [&]() {
        socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, this, [&]() {
            received += socket->readAll();
            if (answeredAt < 0 && received.size() >= 1 + kRtmpHandshakeBytes) {
                answeredAt = received.size();
                QTimer::singleShot(kSlowAnswerMs, socket, [&]() {
                    const QByteArray s1(kRtmpHandshakeBytes, '\0');
                    const QByteArray s2 = received.mid(1, kRtmpHandshakeBytes);
                    socket->write(QByteArray(1, '\x03') + s1 + s2);
                });
            } else if (answeredAt >= 0 && received.size() >= answeredAt + kRtmpHandshakeBytes) {
                socket->close(); // no real server behind it
            }
        });
    });
    std::atomic_bool finished{false};
    bool opened = true;
    QString error;
    std::thread opener([&]() {
        opened = RtspTestOpener::open(QStringLiteral("rtmp://127.0.0.73:1935/live/cam"), RtspTestOpener::Options(),
                                      &error);
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 20000);
    opener.join();
    QVERIFY(!opened);
    QVERIFY2(answeredAt > 0 && received.size() >= answeredAt + kRtmpHandshakeBytes, qPrintable(error));
}

QTEST_GUILESS_MAIN(TstRtspTestOpener)
#include "tst_rtsptestopener.moc"
