/*
 * Runs single query cycles of DevsMantainJsonProc against a farm of fake encoders on UDP port
 * 6004. A test fills the address list with addIp(), calls queryEncoderAttr() and waits for finish,
 * which comes once the set number of slices has passed in silence. In between, an answer turns
 * into an attribute signal if it is usable and into an online signal if it is not. Because the
 * signals start in a receive thread, they pass through Relay, and the counts are read after its
 * finish has arrived.
 */
#include <QtTest>

#include <QUdpSocket>

#include "net/devsmantainjsonproc.h"
#include "tests/support/fakedevicefarm.h"
#include "tests/support/testenv.h"

namespace {
// Code 0 with both streams present, so it is accepted: id 0 ends up in the main fields of the node
// and id 1 in the sub fields.
const QByteArray kAnswer = R"({"code":0,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30},{"id":1,"width":640,"height":360,"fps":30}]})";

// The transport's signals come from its receive thread; the relay lives in
// the test thread, so spies on it see them in order there.
class Relay : public QObject
{
    Q_OBJECT
public:
    // Queued connections post each signal to the thread of the relay, and posted calls to one
    // receiver keep their order. So when finish reaches a spy, the answers emitted before it are
    // already recorded. With direct connections the spies would be written from the receive thread
    // while the test reads them.
    explicit Relay(DevsMantainJsonProc *proc)
    {
        connect(proc, &DevsMantainJsonProc::signalAllEncAttrReturn, this, &Relay::attr, Qt::QueuedConnection);
        connect(proc, &DevsMantainJsonProc::signalOnlineReturn, this, &Relay::online, Qt::QueuedConnection);
        connect(proc, &DevsMantainJsonProc::finish, this, &Relay::finish, Qt::QueuedConnection);
    }
signals:
    void attr(const AllVencAttrNode &node);
    void online(const QString &ip);
    void finish();
};

// The reply is captured by value, so the handler stays valid after the caller's own byte array is
// gone. Each query gets exactly one datagram back.
FakeDeviceFarm::Handler answerWith(const QByteArray &reply)
{
    return [reply](const FakeDeviceFarm::Datagram &) { return QList<QByteArray>{reply}; };
}
} // namespace

class TstDevsMantainJsonProc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cycleAsksEveryEncoderOnce();
    void answersSorted_data();
    void answersSorted();
    void unpolledSendersAreIgnored();
    void unpolledFloodCannotHoldCycleOpen();
    void addressList();
    void destroyDuringCycle();

private:
    // Replaced for each test and data row, so received queries and handlers do not carry over.
    std::unique_ptr<FakeDeviceFarm> m_farm;
};

void TstDevsMantainJsonProc::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // A queued connection has to copy its arguments, which Qt can do only for registered types.
    // Without this call the attribute signal would be dropped with a warning.
    qRegisterMetaType<AllVencAttrNode>();
}

void TstDevsMantainJsonProc::init()
{
    m_farm.reset(new FakeDeviceFarm(6004));
    QString error;
    QVERIFY2(m_farm->start(&error), qPrintable(error));
}

void TstDevsMantainJsonProc::cleanup()
{
    m_farm.reset();
}

// One encoder answers and one stays silent; both must be asked exactly once, with the same text.
void TstDevsMantainJsonProc::cycleAsksEveryEncoderOnce()
{
    DevsMantainJsonProc proc;
    proc.setQuietSlices(6);
    // Declared after proc, and the spies after the relay, so the listeners are destroyed before
    // the object they listen to.
    Relay relay(&proc);
    QSignalSpy attr(&relay, &Relay::attr);
    QSignalSpy online(&relay, &Relay::online);
    QSignalSpy finish(&relay, &Relay::finish);
    m_farm->setHandler(QHostAddress("127.0.0.2"), answerWith(kAnswer));
    // 127.0.0.3 stays silent.
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.addIp(QStringLiteral("127.0.0.3"));
    proc.queryEncoderAttr();
    QVERIFY(finish.wait(10000));
    QCOMPARE(attr.size(), 1);
    // A usable answer counts as attributes alone and does not also raise the online signal.
    QCOMPARE(online.size(), 0);
    const auto node = attr.at(0).at(0).value<AllVencAttrNode>();
    QCOMPARE(QByteArray(node.ip), QByteArray("127.0.0.2"));
    QCOMPARE(node.mainWidth, 1920);
    QCOMPARE(node.mainHeight, 1080);
    QCOMPARE(node.mainFps, 30);
    QCOMPARE(node.subWidth, 640);
    QCOMPARE(node.subHeight, 360);
    QCOMPARE(node.subFps, 30);

    const auto sent = m_farm->received();
    QCOMPARE(sent.size(), 2);
    for (const auto &d : sent) {
        QCOMPARE(d.data, QByteArray(R"({"cmd":"getvencattr"})"));
        // The query leaves from the same port that receives the answers, which is how a device can
        // simply reply to the sender.
        QCOMPARE(int(d.senderPort), proc.localPort());
    }
    QCOMPARE(m_farm->countFor(QHostAddress("127.0.0.2")), 1);
    QCOMPARE(m_farm->countFor(QHostAddress("127.0.0.3")), 1);
    // Counts queries sent, not answers: 2, although one encoder said nothing.
    QCOMPARE(proc.lastPassSent(), 2);
}

// The column "attr" tells which signal is expected: true for attributes, false for the online
// signal.
void TstDevsMantainJsonProc::answersSorted_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("attr");
    QByteArray padded = kAnswer;
    // Placed before the closing brace, so the answer grows past 1024 bytes and is still valid
    // JSON.
    padded.insert(padded.size() - 1, QByteArray(",\"note\":\"") + QByteArray(1500, 'x') + "\"");
    QTest::newRow("answer") << kAnswer << true;
    QTest::newRow("longer than 1024 bytes") << padded << true;
    QTest::newRow("error code") << QByteArray(R"({"code":1,"cmd":"getvencattr","vencattr":[]})") << false;
    // The length of 8 is given explicitly, because the bytes begin with zeros and would otherwise
    // be taken for an empty string.
    QTest::newRow("not JSON") << QByteArray("\x00\x00\x00\x00\x01\x77\x00\x00", 8) << false;
}

// An answer gives one signal of the two, never both. An error code or text that is no JSON carries
// no sizes, but it still proves that the device is there, so it is reported as online with its
// address.
void TstDevsMantainJsonProc::answersSorted()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, attr);
    DevsMantainJsonProc proc;
    proc.setQuietSlices(6);
    Relay relay(&proc);
    QSignalSpy attrSpy(&relay, &Relay::attr);
    QSignalSpy onlineSpy(&relay, &Relay::online);
    QSignalSpy finish(&relay, &Relay::finish);
    m_farm->setHandler(QHostAddress("127.0.0.4"), answerWith(reply));
    proc.addIp(QStringLiteral("127.0.0.4"));
    proc.queryEncoderAttr();
    QVERIFY(finish.wait(10000));
    QCOMPARE(attrSpy.size(), attr ? 1 : 0);
    QCOMPARE(onlineSpy.size(), attr ? 0 : 1);
    if (!attr)
        QCOMPARE(onlineSpy.at(0).at(0).toString(), QStringLiteral("127.0.0.4"));
}

void TstDevsMantainJsonProc::unpolledSendersAreIgnored()
{
    DevsMantainJsonProc proc;
    proc.setQuietSlices(6);
    Relay relay(&proc);
    QSignalSpy attr(&relay, &Relay::attr);
    QSignalSpy online(&relay, &Relay::online);
    QSignalSpy finish(&relay, &Relay::finish);
    // The polled encoder answers; a second address answers as well although
    // nobody asked it.
    m_farm->setHandler(QHostAddress("127.0.0.2"), [this, &proc](const FakeDeviceFarm::Datagram &) {
        m_farm->sendFrom(QHostAddress("127.0.0.9"), kAnswer, QHostAddress("127.0.0.1"), quint16(proc.localPort()));
        return QList<QByteArray>{kAnswer};
    });
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.queryEncoderAttr();
    QVERIFY(finish.wait(10000));
    QCOMPARE(attr.size(), 1);
    QCOMPARE(QByteArray(attr.at(0).at(0).value<AllVencAttrNode>().ip), QByteArray("127.0.0.2"));
    QCOMPARE(online.size(), 0);
}

// With a datagram every 20 ms and an end after 200 ms, about ten arrive per quiet period. If they
// restarted the count of silence, finish would never come and the wait would run out.
void TstDevsMantainJsonProc::unpolledFloodCannotHoldCycleOpen()
{
    DevsMantainJsonProc proc;
    proc.setQuietSlices(4); // 200 ms of silence ends the cycle
    Relay relay(&proc);
    QSignalSpy finish(&relay, &Relay::finish);
    QSignalSpy attr(&relay, &Relay::attr);
    proc.addIp(QStringLiteral("127.0.0.2")); // silent
    // A stranger keeps sending answers every 20 ms, far more often than the
    // silence that ends a cycle.
    QTimer flood;
    int sent = 0;
    connect(&flood, &QTimer::timeout, this, [&] {
        m_farm->sendFrom(QHostAddress("127.0.0.9"), kAnswer, QHostAddress("127.0.0.1"), quint16(proc.localPort()));
        ++sent;
    });
    flood.start(20);
    proc.queryEncoderAttr();
    QVERIFY(finish.wait(10000));
    // The cycle ended while the flood went on.
    QVERIFY(flood.isActive());
    // Shows that the flood really ran; without a single datagram sent, the end of the cycle would
    // prove nothing.
    QVERIFY(sent > 0);
    QCOMPARE(attr.size(), 0);
    flood.stop();
}

// Adding an address twice keeps one entry at its first position, so a device shared by two sources
// is still asked once per cycle.
void TstDevsMantainJsonProc::addressList()
{
    DevsMantainJsonProc proc;
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.addIp(QStringLiteral("127.0.0.3"));
    proc.addIp(QStringLiteral("127.0.0.2"));
    QCOMPARE(proc.ipList(), (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    QVERIFY(proc.isPolled(QStringLiteral("127.0.0.3")));
    proc.clearIpList();
    QVERIFY(proc.ipList().isEmpty());
    QVERIFY(!proc.isPolled(QStringLiteral("127.0.0.3")));

    // A cycle over an empty list sends nothing and still ends.
    proc.setQuietSlices(2);
    Relay relay(&proc);
    QSignalSpy finish(&relay, &Relay::finish);
    // With no address there is nothing to wait for, but the cycle still has to emit finish, or a
    // caller that starts the next cycle from it would stop for good.
    proc.queryEncoderAttr();
    QVERIFY(finish.wait(10000));
    QCOMPARE(m_farm->count(), 0);
    QCOMPARE(proc.lastPassSent(), 0);
}

void TstDevsMantainJsonProc::destroyDuringCycle()
{
    // The destructor stops a receive loop under way instead of waiting for
    // its silence (here far longer than the test may run), and answers
    // arriving meanwhile reach nothing freed.
    for (int i = 0; i < 5; ++i) {
        auto proc = std::make_unique<DevsMantainJsonProc>();
        // 24000 slices of 50 ms are 1200 seconds, or 20 minutes, so the loop cannot end by itself
        // during the test.
        proc->setQuietSlices(20 * 60 * 20);
        m_farm->setHandler(QHostAddress("127.0.0.2"), answerWith(kAnswer));
        proc->addIp(QStringLiteral("127.0.0.2"));
        proc->queryEncoderAttr();
        // The farm lives through the five rounds and its count keeps growing. In round i more than
        // i replies means that this round's own reply is on its way, for instance 3 replies when i
        // is 2.
        QTRY_VERIFY(m_farm->repliesSent() > i);
        proc.reset();
    }
}

// Relay sits in an unnamed namespace, so its moc code has to be compiled as part of this source,
// which the include below does.
QTEST_GUILESS_MAIN(TstDevsMantainJsonProc)
#include "tst_devsmantainjsonproc.moc"
