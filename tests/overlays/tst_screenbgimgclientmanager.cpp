/*
 * Runs ScreenBGImgClientManager against fake nodes on loopback addresses and checks what arrives,
 * what is reported and what is left on disk. Each test lists the kept picture files first, starts
 * uploads with addTask, and finally expects the same list again, so a leaked temporary file fails
 * it. Results come through signalResult as an address and a code, and runningCount tells when the
 * uploads are over. The spy has to be connected before addTask, or a result reported at once would
 * be missed.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "deviceconfig/filetranscodec.h"
#include "overlays/screenbgimgclientmanager.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

namespace {

QStringList keptPictures()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("trivane_bg_*")}, QDir::Files);
}

// Fills the bytes in steps of 7 from the seed, so seed 1 gives 1, 8, 15 and seed 9 gives 9, 16,
// 23. Different seeds make pieces that were swapped between nodes show up, and the same call
// rebuilds the same bytes later.
QByteArray picture(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

} // namespace

class TstScreenBGImgClientManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachNodeGetsItsPieceAndOneResult();
    void failuresAreReportedOnce_data();
    void failuresAreReportedOnce();
    void destroyedWhileUploading();

private:
    // The uploads keep their pictures in the temporary folder: one of this
    // test's own, so that tests running meanwhile add none to it.
    QTemporaryDir m_tmp;
};

void TstScreenBGImgClientManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_tmp.isValid());
    // QDir::tempPath() reads TMPDIR when it is called, so this has to be set before the first
    // upload or listing; the next check confirms that it took effect.
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    QCOMPARE(QDir::tempPath(), m_tmp.path());
}

void TstScreenBGImgClientManager::eachNodeGetsItsPieceAndOneResult()
{
    FakeTcpNode nodeA;
    FakeTcpNode nodeB;
    // Both nodes can listen on the same port because each is bound to its own loopback address.
    // They must listen before addTask, or the connection would be refused.
    QVERIFY(nodeA.listen(QStringLiteral("127.0.0.5"), FileTransCodec::kFilePort));
    QVERIFY(nodeB.listen(QStringLiteral("127.0.0.6"), FileTransCodec::kFilePort));
    const QStringList before = keptPictures();

    ScreenBGImgClientManager manager;
    QSignalSpy results(&manager, &ScreenBGImgClientManager::signalResult);
    QObject canvas;
    const QByteArray a = picture(200000, 1);
    QByteArray b = picture(1000, 9);
    manager.addTask(&canvas, nodeA.address(), a.constData(), a.size());
    manager.addTask(&canvas, nodeB.address(), b.constData(), b.size());
    // The bytes were copied: the caller may free them at once.
    b.fill('x');
    QCOMPARE(manager.runningCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(manager.runningCount(), 0, 10000);

    QCOMPARE(results.size(), 2);
    // The uploads may finish in either order, so results are compared by address. Two results for
    // one node would leave a single key here and fail the comparison.
    QMap<QString, int> byIp;
    for (const QList<QVariant> &r : qAsConst(results))
        byIp.insert(r.at(0).toString(), r.at(1).toInt());
    QCOMPARE(byIp, (QMap<QString, int>{{nodeA.address(), ScreenBGImgClientManager::kUploaded},
                                       {nodeB.address(), ScreenBGImgClientManager::kUploaded}}));
    QTRY_COMPARE(nodeA.received().size(), 1);
    QTRY_COMPARE(nodeB.received().size(), 1);
    // The bytes can arrive in several parts, so the full length, head plus 200000, is waited for
    // before the content is compared.
    QTRY_COMPARE(nodeA.received().first().size(), FileTransCodec::kHeadSize + a.size());
    QTRY_COMPARE(nodeB.received().first().size(), FileTransCodec::kHeadSize + 1000);
    QCOMPARE(nodeA.received().first(), FileTransCodec::buildHead(FileTransCodec::kLogoCode, a.size()) + a);
    QCOMPARE(nodeB.received().first(), FileTransCodec::buildHead(FileTransCodec::kLogoCode, 1000) + picture(1000, 9));
    QCOMPARE(keptPictures(), before);
}

void TstScreenBGImgClientManager::failuresAreReportedOnce_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("error");
    QTest::newRow("no node listens") << "127.0.0.9" << true << 100 << int(ScreenBGImgClientManager::kUploadFailed);
    QTest::newRow("not an address") << "node-1" << true << 100 << int(ScreenBGImgClientManager::kUploadFailed);
    // The last two rows give no usable picture, through a null pointer and a size of -1, and
    // expect a different code from an upload that was tried and failed.
    QTest::newRow("no bytes") << "127.0.0.9" << false << 100 << int(ScreenBGImgClientManager::kNoPicture);
    QTest::newRow("a negative size") << "127.0.0.9" << true << -1 << int(ScreenBGImgClientManager::kNoPicture);
}

void TstScreenBGImgClientManager::failuresAreReportedOnce()
{
    QFETCH(QString, ip);
    QFETCH(bool, bytes);
    QFETCH(int, size);
    QFETCH(int, error);
    const QStringList before = keptPictures();
    ScreenBGImgClientManager manager;
    QSignalSpy results(&manager, &ScreenBGImgClientManager::signalResult);
    const QByteArray data = picture(100, 3);
    manager.addTask(nullptr, ip, bytes ? data.constData() : nullptr, size);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 5000);
    QTRY_COMPARE(manager.runningCount(), 0);
    // Everything the upload thread reported has been handled by now.
    QCoreApplication::processEvents();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().at(0).toString(), ip);
    QCOMPARE(results.first().at(1).toInt(), error);
    QCOMPARE(keptPictures(), before);
}

void TstScreenBGImgClientManager::destroyedWhileUploading()
{
    // A node that takes the connection but reads nothing holds the upload.
    FakeTcpNode node;
    node.setScript({FakeTcpNode::delay(2000)});
    QVERIFY(node.listen(QStringLiteral("127.0.0.7"), FileTransCodec::kFilePort));
    const QStringList before = keptPictures();
    {
        // The inner scope destroys the manager while its upload is still held.
        ScreenBGImgClientManager manager;
        // The size matters: a small picture could fit whole into the socket buffers, and its
        // upload could end although the node reads nothing.
        const QByteArray a = picture(8 * 1024 * 1024, 5);
        manager.addTask(nullptr, node.address(), a.constData(), a.size());
        QVERIFY(node.waitForConnections(1, 5000));
    }
    // Compared without waiting, so the kept file must be gone by the time the destructor returns.
    QCOMPARE(keptPictures(), before);
}

QTEST_GUILESS_MAIN(TstScreenBGImgClientManager)
#include "tst_screenbgimgclientmanager.moc"
