/*
 * Exercises the connection monitor against real sockets on separate loopback addresses, together
 * with the ConnMsg encoding and the ConnMoudle singleton. A monitor test registers a handler,
 * inserts nodes and waits for the monitor's own thread to report them online or offline. Because
 * that thread calls the handler, the objects that collect its calls use locks or atomics and are
 * declared before the monitor, so they outlive it. To show that nothing more is reported, tests
 * let rounds() advance by three. They wait with the QTRY macros, which also keep the event loop of
 * the listening QTcpServer running.
 */
#include <QtTest>

#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/connmonitor.h"
#include "net/connmoudle.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
// Collects the monitor's reports (they come from its thread).
struct Reports
{
    QMutex mutex;
    QList<QPair<QString, int>> online; // (ip, flag)
    int other = 0;

    // The user pointer is the Reports object given at registration. The address is copied into a
    // QString, so nothing depends on the ip pointer after the return. A message that does not
    // parse, or is not an online report, is counted in other, which lets a test demand that there
    // were none.
    static int proc(const char *ip, const char *msg, int length, void *user, void *)
    {
        auto *self = static_cast<Reports *>(user);
        ConnMsg::Report r;
        QMutexLocker lock(&self->mutex);
        if (ConnMsg::parse(msg, length, &r) && r.type == ConnMsg::kOnline)
            self->online.append({QString::fromLatin1(ip), r.online});
        else
            ++self->other;
        return 0;
    }
    // Hands out a copy made under the lock, so the caller can examine it while the monitor goes on
    // reporting.
    QList<QPair<QString, int>> take()
    {
        QMutexLocker lock(&mutex);
        return online;
    }
    // Counts reports, not distinct states: online, offline and online again give 3.
    int countFor(const QString &ip)
    {
        QMutexLocker lock(&mutex);
        int n = 0;
        for (const auto &p : online)
            n += p.first == ip;
        return n;
    }
    // Searches from the newest entry backwards. The result -1 means no report yet and stays
    // distinct from 0 for offline and 1 for online.
    int lastFor(const QString &ip)
    {
        QMutexLocker lock(&mutex);
        for (int i = online.size() - 1; i >= 0; --i) {
            if (online[i].first == ip)
                return online[i].second;
        }
        return -1;
    }
};

// The short interval lets tests sit through several rounds without slowing the run.
ConnMonitor::Options quick()
{
    ConnMonitor::Options o;
    o.intervalMs = 30;
    o.connectTimeoutMs = 1000;
    return o;
}

// A listener whose queue is full: further connections neither open nor fail.
struct StuckListener
{
    // A value of -1 marks a socket that was not opened, so the destructor closes just what open()
    // obtained, even when it gave up halfway.
    int listener = -1;
    int filler = -1;
    bool open(const char *ip, int port)
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        // On Linux a backlog of 0 still leaves room for one connection, and filler takes it.
        // Nothing calls accept(), so the place is not freed while this object lives.
        if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 0) != 0)
            return false;
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        return ::connect(filler, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~StuckListener()
    {
        if (filler >= 0)
            ::close(filler);
        if (listener >= 0)
            ::close(listener);
    }
};

// A monitor for the factory test that watches nothing and counts its constructions and
// destructions. Its reportsSysInfo() answers true where the built-in monitor answers false, which
// is how instanceAndFactory() tells the two apart.
class CountingMonitor : public ConnMoudle
{
public:
    static std::atomic<int> made;
    static std::atomic<int> gone;
    CountingMonitor() { ++made; }
    ~CountingMonitor() override { ++gone; }
    void registerMsgProcCB(MsgProc, void *, void *) override {}
    int insertNode(const char *, int, int) override { return 0; }
    int removeNode(const char *) override { return 0; }
    bool reportsSysInfo() const override { return true; }
};
std::atomic<int> CountingMonitor::made {0};
std::atomic<int> CountingMonitor::gone {0};
} // namespace

// Each probe is one connection; a listener that never takes them stops
// accepting after its pending limit and the probes then time out. Drain them.
static void drainConnections(QTcpServer *server)
{
    // One signal can stand for several waiting connections, hence the loop. Passing the server as
    // context ends the link when the server is destroyed. The lambda runs only while the event
    // loop does, so a test that blocks its own thread drains nothing.
    QObject::connect(server, &QTcpServer::newConnection, server, [server]() {
        while (QTcpSocket *s = server->nextPendingConnection()) {
            s->abort();
            s->deleteLater();
        }
    });
}

class TstConnMonitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messages();
    void reportsWhatItObserves();
    void removedNodeIsNotReported();
    void connectsFromChosenInterface();
    void invalidNodes_data();
    void invalidNodes();
    void replacingHandlerWaitsForCallUnderWay();
    void destroyDuringStuckConnect();
    void instanceAndFactory();
};

// Qt Test runs this ahead of the tests, and a failure or skip raised here keeps them from running.
void TstConnMonitor::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstConnMonitor::messages()
{
    ConnMsg::Report r;
    const QByteArray on = ConnMsg::makeOnline(true);
    // A header of 20 bytes plus a flag of 4 gives 24.
    QCOMPARE(on.size(), 24);
    QVERIFY(ConnMsg::parse(on.constData(), on.size(), &r));
    QCOMPARE(r.type, ConnMsg::kOnline);
    QCOMPARE(r.online, 1);
    QVERIFY(!ConnMsg::parse(on.constData(), 23, &r)); // flag cut off

    DEV_SysInfo info;
    // Ten different values from -3 to 8997, so that a lost sign or mixed-up positions would show.
    for (int i = 0; i < 10; ++i)
        info.values[i] = 1000 * i - 3;
    const QByteArray sys = ConnMsg::makeSysInfo(info);
    // The 20 header bytes and ten values of 4 bytes make 60; with one byte less, the message is
    // refused as a whole.
    QCOMPARE(sys.size(), 60);
    QVERIFY(ConnMsg::parse(sys.constData(), sys.size(), &r));
    QCOMPARE(r.type, ConnMsg::kSysInfo);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(r.sysInfo.values[i], 1000 * i - 3);
    QVERIFY(!ConnMsg::parse(sys.constData(), 59, &r));

    // A bare 20-byte header of another type still parses, which leaves it to the caller to judge
    // the type. Writing 7 at offset 4 yields type 7, so the type field starts there with its low
    // byte first.
    QByteArray other(20, '\0');
    other[4] = 7;
    QVERIFY(ConnMsg::parse(other.constData(), other.size(), &r));
    QCOMPARE(r.type, 7u);
    QVERIFY(!ConnMsg::parse(other.constData(), 19, &r));
    QVERIFY(!ConnMsg::parse(nullptr, 60, &r));
}

void TstConnMonitor::reportsWhatItObserves()
{
    QTcpServer server;
    drainConnections(&server);
    QVERIFY(server.listen(QHostAddress("127.0.0.2"), ConnMoudle::kNodePort));
    Reports reports;
    ConnMonitor monitor(quick());
    QVERIFY(!monitor.reportsSysInfo());
    monitor.registerMsgProcCB(&Reports::proc, &reports, nullptr);
    QCOMPARE(monitor.insertNode("127.0.0.2", ConnMoudle::kNodePort, 1), 0);
    QCOMPARE(monitor.insertNode("127.0.0.3", ConnMoudle::kNodePort, 1), 0); // nothing listens
    QCOMPARE(monitor.nodeCount(), 2);
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.2")), 1);
    // The first result is reported whatever it is, so a node that was never reachable still gets
    // one offline report.
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.3")), 1);
    QCOMPARE(reports.lastFor(QStringLiteral("127.0.0.2")), 1);
    QCOMPARE(reports.lastFor(QStringLiteral("127.0.0.3")), 0);

    // Unchanged states are not reported again.
    const int rounds = monitor.rounds();
    // The round under way when the count was read may have passed a node already. Waiting for
    // three more guarantees complete rounds after that point.
    QTRY_VERIFY(monitor.rounds() >= rounds + 3);
    QCOMPARE(reports.take().size(), 2);

    server.close();
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.2")), 2);
    QCOMPARE(reports.lastFor(QStringLiteral("127.0.0.2")), 0);
    QVERIFY(server.listen(QHostAddress("127.0.0.2"), ConnMoudle::kNodePort));
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.2")), 3);
    QCOMPARE(reports.lastFor(QStringLiteral("127.0.0.2")), 1);
    QCOMPARE(reports.countFor(QStringLiteral("127.0.0.3")), 1);

    // Watched again (as a page refill does), a node is reported again.
    QCOMPARE(monitor.insertNode("127.0.0.3", ConnMoudle::kNodePort, 1), 0);
    // Inserting an address that is already watched succeeds and forgets the state last reported,
    // so the unchanged offline state is sent a second time.
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.3")), 2);
    QCOMPARE(reports.other, 0);
}

void TstConnMonitor::removedNodeIsNotReported()
{
    QTcpServer server;
    drainConnections(&server);
    QVERIFY(server.listen(QHostAddress("127.0.0.4"), ConnMoudle::kNodePort));
    Reports reports;
    ConnMonitor monitor(quick());
    monitor.registerMsgProcCB(&Reports::proc, &reports, nullptr);
    monitor.insertNode("127.0.0.4", ConnMoudle::kNodePort, 1);
    // The node needs a reported state first; otherwise there would be no change for the removal to
    // silence.
    QTRY_COMPARE(reports.countFor(QStringLiteral("127.0.0.4")), 1);
    QCOMPARE(monitor.removeNode("127.0.0.4"), 0);
    QCOMPARE(monitor.removeNode("127.0.0.4"), -1);
    QCOMPARE(monitor.nodeCount(), 0);
    // With the node still watched, this would cause an offline report and a count of 2.
    server.close();
    const int rounds = monitor.rounds();
    QTRY_VERIFY(monitor.rounds() >= rounds + 3);
    QCOMPARE(reports.countFor(QStringLiteral("127.0.0.4")), 1);
}

void TstConnMonitor::connectsFromChosenInterface()
{
    TestWorkDir work;
    UIData::getInstance()->m_vlanMode = 1;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("127.0.0.33");
    // A plain listener: accept() tells the peer's address even when the
    // monitor has closed its connection already.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(ConnMoudle::kNodePort);
    ::inet_pton(AF_INET, "127.0.0.9", &a.sin_addr);
    // The kernel completes handshakes for queued connections by itself, so a probe can succeed
    // before accept() is called. The socket is non-blocking, which makes accept() return at once
    // when nothing is waiting.
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(listener, 8) == 0);
    Reports reports;
    ConnMonitor monitor(quick());
    monitor.registerMsgProcCB(&Reports::proc, &reports, nullptr);
    monitor.insertNode("127.0.0.9", ConnMoudle::kNodePort, 1);
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int accepted = -1;
    // The first probe comes at once; on a machine that every core of another
    // build keeps busy the monitor's thread may wait seconds for its turn.
    QTRY_VERIFY_WITH_TIMEOUT((accepted = ::accept(listener, reinterpret_cast<sockaddr *>(&peer), &len)) >= 0, 20000);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    QCOMPARE(QByteArray(text), QByteArray("127.0.0.33"));
    ::close(accepted);
    ::close(listener);
    QTRY_COMPARE(reports.lastFor(QStringLiteral("127.0.0.9")), 1);
    // The singletons outlive this test, and monitors in later tests must not pick up its source
    // address.
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstConnMonitor::invalidNodes_data()
{
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<int>("port");
    QTest::newRow("not an address") << QByteArray("10.0.0") << 9722;
    QTest::newRow("octet too large") << QByteArray("300.1.1.1") << 9722;
    // A name is refused rather than looked up, even one that would resolve to a loopback address.
    QTest::newRow("host name") << QByteArray("localhost") << 9722;
    QTest::newRow("empty") << QByteArray("") << 9722;
    QTest::newRow("port 0") << QByteArray("127.0.0.2") << 0;
    // Together with 0 this lies just outside the valid range of 1 to 65535; cut down to 16 bits,
    // 65536 would become 0.
    QTest::newRow("port too large") << QByteArray("127.0.0.2") << 65536;
}

void TstConnMonitor::invalidNodes()
{
    QFETCH(QByteArray, ip);
    QFETCH(int, port);
    ConnMonitor monitor(quick());
    QCOMPARE(monitor.insertNode(ip.constData(), port, 1), -1);
    // In the rows with a bad address the port is valid, so there the null pointer alone causes the
    // refusal.
    QCOMPARE(monitor.insertNode(nullptr, port, 1), -1);
    QCOMPARE(monitor.nodeCount(), 0);
    QCOMPARE(monitor.removeNode(nullptr), -1);
}

void TstConnMonitor::replacingHandlerWaitsForCallUnderWay()
{
    struct Blocking
    {
        QSemaphore entered;
        QSemaphore release;
        std::atomic<bool> inside {false};
        std::atomic<int> calls {0};
        static int proc(const char *, const char *, int, void *user, void *)
        {
            // Stops in the middle of a call: it signals entered, then waits until the test puts a
            // permit into release. While inside is true the monitor's thread is held in here.
            auto *self = static_cast<Blocking *>(user);
            self->inside = true;
            ++self->calls;
            self->entered.release();
            self->release.acquire();
            self->inside = false;
            return 0;
        }
    } blocking;
    QTcpServer server;
    drainConnections(&server);
    QVERIFY(server.listen(QHostAddress("127.0.0.5"), ConnMoudle::kNodePort));
    ConnMonitor monitor(quick());
    monitor.registerMsgProcCB(&Blocking::proc, &blocking, nullptr);
    monitor.insertNode("127.0.0.5", ConnMoudle::kNodePort, 1);
    // Whatever fails below, the handler is let go before the monitor goes.
    struct Releaser
    {
        QSemaphore &s;
        // The object is declared after the monitor and so destroyed before it, which frees the
        // handler before the monitor's destructor runs. The surplus permits serve any further
        // calls.
        ~Releaser() { s.release(1000); }
    } releaser{blocking.release};
    QVERIFY(blocking.entered.tryAcquire(1, 30000));

    std::atomic<bool> returned {false};
    // Starts as true, so the later check can pass only if the thread itself stored false after
    // registerMsgProcCB() returned.
    std::atomic<bool> insideWhenReturned {true};
    std::unique_ptr<QThread> unregister(QThread::create([&] {
        monitor.registerMsgProcCB(nullptr, nullptr, nullptr);
        insideWhenReturned = blocking.inside.load();
        returned = true;
    }));
    struct Joiner
    {
        QSemaphore &s;
        QThread *t;
        ~Joiner()
        {
            // Runs before the QThread is deleted, because destroying a running QThread is fatal.
            // The permits come first, since the thread may be held until the handler returns, and
            // wait() would then not end.
            s.release(1000);
            t->wait();
        }
    } joiner{blocking.release, unregister.get()};
    unregister->start();
    QVERIFY(!unregister->wait(100)); // held while the handler runs
    QVERIFY(!returned);
    // One permit ends the call under way; the others keep a further call from blocking.
    blocking.release.release(100);
    QVERIFY(unregister->wait(30000));
    QVERIFY(!insideWhenReturned);

    // Never called again, whatever the node does.
    const int calls = blocking.calls;
    server.close();
    // The closed listener and the fresh insertion would both call for a report, so an unchanged
    // call count shows that the old handler is really gone.
    monitor.insertNode("127.0.0.5", ConnMoudle::kNodePort, 1);
    const int rounds = monitor.rounds();
    QTRY_VERIFY(monitor.rounds() >= rounds + 3);
    QCOMPARE(blocking.calls.load(), calls);
}

void TstConnMonitor::destroyDuringStuckConnect()
{
    StuckListener stuck;
    QVERIFY(stuck.open("127.0.0.6", ConnMoudle::kNodePort));
    QTcpServer marker; // its connection shows that the round is under way
    QVERIFY(marker.listen(QHostAddress("127.0.0.8"), ConnMoudle::kNodePort));
    Reports reports;
    ConnMonitor::Options o = quick();
    // This is 1,200,000 ms, so a timeout cannot be what ends the stuck connection.
    o.connectTimeoutMs = 20 * 60 * 1000; // longer than the test may run
    auto monitor = std::make_unique<ConnMonitor>(o);
    monitor->registerMsgProcCB(&Reports::proc, &reports, nullptr);
    monitor->insertNode("127.0.0.6", ConnMoudle::kNodePort, 1);
    monitor->insertNode("127.0.0.8", ConnMoudle::kNodePort, 1);
    // The marker is deliberately not drained: its connection stays pending, and this remains true
    // once the probe has arrived.
    QTRY_VERIFY(marker.hasPendingConnections());
    // The round cannot end while the stuck connection is under way; the
    // destructor ends it.
    QCOMPARE(monitor->rounds(), 0);
    monitor.reset();
    QCOMPARE(reports.take().size(), 0);
}

void TstConnMonitor::instanceAndFactory()
{
    ConnMoudle *a = ConnMoudle::Instance();
    QVERIFY(a);
    QCOMPARE(ConnMoudle::Instance(), a);
    QVERIFY(!a->reportsSysInfo()); // the built-in monitor
    ConnMoudle::Destroy();
    ConnMoudle::Destroy(); // nothing left: no effect

    // Set while no instance exists, so the next Instance() has to create one and goes through the
    // factory.
    ConnMoudle::setFactory([] { return new CountingMonitor; });
    ConnMoudle *b = ConnMoudle::Instance();
    QCOMPARE(CountingMonitor::made.load(), 1);
    QVERIFY(b->reportsSysInfo());
    QCOMPARE(ConnMoudle::Instance(), b);
    QCOMPARE(CountingMonitor::made.load(), 1);
    ConnMoudle::Destroy();
    QCOMPARE(CountingMonitor::gone.load(), 1);
    ConnMoudle::Instance();
    // Destroy() gave up the first object, so the factory is called again: two made, one gone so
    // far.
    QCOMPARE(CountingMonitor::made.load(), 2);
    ConnMoudle::Destroy();
    // A null factory brings back the built-in monitor, as the check below confirms through
    // reportsSysInfo().
    ConnMoudle::setFactory(nullptr);
    QVERIFY(!ConnMoudle::Instance()->reportsSysInfo());
    ConnMoudle::Destroy();
}

// No widgets are involved, so a QCoreApplication is enough; its event loop is still needed for the
// newConnection signals of QTcpServer.
QTEST_GUILESS_MAIN(TstConnMonitor)
#include "tst_connmonitor.moc"
