/*
 * Pins the byte layout of the firmware upgrade packets, their CRC and the way a module is cut into
 * segments, without any network. Expected values are written out as literals or offsets, so a
 * change in the codec cannot shift both sides at once. Every packet starts with a 20-byte header
 * of five little-endian words: version, code, a zero, the length of what follows and another zero.
 */
#include <QtTest>

#include <cstring>
#include <vector>

#include "deviceconfig/firmwareupgradecodec.h"

namespace Fw = FirmwareUpgradeCodec;

class TstFirmwareUpgradeCodec : public QObject
{
    Q_OBJECT
private slots:
    void crcFromItsOwnStartValue();
    void requests();
    void segmentPacketLayout_data();
    void segmentPacketLayout();
    void segmentation_data();
    void segmentation();
};

void TstFirmwareUpgradeCodec::crcFromItsOwnStartValue()
{
    QCOMPARE(Fw::segmentCrc("123456789", 9), 0xCB154782u);
    // No input returns the start value untouched, so nothing is applied at the end. That is what
    // lets a result be passed in again as the start of the next piece.
    QCOMPARE(Fw::segmentCrc("", 0), 0x00008899u);
    // Continuing from a partial result equals one pass over everything.
    const quint32 first = Fw::segmentCrc("1234", 4);
    QCOMPARE(Fw::segmentCrc("56789", 5, first), 0xCB154782u);
}

void TstFirmwareUpgradeCodec::requests()
{
    const QByteArray query = Fw::buildVersionQuery();
    QCOMPARE(query.size(), 20);
    QCOMPARE(query.toHex(), QByteArray("0000000006890000000000000000000000000000"));

    const QByteArray v1 = Fw::buildStartV1(3);
    QCOMPARE(v1.size(), 24);
    // Reads as version 0x10000, code 0x8900, 4 bytes of payload and then the argument 3 as a
    // little-endian word.
    QCOMPARE(v1.toHex(), QByteArray("000001000089000000000000040000000000000003000000"));

    // Filled with 1 to 108, so no byte is zero and a lost or shifted one shows.
    QByteArray head(108, '\0');
    for (int i = 0; i < head.size(); ++i)
        head[i] = char(i + 1);
    const QByteArray v2 = Fw::buildStartV2(head);
    QCOMPARE(v2.size(), 128);
    QCOMPARE(Fw::readLe32(v2.constData()), 0x20000u);
    QCOMPARE(Fw::readLe32(v2.constData() + 4), 0x8900u);
    QCOMPARE(Fw::readLe32(v2.constData() + 12), 108u);
    QCOMPARE(v2.mid(20), head);
}

void TstFirmwareUpgradeCodec::segmentPacketLayout_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fieldsAt"); // offset of nSegment
    QTest::newRow("format 1") << 1 << 10795 << 537;
    // The additional 4-byte moduleInfo sits at 537 and moves all later fields, and the total size,
    // by 4.
    QTest::newRow("format 2 carries moduleInfo") << 2 << 10799 << 541;
}

void TstFirmwareUpgradeCodec::segmentPacketLayout()
{
    QFETCH(int, format);
    QFETCH(int, size);
    QFETCH(int, fieldsAt);
    QCOMPARE(Fw::packetSize(format), size);
    std::vector<char> packet(size_t(size), 0);
    const int dataAt = Fw::packetDataOffset(format);
    // 18 bytes of fields lie between nSegment and the data: three words, two single bytes and the
    // CRC. With 10240 bytes of data that gives 537 + 18 + 10240 = 10795.
    QCOMPARE(dataAt, fieldsAt + 18);
    // The data goes in before fillSegmentPacket(), which takes the CRC from the bytes already in
    // the packet.
    std::memcpy(packet.data() + dataAt, "123456789", 9);
    QByteArray head(512, '\0');
    for (int i = 0; i < 512; ++i)
        head[i] = char(255 - i);

    Fw::SegmentFields f;
    f.format = format;
    // The index has one byte on the wire, so module 300 travels as 44.
    f.moduleIndex = quint8(300 & 0xFF);
    f.moduleHead = head.constData();
    f.dataSize = 0x12345;
    f.moduleInfo = 0xCAFE;
    f.nSegment = 8;
    f.segmentIndex = 7;
    f.segmentLen = 9;
    f.last = true;
    Fw::fillSegmentPacket(packet.data(), f);

    const char *p = packet.data();
    // Data packets say version 1 in both formats.
    QCOMPARE(Fw::readLe32(p), 0x10000u);
    QCOMPARE(Fw::readLe32(p + 4), 0x8902u);
    QCOMPARE(Fw::readLe32(p + 8), 0u);
    // The length covers the full packet even though this segment holds only 9 bytes.
    QCOMPARE(Fw::readLe32(p + 12), quint32(size - 20));
    QCOMPARE(Fw::readLe32(p + 16), 0u);
    QCOMPARE(quint8(p[20]), quint8(44));
    QCOMPARE(QByteArray(p + 21, 512), head);
    QCOMPARE(Fw::readLe32(p + 533), 0x12345u);
    if (format == 2)
        QCOMPARE(Fw::readLe32(p + 537), 0xCAFEu);
    QCOMPARE(Fw::readLe32(p + fieldsAt), 8u);
    QCOMPARE(Fw::readLe32(p + fieldsAt + 4), 7u);
    QCOMPARE(Fw::readLe32(p + fieldsAt + 8), 9u);
    QCOMPARE(quint8(p[fieldsAt + 12]), quint8(1));
    QCOMPARE(quint8(p[fieldsAt + 13]), quint8(0));
    // Equals the CRC of the nine digits alone, so the unused rest of the data area is not counted.
    QCOMPARE(Fw::readLe32(p + fieldsAt + 14), 0xCB154782u);
}

void TstFirmwareUpgradeCodec::segmentation_data()
{
    QTest::addColumn<quint32>("dataSize");
    QTest::addColumn<quint32>("segments");
    QTest::addColumn<quint32>("lastLength");
    QTest::newRow("empty module has no segment") << 0u << 0u << 0u;
    QTest::newRow("one byte") << 1u << 1u << 1u;
    QTest::newRow("exactly one segment") << 10240u << 1u << 10240u;
    QTest::newRow("one byte more") << 10241u << 2u << 1u;
    // A whole multiple ends in a full segment of 10240; a bare remainder would give 0 here.
    QTest::newRow("two whole segments") << 20480u << 2u << 10240u;
}

void TstFirmwareUpgradeCodec::segmentation()
{
    QFETCH(quint32, dataSize);
    QFETCH(quint32, segments);
    QFETCH(quint32, lastLength);
    QCOMPARE(Fw::segmentCount(dataSize), segments);
    QCOMPARE(Fw::lastSegmentLength(dataSize), lastLength);
}

QTEST_GUILESS_MAIN(TstFirmwareUpgradeCodec)
#include "tst_firmwareupgradecodec.moc"
