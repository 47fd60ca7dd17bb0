/*
 * Checks the peripheral control frames byte by byte against fixed hex. A normal frame is f5 03,
 * the subcommand, a one-byte length, the payload and a closing 5f; the EDID upload carries a
 * two-byte length instead.
 */
#include <QtTest>

#include "deviceconfig/peripheralframecodec.h"

namespace Pf = PeripheralFrameCodec;

class TstPeripheralFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void edidUpload();
};

void TstPeripheralFrameCodec::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("query") << Pf::buildQuery(Pf::kUartGetSubcmd) << QByteArray("f50310005f");
    QTest::newRow("restore default EDID") << Pf::buildEdidRestore() << QByteArray("f50318005f");
    QTest::newRow("pin mode IO") << Pf::buildFrame(Pf::kIoPinModeSubcmd, QByteArray(1, 3)) << QByteArray("f5030b01035f");
    // 255 is the largest length one byte can hold. One byte more returns an empty frame instead of
    // a wrapped length of 0.
    QTest::newRow("255-byte payload") << Pf::buildFrame(0x13, QByteArray(255, 'a')).left(4) << QByteArray("f50313ff");
    QTest::newRow("longer payload refused") << Pf::buildFrame(0x13, QByteArray(256, 'a')) << QByteArray();
}

void TstPeripheralFrameCodec::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, hex);
    QCOMPARE(frame.toHex(), hex);
}

void TstPeripheralFrameCodec::edidUpload()
{
    QByteArray edid(256, '\0');
    for (int i = 0; i < 256; ++i)
        edid[i] = char(i);
    const QByteArray frame = Pf::buildEdidUpload(edid);
    QCOMPARE(frame.size(), 262);
    // The length 00 01 is 256 with the low byte first; 5 + 256 + 1 makes the 262 bytes.
    QCOMPARE(frame.left(5).toHex(), QByteArray("f503170001"));
    QCOMPARE(frame.mid(5, 256), edid);
    QCOMPARE(frame.at(261), char(0x5F));
    // Only exactly 256 bytes are accepted; one less or one more gives an empty frame.
    QVERIFY(Pf::buildEdidUpload(edid.left(255)).isEmpty());
    QVERIFY(Pf::buildEdidUpload(edid + 'x').isEmpty());
}

QTEST_GUILESS_MAIN(TstPeripheralFrameCodec)
#include "tst_peripheralframecodec.moc"
