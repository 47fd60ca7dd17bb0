#include <QtTest>

#include <atomic>
#include <thread>

#include <QTcpServer>
#include <QTcpSocket>

#include "sources/rtsptestopener.h"
#include "tests/support/testenv.h"

// The stream test runs as the camera client does: a blocking open on a
// thread of its own, while this thread plays the other side.
class TstRtspTestOpener : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensAsAClient_data();
    void opensAsAClient();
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

QTEST_GUILESS_MAIN(TstRtspTestOpener)
#include "tst_rtsptestopener.moc"
