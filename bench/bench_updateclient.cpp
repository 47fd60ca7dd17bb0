// Firmware upgrade throughput: one 64 MiB image to 10 fake devices at once on
// loopback (stop-and-wait, a CRC per segment, an acknowledgement per packet)
// against two plain socket copies of the same bytes to 10 peers at once:
//   - the same exchanges from a bare loop (packets of the same size, one
//     acknowledgement each, no image parsing, no CRC): the target, since the
//     protocol itself fixes one round trip per 10240 bytes;
//   - the file streamed in the same 10240-byte pieces, for comparison.
// The upgrade and the first copy take turns, each judged by its best round.
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include "bench/interleavedrounds.h"
#include "deviceconfig/firmwareupgradecodec.h"
#include "deviceconfig/updateclient.h"
#include "tests/support/firmwareimagebuilder.h"

namespace Fw = FirmwareUpgradeCodec;

namespace {
// BENCH_NODES=n runs another number of nodes (to see how the exchange scales).
const int kNodes = qEnvironmentVariableIsSet("BENCH_NODES") ? qEnvironmentVariableIntValue("BENCH_NODES") : 10;
// 16u << 20 is 16777216 bytes, so the four modules make 67108864 bytes of data for each node.
const quint32 kModuleSize = 16u << 20;
const int kModules = 4; // 64 MiB of module data
// Passed to the interleaved comparison together with kMaxRounds, and also the exact number of
// streamed copy rounds.
const int kRounds = 3;
const int kMaxRounds = 9;
const double kTargetRatio = 1.5;

// Returns a listening socket that the caller must close, or -1 when bind or listen fails, in which
// case *port is left untouched. The port comes back in host byte order.
int listenOn(const QString &ip, quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed address leaves the port at 0, so the kernel picks a free one and rounds never
    // compete for a fixed number. getsockname below reads back which one it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, ip.toLatin1().constData(), &a.sin_addr);
    // The socket is already listening on return, so a peer may connect before the accepting thread
    // has reached accept; the connection waits in the backlog.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// TCP keeps no message boundaries, so a 20-byte reply may arrive as 12 bytes and then 8; the loop
// gathers them. False means the peer closed or the read failed, even halfway through a message.
bool readExactly(int fd, char *buffer, int count)
{
    int have = 0;
    while (have < count) {
        const ssize_t n = ::recv(fd, buffer + have, size_t(count - have), 0);
        if (n <= 0)
            return false;
        have += int(n);
    }
    return true;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed peer
// into an error return, where the default SIGPIPE would end the whole benchmark.
bool sendAll(int fd, const char *data, int length)
{
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += int(n);
    }
    return true;
}

// One device of the upgrade protocol, format 1: checks every segment's CRC.
struct FakeDevice
{
    // Opened and closed by the round function; run() closes only the connection it accepted.
    int listenFd = -1;
    quint16 port = 0;
    std::thread thread;
    // Sum of the segment lengths declared in the packets, including those whose CRC did not match,
    // so a round has to look at badCrc as well to judge the content.
    std::atomic<qint64> dataBytes{0};
    std::atomic<int> badCrc{0};
    // Points to the round's own timer, which has to outlive the thread. The timer is started after
    // the thread but before any client connects, and run() reads it only once accept has returned.
    const QElapsedTimer *clock = nullptr;
    // Not atomic: written by the device thread and read by the round only after join().
    qint64 finishedNs = 0; // on `clock`: the connection's end


    // Serves a single connection in the protocol's order: a 20-byte request answered with the
    // version, the start message answered with zeros, then fixed-size packets with one reply each.
    // The peer closing the connection is the normal way out of the packet loop.
    void run()
    {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<char> packet(Fw::kPacketV1Size);
        char reply[20] = {0};
        if (readExactly(fd, packet.data(), 20)) {
            qToLittleEndian<quint32>(Fw::kProtocolV1, reinterpret_cast<uchar *>(reply));
            sendAll(fd, reply, 20);
            // From here on the reply is all zeros, for the start message and for every packet;
            // without the reset they would still carry the version number.
            std::memset(reply, 0, sizeof reply);
            if (readExactly(fd, packet.data(), Fw::kStartV1Size) && sendAll(fd, reply, 20)) {
                while (readExactly(fd, packet.data(), Fw::kPacketV1Size)) {
                    const quint32 len = Fw::readLe32(packet.data() + Fw::kPacketSegmentLenOffsetV1);
                    const quint32 crc = Fw::readLe32(packet.data() + Fw::kPacketCrcOffsetV1);
                    // The length is tested first, so the CRC is never computed over more bytes
                    // than a segment can hold.
                    if (len > quint32(Fw::kSegmentDataSize)
                        || Fw::segmentCrc(packet.data() + Fw::kPacketDataOffsetV1, int(len)) != crc)
                        ++badCrc;
                    dataBytes += len;
                    if (!sendAll(fd, reply, 20))
                        break;
                }
            }
        }
        finishedNs = clock->nsecsElapsed();
        ::close(fd);
    }
};

// Takes one connection and reads it to the end.
struct Sink
{
    int listenFd = -1;
    quint16 port = 0;
    std::thread thread;
    std::atomic<qint64> bytes{0};

    // Counts the bytes and drops them. recv returning 0 means the sender has closed, which is how
    // the sink knows the file is complete.
    void run()
    {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            bytes += n;
        }
        ::close(fd);
    }
};

// Keeps the latest report of each client, keyed by its pointer. The queued connection makes the
// slot run in the benchmark's thread, so the hash needs no lock.
class Reports : public QObject
{
    Q_OBJECT
public:
    QHash<void *, QPair<int, uint>> last;
public slots:
    void onReport(void *client, int code, uint pos) { last[client] = qMakePair(code, pos); }
};

QString nodeIp(int i)
{
    return QStringLiteral("127.0.0.%1").arg(i + 1);
}
} // namespace

// Qt Test runs initTestCase first and then throughput. The round functions are not slots, so it
// does not take them for tests.
class BenchUpdateClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void throughput();

private:
    // Wall time of the whole run in ns; per-node times in `nodeNs`.
    qint64 upgradeRound(std::vector<qint64> *nodeNs);
    qint64 copyRound(std::vector<qint64> *nodeNs);
    // The same exchanges as the upgrade (packets of the same size, one
    // acknowledgement each) from a bare socket loop: no image parsing, no CRC.
    qint64 plainExchangeRound(std::vector<qint64> *nodeNs);

    // Removes the directory and the image when the test object is destroyed, so the file stays
    // available to every round.
    QTemporaryDir m_dir;
    QString m_image;
    // Size of the whole file, which the streamed copy must deliver; m_dataSize counts module data
    // only, which the devices must receive.
    qint64 m_imageSize = 0;
    qint64 m_dataSize = 0;
};

void BenchUpdateClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = QVector<quint32>(kModules, kModuleSize);
    const QByteArray image = b.build();
    m_image = m_dir.filePath("fw.bin");
    QVERIFY(FirmwareImageBuilder::writeFile(m_image, image));
    m_imageSize = image.size();
    m_dataSize = qint64(kModules) * kModuleSize;
    // Checks the image once before any timing, so a malformed one stops the run here and not
    // inside a round.
    QVERIFY(UpdateClient::checkImageFile(m_image));
}

// Devices listen first because the clients need their ports; the clock starts only when all
// clients are configured, so setup is not timed. Returns -1 if a client times out or any node's
// result is wrong.
qint64 BenchUpdateClient::upgradeRound(std::vector<qint64> *nodeNs)
{
    QElapsedTimer wall;
    std::vector<std::unique_ptr<FakeDevice>> devices;
    for (int i = 0; i < kNodes; ++i) {
        auto d = std::make_unique<FakeDevice>();
        d->clock = &wall;
        d->listenFd = listenOn(nodeIp(i), &d->port);
        if (d->listenFd < 0)
            return -1;
        // The thread holds the object's heap address, which stays the same when the unique_ptr
        // moves into the vector or the vector grows.
        FakeDevice *raw = d.get();
        d->thread = std::thread([raw] { raw->run(); });
        devices.push_back(std::move(d));
    }
    // Declared before the clients, so it is destroyed after them and outlives every sender
    // connected to it.
    Reports reports;
    std::vector<std::unique_ptr<UpdateClient>> clients;
    std::vector<QElapsedTimer> ended(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        auto c = std::make_unique<UpdateClient>();
        connect(c.get(), &UpdateClient::updateResultSignal, &reports, &Reports::onReport, Qt::QueuedConnection);
        c->setHost(nodeIp(i), devices[size_t(i)]->port);
        c->setFilePath(m_image);
        clients.push_back(std::move(c));
    }
    wall.start();
    for (auto &c : clients)
        c->startWork();
    for (int i = 0; i < kNodes; ++i) {
        // The limit is 600000 ms, ten minutes, for each wait.
        if (!clients[size_t(i)]->wait(600000))
            return -1;
    }
    const qint64 total = wall.nsecsElapsed();
    // No event loop runs in this thread, so the queued reports are delivered by hand. This has to
    // follow the waits, when the clients have finished emitting, and precede the look at
    // reports.last.
    QCoreApplication::sendPostedEvents(&reports, QEvent::MetaCall);
    bool ok = reports.last.size() == kNodes;
    nodeNs->assign(kNodes, 0);
    for (int i = 0; i < kNodes; ++i) {
        // Joining first makes the device's final counters and its plain finishedNs visible to this
        // thread.
        devices[size_t(i)]->thread.join();
        (*nodeNs)[size_t(i)] = devices[size_t(i)]->finishedNs;
        ::close(devices[size_t(i)]->listenFd);
        // The exact byte count catches lost as well as repeated segments, and badCrc catches
        // damaged ones.
        ok = ok && devices[size_t(i)]->badCrc == 0 && devices[size_t(i)]->dataBytes == m_dataSize;
        const auto r = reports.last.value(clients[size_t(i)].get());
        // The last report must carry code 0 and position 100; an earlier one is overwritten and
        // does not count.
        ok = ok && r.first == 0 && r.second == 100;
    }
    return ok ? total : -1;
}

// Each sender pushes the whole file without waiting for replies, and a sink counts what arrives.
// Returns -1 unless every sink received exactly the file's size.
qint64 BenchUpdateClient::copyRound(std::vector<qint64> *nodeNs)
{
    std::vector<std::unique_ptr<Sink>> sinks;
    for (int i = 0; i < kNodes; ++i) {
        auto s = std::make_unique<Sink>();
        s->listenFd = listenOn(nodeIp(i), &s->port);
        if (s->listenFd < 0)
            return -1;
        Sink *raw = s.get();
        s->thread = std::thread([raw] { raw->run(); });
        sinks.push_back(std::move(s));
    }
    // Sized before the senders start: each thread then writes only its own element and the vector
    // never reallocates, so no lock is needed.
    nodeNs->assign(kNodes, 0);
    const QByteArray path = QFile::encodeName(m_image);
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> senders;
    for (int i = 0; i < kNodes; ++i) {
        const quint16 port = sinks[size_t(i)]->port;
        const QByteArray ip = nodeIp(i).toLatin1();
        // Loop variables are captured by value because the thread outlives the iteration; the
        // timer can be a reference since all senders are joined before it goes away.
        senders.emplace_back([path, ip, port, i, nodeNs, &wall] {
            const int file = ::open(path.constData(), O_RDONLY);
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            ::inet_pton(AF_INET, ip.constData(), &a.sin_addr);
            if (file >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                std::vector<char> piece(Fw::kSegmentDataSize);
                for (;;) {
                    const ssize_t n = ::read(file, piece.data(), piece.size());
                    if (n <= 0 || !sendAll(fd, piece.data(), int(n)))
                        break;
                }
            }
            ::close(fd);
            ::close(file);
            (*nodeNs)[size_t(i)] = wall.nsecsElapsed();
        });
    }
    for (auto &t : senders)
        t.join();
    bool ok = true;
    for (auto &s : sinks) {
        s->thread.join();
        ::close(s->listenFd);
        ok = ok && s->bytes == m_imageSize;
    }
    // Taken after the sinks have ended, so it covers the bytes being received and not merely
    // handed to the kernel.
    const qint64 total = wall.nsecsElapsed();
    return ok ? total : -1;
}

// Uses the same FakeDevice as the upgrade, so the receiving side costs the same, CRC included. The
// sender leaves the packet's CRC field at zero, which is why badCrc is not looked at here.
qint64 BenchUpdateClient::plainExchangeRound(std::vector<qint64> *nodeNs)
{
    QElapsedTimer wall;
    std::vector<std::unique_ptr<FakeDevice>> devices;
    for (int i = 0; i < kNodes; ++i) {
        auto d = std::make_unique<FakeDevice>();
        d->clock = &wall;
        d->listenFd = listenOn(nodeIp(i), &d->port);
        if (d->listenFd < 0)
            return -1;
        FakeDevice *raw = d.get();
        d->thread = std::thread([raw] { raw->run(); });
        devices.push_back(std::move(d));
    }
    const QByteArray path = QFile::encodeName(m_image);
    const qint64 dataSize = m_dataSize;
    wall.start();
    std::vector<std::thread> senders;
    for (int i = 0; i < kNodes; ++i) {
        const quint16 port = devices[size_t(i)]->port;
        const QByteArray ip = nodeIp(i).toLatin1();
        senders.emplace_back([path, ip, port, dataSize] {
            const int file = ::open(path.constData(), O_RDONLY);
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            ::inet_pton(AF_INET, ip.constData(), &a.sin_addr);
            if (file >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // One zeroed buffer serves as first request, start message and data packet; the
                // device does not examine the content of the first two.
                std::vector<char> packet(Fw::kPacketV1Size, 0);
                char reply[20];
                // Must mirror the order in FakeDevice::run(): each side waits for the other, so a
                // missing or extra message would leave both blocked.
                bool ok = sendAll(fd, packet.data(), 20) && readExactly(fd, reply, 20)
                          && sendAll(fd, packet.data(), Fw::kStartV1Size) && readExactly(fd, reply, 20);
                qint64 left = dataSize;
                while (ok && left > 0) {
                    // 67108864 bytes are 6553 full segments of 10240 and a last one of 6144, so
                    // each node makes 6554 exchanges.
                    const int want = int(qMin<qint64>(left, Fw::kSegmentDataSize));
                    if (::read(file, packet.data() + Fw::kPacketDataOffsetV1, size_t(want)) != want)
                        break;
                    Fw::writeLe32(packet.data() + Fw::kPacketSegmentLenOffsetV1, quint32(want));
                    // The packet goes out at full size even when the last segment is short,
                    // because the device always reads kPacketV1Size bytes; the length field tells
                    // how many of them count.
                    ok = sendAll(fd, packet.data(), Fw::kPacketV1Size) && readExactly(fd, reply, 20);
                    left -= want;
                }
            }
            ::close(fd);
            ::close(file);
        });
    }
    for (auto &t : senders)
        t.join();
    // Every sender has waited for its last acknowledgement, so the data has been received by now,
    // as in the upgrade's total.
    const qint64 total = wall.nsecsElapsed();
    nodeNs->assign(kNodes, 0);
    bool ok = true;
    for (int i = 0; i < kNodes; ++i) {
        devices[size_t(i)]->thread.join();
        ::close(devices[size_t(i)]->listenFd);
        (*nodeNs)[size_t(i)] = devices[size_t(i)]->finishedNs;
        ok = ok && devices[size_t(i)]->dataBytes == m_dataSize;
    }
    return ok ? total : -1;
}

void BenchUpdateClient::throughput()
{
    // Starting at the largest value lets the first successful round become the best.
    qint64 bestUpgrade = std::numeric_limits<qint64>::max();
    qint64 bestCopy = std::numeric_limits<qint64>::max();
    qint64 bestExchange = std::numeric_limits<qint64>::max();
    std::vector<qint64> upgradeNodes, copyNodes, exchangeNodes, nodeNs;
    // The upgrade and the plain exchange take turns; more rounds while the
    // best of each is still above the target.
    const auto upgrade = [&]() -> double {
        const qint64 u = upgradeRound(&nodeNs);
        if (u <= 0)
            return -1;
        // The node times are stored with the total they belong to, so the printed per-node and
        // overall figures describe the same round.
        if (u < bestUpgrade) {
            bestUpgrade = u;
            upgradeNodes = nodeNs;
        }
        // Nanoseconds to milliseconds; the negative value above marks a failed round.
        return u / 1e6;
    };
    const auto exchange = [&]() -> double {
        const qint64 e = plainExchangeRound(&nodeNs);
        if (e <= 0)
            return -1;
        if (e < bestExchange) {
            bestExchange = e;
            exchangeNodes = nodeNs;
        }
        return e / 1e6;
    };
    InterleavedRounds rounds;
    QVERIFY2(rounds.runUntil(kTargetRatio, kRounds, kMaxRounds, upgrade, exchange),
             "an upgrade round failed or delivered wrong bytes, or a plain exchange round failed");
    // The streamed copy is only reported.
    for (int round = 0; round < kRounds; ++round) {
        const qint64 c = copyRound(&nodeNs);
        QVERIFY2(c > 0, "copy round failed");
        if (c < bestCopy) {
            bestCopy = c;
            copyNodes = nodeNs;
        }
    }
    const double mib = double(m_imageSize) / (1 << 20);
    // Per node: the image over the time from the common start to that node's end.
    auto perNode = [mib](const std::vector<qint64> &ns, double *slowest) {
        double sum = 0;
        *slowest = std::numeric_limits<double>::max();
        // Averages the rates, not the times: 64 MiB in 0.5 s and in 1 s give 128 and 64 MiB/s, so
        // a mean of 96 and a slowest of 64.
        for (qint64 t : ns) {
            const double rate = mib / (t / 1e9);
            sum += rate;
            *slowest = qMin(*slowest, rate);
        }
        return sum / ns.size();
    };
    double upgradeSlowest = 0, exchangeSlowest = 0, copySlowest = 0;
    const double upgradeNode = perNode(upgradeNodes, &upgradeSlowest);
    const double exchangeNode = perNode(exchangeNodes, &exchangeSlowest);
    const double copyNode = perNode(copyNodes, &copySlowest);
    // Combined rate over the round's wall time: 10 nodes taking 64 MiB each in 2 s make 320 MiB/s.
    auto all = [mib](qint64 ns) { return kNodes * mib / (ns / 1e9); };
    const double ratio = rounds.ratio();
    qInfo("upgrade of %.1f MiB to %d nodes at once: %.1f MiB/s per node (slowest %.1f), %.1f MiB/s in all", mib,
          kNodes, upgradeNode, upgradeSlowest, all(bestUpgrade));
    qInfo("plain socket copy, same packets and acknowledgements: %.1f MiB/s per node (slowest %.1f), %.1f MiB/s in all",
          exchangeNode, exchangeSlowest, all(bestExchange));
    qInfo("plain socket copy, streamed: %.1f MiB/s per node (slowest %.1f), %.1f MiB/s in all", copyNode,
          copySlowest, all(bestCopy));
    qInfo("upgrade against the plain copy of the same exchanges: ratio %.2f (target <= %.1f); against the streamed "
          "copy: %.2f",
          ratio, kTargetRatio, double(bestUpgrade) / double(bestCopy));
    qInfo("%s", qPrintable(rounds.summary()));
    // Checked last, so the measured figures are printed even when the target is missed.
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QString("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchUpdateClient)
#include "bench_updateclient.moc"
