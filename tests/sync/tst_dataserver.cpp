/*
 * Tests the receiving server over real loopback sockets. A Sender plays the remote end with
 * hand-built package bytes, and a Receiver owns the server and records its signals. A case usually
 * sends bytes, waits for the signal that ends a package, and compares files, folders and databases
 * on disk with what was there before. Time limits are tested with a clock that the test moves, so
 * 30 s pass at once; bytes must have arrived before the clock is moved. The port is fixed, so only
 * one Receiver can listen at a time.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include "db/uidata.h"
#include "sync/dataserver.h"
#include "sync/projectpackagecodec.h"
#include "tests/support/projectpackagebytes.h"
#include "tests/support/testdatabase.h"

using namespace ProjectPackageBytes;

namespace {

const quint16 kPort = 8861;
// Relative paths. The helpers below resolve them against the working directory, readFile and
// writeFile through the test directory, and the cases count on both being the same place.
const QString kAssets = QStringLiteral("Resources/data/assets");
const QString kConfig = QStringLiteral("Resources/data/Project/config/zh_cn");

// One sender: connects, writes the bytes in pieces (0: one write), closes
// its side unless told not to, and records whether the server closed it.
class Sender : public QObject
{
public:
    explicit Sender(QObject *parent = nullptr) : QObject(parent)
    {
        // Runs for either side's disconnect; the flag set in close tells which side ended the
        // connection.
        connect(&socket, &QTcpSocket::disconnected, this, [this] { closedByServer = !closing; });
    }
    bool open()
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), kPort);
        return socket.waitForConnected(5000);
    }
    void write(const QByteArray &bytes, int piece = 0)
    {
        if (piece <= 0) {
            socket.write(bytes);
        } else {
            // Each slice is flushed by itself: with a piece of 1000, 2500 bytes go out as 1000,
            // 1000 and 500. TCP may still join slices on the way, so the sizes the server reads
            // are not fixed.
            for (int at = 0; at < bytes.size(); at += piece) {
                socket.write(bytes.mid(at, piece));
                socket.flush();
            }
        }
        socket.flush();
    }
    void close()
    {
        // Set first, because a disconnect that completes at once would otherwise be counted as the
        // server's.
        closing = true;
        // Bytes still waiting to be written are sent before the connection closes.
        socket.disconnectFromHost();
    }
    QTcpSocket socket;
    bool closing = false;
    bool closedByServer = false;
};

// The server and what it reports.
struct Receiver
{
    // Declared before the spies: they are initialised after it and attach to a live object, and
    // they are destroyed before it. They also exist when the constructor starts the server, so a
    // start error is recorded.
    DataServer server;
    QSignalSpy done{&server, &DataServer::disconnected};
    QSignalSpy errors{&server, &DataServer::writeDataError};
    QSignalSpy connected{&server, &DataServer::connected};
    QSignalSpy startErrors{&server, &DataServer::serverStartError};

    // The time the server judges its senders by, moved by the test.
    qint64 clockMs = 0;

    Receiver()
    {
        server.setPort(kPort);
        server.startServer();
    }
    // From here on time stands still unless a case moves clockMs. The short check interval makes
    // the server notice a jump quickly. Call it before a sender connects, so that no turn is timed
    // by two clocks.
    void useTestClock()
    {
        server.setClock([this] { return clockMs; });
        server.setCheckInterval(5);
    }
    // Waits for the end of one package: its result.
    bool result()
    {
        // Takes the oldest unread result, so calls match packages in the order in which they
        // ended. False means a failed package, but also that none ended within 10 s.
        if (done.isEmpty() && !done.wait(10000))
            return false;
        return done.takeFirst().at(0).toBool();
    }
    QStringList errorLines() const
    {
        QStringList out;
        for (const QList<QVariant> &args : errors)
            out << args.at(0).toString();
        return out;
    }
};

// Send one package and close.
bool deliver(Receiver &r, const QByteArray &bytes, int piece = 0)
{
    // The sender has to outlive the wait, since its destructor would drop the connection. A result
    // left unread from an earlier package would be returned in place of this one, so read each
    // before delivering the next.
    Sender s;
    if (!s.open())
        return false;
    s.write(bytes, piece);
    s.close();
    return r.result();
}

// Lists files only, as paths relative to the folder, so empty folders do not show. Hidden files
// are included to reveal leftovers. The sort puts capitals first: img/B.png comes before
// img/a.png.
QStringList filesUnder(const QString &folder)
{
    QStringList out;
    const QDir base(QFileInfo(folder).absoluteFilePath());
    QDirIterator it(base.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    out.sort();
    return out;
}

// Looks at one level only but includes folders and hidden entries, so a staging folder left behind
// would show even when empty.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The first entry is by far the largest, so the cases that send the first 1000 bytes stop in the
// middle of a file. top.txt comes last, which writeFailureIsReported makes use of.
QByteArray picturesPackage()
{
    return package(ProjectPackageCodec::kTypePictures,
                   {{"img/yuv/noinput.yuv", QByteArray(55296, char(0x80))},
                    {"img/a.png", "a"},
                    {"img/B.png", "BB"},
                    {"top.txt", "top\n"}});
}

// A failed QCOMPARE returns from this helper only. The case is marked as failed, but its remaining
// steps still run.
void checkPictures(const TestWorkDir &dir)
{
    QCOMPARE(dir.readFile(kAssets + "/img/yuv/noinput.yuv"), QByteArray(55296, char(0x80)));
    QCOMPARE(dir.readFile(kAssets + "/img/a.png"), QByteArray("a"));
    QCOMPARE(dir.readFile(kAssets + "/img/B.png"), QByteArray("BB"));
    QCOMPARE(dir.readFile(kAssets + "/top.txt"), QByteArray("top\n"));
}

// The log database the build generated, after the SQL ran on it.
QByteArray logDatabaseWith(const QByteArray &sql)
{
    // Uses a database of its own, because the _data slot that calls this runs while m_db is null.
    // Failing SQL gives an empty array.
    TestDatabase db;
    if (!db.exec(sql, TestDatabase::Db::Log))
        return QByteArray();
    return db.fileBytes(TestDatabase::Db::Log);
}

} // namespace

class TstDataServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void picturesInPiecesOfAnySize_data();
    void picturesInPiecesOfAnySize();
    void bytesAfterThePackageAreIgnoredAndTheSenderIsDisconnected();
    void successIsReportedOnlyOnceEveryFileIsWritten();
    void secondSenderWaitsItsTurn();
    void backToBackSendersAreAllServed();
    void senderIsJudgedByWhatItSends_data();
    void senderIsJudgedByWhatItSends();
    void waitingSendersHaveADeadline();
    void incompletePackagesWriteNothing_data();
    void incompletePackagesWriteNothing();
    void writeFailureIsReported();
    void databasePackage_data();
    void databasePackage();
    void configurationReplacesTheLanguageFolder();
    void configurationFailureKeepsTheFolder();
    void unsafeNamesRefuseThePackage_data();
    void unsafeNamesRefuseThePackage();
    void noWriteGoesThroughALink();
    void malformedPackages_data();
    void malformedPackages();
    void dataPackageInstallsTheDatabase();
    void dataPackageDatabaseFolder_data();
    void dataPackageDatabaseFolder();
    void installedFilesKeepTheirModes();
    void listening();
    void localIp();

private:
    // Null while the _data slots run, as QtTest calls them outside init and cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void TstDataServer::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // Index 0 makes the server place configuration packages in kConfig.
    UIData::getInstance()->m_languageIndex = 0;
    QVERIFY(QDir().mkpath(kAssets));
}

void TstDataServer::cleanup()
{
    m_db.reset();
}

void TstDataServer::picturesInPiecesOfAnySize_data()
{
    QTest::addColumn<int>("piece");
    QTest::newRow("one write") << 0;
    // Can split the header, the names and the lengths at any position, so the server has to
    // collect them over several reads.
    QTest::newRow("one byte per write") << 1;
    QTest::newRow("pieces of 1000") << 1000;
}

void TstDataServer::picturesInPiecesOfAnySize()
{
    QFETCH(int, piece);
    Receiver r;
    QVERIFY(r.server.isListening());
    QVERIFY(deliver(r, picturesPackage(), piece));
    checkPictures(m_db->dir());
    QCOMPARE(r.errors.count(), 0);
    QCOMPARE(r.connected.count(), 1);
    QCOMPARE(r.connected.first().at(0).toString(), QStringLiteral("127.0.0.1"));
    // Nothing of the staging is left.
    QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss", "top.txt"}));
}

void TstDataServer::bytesAfterThePackageAreIgnoredAndTheSenderIsDisconnected()
{
    Receiver r;
    Sender s;
    QVERIFY(s.open());
    // The sender never closes by itself. Both the result and the disconnect must therefore come
    // from the server finding the package's end by its announced size.
    s.write(picturesPackage() + QByteArray(10000, 'z'));
    QVERIFY(r.result());
    QTRY_VERIFY(s.closedByServer);
    checkPictures(m_db->dir());
    QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss", "top.txt"}));
}

void TstDataServer::successIsReportedOnlyOnceEveryFileIsWritten()
{
    Receiver r;
    QStringList seen;
    // Lists the files while the signal is being delivered. A look after deliver has returned could
    // not tell whether a file was written only after success had been reported.
    connect(&r.server, &DataServer::disconnected, this, [&](bool ok) {
        if (ok)
            seen = filesUnder(kAssets);
    });
    QVERIFY(deliver(r, picturesPackage()));
    QCOMPARE(seen, (QStringList{"img/B.png", "img/a.png", "img/yuv/noinput.yuv", "top.txt"}));
}

void TstDataServer::secondSenderWaitsItsTurn()
{
    Receiver r;
    const QByteArray bytes = picturesPackage();
    Sender first;
    QVERIFY(first.open());
    // An unfinished package keeps the turn with the first sender.
    first.write(bytes.left(1000));
    QTRY_COMPARE(r.connected.count(), 1);

    // It sends all and closes while the first is served: held, then served.
    Sender second;
    QVERIFY(second.open());
    second.write(package(3, {{"second.txt", "2"}}));
    second.close();
    // Time for a turn given too early to show. connected is emitted when a sender's turn starts
    // and not when its socket is accepted, so the count stays at 1.
    QTest::qWait(200);
    QCOMPARE(r.connected.count(), 1);
    QVERIFY(r.done.isEmpty());

    first.write(bytes.mid(1000));
    first.close();
    // Two results are taken: the first sender's package ends first, then the one that was held.
    QVERIFY(r.result());
    QVERIFY(r.result());
    QCOMPARE(r.connected.count(), 2);
    checkPictures(m_db->dir());
    QCOMPARE(m_db->dir().readFile(kAssets + "/second.txt"), QByteArray("2"));
}

// A sender that connects right as the previous one finished is served, not
// turned away.
void TstDataServer::backToBackSendersAreAllServed()
{
    Receiver r;
    QList<Sender *> senders;
    for (int i = 0; i < 20; ++i) {
        // Parented to the test object, so the senders are still released if a failed check leaves
        // the function early.
        auto *s = new Sender(this);
        senders << s;
        QVERIFY(s->open());
        s->write(package(3, {{"n" + QByteArray::number(i) + ".txt", QByteArray::number(i)}}));
        s->close();
        // Done on its side: the next one comes at once, whatever the server
        // is still doing with this one.
        QTRY_COMPARE(s->socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!s->closedByServer);
    }
    // Results are collected only after all 20 have sent, so none of the packages may have been
    // lost or refused on the way.
    for (int i = 0; i < 20; ++i)
        QVERIFY2(r.result(), qPrintable(QString::number(i)));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(m_db->dir().readFile(kAssets + QStringLiteral("/n%1.txt").arg(i)), QByteArray::number(i));
    qDeleteAll(senders);
}

// The sender served is judged by what it sends over each window of its
// turn (64 KiB/s over 30 s) and by its silence (30 s), never by the size it
// announces.
void TstDataServer::senderIsJudgedByWhatItSends_data()
{
    QTest::addColumn<qint64>("minRate");
    QTest::addColumn<QByteArray>("first");
    // Sent 25 s into the turn: no silence of 30 s.
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<QString>("error");
    const QByteArray p = picturesPackage();
    // The header takes 76 bytes and the entry head 72, which with 1000 bytes of content and the
    // later single byte makes the 1149 of the message. At 64 KiB/s a 30 s window would need
    // 1966080.
    QTest::newRow("a trickle behind 1 GiB announced")
        << DataServer::kMinBytesPerSecond
        << header(3, 1, 1 << 30) + entryHead("big.bin", (1 << 30) - 72) + QByteArray(1000, 'x')
        << QByteArray("x") << QString::fromUtf8("发送方过慢：最近 30 秒只收到 1149 字节，连接已断开");
    // At 1 byte/s a window needs only 30 bytes, which the first 1000 exceed. Only the silence can
    // end this turn, and the message reports 0 bytes for it.
    QTest::newRow("silence after a start") << qint64(1) << p.left(1000) << QByteArray()
                                           << QString::fromUtf8("发送方过慢：最近 30 秒只收到 0 字节，连接已断开");
    // An empty error text marks the row whose package has to arrive whole.
    QTest::newRow("enough in every window") << qint64(1) << p.left(1000) << QByteArray() << QString();
}

void TstDataServer::senderIsJudgedByWhatItSends()
{
    QFETCH(qint64, minRate);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, later);
    QFETCH(QString, error);
    Receiver r;
    r.useTestClock();
    r.server.setProgressLimits(DataServer::kProgressWindowMs, minRate, DataServer::kIdleMs);
    const QByteArray p = picturesPackage();
    Sender s;
    QVERIFY(s.open());
    s.write(first);
    // Waits until the server has counted the bytes; if the clock moved sooner, they would be
    // credited to a later time.
    QTRY_COMPARE(r.server.received(), qint64(first.size()));
    if (error.isEmpty()) {
        // Another piece within the window, and the next one after it.
        r.clockMs = 20000;
        s.write(p.mid(first.size(), 1000));
        QTRY_COMPARE(r.server.received(), qint64(first.size() + 1000));
        // The first 30 s window is over and has been judged once. The last bytes came at 20 s,
        // only 15 s ago, so the silence limit does not apply either.
        r.clockMs = 35000;
        QTRY_COMPARE(r.server.judgedWindows(), 1);
        QVERIFY(r.done.isEmpty());
        s.write(p.mid(first.size() + 1000));
        s.close();
        QVERIFY(r.result());
        checkPictures(m_db->dir());
        return;
    }
    if (!later.isEmpty()) {
        // One byte at 25 s leaves just 5 s of silence at 30 s, so the row can fail only by its
        // rate.
        r.clockMs = 25000;
        s.write(later);
        QTRY_COMPARE(r.server.received(), qint64(first.size() + later.size()));
    }
    // Exactly 30 s, the full length of both limits, is already enough for the server to act.
    r.clockMs = 30000;
    QVERIFY(!r.result());
    QCOMPARE(r.errorLines(), QStringList{error});
    QTRY_VERIFY(s.closedByServer);
    // The bytes already received must not leave a file behind.
    QCOMPARE(filesUnder(kAssets), QStringList());
}

// A sender waiting for its turn is turned away when it has sent nothing
// for 30 s, or when it has waited too long (here 40 s); the one served goes on.
void TstDataServer::waitingSendersHaveADeadline()
{
    Receiver r;
    r.useTestClock();
    r.server.setProgressLimits(DataServer::kProgressWindowMs, 1, DataServer::kIdleMs);
    // Longer than the 30 s silence limit, so the two reasons for turning a waiting sender away
    // come at different times.
    r.server.setMaxWaitMs(40000);
    const QByteArray p = picturesPackage();
    Sender served;
    QVERIFY(served.open());
    served.write(p.left(1000));
    QTRY_COMPARE(r.server.received(), qint64(1000));
    // Both of the next senders connect at clock 0. This one sends nothing, while the other has its
    // whole package on the way.
    Sender silent;
    QVERIFY(silent.open());
    Sender patient;
    QVERIFY(patient.open());
    patient.write(package(3, {{"patient.txt", "p"}}));
    QTRY_COMPARE(r.server.waitingSenders(), 2);
    // The one served sends a piece now and then, enough to go on.
    const auto servedSends = [&](qint64 at, int upTo) {
        // The server's own count gives the next offset, and upTo is the total afterwards:
        // servedSends(20000, 2000) sends bytes 1000 to 1999 at 20 s.
        r.clockMs = at;
        served.write(p.mid(int(r.server.received()), upTo - int(r.server.received())));
        QTRY_COMPARE(r.server.received(), qint64(upTo));
    };

    servedSends(20000, 2000);
    servedSends(29000, 3000);
    // The silent sender has passed its 30 s. The patient one has sent its data and waited 31 of
    // its 40 s, and the one served sent something 2 s ago.
    r.clockMs = 31000;
    QTRY_VERIFY(silent.closedByServer);
    QCOMPARE(r.server.waitingSenders(), 1);
    QVERIFY(!patient.closedByServer);
    servedSends(39000, 4000);
    // Having sent everything does not help the patient sender: 41 s of waiting exceed the 40 s
    // allowed. The served one was last heard at 39 s.
    r.clockMs = 41000;
    QTRY_VERIFY(patient.closedByServer);
    QCOMPARE(r.server.waitingSenders(), 0);

    served.write(p.mid(4000));
    served.close();
    QVERIFY(r.result());
    checkPictures(m_db->dir());
    // Only the served sender ever got a turn; being accepted and then turned away while waiting
    // does not count as connected.
    QCOMPARE(r.connected.count(), 1);
    QVERIFY(!QFile::exists(kAssets + "/patient.txt"));
}

void TstDataServer::incompletePackagesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("silent");
    const QByteArray p = picturesPackage();
    // Ends inside the 76-byte header, before the server can know how much to expect.
    QTest::newRow("40 bytes then close") << p.left(40) << false;
    QTest::newRow("header and half the body then close") << p.left(p.size() / 2) << false;
    // Every file but the last is complete at this point, and still none may be written.
    QTest::newRow("all but the last byte then close") << p.left(p.size() - 1) << false;
    QTest::newRow("a silent sender is dropped") << p.left(p.size() / 2) << true;
}

void TstDataServer::incompletePackagesWriteNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, silent);
    Receiver r;
    r.useTestClock();
    Sender s;
    QVERIFY(s.open());
    s.write(bytes);
    if (silent) {
        QTRY_COMPARE(r.server.received(), qint64(bytes.size()));
        // Moves the clock by the whole silence limit while the connection stays open, so the
        // server has to end it.
        r.clockMs = DataServer::kIdleMs;
    } else {
        s.close();
    }
    QVERIFY(!r.result());
    if (silent) {
        QTRY_VERIFY(s.closedByServer);
        // A dropped sender is reported with a message. One that closes early only gives a failed
        // result, as the other branch checks.
        QCOMPARE(r.errors.count(), 1);
    } else {
        QCOMPARE(r.errors.count(), 0);
    }
    QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss"}));
    QCOMPARE(filesUnder(kAssets), QStringList());
    // The next sender starts afresh.
    QVERIFY(deliver(r, picturesPackage(), 0));
    checkPictures(m_db->dir());
}

void TstDataServer::writeFailureIsReported()
{
    // A folder where the package has a file.
    QVERIFY(QDir().mkpath(kAssets + "/top.txt/inside"));
    Receiver r;
    // The blocked name belongs to the last entry, so the three files before it must be held back
    // too.
    QVERIFY(!deliver(r, picturesPackage()));
    QCOMPARE(r.errorLines(), QStringList{"Writing file failed: top.txt"});
    // All or nothing: none of the package's files is placed.
    QCOMPARE(filesUnder(kAssets), QStringList());
    QVERIFY(QFileInfo(kAssets + "/top.txt/inside").isDir());
    QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss", "top.txt"}));
}

void TstDataServer::databasePackage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("error");

    const QByteArray other = TestDatabase::shippedWith(
        "INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (42, 'arrived', 1, 0, 0)");
    QVERIFY(!other.isEmpty());
    // The entry's name is a path from another machine. For this type it does not decide the
    // target: the content replaces the local database.
    QTest::newRow("one database") << package(0, {{"/far/away/Trivane.db", other}}, "Trivane.db") << true << QString();
    QTest::newRow("two entries") << package(0, {{"a.db", other}, {"b.db", other}}, "Trivane.db") << false
                                 << "file error, db file is not 1";
    // The asterisk stands for any one message, as the wording is not compared.
    QTest::newRow("not a database") << package(0, {{"Trivane.db", QByteArray(4096, 'x')}}, "Trivane.db") << false
                                    << QString("*");
    // Still begins with a proper SQLite header but lacks half its bytes, so a look at the header
    // alone would not be enough to refuse it.
    QByteArray broken = other;
    broken.truncate(broken.size() / 2);
    QTest::newRow("half a database") << package(0, {{"Trivane.db", broken}}, "Trivane.db") << false << QString("*");
}

void TstDataServer::databasePackage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, installed);
    QFETCH(QString, error);
    // Taken before the delivery, since it serves both outcomes: the expected backup after an
    // install, and the unchanged database after a refusal.
    const QByteArray before = m_db->fileBytes();
    Receiver r;
    QCOMPARE(deliver(r, bytes), installed);
    const QStringList dbFolder = entriesIn("Resources/data/database");
    if (installed) {
        QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 42"), QStringLiteral("arrived"));
        QCOMPARE(m_db->dir().readFile("Resources/data/database/Trivane_bak.db"), before);
        QCOMPARE(r.errors.count(), 0);
    } else {
        QCOMPARE(m_db->fileBytes(), before);
        QCOMPARE(r.errors.count(), 1);
        if (error != QLatin1String("*"))
            QCOMPARE(r.errorLines().first(), error);
        // A refused package must not touch the backup either, so none may appear.
        QVERIFY(!dbFolder.contains("Trivane_bak.db"));
    }
    // No staged file is left beside the database.
    for (const QString &name : dbFolder)
        QVERIFY2(!name.contains("package"), qPrintable(name));
}

void TstDataServer::configurationReplacesTheLanguageFolder()
{
    // old.json and sub/deep.json are not in the package and must disappear: the folder is replaced
    // as a whole, not merged.
    QVERIFY(m_db->dir().writeFile(kConfig + "/old.json", "old"));
    QVERIFY(m_db->dir().writeFile(kConfig + "/keep.json", "before"));
    QVERIFY(m_db->dir().writeFile(kConfig + "/sub/deep.json", "deep"));
    QVERIFY(m_db->dir().writeFile("Resources/data/Project/config/en/en.json", "en"));
    Receiver r;
    // Packed under another language: written into this one's folder.
    QVERIFY(deliver(r, package(2, {{"keep.json", "after"}, {"new.json", "new"}}, "en")));
    QCOMPARE(filesUnder(kConfig), (QStringList{"keep.json", "new.json"}));
    QCOMPARE(m_db->dir().readFile(kConfig + "/keep.json"), QByteArray("after"));
    // Neither a staging folder nor a copy of the replaced one may stay beside the language
    // folders.
    QCOMPARE(entriesIn("Resources/data/Project/config"), (QStringList{"en", "zh_cn"}));
    QCOMPARE(m_db->dir().readFile("Resources/data/Project/config/en/en.json"), QByteArray("en"));

    // A missing folder is made.
    QVERIFY(QDir(kConfig).removeRecursively());
    QVERIFY(deliver(r, package(2, {{"a.json", "a"}}, "zh_cn")));
    QCOMPARE(filesUnder(kConfig), QStringList{"a.json"});
}

void TstDataServer::configurationFailureKeepsTheFolder()
{
    QVERIFY(m_db->dir().writeFile(kConfig + "/old.json", "old"));
    Receiver r;
    // "a" is a file, so "a/b" cannot be made: nothing of the package is used.
    QVERIFY(!deliver(r, package(2, {{"new.json", "new"}, {"a", "file"}, {"a/b", "b"}}, "zh_cn")));
    QCOMPARE(r.errorLines(), QStringList{"Open file failed: a/b"});
    QCOMPARE(filesUnder(kConfig), QStringList{"old.json"});
    // The partly filled staging folder has to be gone as well.
    QCOMPARE(entriesIn("Resources/data/Project/config"), QStringList{"zh_cn"});
}

void TstDataServer::unsafeNamesRefuseThePackage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("name");
    // Type 0 is left out because its entry name does not become a path. These three place files by
    // name below a folder.
    for (int type : {2, 3, 4}) {
        // Not all of these lead out of the folder: an empty name, a single dot, a double slash and
        // a backslash are refused as well.
        for (const char *name : {"..", "../x", "img/../../x", "/x", "a\\b", "", ".", "img//x", "../sentinel"}) {
            QTest::addRow("type %d \"%s\"", type, name) << type << QByteArray(name);
        }
    }
}

void TstDataServer::unsafeNamesRefuseThePackage()
{
    QFETCH(int, type);
    QFETCH(QByteArray, name);
    // The folder below which this type's entries are placed; the names are meant relative to it.
    const QString target = type == 2 ? kConfig : type == 3 ? kAssets : QStringLiteral("Resources/data");
    // Three marker files with different contents, in the target, beside it and at the top of the
    // test directory, show which one a stray write would have hit.
    QVERIFY(m_db->dir().writeFile(target + "/sentinel", "inside"));
    QVERIFY(m_db->dir().writeFile(target + "/../sentinel", "beside"));
    QVERIFY(m_db->dir().writeFile("sentinel", "top"));
    const QStringList before = entriesIn(target);
    Receiver r;
    // Harmless entries stand before and after the bad one. Skipping only the bad name would leave
    // ok.txt or later.txt behind and fail the comparison with the earlier listing.
    QVERIFY(!deliver(r, package(type, {{"ok.txt", "ok"}, {name, "evil"}, {"later.txt", "later"}})));
    QCOMPARE(r.errors.count(), 1);
    QCOMPARE(entriesIn(target), before);
    QCOMPARE(m_db->dir().readFile(target + "/sentinel"), QByteArray("inside"));
    QCOMPARE(m_db->dir().readFile(target + "/../sentinel"), QByteArray("beside"));
    QCOMPARE(m_db->dir().readFile("sentinel"), QByteArray("top"));
    QVERIFY(!QFile::exists("/x"));
}

void TstDataServer::noWriteGoesThroughALink()
{
    QVERIFY(m_db->dir().writeFile("outside/keep.txt", "outside"));
    // One link leads to a folder and the next to a file, which covers an entry placed below a link
    // and an entry whose own name is a link.
    QVERIFY(QFile::link(m_db->dir().filePath("outside"), m_db->dir().filePath(kAssets + "/pics")));
    QVERIFY(QFile::link(m_db->dir().filePath("outside/keep.txt"), m_db->dir().filePath(kAssets + "/top.txt")));
    Receiver r;
    QVERIFY(!deliver(r, package(3, {{"pics/x", "x"}})));
    QVERIFY(!deliver(r, package(3, {{"top.txt", "over"}})));
    // The link's target must have neither gained a file nor lost its content.
    QCOMPARE(entriesIn("outside"), QStringList{"keep.txt"});
    QCOMPARE(m_db->dir().readFile("outside/keep.txt"), QByteArray("outside"));
}

void TstDataServer::malformedPackages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("cap");
    const QByteArray a = entry("a.txt", "aaaa");
    QTest::newRow("count 0") << header(3, 0, 0) << qint64(0x7fffffff);
    // The announced 80 bytes are the 72 of the entry head and 8 of content, while the entry claims
    // 100.
    QTest::newRow("entry past the end") << header(3, 1, 80) + entryHead("a.txt", 100) + QByteArray(8, 'a')
                                        << qint64(0x7fffffff);
    QTest::newRow("negative length") << header(3, 1, 80) + entryHead("a.txt", -1) + QByteArray(8, 'a')
                                     << qint64(0x7fffffff);
    // 64 characters fill the name field completely and leave no room for the closing zero.
    QTest::newRow("unterminated name") << header(3, 1, 72) + entryHead(QByteArray(64, 'n'), 0) << qint64(0x7fffffff);
    // The cap is one byte below the announced size, so the package is refused by its header.
    QTest::newRow("size over the cap") << header(3, 1, a.size()) + a << qint64(a.size() - 1);
    // The first entry is sound. The second claims 5 bytes where only 4 are left, so the check has
    // to hold for later entries too.
    QTest::newRow("second entry past the end")
        << header(3, 2, 2 * a.size()) + a + entryHead("b.txt", 5) + "bbbb" << qint64(0x7fffffff);
    QTest::newRow("type 1") << package(1, {{"a.txt", "a"}}) << qint64(0x7fffffff);
    QTest::newRow("type 9") << package(9, {{"a.txt", "a"}}) << qint64(0x7fffffff);
}

void TstDataServer::malformedPackages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, cap);
    Receiver r;
    // Set before the sender connects, so that it applies from the first header.
    r.server.setMaxPacketSize(cap);
    Sender s;
    QVERIFY(s.open());
    s.write(bytes);
    QVERIFY(!r.result());
    QCOMPARE(r.errors.count(), 1);
    // The server does not wait for the rest.
    QTRY_VERIFY(s.closedByServer);
    QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss"}));
    QCOMPARE(filesUnder(kAssets), QStringList());
}

void TstDataServer::dataPackageInstallsTheDatabase()
{
    const QByteArray other = TestDatabase::shippedWith(
        "INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (43, 'whole', 1, 0, 0)");
    const QByteArray before = m_db->fileBytes();
    Receiver r;
    // Entry names of this type start below Resources/data, so one package can carry both assets
    // and the database.
    QVERIFY(!deliver(r, package(4, {{"assets/a.txt", "a"}, {"database/Trivane.db", QByteArray(2048, 'x')}})));
    QCOMPARE(r.errors.count(), 1);
    QCOMPARE(m_db->fileBytes(), before);
    // All or nothing: the file beside the refused database is not placed.
    QVERIFY(!QFile::exists(kAssets + "/a.txt"));

    // The same server takes the next package normally after a refusal, here with the database
    // ahead of the other file.
    QVERIFY(deliver(r, package(4, {{"database/Trivane.db", other}, {"assets/b.txt", "b"}})));
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 43"), QStringLiteral("whole"));
    // The refused package changed nothing, so the backup still equals the database from the start
    // of the case.
    QCOMPARE(m_db->dir().readFile("Resources/data/database/Trivane_bak.db"), before);
    QCOMPARE(entriesIn("Resources/data").filter(QStringLiteral("package")), QStringList());
}

// Under database/ only the two databases are installed, each checked: a
// journal (which the checked install never sees) is skipped; the backup's
// name is the install's own and, like a log database that is no database,
// refuses the package.
void TstDataServer::dataPackageDatabaseFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    // accepted is the result of the whole package, while placed tells whether the log database was
    // replaced. A skipped entry gives true and false.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("placed");
    const QByteArray evil = TestDatabase::shippedWith("UPDATE dp_user SET password = 'owned'");
    QTest::newRow("a journal is skipped") << QByteArray("database/Trivane.db-journal") << evil << true << false;
    QTest::newRow("a backup refuses the package") << QByteArray("database/Trivane_bak.db") << evil << false << false;
    QTest::newRow("any other name is skipped") << QByteArray("database/sub/x.db") << evil << true << false;
    QTest::newRow("a log database that is none") << QByteArray("database/Trivane_Log.db") << QByteArray(4096, 'g')
                                                 << false << false;
    QTest::newRow("the main database as the log one") << QByteArray("database/Trivane_Log.db") << evil << false
                                                      << false;
    // Readable as a log database, but the trigger would empty the table after every insert, so
    // extra schema objects have to be refused as well.
    QTest::newRow("a log database with a trigger")
        << QByteArray("database/Trivane_Log.db")
        << logDatabaseWith("CREATE TRIGGER t AFTER INSERT ON dp_op_log BEGIN DELETE FROM dp_op_log; END;") << false
        << false;
    // The row with id 777 is what the case looks for to see that this file, and not the old one,
    // is in place.
    QTest::newRow("a log database") << QByteArray("database/Trivane_Log.db")
                                    << logDatabaseWith("INSERT INTO dp_op_log (id) VALUES (777)") << true << true;
}

void TstDataServer::dataPackageDatabaseFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    QFETCH(bool, placed);
    const QByteArray main = m_db->fileBytes();
    const QByteArray log = m_db->fileBytes(TestDatabase::Db::Log);
    Receiver r;
    // c.txt travels along as a witness. It must be placed exactly when the package is accepted,
    // which shows that a skipped entry does not stop the others.
    QCOMPARE(deliver(r, package(4, {{"assets/c.txt", "c"}, {name, content}})), accepted);
    // None of the rows may change the main database, whatever name the entry carries.
    QCOMPARE(m_db->fileBytes(), main);
    QCOMPARE(QFile::exists(kAssets + "/c.txt"), accepted);
    QCOMPARE(m_db->fileBytes(TestDatabase::Db::Log) != log, placed);
    if (placed)
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_op_log WHERE id = 777", TestDatabase::Db::Log), QString("1"));
    const QStringList dbFolder = entriesIn("Resources/data/database");
    for (const QString &n : dbFolder)
        QVERIFY2(!n.contains("journal") && !n.contains("package") && n != "sub" && n != "Trivane_bak.db",
                 qPrintable(n));
}

// A replaced file keeps its mode; so does the language folder and its files.
void TstDataServer::installedFilesKeepTheirModes()
{
    QVERIFY(m_db->dir().writeFile(kAssets + "/img/a.png", "old"));
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(kAssets + "/img/a.png", mode));
    QVERIFY(m_db->dir().writeFile(kConfig + "/keep.json", "before"));
    const QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Adds the execute bits to the file mode, since a folder cannot be entered without them.
    const QFile::Permissions dirMode = fileMode | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(kConfig + "/keep.json", fileMode));
    QVERIFY(QFile::setPermissions(kConfig, dirMode));
    Receiver r;
    QVERIFY(deliver(r, picturesPackage()));
    // The mask keeps the owner, group and other bits. It leaves out 0x0700, Qt's bits for the
    // current user, which depend on who runs the test.
    QCOMPARE(QFile::permissions(kAssets + "/img/a.png") & 0x7077, mode & 0x7077);
    QVERIFY(deliver(r, package(2, {{"keep.json", "after"}}, "zh_cn")));
    QCOMPARE(m_db->dir().readFile(kConfig + "/keep.json"), QByteArray("after"));
    QCOMPARE(QFile::permissions(kConfig + "/keep.json") & 0x7077, fileMode & 0x7077);
    QCOMPARE(QFile::permissions(kConfig) & 0x7077, dirMode & 0x7077);
}

void TstDataServer::listening()
{
    QTcpServer squatter;
    // Holds the port, so the start in Receiver's constructor fails and has to be reported.
    QVERIFY(squatter.listen(QHostAddress::AnyIPv4, kPort));
    {
        Receiver r;
        QVERIFY(!r.server.isListening());
        QCOMPARE(r.startErrors.count(), 1);
        QVERIFY(!r.startErrors.first().at(0).toString().isEmpty());
        squatter.close();
        // The same server object can be started again once the port is free.
        r.server.startServer();
        QVERIFY(r.server.isListening());
        // Starting while already listening must not count as an error: the count stays at the 1
        // from the failed start.
        r.server.startServer();
        QCOMPARE(r.startErrors.count(), 1);

        // Closing during an upload drops it.
        Sender s;
        QVERIFY(s.open());
        s.write(picturesPackage().left(500));
        QTRY_COMPARE(r.connected.count(), 1);
        r.server.stopServer();
        QVERIFY(!r.server.isListening());
        // Stopping ends the unfinished package with a failed result instead of leaving it without
        // one.
        QVERIFY(!r.result());
        QTRY_VERIFY(s.closedByServer);
        QCOMPARE(entriesIn(kAssets), (QStringList{"img", "qss"}));
    QCOMPARE(filesUnder(kAssets), QStringList());
        Sender late;
        late.socket.connectToHost(QStringLiteral("127.0.0.1"), kPort);
        // With the listener closed, a new connection has to fail.
        QVERIFY(!late.socket.waitForConnected(2000));
    }
}

void TstDataServer::localIp()
{
    // The test's own network namespace has only the loopback.
    QCOMPARE(DataServer::getLocalIp(), QStringLiteral("127.0.0.1"));
}

// Runs with a QCoreApplication and so without a display; the server needs only an event loop.
QTEST_GUILESS_MAIN(TstDataServer)
#include "tst_dataserver.moc"
