#include <QtTest>

#include "net/devicemessagecodec.h"
#include "net/devsmantainproc.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"

using namespace DeviceMsg;

namespace {
// The transport's signals come from its receive thread; the relay lives in
// the test thread.
class Relay : public QObject
{
    Q_OBJECT
public:
    // Queued connections keep the order of emission, so finish arrives after the replies it
    // closes. The arguments are QString and int, which Qt can queue without registration.
    explicit Relay(DevsMantainProc *proc)
    {
        connect(proc, &DevsMantainProc::signalReturn, this, &Relay::inputState, Qt::QueuedConnection);
        connect(proc, &DevsMantainProc::signalOnlineReturn, this, &Relay::online, Qt::QueuedConnection);
        connect(proc, &DevsMantainProc::finish, this, &Relay::finish, Qt::QueuedConnection);
    }
signals:
    void inputState(const QString &ip, int state);
    void online(const QString &ip);
    void finish();
};

FakeDevice::Options unicastOnly()
{
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    return o;
}

QByteArray field(const char *text, int width)
{
    QByteArray f(text);
    f.append(QByteArray(width - f.size(), '\0'));
    return f;
}
} // namespace

// Both fakes are rebuilt for each test and data row, so counts of received queries start at 0 and
// a silenced or scripted fake does not affect the next test.
class TstDevsMantainProc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlineQuery();
    void inputStateQuery();
    void malformedRepliesDropped_data();
    void malformedRepliesDropped();

private:
    std::unique_ptr<FakeDevice> m_a;
    std::unique_ptr<FakeDevice> m_b;
};

void TstDevsMantainProc::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstDevsMantainProc::init()
{
    m_a.reset(new FakeDevice(QHostAddress("127.0.0.2")));
    m_b.reset(new FakeDevice(QHostAddress("127.0.0.3")));
    QString error;
    QVERIFY2(m_a->start(unicastOnly(), &error), qPrintable(error));
    QVERIFY2(m_b->start(unicastOnly(), &error), qPrintable(error));
}

void TstDevsMantainProc::cleanup()
{
    m_a.reset();
    m_b.reset();
}

// The silent device yields no signal, but it must have been sent the same query as the other.
void TstDevsMantainProc::onlineQuery()
{
    DevsMantainProc proc;
    proc.setQuietSlices(6);
    Relay relay(&proc);
    QSignalSpy online(&relay, &Relay::online);
    QSignalSpy finish(&relay, &Relay::finish);
    m_b->setSilent(kOnlineQuery);
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.addIp(QStringLiteral("127.0.0.3"));
    proc.queryOnline();
    QVERIFY(finish.wait(10000));
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.at(0).at(0).toString(), QStringLiteral("127.0.0.2"));

    // Twenty header bytes and five more. Byte 12 holds the number of bytes after the header, 25 -
    // 20 = 5, and byte 20 is the first of them.
    QByteArray golden(25, '\0');
    golden[4] = char(0x00);
    golden[5] = char(0x77);
    golden[12] = 5;
    golden[20] = 3;
    for (FakeDevice *d : {m_a.get(), m_b.get()}) {
        QCOMPARE(d->count(kOnlineQuery), 1);
        const FakeDevice::Datagram q = d->received(kOnlineQuery).first();
        QCOMPARE(q.data, golden);
        // Both queries leave from the port the object listens on, so replies to the sender find
        // their way back.
        QCOMPARE(int(q.senderPort), proc.localPort());
    }
}

// One device with two inputs sends a state for each, and each becomes a signal of its own with the
// same address. The order of the states, 1 then 0, is kept.
void TstDevsMantainProc::inputStateQuery()
{
    DevsMantainProc proc;
    proc.setQuietSlices(6);
    Relay relay(&proc);
    QSignalSpy state(&relay, &Relay::inputState);
    QSignalSpy finish(&relay, &Relay::finish);
    ViAttrNode in;
    in.channel = 0;
    m_a->inputs = {in, in};
    m_a->inputStates = {1, 0};
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.queryInputState();
    QVERIFY(finish.wait(10000));
    QCOMPARE(state.size(), 2);
    QCOMPARE(state.at(0).at(0).toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(state.at(0).at(1).toInt(), 1);
    QCOMPARE(state.at(1).at(1).toInt(), 0);

    QCOMPARE(m_a->count(kInputStateQuery), 1);
    QByteArray golden(20, '\0');
    golden[4] = char(0x46);
    golden[5] = char(0x76);
    // 136 bytes follow the header: 4 + 64 + 64 + 4. With the 20 of the header that makes the 156
    // checked below. The cast is needed because 136 does not fit a signed char; the byte on the
    // wire is the same.
    golden[12] = char(136);
    // The length of 4 is passed because the zeros after the first byte would end a plain string.
    golden += QByteArray("\x03\x00\x00\x00", 4) + field("255.255.255.255", 64) + field("FF:FF:FF:FF:FF:FF", 64)
              + QByteArray(4, '\0');
    QCOMPARE(golden.size(), 156);
    QCOMPARE(m_a->received(kInputStateQuery).first().data, golden);
    QCOMPARE(m_b->count(kInputStateQuery), 0); // not listed
}

// The first row is the complete reply and must be accepted. The cut rows are taken from the same
// bytes, so their length is the one reason for dropping them.
void TstDevsMantainProc::malformedRepliesDropped_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("onlines");
    const QByteArray full = FakeDevice::encodeInputStateReply("127.0.0.2", "02:00:7F:00:00:02", 0, 1);
    QTest::newRow("input state") << full << 1 << 0;
    QTest::newRow("input state cut before its state byte") << full.left(160) << 0 << 0;
    QTest::newRow("header only") << full.left(20) << 0 << 0;
    // Seven bytes end inside the code. The row with eight bytes of an online reply shows where the
    // limit lies: the code is complete there, and an online reply needs nothing beyond it.
    QTest::newRow("shorter than a code") << full.left(7) << 0 << 0;
    // Sent in answer to an input state query and still counted as online, so replies are sorted by
    // their own code and not by the query under way.
    QTest::newRow("online reply") << FakeDevice::encodeOnlineReply() << 0 << 1;
    QTest::newRow("online reply code only") << FakeDevice::encodeOnlineReply().left(8) << 0 << 1;
    QTest::newRow("other code") << DeviceMessageCodec::makeDatagram(kSearchReply, 500) << 0 << 0;
}

// A dropped reply must not disturb the cycle either: finish has to arrive in each row, whatever
// was received.
void TstDevsMantainProc::malformedRepliesDropped()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, states);
    QFETCH(int, onlines);
    DevsMantainProc proc;
    proc.setQuietSlices(6);
    Relay relay(&proc);
    QSignalSpy state(&relay, &Relay::inputState);
    QSignalSpy online(&relay, &Relay::online);
    QSignalSpy finish(&relay, &Relay::finish);
    // The reply is captured by value and replaces the fake's normal answer to the input state
    // query, the one query this test sends.
    m_a->setHandler(kInputStateQuery, [reply](const FakeDevice::Datagram &) { return QList<QByteArray>{reply}; });
    proc.addIp(QStringLiteral("127.0.0.2"));
    proc.queryInputState();
    QVERIFY(finish.wait(10000));
    QCOMPARE(state.size(), states);
    QCOMPARE(online.size(), onlines);
}

// Both the relay and the test class are declared in this source, so their moc code is included
// below.
QTEST_GUILESS_MAIN(TstDevsMantainProc)
#include "tst_devsmantainproc.moc"
