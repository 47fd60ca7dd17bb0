/*
 * Runs whole database exchanges between SyncTcpJsonDataProc and a fake node on a loopback address.
 * A test usually sets up a database and a node, points a peer at the node, attaches spies and then
 * emits startFile with a mode, an exchange number and a local version. The finish signal brings
 * back the result and that number, after which the files on disk and the requests the node saw are
 * checked. The common rule is that the main file changes only when a fetch succeeds: the old file
 * then becomes the backup, and no temporary file stays behind.
 */
#include <atomic>
#include <thread>

#include <sqlite3.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "db/dbtransaction.h"
#include "scenes/pollmanager.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataproc.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

const QString kNodeIp = QStringLiteral("127.0.0.5");
const QString kBackup = QStringLiteral("Resources/data/database/Trivane_bak.db");
const QString kTemp = QStringLiteral("Resources/data/database/db_temp.db");
// What the node sees first tells the exchanges apart: a fetch opens with 0x68A4 and a send with
// 0x68A0. A conditional fetch asks with 0x6300 and sends 0x68A4 only if the answer is newer.
const quint32 kRequestDatabase = 0x68A4;
const quint32 kSendDatabase = 0x68A0;
const quint32 kCommand = 0x6300;

quint32 word(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray nodeDatabase()
{
    // Built once and kept, so that what the node serves and what a test later compares with are
    // the same bytes.
    static const QByteArray bytes
        = TestDatabase::shippedWith("INSERT INTO dp_place (id, name) VALUES (7, '节点的场所');"
                                    "INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'db_version', '900');");
    return bytes;
}

// A sound SQLite file without this program's tables: it gets past a check of the file format and
// must be turned down for its content. The connection is closed before the file is read, so the
// bytes are complete; they outlive the temporary directory.
QByteArray otherProgramsDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "create table t(a); insert into t values(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray brokenDatabase()
{
    QByteArray bytes = nodeDatabase();
    // Overwrites bytes 4096 to 8191 and keeps the file size. The SQLite header in the first 100
    // bytes stays intact, so looking at the start of the file is not enough to notice the damage.
    bytes.replace(4096, 4096, QByteArray(4096, char(0xFF)));
    return bytes;
}

// The value is put inside quotes here, while extra follows the closing quote and must bring its
// own comma, as in ",\"code\":1".
QByteArray versionAnswer(const QByteArray &value, const QByteArray &extra = QByteArray())
{
    return "{\"cmd\":\"getsysconfig\",\"key\":\"db_version\",\"name\":\"sys_setting\",\"value\":\"" + value + "\"" + extra
        + "}";
}

// Gives "ok" for a sound database. If the file cannot be written or opened the result stays empty,
// so such a failure cannot pass for a sound file.
QString integrity(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("got.db"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    // Closing flushes QFile's buffer; SQLite would otherwise open a file that may still lack its
    // end.
    f.close();
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // The column text belongs to the statement, so it is copied into result before this call
        // frees it.
        sqlite3_finalize(st);
    }
    // Also reached when opening failed, since SQLite can hand out a handle even then and it has to
    // be released.
    sqlite3_close(db);
    return result;
}

// A fetch or send through a peer, and its result.
struct Exchange
{
    // The spies connect here, so an Exchange must exist before startFile is emitted, or a quick
    // result could be missed.
    explicit Exchange(SyncTcpJsonDataProc *peer)
        : received(peer, &SyncTcpJsonDataProc::recvDBFileFinish), sent(peer, &SyncTcpJsonDataProc::sendDBFileFinish)
    {
    }
    // Arguments of each entry: the result code, then the exchange number given to startFile.
    QSignalSpy received;
    // Here the first argument is a bool for success; the second is again the exchange number.
    QSignalSpy sent;
};

} // namespace

class TestSyncFileWork : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the other slots, so the requirement is settled before a node
    // listens on kNodeIp.
    void initTestCase() { TRIVANE_REQUIRE_NETNS(); }

    void aFetchInstallsTheNodesDatabase()
    {
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setDatabase(nodeDatabase());
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        emit peer.startFile(SyncFileWork::kModeFetch, 41, 0);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(0).at(0).toInt(), 0);
        QCOMPARE(x.received.at(0).at(1).toULongLong(), 41ull);
        QCOMPARE(node.fileExchanges().size(), 1);
        QCOMPARE(node.fileExchanges().at(0).requests, QList<quint32>{kRequestDatabase});
        QCOMPARE(db.fileBytes(), nodeDatabase());
        // The backup is the former main file, byte for byte.
        QCOMPARE(db.dir().readFile(kBackup), old);
        QVERIFY(!QFile::exists(db.dir().filePath(kTemp)));

        // Plans running here and plans the node's file marks running: all stopped.
        node.setDatabase(TestDatabase::shippedWith("INSERT INTO dp_wall_plan (id, wall_id, status, name) VALUES (1, 3, 1, 'a');"
                                                   "INSERT INTO dp_matrix_plan (id, wall_id, status, name) VALUES (2, 4, 1, 'b');"));
        PollManager::getInstance()->startWallPlan(1, 3, 1, {});
        // Attached after the plan has started and before the fetch, so the one signal counted
        // below comes from the installation.
        QSignalSpy ended(PollManager::getInstance(), &PollManager::signalEndWallPlan);
        emit peer.startFile(SyncFileWork::kModeFetch, 42, 0);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(1).at(0).toInt(), 0);
        QCOMPARE(ended.count(), 1);
        // Stopping has two sides: the manager no longer runs the plan, and the status 1 that the
        // served file carried for both plans has become 0 in the installed one.
        QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, 3), 0);
        QCOMPARE(db.rows("SELECT status FROM dp_wall_plan UNION ALL SELECT status FROM dp_matrix_plan"),
                 (QList<QStringList>{{"0"}, {"0"}}));
        // The backup goes back one step only: it now holds the file from the first fetch, and the
        // original is gone.
        QCOMPARE(db.dir().readFile(kBackup), nodeDatabase());
    }

    void aFailedFetchLeavesTheMainFile_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<int>("answerWord");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("cutAfter");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<int>("result");
        QTest::addColumn<qint64>("tempSize");
        // Not a SQLite file at all. In the rows that cut the transfer at 30000 bytes the content
        // does not matter; in "not a database" it arrives whole and is refused for what it is.
        const QByteArray fifty(50000, 'd');
        // In announced and cutAfter, -1 means no special size and no cut. The results differ by
        // how far the fetch came: 1 without an answer, 2 when the node refuses, 3 when the
        // transfer or the received file is no good.
        QTest::newRow("refused with 5") << nodeDatabase() << 5 << qint64(-1) << qint64(-1) << false << false << 2
                                        << qint64(-1);
        QTest::newRow("size 0") << nodeDatabase() << 0 << qint64(0) << qint64(-1) << false << false << 3 << qint64(-1);
        QTest::newRow("closed after 30000 of 50000") << fifty << 0 << qint64(-1) << qint64(30000) << false << false
                                                     << 3 << qint64(-1);
        QTest::newRow("reset after 30000 of 50000") << fifty << 0 << qint64(-1) << qint64(30000) << true << false
                                                    << 3 << qint64(-1);
        QTest::newRow("not a database") << fifty << 0 << qint64(-1) << qint64(-1) << false << false << 3
                                        << qint64(-1);
        QTest::newRow("a broken page") << brokenDatabase() << 0 << qint64(-1) << qint64(-1) << false << false << 3
                                       << qint64(-1);
        QTest::newRow("another program's database") << otherProgramsDatabase() << 0 << qint64(-1) << qint64(-1)
                                                    << false << false << 3 << qint64(-1);
        // Far more than the node sends, and than most disks hold: refused at
        // once when it cannot fit, dropped when the bytes stop otherwise.
        QTest::newRow("4 GiB announced") << fifty << 0 << qint64(0xFFFFFF00) << qint64(-1) << false << false << 3
                                         << qint64(-1);
        // The node accepts the connection and stays silent, so the peer has to give up by itself
        // within the 10 seconds the test waits.
        QTest::newRow("no answer") << nodeDatabase() << 0 << qint64(-1) << qint64(-1) << false << true << 1
                                   << qint64(-1);
    }

    void aFailedFetchLeavesTheMainFile()
    {
        QFETCH(QByteArray, served);
        QFETCH(int, answerWord);
        QFETCH(qint64, announced);
        QFETCH(qint64, cutAfter);
        QFETCH(bool, reset);
        QFETCH(bool, hold);
        QFETCH(int, result);
        QFETCH(qint64, tempSize);
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setDatabase(served);
        node.setFileAnswerWord(quint32(answerWord));
        // The largest value used, 0xFFFFFF00, is 256 below 2^32, so a length word of size + 68
        // still fits into 32 bits.
        node.setAnnouncedSize(announced);
        node.setFileCut(cutAfter, reset);
        node.holdFileAnswers(hold);
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        emit peer.startFile(SyncFileWork::kModeFetch, 5, 0);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(0).at(0).toInt(), result);
        QCOMPARE(db.fileBytes(), old);
        // A backup would mean the replacement had begun. Even a file that arrived whole, such as
        // the one with a broken page, must be turned down before that.
        QVERIFY(!QFile::exists(db.dir().filePath(kBackup)));
        // Whatever ended the fetch, no part of it is left on the disk.
        const QFileInfo temp(db.dir().filePath(kTemp));
        QCOMPARE(tempSize, qint64(-1));
        QVERIFY(!temp.exists());
        // Looks for names beyond kTemp, and QDir::Hidden is needed to list those that start with a
        // dot.
        QCOMPARE(QDir(temp.path()).entryList({"*.incoming.*", "db_temp*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A node that trickles is judged by what arrives: under 256 KiB/s over a
    // window (10 s), or the whole file not in within 10 s plus its size at
    // that rate, ends the fetch; the main file stays. The test moves the
    // clock the fetch is judged by.
    void aTricklingNodeIsCut_data()
    {
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<qint64>("clockAt");
        // As qint64, size * 1000 cannot overflow; as a 32-bit int it would from about 2.1 MB on.
        // At 256 KiB/s a file of 1 MiB adds 4000 ms to the base time. The second row's window of
        // 2^30 ms is about 12 days, far beyond the clock value set.
        const qint64 size = nodeDatabase().size();
        QTest::newRow("too little in a window") << SyncFileWork::kFetchWindowMs << qint64(SyncFileWork::kFetchWindowMs);
        // No window ends here: only the whole file's time does.
        QTest::newRow("not whole in time")
            << (1 << 30)
            << qint64(SyncFileWork::kFetchBaseMs) + size * 1000 / SyncFileWork::kMinFetchBytesPerSecond;
    }

    void aTricklingNodeIsCut()
    {
        QFETCH(int, windowMs);
        QFETCH(qint64, clockAt);
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setDatabase(nodeDatabase());
        node.setFileTrickle(20);
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        std::atomic<qint64> clock{0};
        peer.fileWork()->setClock([&clock] { return clock.load(); });
        // The base time and the rate keep their normal values; only the window differs between the
        // rows, which decides which of the two limits is met first.
        peer.fileWork()->setFetchLimits(SyncFileWork::kFetchBaseMs, SyncFileWork::kMinFetchBytesPerSecond, windowMs);
        Exchange x(&peer);
        LogCapture log;
        emit peer.startFile(SyncFileWork::kModeFetch, 6, 0);
        // Bytes must be flowing before the clock moves, so that the fetch has begun while the
        // clock still stood at 0.
        QTRY_VERIFY(node.trickledBytes() >= 5);
        // One millisecond short of the limit the fetch must go on. Waiting for further bytes gives
        // it time to end wrongly before the check that no result has come.
        clock = clockAt - 1;
        QTRY_VERIFY(node.trickledBytes() >= 10);
        QVERIFY(x.received.isEmpty());
        clock = clockAt;
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(0).at(0).toInt(), SyncFileWork::kTransferFailed);
        // The node had not sent the whole file, so it was the limit that ended the fetch and not
        // the end of the data.
        QVERIFY(node.trickledBytes() < nodeDatabase().size());
        QCOMPARE(log.warnings().filter("RecvDBFile").size(), 1);
        QCOMPARE(db.fileBytes(), old);
        QVERIFY(!QFile::exists(db.dir().filePath(kTemp)));
    }

    // The one who asked may cancel a fetch: it ends at once with
    // kCancelled and the main file stays; other exchanges go on as usual.
    void aFetchCanBeCancelled()
    {
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setDatabase(nodeDatabase());
        node.setFileTrickle(20);
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        emit peer.startFile(SyncFileWork::kModeFetch, 7, 0);
        QTRY_VERIFY(node.trickledBytes() >= 5);
        // Another number changes nothing.
        peer.cancelExchange(8);
        peer.cancelExchange(7);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(0).at(0).toInt(), SyncFileWork::kCancelled);
        // The result carries the cancelled number, which is how the one who asked can match it to
        // the request.
        QCOMPARE(x.received.at(0).at(1).toULongLong(), 7ull);
        QCOMPARE(db.fileBytes(), old);
        QVERIFY(!QFile::exists(db.dir().filePath(kTemp)));
        // Cancelled before it ran: it does not connect.
        peer.cancelExchange(9);
        // The cancel for 9 came before its start and is remembered until then.
        emit peer.startFile(SyncFileWork::kModeFetch, 9, 0);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(1).at(0).toInt(), SyncFileWork::kCancelled);
        // Still the one connection of exchange 7, which proves that 9 ended without reaching the
        // node.
        QCOMPARE(node.fileConnectionCount(), 1);
        node.setFileTrickle(0);
        // The earlier cancels for 8 and 9 must not touch number 10, and the cancelled fetch must
        // not have left the peer unable to run a full one.
        emit peer.startFile(SyncFileWork::kModeFetch, 10, 0);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(2).at(0).toInt(), SyncFileWork::kDone);
        QCOMPARE(db.fileBytes(), nodeDatabase());
    }

    void fetchIfNewer_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("fetched");
        // The local version is 205 in all rows. 99 stands for an answer that was understood but is
        // not newer, so nothing is fetched and the main file stays.
        QTest::newRow("205: same version") << versionAnswer("205") << QByteArray() << 99 << false;
        QTest::newRow("206: newer") << versionAnswer("206") << QByteArray() << 0 << true;
        QTest::newRow("abc reads as 0") << versionAnswer("abc") << QByteArray() << 99 << false;
        QTest::newRow("code 1") << versionAnswer("999", ",\"code\":1") << QByteArray() << 1 << false;
        // 73 bytes of JSON around 1900 digits, plus 100 blanks, make 2073 bytes. The next row
        // shows that 1004 bytes are still read; its blanks are legal after JSON and change only
        // the length.
        QTest::newRow("2000-byte answer") << versionAnswer(QByteArray(1900, '9')) + QByteArray(100, ' ') << QByteArray() << 2
                                          << false;
        QTest::newRow("1004 bytes are read") << versionAnswer("206") + QByteArray(1004 - versionAnswer("206").size(), ' ')
                                             << QByteArray() << 0 << true;
        QTest::newRow("empty answer") << QByteArray("") << QByteArray() << 2 << false;
        QByteArray brokenOff = FakeManagementNode::frame(0x6301, QByteArray(10, '{'));
        // Rewrites the length word at offset 12, so the header promises 100 bytes while 10 follow.
        // Cut to 12 bytes the same message ends just before that word, and the result is 1 instead
        // of 2.
        qToLittleEndian<quint32>(100, brokenOff.data() + 12);
        QTest::newRow("10 of 100 bytes, then closed") << QByteArray() << brokenOff << 2 << false;
        QTest::newRow("12 bytes of the header, then closed") << QByteArray() << brokenOff.left(12) << 1 << false;
    }

    void fetchIfNewer()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, raw);
        QFETCH(int, result);
        QFETCH(bool, fetched);
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setDatabase(nodeDatabase());
        node.setVersionPayload(payload);
        node.setVersionAnswerBytes(raw);
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        // The third argument is the local version that the node's answer is compared with.
        emit peer.startFile(SyncFileWork::kModeFetchIfNewer, 8, 205);
        QVERIFY(x.received.wait(10000));
        QCOMPARE(x.received.at(0).at(0).toInt(), result);
        // One connection: the question, then (when newer) the request.
        QCOMPARE(node.fileConnectionCount(), 1);
        // When the answer is not newer or not usable, the question must remain the only request.
        const QList<quint32> expected = fetched ? QList<quint32>{kCommand, kRequestDatabase} : QList<quint32>{kCommand};
        QCOMPARE(node.fileExchanges().at(0).requests, expected);
        QCOMPARE(db.fileBytes(), fetched ? nodeDatabase() : old);
    }

    void aSendIsAConsistentCopy()
    {
        TestDatabase db;
        // The table is made before the writer thread starts, so the thread's inserts have
        // somewhere to go.
        QVERIFY(db.exec("CREATE TABLE pairs (n INTEGER);"));
        // Enough data that the copy and the send take a while.
        QVERIFY(db.exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                        "INSERT INTO pairs SELECT 0 FROM c;"));
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        std::atomic<bool> stop{false};
        std::atomic<int> writes{0};
        std::thread writer([&] {
            while (!stop) {
                {
                    // The lock is held until the transaction is destroyed.
                    SQLiteDB::DbTransaction tx;
                    if (tx.isOpen()) {
                        sqlite3_exec(tx.db(), "INSERT INTO pairs VALUES (1); INSERT INTO pairs VALUES (2);", nullptr,
                                     nullptr, nullptr);
                        // Only commits that succeeded are counted, so the wait below proves that
                        // data is really being written.
                        if (tx.commit() == 0)
                            ++writes;
                    }
                }
                // The lock is not fair: a writer that takes it again at once
                // could keep the copy waiting for ever, and on a busy machine
                // the woken copy needs a few milliseconds to run.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // With more than ten commits done the writer is well under way, and the copy has to be
        // taken between its transactions.
        QTRY_VERIFY(writes > 10);
        emit peer.startFile(SyncFileWork::kModeSend, 12, 0);
        // Kept in a variable and checked after the join: a failing QVERIFY returns from the
        // function, and destroying a thread that can still be joined ends the whole process.
        const bool ended = x.sent.wait(20000);
        stop = true;
        writer.join();
        QVERIFY(ended);
        QCOMPARE(x.sent.at(0).at(0).toBool(), true);
        QCOMPARE(x.sent.at(0).at(1).toULongLong(), 12ull);
        // "Sent" means handed whole to the connection; the node may still be reading.
        QTRY_VERIFY_WITH_TIMEOUT(node.fileExchanges().value(0).fileComplete, 10000);
        // value(0) gives an empty exchange if the list has no entry, where at(0) would abort the
        // test.
        const FakeManagementNode::FileExchange got = node.fileExchanges().value(0);
        QCOMPARE(got.requests, QList<quint32>{kSendDatabase});
        const QByteArray &h = got.fileHeader;
        QCOMPARE(h.size(), 88);
        QCOMPARE(word(h, 4), kSendDatabase);
        QCOMPARE(word(h, 12), quint32(got.fileBytes.size()) + 68);
        QCOMPARE(h.mid(20, 64), QByteArray("Trivane.db") + QByteArray(54, '\0'));
        QCOMPARE(word(h, 84), quint32(got.fileBytes.size()));
        // A copy taken in the middle of a write could mix old and new pages, which SQLite's
        // integrity check can detect.
        QCOMPARE(integrity(got.fileBytes), QStringLiteral("ok"));
        QCOMPARE(node.database(), got.fileBytes);
    }

    void aSendThatCannotGo_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("answerWord");
        QTest::addColumn<bool>("fileOpenFailed");
        // The answer word 5 comes after the request to send and before the file header, so the
        // header must not have gone out.
        QTest::newRow("refused") << true << 5 << false;
        QTest::newRow("no database") << false << 0 << true;
    }

    void aSendThatCannotGo()
    {
        QFETCH(bool, database);
        QFETCH(int, answerWord);
        QFETCH(bool, fileOpenFailed);
        TestDatabase db(database ? TestDatabase::Files::Shipped : TestDatabase::Files::None);
        FakeManagementNode node;
        QVERIFY(node.listenFiles(QHostAddress(kNodeIp)));
        node.setFileAnswerWord(quint32(answerWord));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        LogCapture log;
        emit peer.startFile(SyncFileWork::kModeSend, 13, 0);
        QVERIFY(x.sent.wait(10000));
        QCOMPARE(x.sent.at(0).at(0).toBool(), false);
        // Holds for both rows: if the node saw no exchange at all, value(0) is an empty one with
        // an empty header.
        QCOMPARE(node.fileExchanges().value(0).fileHeader.size(), 0);
        // Compared both ways: the message must appear when the database is absent and must not
        // appear when the node merely refused.
        QCOMPARE(!log.starting(QStringLiteral("文件打开失败")).isEmpty(), fileOpenFailed);
    }

    void noNodeGivesOne()
    {
        TestDatabase db;
        // No node is created in this test, so nobody listens at kNodeIp.
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Exchange x(&peer);
        emit peer.startFile(SyncFileWork::kModeFetchIfNewer, 1, 0);
        emit peer.startFile(SyncFileWork::kModeSend, 2, 0);
        QVERIFY(x.received.wait(5000));
        QCOMPARE(x.received.at(0).at(0).toInt(), 1);
        // The send may already have ended while the line above waited for the fetch.
        // QSignalSpy::wait() would then wait for another signal, whereas this looks at the count.
        QTRY_COMPARE(x.sent.count(), 1);
        QCOMPARE(x.sent.at(0).at(0).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestSyncFileWork)
#include "tst_syncfilework.moc"
