#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "sync/syncfilecodec.h"
#include "sync/syncfilework.h"
#include "sync/syncinflow.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {

const char kNode[] = "127.0.0.5";

SyncTcpJsonDataProcManager *manager()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

// Resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QByteArray commandFrame(const QJsonObject &cmd)
{
    return FakeManagementNode::commandFrame(cmd);
}

// A node that floods: on its own thread with blocking sends, so that it
// writes exactly as fast as the client reads and holds nothing itself. It
// sends `first`, then `count` copies of `frame`, then `last`, and keeps the
// connection open until stopped.
class Flooder
{
public:
    Flooder(QByteArray first, QByteArray frame, int count, QByteArray last)
        : m_first(std::move(first)), m_frame(std::move(frame)), m_count(count), m_last(std::move(last))
    {
    }
    ~Flooder()
    {
        m_stop = true;
        if (m_listen >= 0)
            ::shutdown(m_listen, SHUT_RDWR);
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_client >= 0)
            ::close(m_client);
        if (m_listen >= 0)
            ::close(m_listen);
    }
    bool start()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(SyncTcpJsonDataProc::kCommandPort);
        ::inet_pton(AF_INET, kNode, &address.sin_addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listen, 4) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    int sent() const { return m_sent; }
    bool done() const { return m_done; }

private:
    bool sendAll(const QByteArray &bytes)
    {
        qint64 at = 0;
        while (at < bytes.size() && !m_stop) {
            const ssize_t n = ::send(m_client, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
        }
        return at == bytes.size();
    }
    void run()
    {
        m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_client < 0)
            return;
        if (!sendAll(m_first))
            return;
        for (int i = 0; i < m_count && !m_stop; ++i) {
            if (!sendAll(m_frame))
                return;
            ++m_sent;
        }
        sendAll(m_last);
        m_done = true;
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    QByteArray m_first;
    QByteArray m_frame;
    int m_count;
    QByteArray m_last;
    int m_listen = -1;
    int m_client = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sent{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A node on the database channel that answers a fetch with `size` bytes of
// garbage, sent as fast as the client takes them.
class FileFlooder
{
public:
    explicit FileFlooder(quint32 size) : m_size(size) {}
    ~FileFlooder()
    {
        for (int fd : {m_listen, m_client}) {
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
        }
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_listen, m_client}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool start(const char *ip)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(SyncFileWork::kFilePort);
        ::inet_pton(AF_INET, ip, &address.sin_addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listen, 4) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    qint64 sent() const { return m_sent; }

private:
    bool sendAll(const char *data, qint64 length)
    {
        qint64 at = 0;
        while (at < length) {
            const ssize_t n = ::send(m_client, data + at, size_t(length - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
        }
        return true;
    }
    void run()
    {
        m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_client < 0)
            return;
        char request[SyncFileCodec::kHeaderSize];
        if (::recv(m_client, request, sizeof request, MSG_WAITALL) != qint64(sizeof request))
            return;
        QByteArray answer(SyncFileCodec::kHeaderSize, '\0');
        qToLittleEndian<quint32>(SyncFileCodec::kRequestDatabase + 1, answer.data() + 4);
        const QByteArray header = SyncFileCodec::fileHeader("Trivane.db", m_size);
        if (!sendAll(answer.constData(), answer.size()) || !sendAll(header.constData(), header.size()))
            return;
        const QByteArray block(1 << 20, 'g');
        while (m_sent < m_size) {
            const qint64 n = qMin<qint64>(block.size(), m_size - m_sent);
            if (!sendAll(block.constData(), n))
                return;
            m_sent += n;
        }
    }

    const quint32 m_size;
    int m_listen = -1;
    int m_client = -1;
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

// Counts "updatevideostatus" handled.
class VideoStatusCount : public QObject
{
public:
    VideoStatusCount()
    {
        connect(manager(), &SyncTcpJsonDataProcManager::signalVideoStatusProcess, this,
                [this](QJsonObject &) { ++count; });
    }
    int count = 0;
};

QJsonObject videoStatus(const QString &pad)
{
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("updatevideostatus")}, {QStringLiteral("pad"), pad}};
}

SyncTcpJsonDataProc *connectedPeer()
{
    manager()->addHost(QString::fromLatin1(kNode));
    manager()->startWork(0);
    return manager()->peer(QString::fromLatin1(kNode));
}

} // namespace

// A node that sends far more than the program handles: the channel stops
// reading at its bound, memory stays bounded, and everything still arrives.
class TstPeerFlood : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TRIVANE_REQUIRE_NETNS(); }
    void cleanup()
    {
        manager()->removeHostsExcept({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // 200 frames of 10 MiB (2 GiB) while the GUI thread is busy: without
    // back-pressure every one of them would wait in its event queue.
    void largeFramesWhileTheGuiThreadIsBusy()
    {
        TestWorkDir dir;
        VideoStatusCount handled;
        // Not JSON: each is rejected at its first byte, so handling them is
        // quick once the GUI thread runs again.
        const QByteArray big = FakeManagementNode::frame(0x6300, "x" + QByteArray(10 * 1024 * 1024 - 1, 'a'));
        Flooder node(QByteArray(), big, 200, commandFrame(videoStatus(QStringLiteral("after"))));
        QVERIFY(node.start());
        const qint64 before = residentBytes();
        SyncTcpJsonDataProc *peer = connectedPeer();
        QVERIFY(peer);
        // The GUI thread does not return to its event loop for 4 s.
        QElapsedTimer busy;
        busy.start();
        qint64 peak = 0;
        while (!busy.hasExpired(4000)) {
            QThread::msleep(100);
            peak = qMax(peak, residentBytes());
        }
        QVERIFY(peer->readPauses() >= 1);
        QVERIFY2(peer->pendingBytes() <= SyncInflow::kMaxBytes + big.size(),
                 qPrintable(QString::number(peer->pendingBytes())));
        // Bound: the 64 MiB of frames waiting, a few frames in the reader and
        // in flight, and what the address sanitizer keeps of freed memory.
        const qint64 bound = 600ll << 20;
        QVERIFY2(peak - before < bound, qPrintable(QStringLiteral("%1 MiB").arg((peak - before) >> 20)));
        // The node is not lost: the rest arrives, and the good command last.
        QTRY_VERIFY_WITH_TIMEOUT(node.done(), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(handled.count, 1, 20000);
        QCOMPARE(node.sent(), 200);
        QTRY_COMPARE(peer->pendingFrames(), 0);
    }

    // While "有数据文件正在同步…" is open, commands are held; once enough are
    // held the channel stops reading, and all are handled after the answer.
    void commandsHeldWhileTheQuestionIsOpen()
    {
        TestWorkDir dir;
        RecordingNotifier notifier;
        notifier.install();
        VideoStatusCount handled;
        const int flood = 20000;
        const QByteArray small = commandFrame(videoStatus(QString(2000, QLatin1Char('p'))));
        Flooder node(commandFrame(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("updatedatabase")}}), small,
                     flood, commandFrame(videoStatus(QStringLiteral("after"))));
        QVERIFY(node.start());
        SyncTcpJsonDataProc *peer = nullptr;
        int heldAtAnswer = -1;
        qint64 growth = 0;
        notifier.answerNext(Notifier::No);
        notifier.whileNextBoxOpen([&] {
            // The box's own event loop, for 3 s.
            const qint64 before = residentBytes();
            QEventLoop loop;
            QTimer::singleShot(3000, &loop, &QEventLoop::quit);
            loop.exec();
            growth = residentBytes() - before;
            heldAtAnswer = manager()->heldCommandCount();
        });
        peer = connectedPeer();
        QVERIFY(peer);
        QTRY_VERIFY_WITH_TIMEOUT(heldAtAnswer >= 0, 10000);
        QVERIFY(heldAtAnswer > 0);
        QCOMPARE(notifier.boxes.size(), 1);
        // Held up to the bound, not all 20 000; nothing handled meanwhile.
        QVERIFY2(heldAtAnswer <= SyncInflow::kMaxFrames, qPrintable(QString::number(heldAtAnswer)));
        QVERIFY(peer->readPauses() >= 1);
        QVERIFY2(growth < (200ll << 20), qPrintable(QStringLiteral("%1 MiB").arg(growth >> 20)));
        // Then every command is handled, in order, and the last one too.
        QTRY_VERIFY_WITH_TIMEOUT(node.done(), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(handled.count, flood + 1, 60000);
        QTRY_COMPARE(peer->pendingFrames(), 0);
    }

    // The database channel: 128 MiB arrive and go to the disk piece by piece
    // (then the check refuses them and they are removed); memory hardly grows,
    // and the next, good node's database is fetched and installed.
    void aDatabaseFetchFloodStaysOnTheDisk()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const quint32 size = 128u << 20;
        FileFlooder flooder(size);
        QVERIFY(flooder.start(kNode));
        SyncTcpJsonDataProc peer;
        peer.setAddress(QString::fromLatin1(kNode));
        QSignalSpy fetched(&peer, &SyncTcpJsonDataProc::recvDBFileFinish);
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sample;
        connect(&sample, &QTimer::timeout, this, [&] { peak = qMax(peak, residentBytes()); });
        sample.start(20);
        emit peer.startFile(SyncFileWork::kModeFetch, 1, 0);
        QVERIFY(fetched.wait(120000));
        sample.stop();
        QCOMPARE(fetched.at(0).at(0).toInt(), SyncFileWork::kTransferFailed);
        QCOMPARE(flooder.sent(), qint64(size));
        QVERIFY2(peak - before < (100ll << 20), qPrintable(QStringLiteral("%1 MiB").arg((peak - before) >> 20)));
        QVERIFY(!QFile::exists(db.dir().filePath(QStringLiteral("Resources/data/database/db_temp.db"))));

        const QByteArray good = TestDatabase::shippedWith(
            "INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (44, 'good', 1, 0, 0)");
        FakeManagementNode node;
        node.setDatabase(good);
        QVERIFY(node.listenFiles(QHostAddress(QStringLiteral("127.0.0.6"))));
        SyncTcpJsonDataProc goodPeer;
        goodPeer.setAddress(QStringLiteral("127.0.0.6"));
        QSignalSpy goodFetch(&goodPeer, &SyncTcpJsonDataProc::recvDBFileFinish);
        emit goodPeer.startFile(SyncFileWork::kModeFetch, 2, 0);
        QVERIFY(goodFetch.wait(20000));
        QCOMPARE(goodFetch.at(0).at(0).toInt(), SyncFileWork::kDone);
        QCOMPARE(db.value("SELECT name FROM dp_place WHERE id = 44"), QStringLiteral("good"));
    }
};

QTEST_GUILESS_MAIN(TstPeerFlood)
#include "tst_peerflood.moc"
