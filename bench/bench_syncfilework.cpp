// A 100 MB database fetched from a management node on loopback and
// installed (SyncFileWork: request, answer, file header, the file in pieces,
// the sync to disk, the checks, the swap under the database lock), against a
// plain socket loop that asks the same node for the same bytes, copies them
// into a file and then checks that file as any receiver of a database must
// before it uses it: bare SQLite opening it read-only and running PRAGMA
// quick_check, which reads every page once. The node sends in large blocks.
// Target: at most 1.5 times the plain copy with its check.
//
// The check is most of what the install adds to the transfer: without it,
// the plain copy would leave out a whole pass over the file that no
// receiver may skip. The copy alone and the check alone are reported too.
//
// Run twice: in a folder in memory (/dev/shm), where syncing costs nothing
// and the ratio is what the exchange and its install add; and in the usual
// temporary folder on disk, where the install also waits for the disk, so
// the plain copy is measured a second time with a sync of its file at the
// end (the same guarantee).
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QtEndian>

#include "sync/syncfilecodec.h"
#include "sync/syncfilework.h"
#include "tests/support/testdatabase.h"

namespace {

const char kNodeIp[] = "127.0.0.2";
const int kRounds = 5;
const double kTargetRatio = 1.5;
const int kNodeBlock = 1 << 20;

int listenOn(const char *ip, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool recvExact(int fd, char *out, int n)
{
    int got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, out + got, size_t(n - got), 0);
        if (r <= 0)
            return false;
        got += int(r);
    }
    return true;
}

bool sendAll(int fd, const char *data, qint64 n)
{
    qint64 sent = 0;
    while (sent < n) {
        const ssize_t r = ::send(fd, data + sent, size_t(qMin<qint64>(kNodeBlock, n - sent)), MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        sent += r;
    }
    return true;
}

// Serves one fetch: the request, the answer, the file header, the file.
void serveOnce(int listenFd, const QByteArray &file)
{
    const int fd = ::accept(listenFd, nullptr, nullptr);
    if (fd < 0)
        return;
    char request[SyncFileCodec::kHeaderSize];
    if (recvExact(fd, request, sizeof request)) {
        const QByteArray answer = SyncFileCodec::requestHeader(SyncFileCodec::kRequestDatabase + 1);
        const QByteArray header = SyncFileCodec::fileHeader("Trivane.db", uint32_t(file.size()));
        sendAll(fd, answer.constData(), answer.size());
        sendAll(fd, header.constData(), header.size());
        sendAll(fd, file.constData(), file.size());
    }
    char sink[256];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
}

// What a plain receiver does before it takes a database: opened read-only
// (in place, as the program reads it) and PRAGMA quick_check.
bool plainCheck(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              && sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK
              && sqlite3_step(st) == SQLITE_ROW
              && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result();
}

} // namespace

class BenchSyncFileWork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fetchAndInstall_data();
    void fetchAndInstall();

private:
    QByteArray m_file;
    QByteArray m_hash;
};

void BenchSyncFileWork::initTestCase()
{
    // About 100 MB: the shipped schema and 1600 rows of 64 KiB.
    m_file = TestDatabase::shippedWith("CREATE TABLE filler (b BLOB);"
                                       "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1600) "
                                       "INSERT INTO filler SELECT randomblob(65536) FROM c;");
    QVERIFY(m_file.size() > 100 * 1000 * 1000);
    m_hash = QCryptographicHash::hash(m_file, QCryptographicHash::Sha1);
}

void BenchSyncFileWork::fetchAndInstall_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("in memory") << QStringLiteral("/dev/shm");
    QTest::newRow("on disk") << QString();
}

void BenchSyncFileWork::fetchAndInstall()
{
    QFETCH(QString, folder);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    if (!folder.isEmpty()) {
        if (!QFileInfo(folder).isDir())
            QSKIP("no folder in memory");
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    const auto restoreTmp = qScopeGuard([&] {
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    });
    const bool onDisk = folder.isEmpty();
    qint64 bestWork = std::numeric_limits<qint64>::max();
    qint64 bestPlain = std::numeric_limits<qint64>::max();
    qint64 bestPlainSynced = std::numeric_limits<qint64>::max();
    qint64 bestCopy = std::numeric_limits<qint64>::max();
    qint64 bestCheck = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kRounds; ++round) {
        TestDatabase db;
        QVERIFY(db.isValid());
        const QString dbFolder = QFileInfo(db.path()).absolutePath();
        {
            const int listenFd = listenOn(kNodeIp, SyncFileWork::kFilePort);
            QVERIFY(listenFd >= 0);
            std::thread node(serveOnce, listenFd, std::cref(m_file));
            SyncFileWork work(db.path(), dbFolder + QStringLiteral("/db_temp.db"));
            work.setAddress(QString::fromLatin1(kNodeIp));
            int result = -1;
            connect(&work, &SyncFileWork::signalRecvWorkState, this, [&result](int r) { result = r; });
            QElapsedTimer t;
            t.start();
            work.doWork(SyncFileWork::kModeFetch, 1, 0);
            const qint64 elapsed = t.nsecsElapsed();
            node.join();
            ::close(listenFd);
            QCOMPARE(result, 0);
            QCOMPARE(fileHash(db.path()), m_hash);
            bestWork = qMin(bestWork, elapsed);
        }
        for (const bool synced : {false, true}) {
            if (synced && !onDisk)
                break;
            const int listenFd = listenOn(kNodeIp, SyncFileWork::kFilePort);
            QVERIFY(listenFd >= 0);
            std::thread node(serveOnce, listenFd, std::cref(m_file));
            const QString copy = QFileInfo(db.path()).absolutePath() + QStringLiteral("/plain.db");
            QElapsedTimer t;
            t.start();
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(SyncFileWork::kFilePort);
            ::inet_pton(AF_INET, kNodeIp, &a.sin_addr);
            bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            const QByteArray request = SyncFileCodec::requestHeader(SyncFileCodec::kRequestDatabase);
            ok = ok && sendAll(fd, request.constData(), request.size());
            char answer[SyncFileCodec::kHeaderSize + SyncFileCodec::kFileHeaderSize];
            ok = ok && recvExact(fd, answer, sizeof answer);
            const quint32 size = qFromLittleEndian<quint32>(answer + SyncFileCodec::kHeaderSize + SyncFileCodec::kFileSizeOffset);
            const int out = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            std::vector<char> block(1 << 16);
            qint64 got = 0;
            while (ok && got < qint64(size)) {
                const ssize_t n = ::recv(fd, block.data(), size_t(qMin<qint64>(qint64(block.size()), size - got)), 0);
                ok = n > 0 && ::write(out, block.data(), size_t(n)) == n;
                got += n;
            }
            if (synced)
                ok = ok && ::fdatasync(out) == 0;
            ::close(out);
            ::close(fd);
            const qint64 copied = t.nsecsElapsed();
            ok = ok && plainCheck(copy);
            const qint64 elapsed = t.nsecsElapsed();
            node.join();
            ::close(listenFd);
            QVERIFY(ok);
            QCOMPARE(fileHash(copy), m_hash);
            qint64 &best = synced ? bestPlainSynced : bestPlain;
            best = qMin(best, elapsed);
            if (!synced) {
                bestCopy = qMin(bestCopy, copied);
                bestCheck = qMin(bestCheck, elapsed - copied);
            }
            QFile::remove(copy);
        }
    }
    const double ratio = double(bestWork) / double(bestPlain);
    if (!onDisk) {
        qInfo("100 MB fetch in memory: SyncFileWork with install %.0f ms, plain socket copy into a file with its "
              "check %.0f ms (the copy %.0f ms, the check %.0f ms), ratio %.2f (target <= %.1f)",
              bestWork / 1e6, bestPlain / 1e6, bestCopy / 1e6, bestCheck / 1e6, ratio, kTargetRatio);
        QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
        return;
    }
    const double syncedRatio = double(bestWork) / double(bestPlainSynced);
    qInfo("100 MB fetch on disk: SyncFileWork with install %.0f ms; plain socket copy into a file with its check "
          "%.0f ms (ratio %.2f; the copy %.0f ms, the check %.0f ms), the same copy synced to disk with its check "
          "%.0f ms (ratio %.2f, target <= %.1f)",
          bestWork / 1e6, bestPlain / 1e6, ratio, bestCopy / 1e6, bestCheck / 1e6, bestPlainSynced / 1e6,
          syncedRatio, kTargetRatio);
    QVERIFY2(syncedRatio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(syncedRatio)));
}

QTEST_GUILESS_MAIN(BenchSyncFileWork)
#include "bench_syncfilework.moc"
