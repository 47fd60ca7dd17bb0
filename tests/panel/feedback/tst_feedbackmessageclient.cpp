/*
 * Checks the thread that sends queries to control boxes over UDP and TCP and emits their answers.
 * Each case starts with a fresh running client, a spy on its signal and a marker box; requests go
 * in through addRequest, are served one at a time, and their answers are read from the spy while
 * the test runs its event loop. Boxes that accept but stay silent keep the thread busy, so that
 * order, repeated pairs and stopping can be observed. The last case replaces the client to try
 * another local port.
 */
#include <QtTest>

#include <QThread>

#include "panel/feedback/feedbackmessageclient.h"
#include "panel/feedback/midctrlinfo.h"
#include "tests/support/fakecontrolbox.h"
#include "tests/support/testworkdir.h"

namespace {
// With data type 0 the text is read as hex, so "AA 01" is sent as two bytes; with type 1 the
// text's own bytes go out.
FeedBackRequest request(int uuid, int cmdUuid, int protocol, const QString &ip, int port, const QString &data,
                        int dataType = 0)
{
    MidCtrlInfo info;
    info.uuid = uuid;
    info.protocol = protocol;
    info.setIp(ip);
    info.port = port;
    MidCtrlCmd cmd;
    cmd.uuid = cmdUuid;
    cmd.data_type = dataType;
    cmd.setData(data);
    return FeedBackRequest::fromDefinition(info, cmd);
}

using Answer = QPair<QString, QByteArray>; // "uuid_cmd", bytes

QList<Answer> answers(const QSignalSpy &spy)
{
    QList<Answer> list;
    for (const QList<QVariant> &args : spy)
        list << Answer(QStringLiteral("%1_%2").arg(args[0].toInt()).arg(args[1].toInt()), args[2].toByteArray());
    return list;
}
} // namespace

// Every case ends with a query of the marker pair 9_9 to a box that answers
// at once: the query thread serves in order, so when the marker's answer is
// there, the case's own query has had all its time.
class TstFeedBackMessageClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void udp_data();
    void udp();
    void tcp_data();
    void tcp();
    void refusedConnectionDoesNotHoldTheNext();
    void everyQueryServed();
    void servedInQueueOrder();
    void pairWaitsOnce();
    void stopWhileServing();
    void localPortSetting();

private:
    void askThenMarker(const FeedBackRequest &r);
    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<FeedBackMessageClient> m_client;
    std::unique_ptr<QSignalSpy> m_spy;
    std::unique_ptr<FakeControlBox> m_marker;
};

void TstFeedBackMessageClient::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    qRegisterMetaType<FeedBackRequest>("FeedBackRequest");
}

void TstFeedBackMessageClient::init()
{
    m_marker.reset(new FakeControlBox);
    QVERIFY(m_marker->listenUdp("127.0.0.9", 7000));
    m_marker->setAnswer("M", "m");
    m_client.reset(new FeedBackMessageClient);
    // The spy is connected before the thread starts, so no answer can be missed.
    m_spy.reset(new QSignalSpy(m_client.get(), &FeedBackMessageClient::signalFeedBackByteArray));
    m_client->start();
}

void TstFeedBackMessageClient::cleanup()
{
    // The client goes first, so that the spy and the marker box outlive the thread that feeds
    // them.
    m_client.reset();
    m_spy.reset();
    m_marker.reset();
}

void TstFeedBackMessageClient::askThenMarker(const FeedBackRequest &r)
{
    // A QVERIFY that fails in this helper returns from the helper only; the calling case runs on.
    QVERIFY(m_client->addRequest(r));
    QVERIFY(m_client->addRequest(request(9, 9, 0, "127.0.0.9", 7000, "M", 1)));
    // The marker's answer is taken off again below, so the spy is left with the case's own
    // answers, or empty if there were none.
    QTRY_VERIFY_WITH_TIMEOUT(!m_spy->isEmpty() && m_spy->last().at(0).toInt() == 9, 5000);
    m_spy->removeLast();
}

void TstFeedBackMessageClient::udp_data()
{
    QTest::addColumn<int>("uuid");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("stranger"); // "address:port", empty for none
    QTest::addColumn<QByteArray>("expected");

    const QByteArray a("\x01\x02", 2);
    const QByteArray q("\xAA\x01", 2);
    const QByteArray big(2000, 'z');
    QTest::newRow("answer") << 3 << "AA 01" << 0 << q << a << 0 << "" << a;
    // The client has given up before 250 ms, while an answer after 30 ms, as in the rows with a
    // stranger, still counts.
    QTest::newRow("late answer gives nothing") << 3 << "AA 01" << 0 << q << a << 250 << "" << QByteArray();
    QTest::newRow("long answer gives its first 1024 bytes") << 3 << "AA 01" << 0 << q << big << 0 << ""
                                                            << big.left(1024);
    // Holding back the box's own answer for 30 ms leaves the stranger's datagram time to come
    // first; the client has to pass over it and go on waiting.
    QTest::newRow("datagram from another address ignored")
        << 3 << "AA 01" << 0 << q << a << 30 << "127.0.0.3:5000" << a;
    QTest::newRow("datagram from another port ignored") << 3 << "AA 01" << 0 << q << a << 30 << "127.0.0.2:5001"
                                                        << a;
    QTest::newRow("only a stranger answers: nothing") << 3 << "AA 01" << 0 << q << a << 300 << "127.0.0.3:5000"
                                                      << QByteArray();
    QTest::newRow("text data sent as its bytes") << 3 << "get\r\n" << 1 << QByteArray("get\r\n") << a << 0 << ""
                                                 << a;
    // The text is split at the spaces: zz and qq are dropped, AA is kept and the single digit 1
    // becomes the byte 01.
    QTest::newRow("hex parts that do not parse skipped") << 3 << "zz AA qq 1" << 0 << QByteArray("\xAA\x01", 2)
                                                         << a << 0 << "" << a;
    // The query itself still goes out, as the count in udp() checks; only the signal is left out.
    QTest::newRow("definition uuid 0: answer not emitted") << 0 << "AA 01" << 0 << q << a << 0 << ""
                                                           << QByteArray();
}

void TstFeedBackMessageClient::udp()
{
    QFETCH(int, uuid);
    QFETCH(QString, data);
    QFETCH(int, dataType);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, answer);
    QFETCH(int, delayMs);
    QFETCH(QString, stranger);
    QFETCH(QByteArray, expected);

    FakeControlBox box;
    QVERIFY(box.listenUdp("127.0.0.2", 5000));
    box.setAnswer(sent, answer);
    box.setAnswerDelayMs(delayMs);
    // The stranger sends FF, which no row's box uses as its answer, so the two cannot be confused.
    if (!stranger.isEmpty())
        QVERIFY(box.setStranger(stranger.section(':', 0, 0), quint16(stranger.section(':', 1).toInt()), "\xFF"));

    askThenMarker(request(uuid, 12, 0, "127.0.0.2", 5000, data, dataType));
    // Exactly one query even when the answer is late or ignored: the client does not ask a second
    // time.
    QCOMPARE(box.queryCount(), 1);
    QCOMPARE(box.queries().at(0).data, sent);
    QCOMPARE(box.queries().at(0).fromPort, quint16(9000));
    const QList<Answer> got = answers(*m_spy);
    if (expected.isEmpty()) {
        QVERIFY(got.isEmpty());
    } else {
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0], Answer(QStringLiteral("%1_12").arg(uuid), expected));
    }
}

void TstFeedBackMessageClient::tcp_data()
{
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray a("\x01\x02", 2);
    const QByteArray big(2000, 'y');
    QTest::newRow("answer") << QByteArray() << a << a;
    // What the box sends on connecting is thrown away before the answer is read, so the result is
    // 01 02 alone, not the greeting followed by it.
    QTest::newRow("greeting discarded") << QByteArray("WELCOME\r\n") << a << a;
    QTest::newRow("long answer gives its first 1024 bytes") << QByteArray("hi") << big << big.left(1024);
    QTest::newRow("silent box gives nothing") << QByteArray() << QByteArray() << QByteArray();
}

void TstFeedBackMessageClient::tcp()
{
    QFETCH(QByteArray, greeting);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, expected);

    FakeControlBox box;
    QVERIFY(box.listenTcp("127.0.0.4", 6000));
    box.setGreeting(greeting);
    // With no answer set, the box accepts the connection and takes the query but sends nothing
    // back; the query still has to be counted below.
    if (!answer.isEmpty())
        box.setAnswer("\xAA\x01", answer);
    askThenMarker(request(4, 1, 1, "127.0.0.4", 6000, "AA 01"));
    QCOMPARE(box.queryCount(), 1);
    QCOMPARE(box.queries().at(0).data, QByteArray("\xAA\x01", 2));
    const QList<Answer> got = answers(*m_spy);
    if (expected.isEmpty()) {
        QVERIFY(got.isEmpty());
    } else {
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0], Answer("4_1", expected));
    }
}

void TstFeedBackMessageClient::refusedConnectionDoesNotHoldTheNext()
{
    // Nothing listens on 127.0.0.5:6001: the connection is refused at once.
    const qint64 queued = m_marker->now();
    askThenMarker(request(5, 1, 1, "127.0.0.5", 6001, "AA 01"));
    QVERIFY(m_spy->isEmpty());
    QCOMPARE(m_marker->queryCount(), 1);
    // Both times are on the marker box's clock. The limit of 150 ms lies below the roughly 300 ms
    // that a silent box costs, so waiting for the refused box as for a silent one would show.
    const qint64 servedAfter = m_marker->queries().at(0).atMs - queued;
    QVERIFY2(servedAfter < 150, qPrintable(QString::number(servedAfter)));
}

void TstFeedBackMessageClient::everyQueryServed()
{
    // A request that comes while the thread goes to sleep must still wake it.
    for (int i = 0; i < 30; ++i) {
        QVERIFY(m_client->addRequest(request(9, 9, 0, "127.0.0.9", 7000, "M", 1)));
        // Waiting for each answer lets the thread run out of work before the next request comes,
        // so all thirty rounds try the wake-up anew.
        QTRY_COMPARE_WITH_TIMEOUT(m_spy->count(), i + 1, 5000);
    }
}

void TstFeedBackMessageClient::servedInQueueOrder()
{
    // A second answer on the marker box tells its two queries apart in the final list.
    m_marker->setAnswer("N", "n");
    FakeControlBox tcpBox;
    QVERIFY(tcpBox.listenTcp("127.0.0.4", 6000));
    tcpBox.setAnswer("T", "t");
    // Queued together while the thread is busy with a silent box: served
    // strictly one after another in queue order, whatever the protocol.
    FakeControlBox silent;
    QVERIFY(silent.listenTcp("127.0.0.6", 6000));
    QVERIFY(m_client->addRequest(request(6, 1, 1, "127.0.0.6", 6000, "01")));
    QVERIFY(m_client->addRequest(request(9, 2, 0, "127.0.0.9", 7000, "N", 1)));
    QVERIFY(m_client->addRequest(request(4, 3, 1, "127.0.0.4", 6000, "T", 1)));
    QVERIFY(m_client->addRequest(request(9, 4, 0, "127.0.0.9", 7000, "M", 1)));
    // Four requests but three signals: the silent box 6_1 yields none.
    QTRY_COMPARE_WITH_TIMEOUT(m_spy->count(), 3, 5000);
    const QList<Answer> got = answers(*m_spy);
    QCOMPARE(got, (QList<Answer>{Answer("9_2", "n"), Answer("4_3", "t"), Answer("9_4", "m")}));
}

void TstFeedBackMessageClient::pairWaitsOnce()
{
    FakeControlBox silent;
    QVERIFY(silent.listenTcp("127.0.0.6", 6000));
    // The first is taken at once and keeps the thread busy; of the rest, one
    // per pair waits.
    QVERIFY(m_client->addRequest(request(6, 1, 1, "127.0.0.6", 6000, "01")));
    // At 0 the thread has taken the request. One in service no longer counts as waiting, so the
    // same pair can be queued once more on the next line.
    QTRY_COMPARE(m_client->pendingCount(), 0);
    QVERIFY(m_client->addRequest(request(6, 1, 1, "127.0.0.6", 6000, "01")));
    QVERIFY(!m_client->addRequest(request(6, 1, 1, "127.0.0.6", 6000, "01")));
    QVERIFY(m_client->addRequest(request(6, 2, 1, "127.0.0.6", 6000, "02")));
    QVERIFY(!m_client->addRequest(request(6, 2, 1, "127.0.0.6", 6000, "02")));
    // Same box and same command id as the first, but uuid 7: repeats are recognised by both ids
    // together.
    QVERIFY(m_client->addRequest(request(7, 1, 1, "127.0.0.6", 6000, "03")));
    QCOMPARE(m_client->pendingCount(), 3);
    // One query in service plus three waiting make four; the two refused requests never reach the
    // box.
    QTRY_COMPARE_WITH_TIMEOUT(silent.queryCount(), 4, 5000);
}

void TstFeedBackMessageClient::stopWhileServing()
{
    FakeControlBox silent;
    QVERIFY(silent.listenTcp("127.0.0.6", 6000));
    for (int i = 1; i <= 5; ++i)
        QVERIFY(m_client->addRequest(request(6, i, 1, "127.0.0.6", 6000, "01")));
    // Once the box has the first query, the thread is waiting for an answer that will not come,
    // with the other four queued. That is the moment at which stop() is tried.
    QTRY_COMPARE(silent.queryCount(), 1);
    m_client->stop();
    // stop() has to return with the thread already ended, and the requests still queued are not
    // kept.
    QVERIFY(m_client->isFinished());
    QCOMPARE(m_client->pendingCount(), 0);
    QVERIFY(!m_client->addRequest(request(6, 1, 1, "127.0.0.6", 6000, "01")));
    m_client->stop(); // twice is harmless
}

void TstFeedBackMessageClient::localPortSetting()
{
    // The working folder's "config.ini".
    QCOMPARE(FeedBackMessageClient::configuredUdpLocalPort(), quint16(9000));
    // 9100 is used as it stands. 0, 70000, which is above the highest port 65535, and the text x
    // fall back to 9000.
    for (const auto &row : {qMakePair(QString("9100"), 9100), qMakePair(QString("0"), 9000),
                            qMakePair(QString("70000"), 9000), qMakePair(QString("x"), 9000)}) {
        {
            // The inner block ends the life of the QSettings object, which writes config.ini out
            // before the setting is read below.
            QSettings s("config.ini", QSettings::IniFormat);
            s.setValue(FeedBackMessageClient::kUdpLocalPortSetting, row.first);
        }
        QCOMPARE(FeedBackMessageClient::configuredUdpLocalPort(), quint16(row.second));
    }
    // Left in place, the file would set the port for whatever reads the setting next in this
    // folder.
    QVERIFY(QFile::remove("config.ini"));

    // Queries leave from the port the client was made with.
    m_client.reset(new FeedBackMessageClient(9100));
    // The old spy watched the client that was just replaced, so the new client needs its own.
    m_spy.reset(new QSignalSpy(m_client.get(), &FeedBackMessageClient::signalFeedBackByteArray));
    m_client->start();
    // This pair has uuid 9 like the marker, so the wait may already end on its own answer. That is
    // enough here, as only the first query is looked at.
    askThenMarker(request(9, 1, 0, "127.0.0.9", 7000, "M", 1));
    QCOMPARE(m_marker->queries().at(0).fromPort, quint16(9100));
}

QTEST_GUILESS_MAIN(TstFeedBackMessageClient)
#include "tst_feedbackmessageclient.moc"
