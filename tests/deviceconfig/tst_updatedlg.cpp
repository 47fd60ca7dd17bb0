/*
 * Drives the firmware upgrade dialog against scripted TCP nodes on loopback addresses and checks
 * what the user sees: row texts, progress bars and message boxes. A case builds an image, writes
 * it to a temporary folder, queues its path as the answer to the file chooser, then clicks the
 * start button. The dialog then runs one client per device, and the fake nodes decide by their
 * scripts whether a row ends in success, refusal, loss or a stall. Nodes have to listen before the
 * start click, and the notifier has to be installed before the chooser is clicked.
 */
#include <QtTest>

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtEndian>

#include "deviceconfig/updatedlg.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/firmwareimagebuilder.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"
#include "tests/support/threadids.h"

using Script = QVector<FakeTcpNode::Step>;

namespace {
// Builds the 20-byte answer the scripts send: word0 little-endian in bytes 0 to 3, result in bytes
// 16 to 19, and zeros between. reply(0, 5) is therefore sixteen zero bytes followed by 05 00 00
// 00.
QByteArray reply(quint32 word0, quint32 result)
{
    QByteArray b(20, '\0');
    qToLittleEndian<quint32>(word0, reinterpret_cast<uchar *>(b.data()));
    qToLittleEndian<quint32>(result, reinterpret_cast<uchar *>(b.data() + 16));
    return b;
}

// Script of a device that agrees to everything for a given number of data packets. accepting(2)
// takes 20 + 24 + 2 * 10795 = 21634 bytes and sends four replies. With fewer acks than the image
// needs packets, the upload is left waiting after the last scripted reply, which the stall test
// relies on.
Script accepting(int acks)
{
    Script s{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0)), FakeTcpNode::expect(24),
             FakeTcpNode::send(reply(0, 0))};
    // A data packet is 10795 bytes on the wire even when the module bytes left do not fill it:
    // 20000 bytes go out as two full-sized packets.
    for (int i = 0; i < acks; ++i)
        s << FakeTcpNode::expect(10795) << FakeTcpNode::send(reply(0, 0));
    return s;
}

// Numbers devices from 1, so row r of the dialog talks to 127.0.0.(r + 1). The distinct addresses
// let several nodes listen on the same port 9716. Type is the same for all, while ids run 49, 50,
// 51, which is what rowsPerDevice() uses to get different model texts.
QList<DevNode> devices(int n)
{
    QList<DevNode> list;
    for (int i = 1; i <= n; ++i) {
        DevNode d;
        d.ip = QStringLiteral("127.0.0.%1").arg(i);
        d.name = d.ip;
        d.type = 1;
        d.id = 48 + i;
        list << d;
    }
    return list;
}
} // namespace

// The temporary folder and the image counter last for the whole run, while the notifier is
// replaced for each test, so recorded boxes and file requests start empty every time.
class TstUpdateDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsPerDevice();
    void chooserSetsThePath();
    void unusableImagesStartNothing_data();
    void unusableImagesStartNothing();
    void threeDevicesEachWithItsOwnRow();
    void completesWhenTheLastModuleIsThere_data();
    void completesWhenTheLastModuleIsThere();
    void upgradeDuringARunIsRefused();
    void closingDuringAStalledUploadReturnsSoon();
    void statusTexts_data();
    void statusTexts();

private:
    QString writeImage(const QByteArray &bytes);
    void choose(UpdateDlg &dlg, const QString &path);

    QTemporaryDir m_dir;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // Number of images written so far; it keeps each image in a file of its own.
    int m_images = 0;
};

void TstUpdateDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_dir.isValid());
}

void TstUpdateDlg::init()
{
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
}

void TstUpdateDlg::cleanup()
{
    m_notifier.reset();
}

// Increments before use, giving fw1.bin, fw2.bin and so on, so no data row reads an image left by
// an earlier one.
QString TstUpdateDlg::writeImage(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("fw%1.bin").arg(++m_images));
    FirmwareImageBuilder::writeFile(path, bytes);
    return path;
}

void TstUpdateDlg::choose(UpdateDlg &dlg, const QString &path)
{
    // The answer is queued first because click() runs the connected slot before it returns. An
    // empty path stands for a cancelled chooser.
    m_notifier->answerNextFile(path);
    dlg.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
}

void TstUpdateDlg::rowsPerDevice()
{
    UpdateDlg dlg(devices(3));
    QCOMPARE(dlg.windowTitle(), QString("设备固件升级"));
    QTableWidget *t = dlg.table();
    QCOMPARE(t->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"序号", "IP", "型号", "进度", "状态"}));
    QCOMPARE(t->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(t->item(row, 0)->text(), QString::number(row + 1));
        QCOMPARE(t->item(row, 1)->text(), QStringLiteral("127.0.0.%1").arg(row + 1));
        QProgressBar *bar = dlg.progressBar(row);
        QVERIFY(bar);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), 100);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(dlg.statusText(row), QString());
        QCOMPARE(t->rowHeight(row), 22);
    }
    // Ids 49 and 51 give different models although both devices have type 1.
    QCOMPARE(t->item(0, 2)->text(), QString("K4703C"));
    QCOMPARE(t->item(2, 2)->text(), QString("K4703N"));
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TstUpdateDlg::chooserSetsThePath()
{
    UpdateDlg dlg(devices(1));
    const QString path = m_dir.filePath("chosen.bin");
    choose(dlg, path);
    QCOMPARE(m_notifier->fileRequests.size(), 1);
    QCOMPARE(m_notifier->fileRequests.first().caption, QString("升级文件"));
    QCOMPARE(m_notifier->fileRequests.first().filter, QString("Image (*.bin)"));
    QCOMPARE(dlg.imagePath(), path);
    QCOMPARE(dlg.findChild<QLineEdit *>("lineEdit")->text(), path);
    // Cancelling clears the earlier choice instead of keeping it, so a later start has no image.
    choose(dlg, QString()); // cancelled
    QCOMPARE(dlg.imagePath(), QString());
}

void TstUpdateDlg::unusableImagesStartNothing_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("chosen");
    // One builder serves two rows: the first takes 40 bytes of a one-module image, then the module
    // list is emptied for an image that is complete but has nothing to send.
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {100};
    QTest::newRow("no file chosen") << QByteArray() << false;
    QTest::newRow("truncated head") << b.build().left(40) << true;
    b.moduleSizes.clear();
    QTest::newRow("no modules") << b.build() << true;
}

void TstUpdateDlg::unusableImagesStartNothing()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, chosen);
    FakeTcpNode node;
    // The node would accept an upload, so a client started by mistake would show up as a
    // connection and not merely fail unnoticed.
    node.setScript(accepting(1));
    QVERIFY(node.listen(QStringLiteral("127.0.0.1"), 9716));
    UpdateDlg dlg(devices(1));
    if (chosen)
        choose(dlg, writeImage(image));
    dlg.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QString("错误"));
    QCOMPARE(m_notifier->boxes.first().text, QString("升级文件格式错误!"));
    QCOMPARE(dlg.clientCount(), 0);
    // Waits 200 ms for a connection that must not come; the client count alone would not show one
    // made and dropped before.
    QVERIFY(!node.waitForConnections(1, 200));
}

// Runs three outcomes at once to show that a result lands in the row of its own device and that
// one failure does not stop the others.
void TstUpdateDlg::threeDevicesEachWithItsOwnRow()
{
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {20000, 5000};
    const QString path = writeImage(b.build());

    FakeTcpNode ok, crc, lost;
    // The 25000 module bytes exceed two packets (2 * 10795 = 21590), so the good device needs
    // three acknowledgements.
    ok.setScript(accepting(3));
    // Refuses the 24-byte message with result 5 before any data packet, which is why this row's
    // bar stays at 0.
    crc.setScript(Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0)), FakeTcpNode::expect(24),
                         FakeTcpNode::send(reply(0, 5))});
    // Acknowledges one packet, takes the second and closes without answering it.
    lost.setScript(accepting(1) << FakeTcpNode::expect(10795) << FakeTcpNode::close());
    QVERIFY(ok.listen(QStringLiteral("127.0.0.1"), 9716));
    QVERIFY(crc.listen(QStringLiteral("127.0.0.2"), 9716));
    QVERIFY(lost.listen(QStringLiteral("127.0.0.3"), 9716));

    // Declared after the nodes, so it is destroyed before them and its clients never outlive the
    // sockets they talk to.
    UpdateDlg dlg(devices(3));
    choose(dlg, path);
    dlg.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(dlg.clientCount(), 3);
    QTRY_COMPARE(dlg.statusText(0), QString("升级成功,机器已自动重启！"));
    QTRY_COMPARE(dlg.statusText(1), QString("CRC校验错误"));
    QTRY_COMPARE(dlg.statusText(2), QString("连接错误"));
    QCOMPARE(dlg.progressBar(0)->value(), 100);
    QCOMPARE(dlg.progressBar(1)->value(), 0);
    // The lost device keeps the share it reached, and says it failed.
    QCOMPARE(dlg.progressBar(2)->value(), 78);
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstUpdateDlg::completesWhenTheLastModuleIsThere_data()
{
    QTest::addColumn<QVector<quint32>>("modules");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<int>("packets");
    // The empty second module adds no packet, so success has to come after the two packets of the
    // first.
    QTest::newRow("last module empty") << QVector<quint32> {20000, 0} << QByteArray() << 2;
    // Sending the tail too would make 23000 bytes, more than two packets can hold, so a third
    // packet would reveal it.
    QTest::newRow("bytes after the last module, not sent")
        << QVector<quint32> {20000} << QByteArray(3000, 'z') << 2;
}

void TstUpdateDlg::completesWhenTheLastModuleIsThere()
{
    QFETCH(QVector<quint32>, modules);
    QFETCH(QByteArray, trailing);
    QFETCH(int, packets);
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = modules;
    b.trailing = trailing;
    FakeTcpNode node;
    node.setScript(accepting(packets));
    QVERIFY(node.listen(QStringLiteral("127.0.0.1"), 9716));
    UpdateDlg dlg(devices(1));
    choose(dlg, writeImage(b.build()));
    dlg.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(dlg.clientCount(), 1);
    QTRY_COMPARE(dlg.statusText(0), QString("升级成功,机器已自动重启！"));
    QCOMPARE(dlg.progressBar(0)->value(), 100);
    // The exact byte count, 20 + 24 + 2 * 10795 = 21634, catches an extra packet that the success
    // text would hide.
    QTRY_COMPARE(node.received().value(0).size(), 20 + 24 + packets * 10795);
    QVERIFY(m_notifier->boxes.isEmpty());
}

// A second start is refused as long as any device is still busy, even if another has finished, and
// is allowed again once all have ended.
void TstUpdateDlg::upgradeDuringARunIsRefused()
{
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {20000};
    const QString path = writeImage(b.build());
    FakeTcpNode fast, slow;
    fast.setScript(accepting(2));
    // Acknowledges its first packet late, so a run is still going.
    slow.setScript(accepting(0) << FakeTcpNode::expect(10795) << FakeTcpNode::delay(1500)
                                << FakeTcpNode::send(reply(0, 0)) << FakeTcpNode::expect(10795)
                                << FakeTcpNode::send(reply(0, 0)));
    QVERIFY(fast.listen(QStringLiteral("127.0.0.1"), 9716));
    QVERIFY(slow.listen(QStringLiteral("127.0.0.2"), 9716));

    UpdateDlg dlg(devices(2));
    choose(dlg, path);
    QPushButton *start = dlg.findChild<QPushButton *>(QStringLiteral("pushButton"));
    start->click();
    QTRY_COMPARE(dlg.statusText(0), QString("升级成功,机器已自动重启！"));
    // Still empty because no data packet has been acknowledged yet; this confirms the run is
    // really going before the next click.
    QCOMPARE(dlg.statusText(1), QString());
    start->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"升级过程中!"});
    QCOMPARE(m_notifier->boxes.first().title, QString("提示"));
    QTRY_COMPARE(dlg.statusText(1), QString("升级成功,机器已自动重启！"));

    // Once all have ended, a new run starts from 0 with new clients.
    fast.setScript(Script{FakeTcpNode::expect(20)});
    slow.setScript(Script{FakeTcpNode::expect(20)});
    QTRY_VERIFY(dlg.progressBar(1)->value() == 100);
    start->click();
    // Compared without waiting: the bars have to be reset within the click itself.
    QCOMPARE(dlg.progressBar(0)->value(), 0);
    QCOMPARE(dlg.progressBar(1)->value(), 0);
    // Two connections per node: one from the first run and one from a new client.
    QVERIFY(fast.waitForConnections(2, 5000));
    QVERIFY(slow.waitForConnections(2, 5000));
    QTRY_COMPARE(dlg.statusText(0), QString("版本读取错误"));
}

// Destroys the dialog while both uploads wait for a reply, and requires that it neither blocks for
// long nor leaves threads behind.
void TstUpdateDlg::closingDuringAStalledUploadReturnsSoon()
{
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {50000};
    const QString path = writeImage(b.build());
    FakeTcpNode a, c;
    a.setScript(accepting(1)); // then never acknowledges again
    c.setScript(accepting(0)); // never acknowledges
    QVERIFY(a.listen(QStringLiteral("127.0.0.1"), 9716));
    QVERIFY(c.listen(QStringLiteral("127.0.0.2"), 9716));
    // Taken after the nodes listen, so threads they may have started by then belong to the
    // baseline and are not blamed on the dialog.
    const QSet<int> threadsBefore = threadIds();

    auto dlg = std::make_unique<UpdateDlg>(devices(2));
    choose(*dlg, path);
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    // The byte counts prove the stall: the first device has two packets and acknowledged one, the
    // second has one and acknowledged none.
    QTRY_COMPARE(a.received().value(0).size(), 44 + 2 * 10795);
    QTRY_COMPARE(c.received().value(0).size(), 44 + 10795);
    QTRY_COMPARE(dlg->statusText(0), QString("21%"));

    QElapsedTimer clock;
    clock.start();
    dlg.reset();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // A set difference, so only threads that are new count; baseline threads that ended meanwhile
    // do not matter.
    QTRY_COMPARE((threadIds() - threadsBefore).size(), 0);
}

void TstUpdateDlg::statusTexts_data()
{
    QTest::addColumn<int>("code");
    // Values for this column carry the u suffix because QTest checks each value's type against the
    // declared column type.
    QTest::addColumn<uint>("pos");
    QTest::addColumn<QString>("text");
    // Code 0 is read together with the position: 100 means finished, while 37 is shown as a
    // percentage.
    QTest::newRow("done") << 0 << 100u << "升级成功,机器已自动重启！";
    QTest::newRow("progress") << 0 << 37u << "37%";
    QTest::newRow("1") << 1 << 0u << "升级包和板子不匹配";
    QTest::newRow("2") << 2 << 0u << "升级包和板子不匹配";
    QTest::newRow("5") << 5 << 0u << "CRC校验错误";
    QTest::newRow("9") << 9 << 0u << "消息类型错误";
    QTest::newRow("10") << 10 << 0u << "写入错误";
    QTest::newRow("11") << 11 << 0u << "读取错误";
    QTest::newRow("version") << 0x1001 << 0u << "版本读取错误";
    QTest::newRow("file") << 0x1003 << 0u << "读取文件错误";
    QTest::newRow("connect") << 0x10005 << 0u << "连接错误";
    QTest::newRow("start send") << 0x10006 << 0u << "连接错误1";
    QTest::newRow("start reply") << 0x10007 << 0u << "连接错误2";
    QTest::newRow("silent device") << 0x10008 << 40u << "连接错误3";
    QTest::newRow("connection lost") << 0x10009 << 40u << "连接中断";
    QTest::newRow("unknown protocol") << 0x1000A << 0u << "版本读取错误";
    // A code without a text of its own falls back to a general message with the code in hex; the
    // position 12 does not appear.
    QTest::newRow("other refusal") << 0x33 << 12u << "升级失败(0x33)";
}

void TstUpdateDlg::statusTexts()
{
    QFETCH(int, code);
    QFETCH(uint, pos);
    QFETCH(QString, text);
    QCOMPARE(UpdateDlg::resultText(code, pos), text);
}

QTEST_MAIN(TstUpdateDlg)
#include "tst_updatedlg.moc"
