// 2000 files of 100 000 bytes (200 MB) in 20 folders, sent as a picture
// package from one installation to another over loopback: UploadServer packs
// them into a package file and streams it, DataServer stages and places the
// files. Against a plain socket copy of the same files: a thread reads each
// file and sends its name, length and bytes, the receiver writes each one
// into the same tree. Both in a folder in memory (/dev/shm) when there is
// one, so the disk's speed does not decide. Target: at most 2 times the
// plain copy (best of five rounds each).
#include <QtTest>

#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include "app/filehelpers.h"
#include "sync/dataserver.h"
#include "sync/projectpackagecodec.h"
#include "sync/uploadserver.h"

namespace {

const int kFolders = 20;
const int kFilesPerFolder = 100;
// Has to stay a multiple of four, because initTestCase() fills the buffer as kFileSize / 4 = 25000
// whole 32-bit words; a remainder would leave the last bytes unset.
const int kFileSize = 100000;
const int kRounds = 5;
const double kTargetRatio = 2.0;
const quint16 kPort = 8861;
const quint16 kPlainPort = 8862;
// 65536 bytes, so plainSend() reads each 100000-byte file in two blocks, 65536 and then 34464.
const int kBlock = 1 << 16;

// Both numbers are zero-padded decimals: nameOf(3, 7) gives "f03/file0007.bin". The folder part
// must match the folders initTestCase() creates.
QString nameOf(int folder, int file)
{
    return QStringLiteral("f%1/file%2.bin").arg(folder, 2, 10, QLatin1Char('0')).arg(file, 4, 10, QLatin1Char('0'));
}

// Walks the expected names in a fixed order, not the order a directory listing gives, so equal
// trees hash equally. Names and contents both count; extra files go unnoticed. A file that cannot
// be opened gives an empty result, which cannot equal the hash of the sent tree.
QByteArray treeHash(const QString &root)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int d = 0; d < kFolders; ++d) {
        for (int f = 0; f < kFilesPerFolder; ++f) {
            QFile file(root + QLatin1Char('/') + nameOf(d, f));
            if (!file.open(QIODevice::ReadOnly))
                return QByteArray();
            h.addData(nameOf(d, f).toUtf8());
            h.addData(&file);
        }
    }
    return h.result();
}

bool sendAll(int fd, const char *data, qint64 n)
{
    qint64 sent = 0;
    while (sent < n) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; the default SIGPIPE would end the whole benchmark.
        const ssize_t r = ::send(fd, data + sent, size_t(n - sent), MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        sent += r;
    }
    return true;
}

bool recvExact(int fd, char *out, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        // A stream keeps no message borders, so one call may return less than was asked for. Zero
        // means that the peer closed before n bytes came and counts as failure.
        const ssize_t r = ::recv(fd, out + got, size_t(n - got), 0);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

// The plain sender: per file a 2-byte name length, the name, a 4-byte
// length, the bytes; read in blocks like the packer.
void plainSend(const QString &root, const QStringList &names)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPlainPort);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return;
    }
    std::vector<char> block(kBlock);
    for (const QString &name : names) {
        QFile file(root + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray n = name.toUtf8();
        // Bytes 0 and 1 hold the name length, bytes 2 to 5 the file size, both little-endian; the
        // name goes out between them. For the first file that is 16, the name's 16 bytes, then
        // 100000 as A0 86 01 00.
        char head[6];
        qToLittleEndian<quint16>(quint16(n.size()), head);
        qToLittleEndian<quint32>(quint32(file.size()), head + 2);
        if (!sendAll(fd, head, 2) || !sendAll(fd, n.constData(), n.size()) || !sendAll(fd, head + 2, 4))
            break;
        qint64 r = 0;
        while ((r = file.read(block.data(), kBlock)) > 0) {
            if (!sendAll(fd, block.data(), r))
                break;
        }
    }
    ::close(fd);
}

// The plain receiver: writes every file it is sent below root.
bool plainReceive(int listenFd, const QString &root, int files)
{
    const int fd = ::accept(listenFd, nullptr, nullptr);
    if (fd < 0)
        return false;
    std::vector<char> block(kBlock);
    bool ok = true;
    // After the first failure ok stays false: the steps behind it are skipped, the loop ends, and
    // the descriptors are still closed below.
    for (int i = 0; ok && i < files; ++i) {
        char head[6];
        ok = recvExact(fd, head, 2);
        // On a failed read head is not set, so the length falls back to 0 instead of being decoded
        // from it.
        const int nameLength = ok ? qFromLittleEndian<quint16>(head) : 0;
        QByteArray name(nameLength, Qt::Uninitialized);
        ok = ok && recvExact(fd, name.data(), nameLength) && recvExact(fd, head + 2, 4);
        qint64 left = ok ? qFromLittleEndian<quint32>(head + 2) : 0;
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(name);
        // The folder must be there first, since O_CREAT makes only the file itself.
        ok = ok && generateDirectorys(QFileInfo(path).path());
        const int out = ok ? ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        ok = ok && out >= 0;
        while (ok && left > 0) {
            // Asking for no more than left keeps this file's last read from swallowing the next
            // file's header, which follows directly in the stream.
            const ssize_t n = ::recv(fd, block.data(), size_t(qMin<qint64>(kBlock, left)), 0);
            // A short write fails the round too, and when recv() returns -1 the odd change to left
            // does not matter, because ok ends the loop.
            ok = n > 0 && ::write(out, block.data(), size_t(n)) == n;
            left -= n;
        }
        if (out >= 0)
            ::close(out);
    }
    ::close(fd);
    return ok;
}

// Returns a listening socket that the caller must close, or -1. It has to be called before the
// sender thread starts: a connection is then queued by the system even if accept() has not been
// reached. SO_REUSEADDR lets each round bind the same port again while connections of the round
// before linger.
int listenPlain()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPlainPort);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class BenchDataServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transfer();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Relative names in the order they were written. The sender thread reads this list by
    // reference, so it must not change during a transfer.
    QStringList m_names;
    QByteArray m_hash;
};

void BenchDataServer::initTestCase()
{
    // Must come before QDir::tempPath() is called, as Qt takes the folder from TMPDIR.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
        qputenv("TMPDIR", "/dev/shm");
    m_dir.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/bench_dataserver-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // The fixed seed gives the same contents on every run.
    QRandomGenerator rng(31);
    QByteArray content(kFileSize, Qt::Uninitialized);
    for (int d = 0; d < kFolders; ++d) {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("send/f%1").arg(d, 2, 10, QLatin1Char('0')))));
        for (int f = 0; f < kFilesPerFolder; ++f) {
            rng.fillRange(reinterpret_cast<quint32 *>(content.data()), kFileSize / 4);
            QFile file(m_dir->filePath(QStringLiteral("send/") + nameOf(d, f)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(kFileSize));
            m_names << nameOf(d, f);
        }
    }
    m_hash = treeHash(m_dir->filePath(QStringLiteral("send")));
    QVERIFY(!m_hash.isEmpty());
}

void BenchDataServer::transfer()
{
    qint64 bestPackage = std::numeric_limits<qint64>::max();
    qint64 bestPlain = std::numeric_limits<qint64>::max();
    const QString send = m_dir->filePath(QStringLiteral("send"));
    for (int round = 0; round < kRounds; ++round) {
        {
            const QString received = m_dir->filePath(QStringLiteral("package"));
            // Starting from an empty folder means the hash check below cannot be met by files of
            // an earlier round.
            QDir(received).removeRecursively();
            QVERIFY(QDir().mkpath(received));
            DataServer server;
            ProjectPackageInstaller::Targets targets;
            targets.dbPath = m_dir->filePath(QStringLiteral("db/Trivane.db"));
            targets.assetsPath = received;
            server.setTargets(targets);
            server.setPort(kPort);
            server.startServer();
            QVERIFY(server.isListening());
            // The spies are connected before the upload starts, so that no signal is missed.
            QSignalSpy done(&server, &DataServer::disconnected);
            QSignalSpy errors(&server, &DataServer::writeDataError);
            UploadServer worker;
            QSignalSpy lines(&worker, &UploadServer::occurrError);
            worker.setUploadInfo(send, ProjectPackageCodec::kTypePictures);
            QElapsedTimer t;
            t.start();
            worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
            QVERIFY(done.wait(120000));
            // Taken as soon as the server reports the end; waiting for the worker, hashing and
            // deleting stay outside the measured span.
            const qint64 elapsed = t.nsecsElapsed();
            worker.wait();
            // The collected messages are printed first because a failing QCOMPARE leaves the
            // function at once.
            if (!done.first().at(0).toBool()) {
                for (const QList<QVariant> &e : errors + lines)
                    qWarning().noquote() << e.at(0).toString();
            }
            QCOMPARE(done.first().at(0).toBool(), true);
            QCOMPARE(lines.last().at(0).toString(), QStringLiteral("127.0.0.1: 发送成功"));
            QCOMPARE(treeHash(received), m_hash);
            bestPackage = qMin(bestPackage, elapsed);
            QDir(received).removeRecursively();
        }
        {
            const QString received = m_dir->filePath(QStringLiteral("plain"));
            QDir(received).removeRecursively();
            QVERIFY(QDir().mkpath(received));
            const int listenFd = listenPlain();
            QVERIFY(listenFd >= 0);
            QElapsedTimer t;
            t.start();
            // std::thread copies its arguments, so std::cref is needed to pass the list itself.
            // That is sound only because join() below comes before the list can go away.
            std::thread sender(plainSend, send, std::cref(m_names));
            const bool ok = plainReceive(listenFd, received, m_names.size());
            // Joined before ok is checked: a failing QVERIFY returns, and destroying a thread that
            // is still joinable ends the program.
            sender.join();
            const qint64 elapsed = t.nsecsElapsed();
            ::close(listenFd);
            QVERIFY(ok);
            QCOMPARE(treeHash(received), m_hash);
            bestPlain = qMin(bestPlain, elapsed);
            QDir(received).removeRecursively();
        }
    }
    // Compares the fastest round of each side, so one disturbed round does not decide. Best times
    // of 300 ms and 200 ms would give 1.5 and pass.
    const double ratio = double(bestPackage) / double(bestPlain);
    qInfo("2000 files, 200 MB in %s: package packed, sent and placed %.0f ms, plain socket copy %.0f ms, "
          "ratio %.2f (target <= %.1f)",
          qPrintable(QDir::tempPath()), bestPackage / 1e6, bestPlain / 1e6, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchDataServer)
#include "bench_dataserver.moc"
