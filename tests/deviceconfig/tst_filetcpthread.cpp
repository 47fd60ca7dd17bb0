/*
 * Runs FileTcpThread against fake nodes on loopback and checks both the bytes an upload puts on
 * the wire and the list of finish() results it reports. A test queues jobs with sendFile(), then
 * start() sets the host and the auto-finish flag and starts the work, while a Results object
 * collects the outcomes. With auto-finish on, a run that works through its queue adds one closing
 * false after the jobs' own results. The test functions use different 127.0.0.N addresses, so
 * listeners on the shared port do not meet.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtEndian>

#include "deviceconfig/filetcpthread.h"
#include "deviceconfig/filetranscodec.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

namespace {
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}

// Steps by 31, which is odd, so all 256 byte values come up before the sequence repeats: seed 3
// gives 3, 34, 65 and so on. A shifted piece of an upload then differs from what was written,
// unless it moved by a multiple of 256.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

class Results : public QObject
{
    Q_OBJECT
public:
    QList<bool> results;
public slots:
    // A finish() emitted on another thread reaches this object through the event loop, so tests
    // wait for the list with QTRY_COMPARE, which keeps events running.
    void onFinish(bool ok) { results << ok; }
};

// Listens on 127.0.0.N but never accepts or reads: uploads to it stall once
// the socket buffers are full.
class DeafListener
{
public:
    explicit DeafListener(const char *ip)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, so bind() picks a free one and getsockname()
        // below reads it back.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        // Set before listen() because incoming connections take their receive buffer size from the
        // listening socket; a small one makes the sender stall early.
        const int small = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~DeafListener() { ::close(m_fd); }
    quint16 port() const { return m_port; }
    // A connection waits in the backlog.
    bool hasPending() const
    {
        // A listening socket turns readable when a connection can be accepted. The timeout of 0
        // makes this a plain look that never blocks, so it can be polled from QTRY_VERIFY.
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};
} // namespace

class TstFileTcpThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void headerThenFile_data();
    void headerThenFile();
    void jobsInQueueOrder();
    void unreadableJobsReportedEach_data();
    void unreadableJobsReportedEach();
    void resetMidUploadFails();
    void unreachableNode();
    void jobQueuedWhileIdleIsTaken();
    void stopDuringAStalledUpload();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    void start(const QString &ip, quint16 port, int autoFinish);

    QTemporaryDir m_dir;
    std::unique_ptr<FileTcpThread> m_thread;
    std::unique_ptr<Results> m_results;
};

void TstFileTcpThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_dir.isValid());
}

void TstFileTcpThread::init()
{
    // Assigning also destroys whatever pair was there before, which unreachableNode() relies on to
    // get a fresh thread and an empty list halfway through.
    m_thread = std::make_unique<FileTcpThread>();
    m_results = std::make_unique<Results>();
    connect(m_thread.get(), &FileTcpThread::finish, m_results.get(), &Results::onFinish);
}

void TstFileTcpThread::cleanup()
{
    // The thread goes first, since its finish() signal is connected to m_results. Member
    // destruction alone would run in reverse order and take the receiver first.
    m_thread.reset();
    m_results.reset();
}

QString TstFileTcpThread::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    // Truncating lets data rows reuse one name. The file is closed, and so flushed, when f leaves
    // scope, before the caller can queue the returned path.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return f.fileName();
}

// With autoFinish 1 callers queue their jobs beforehand, because the thread ends once the queue is
// done. With 0 it stays up and takes jobs queued later.
void TstFileTcpThread::start(const QString &ip, quint16 port, int autoFinish)
{
    m_thread->setHost(ip, port);
    m_thread->setAutoFinish(autoFinish);
    m_thread->startWork();
}

void TstFileTcpThread::headerThenFile_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("remoteName");
    QTest::newRow("subtitle bitmap, 1000 bytes") << 0x6802u << 1000 << QByteArray("osd.bmp");
    QTest::newRow("logo, empty file") << 0x6804u << 0 << QByteArray("logo.jpg");
    QTest::newRow("background png, 300 kB") << 0x6808u << 300000
                                            << QByteArray("/customer/Resources/img/png/background.png");
}

void TstFileTcpThread::headerThenFile()
{
    QFETCH(quint32, code);
    QFETCH(int, size);
    QFETCH(QByteArray, remoteName);
    const QByteArray content = pattern(size, 3);
    FakeTcpNode node;
    QVERIFY(node.listen(QStringLiteral("127.0.0.2"), FileTransCodec::kFilePort));
    // The local name is f.bin in every row, so the remote name checked below can only come from
    // the code.
    m_thread->sendFile({code, writeFile("f.bin", content)});
    start(node.address(), node.port(), 1);

    QTRY_COMPARE(m_results->results, QList<bool>({true, false}));
    // The sender may report success before the node has read everything, hence a second wait.
    // value(0) gives an empty array while no connection is recorded, where first() would need one.
    QTRY_COMPARE(node.received().value(0).size(), 88 + size);
    const QByteArray got = node.received().first();
    QCOMPARE(le32(got, 0), 0u);
    QCOMPARE(le32(got, 4), code);
    QCOMPARE(le32(got, 8), 0u);
    // Counts what follows the 20-byte header: 64 bytes of name, 4 of size and the content, so 1068
    // for the 1000-byte file and 68 for the empty one.
    QCOMPARE(le32(got, 12), quint32(size + 68));
    QCOMPARE(le32(got, 16), 0u);
    // The name field is always 64 bytes, filled up with zeros: the 42-character background path is
    // followed by 22 of them.
    QCOMPARE(got.mid(20, 64), remoteName + QByteArray(64 - remoteName.size(), '\0'));
    QCOMPARE(le32(got, 84), quint32(size));
    QCOMPARE(got.mid(88), content);
    QTRY_VERIFY(!m_thread->isInRun());
}

void TstFileTcpThread::jobsInQueueOrder()
{
    FakeTcpNode node;
    QVERIFY(node.listen(QStringLiteral("127.0.0.3"), FileTransCodec::kFilePort));
    m_thread->sendFile({FileTransCodec::kOsdBitmapCode, writeFile("a.bmp", "first")});
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("b.jpg", "second!")});
    start(node.address(), node.port(), 1);
    QTRY_COMPARE(m_results->results, QList<bool>({true, true, false}));
    // Each job gets a connection of its own, so the index in received() is the job's place in the
    // queue.
    QTRY_COMPARE(node.connectionCount(), 2);
    QTRY_COMPARE(node.received().value(1).size(), 88 + 7);
    QTRY_COMPARE(node.received().value(0).mid(88), QByteArray("first"));
    QCOMPARE(node.received().at(1).mid(88), QByteArray("second!"));
    QCOMPARE(node.received().at(1).mid(20, 8), QByteArray("logo.jpg"));
}

void TstFileTcpThread::unreadableJobsReportedEach_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << 0x6802u << false;
    // Here the file exists and can be read, so the code alone makes the job fail.
    QTest::newRow("unknown code") << 0x6806u << true;
}

void TstFileTcpThread::unreadableJobsReportedEach()
{
    QFETCH(quint32, code);
    QFETCH(bool, exists);
    FakeTcpNode node;
    QVERIFY(node.listen(QStringLiteral("127.0.0.4"), FileTransCodec::kFilePort));
    const QString bad = exists ? writeFile("bad.bin", "x") : m_dir.filePath("none.bmp");
    m_thread->sendFile({code, bad});
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("good.jpg", "ok")});
    start(node.address(), node.port(), 1);
    // The bad job says it failed, the next still goes, then the end.
    QTRY_COMPARE(m_results->results, QList<bool>({false, true, false}));
    QTRY_COMPARE(node.received().value(0).size(), 90);
    // The bad job fails before connecting: the only connection carries the good file, 88 bytes of
    // header plus the 2 of "ok".
    QCOMPARE(node.connectionCount(), 1);
}

void TstFileTcpThread::resetMidUploadFails()
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::expect(100000), FakeTcpNode::reset()});
    QVERIFY(node.listen(QStringLiteral("127.0.0.5"), FileTransCodec::kFilePort));
    // 16 MiB is far more than the 100000 bytes the node takes, so the thread is still writing when
    // the reset arrives.
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("big.jpg", pattern(16 << 20, 1))});
    start(node.address(), node.port(), 1);
    // The first false is the broken upload, the second the closing one of auto-finish.
    QTRY_COMPARE_WITH_TIMEOUT(m_results->results, QList<bool>({false, false}), 20000);
}

void TstFileTcpThread::unreachableNode()
{
    // Nothing listens on 127.0.0.6: under auto-finish one false and the end.
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("a.jpg", "a")});
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("b.jpg", "b")});
    start(QStringLiteral("127.0.0.6"), FileTransCodec::kFilePort, 1);
    QTRY_VERIFY(!m_thread->isInRun());
    // Two jobs but a single false: the failed connection ends the run, and the second job gets no
    // result of its own.
    QTRY_COMPARE(m_results->results, QList<bool>({false}));

    // Without auto-finish every job reports and the thread goes on.
    init();
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("a.jpg", "a")});
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("b.jpg", "b")});
    start(QStringLiteral("127.0.0.6"), FileTransCodec::kFilePort, 0);
    QTRY_COMPARE(m_results->results, QList<bool>({false, false}));
    QVERIFY(m_thread->isInRun());
    m_thread->StopThread();
    QVERIFY(!m_thread->isInRun());
}

void TstFileTcpThread::jobQueuedWhileIdleIsTaken()
{
    FakeTcpNode node;
    QVERIFY(node.listen(QStringLiteral("127.0.0.7"), FileTransCodec::kFilePort));
    start(node.address(), node.port(), 0);
    QTRY_VERIFY(m_thread->isInRun());
    QVERIFY(m_results->results.isEmpty());
    m_thread->sendFile({FileTransCodec::kOsdBitmapCode, writeFile("late.bmp", "late")});
    QVERIFY(node.waitForConnections(1, 2000));
    // Without auto-finish no closing false follows the job's true.
    QTRY_COMPARE(m_results->results, QList<bool>({true}));
    m_thread->StopThread();
    QCOMPARE(m_thread->queuedCount(), 0);
}

void TstFileTcpThread::stopDuringAStalledUpload()
{
    DeafListener deaf("127.0.0.8");
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("huge.jpg", pattern(32 << 20, 2))});
    m_thread->sendFile({FileTransCodec::kLogoCode, writeFile("next.jpg", "n")});
    start(QStringLiteral("127.0.0.8"), deaf.port(), 1);
    // One job left in the queue means the thread has taken the huge file. Together with the
    // pending connection this places StopThread() inside the first job.
    QTRY_COMPARE(m_thread->queuedCount(), 1);
    QTRY_VERIFY(deaf.hasPending());
    QElapsedTimer clock;
    clock.start();
    m_thread->StopThread();
    // The peer never reads, so the upload cannot end by itself; StopThread() has to break it off
    // and return within 3 seconds.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!m_thread->isRunning());
    // Stopping also drops the job that was still waiting.
    QCOMPARE(m_thread->queuedCount(), 0);
}

QTEST_GUILESS_MAIN(TstFileTcpThread)
#include "tst_filetcpthread.moc"
