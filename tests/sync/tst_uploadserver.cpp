#include <QtTest>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include "db/uidata.h"
#include "sync/dataserver.h"
#include "sync/projectpackagecodec.h"
#include "sync/uploadserver.h"
#include "tests/support/stubbornreceiver.h"
#include "tests/support/testdatabase.h"

namespace {

const quint16 kPort = 8861;
const QString kAssets = QStringLiteral("Resources/data/assets");

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    rng.fillRange(reinterpret_cast<quint32 *>(out.data()), size / 4);
    return out;
}

struct Run
{
    UploadServer worker;
    QSignalSpy lines{&worker, &UploadServer::occurrError};
    QSignalSpy finished{&worker, &UploadServer::serverFinish};
    QSignalSpy progress{&worker, &UploadServer::signalProgress};

    QStringList texts() const
    {
        QStringList out;
        for (const QList<QVariant> &args : lines)
            out << args.at(0).toString();
        return out;
    }
    bool waitFinished()
    {
        return finished.count() > 0 || finished.wait(20000);
    }
};

} // namespace

class TstUploadServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void picturesRoundTrip();
    void databaseRoundTrip();
    void nothingListening();
    void refusedBeforeConnecting_data();
    void refusedBeforeConnecting();
    void receiverTrouble_data();
    void receiverTrouble();
    void stopEndsATransfer();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TstUploadServer::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    UIData::getInstance()->m_languageIndex = 0;
}

void TstUploadServer::cleanup()
{
    m_db.reset();
}

void TstUploadServer::picturesRoundTrip()
{
    TestWorkDir &dir = m_db->dir();
    const QByteArray yuv = randomBytes(256 * 144 * 3 / 2, 1);
    const QByteArray big = randomBytes(3 * 1024 * 1024 + 17, 2);
    QVERIFY(dir.writeFile("send/img/yuv/noinput.yuv", yuv));
    QVERIFY(dir.writeFile("send/img/B.png", big));
    QVERIFY(dir.writeFile("send/img/a.png", "a"));
    QVERIFY(dir.writeFile("send/top.txt", "top\n"));
    QVERIFY(dir.writeFile("send/.hidden", "secret"));

    DataServer server;
    server.setPort(kPort);
    server.startServer();
    QSignalSpy done(&server, &DataServer::disconnected);
    Run run;
    run.worker.setUploadInfo(dir.filePath("send"), ProjectPackageCodec::kTypePictures);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.worker.isBusy());
    // A second start while busy does nothing.
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.waitFinished());
    QVERIFY(done.count() > 0 || done.wait(20000));
    QCOMPARE(done.first().at(0).toBool(), true);
    QCOMPARE(run.texts(), (QStringList{"127.0.0.1: 连接成功", "127.0.0.1: 发送成功"}));
    QCOMPARE(run.finished.count(), 1);
    QVERIFY(!run.worker.isBusy());

    QCOMPARE(dir.readFile(kAssets + "/img/yuv/noinput.yuv"), yuv);
    QCOMPARE(dir.readFile(kAssets + "/img/B.png"), big);
    QCOMPARE(dir.readFile(kAssets + "/img/a.png"), QByteArray("a"));
    QCOMPARE(dir.readFile(kAssets + "/top.txt"), QByteArray("top\n"));
    QVERIFY(!QFile::exists(kAssets + "/.hidden"));

    const qint64 total = 76 + 4 * 72 + yuv.size() + big.size() + 1 + 4;
    QVERIFY(run.progress.count() > 2);
    QCOMPARE(run.progress.last().at(0).toLongLong(), total);
    QCOMPARE(run.progress.last().at(1).toLongLong(), total);
    // The package file does not outlive the run.
    QVERIFY(!QFile::exists(run.worker.packagePathFor(ProjectPackageCodec::kTypePictures)));
}

void TstUploadServer::databaseRoundTrip()
{
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (5, 'kept', 1, 0, 0)"));
    DataServer server;
    server.setPort(kPort);
    server.startServer();
    QSignalSpy done(&server, &DataServer::disconnected);
    Run run;
    run.worker.setUploadInfo(m_db->path(), ProjectPackageCodec::kTypeDatabase);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.waitFinished());
    QVERIFY(done.count() > 0 || done.wait(20000));
    QCOMPARE(done.first().at(0).toBool(), true);
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 5"), QStringLiteral("kept"));
    QVERIFY(QFile::exists("Resources/data/database/Trivane_bak.db"));
}

void TstUploadServer::nothingListening()
{
    Run run;
    QVERIFY(m_db->dir().writeFile("send/a.txt", "a"));
    run.worker.setUploadInfo(m_db->dir().filePath("send"), ProjectPackageCodec::kTypePictures);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.waitFinished());
    QCOMPARE(run.texts(), QStringList{"127.0.0.1: 连接失败"});
}

void TstUploadServer::refusedBeforeConnecting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("no database") << 0 << QString() << qint64(0) << "文件数量为空";
    QTest::newRow("empty pictures folder") << 3 << QString() << qint64(0) << "文件数量为空";
    QTest::newRow("name over 63 bytes") << 3 << QString(64, 'n') << qint64(1) << "名称超过 63 字节：" + QString(64, 'n');
    QTest::newRow("file of 2 GiB") << 3 << "big.bin" << (qint64(1) << 31) << "文件超过 2147483647 字节：big.bin";
}

void TstUploadServer::refusedBeforeConnecting()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(QString, firstLine);
    QVERIFY(QDir().mkpath(m_db->dir().filePath("send")));
    if (!file.isEmpty()) {
        QVERIFY(m_db->dir().writeFile("send/" + file, QByteArray()));
        QFile f(m_db->dir().filePath("send/" + file));
        QVERIFY(f.resize(size));
    }
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::AnyIPv4, kPort));
    Run run;
    run.worker.setUploadInfo(type == 0 ? m_db->dir().filePath("missing.db") : m_db->dir().filePath("send"), type);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.waitFinished());
    QCOMPARE(run.texts(), (QStringList{firstLine, "文件打包错误！"}));
    QVERIFY(!listener.hasPendingConnections());
    QVERIFY(!listener.waitForNewConnection(100));
}

void TstUploadServer::receiverTrouble_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("receiver takes nothing") << int(StubbornReceiver::Never) << "127.0.0.1: 等待发送超时";
    QTest::newRow("receiver closes early") << int(StubbornReceiver::ReadThenClose) << "127.0.0.1: 发送错误";
}

void TstUploadServer::receiverTrouble()
{
    QFETCH(int, mode);
    QFETCH(QString, lastLine);
    QVERIFY(m_db->dir().writeFile("send/a.bin", QByteArray()));
    QFile f(m_db->dir().filePath("send/a.bin"));
    QVERIFY(f.resize(16 * 1024 * 1024));
    StubbornReceiver receiver{StubbornReceiver::Mode(mode), kPort};
    QVERIFY(receiver.isListening());
    Run run;
    run.worker.setUploadInfo(m_db->dir().filePath("send"), ProjectPackageCodec::kTypePictures);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QVERIFY(run.waitFinished());
    const QStringList lines = run.texts();
    QCOMPARE(lines.first(), QStringLiteral("127.0.0.1: 连接成功"));
    QCOMPARE(lines.last(), lastLine);
    QCOMPARE(lines.size(), 2);
}

void TstUploadServer::stopEndsATransfer()
{
    QVERIFY(m_db->dir().writeFile("send/a.bin", randomBytes(8 * 1024 * 1024, 3)));
    StubbornReceiver receiver(StubbornReceiver::Slow, kPort);
    QVERIFY(receiver.isListening());
    Run run;
    run.worker.setUploadInfo(m_db->dir().filePath("send"), ProjectPackageCodec::kTypePictures);
    run.worker.startUpload(QStringLiteral("127.0.0.1"), kPort);
    QTRY_VERIFY_WITH_TIMEOUT(receiver.received() > 0, 20000);
    run.worker.stop();
    QVERIFY(!run.worker.isBusy());
    QVERIFY(!run.worker.isRunning());
    QTRY_COMPARE(run.finished.count(), 1);
    QCOMPARE(run.texts(), (QStringList{"127.0.0.1: 连接成功", "127.0.0.1: 发送已停止"}));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.senderClosed(), 20000);
    QVERIFY(receiver.received() < 8 * 1024 * 1024);
    QCOMPARE(receiver.connections(), 1);
}

QTEST_GUILESS_MAIN(TstUploadServer)
#include "tst_uploadserver.moc"
