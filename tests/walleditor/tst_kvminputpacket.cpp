/*
 * Checks the bytes that KvmInputPacket builds, without any network. Each packet is 111 bytes: a
 * 20-byte header, two 32-byte address texts, a 12-byte zero gap and, from offset 96, the key or
 * pointer event. The tests read the fields back by offset, so a shifted or resized field shows up
 * here.
 */
#include <QtTest>

#include "walleditor/kvminputpacket.h"

namespace {

quint32 u32(const QByteArray &d, int offset)
{
    return quint32(quint8(d.at(offset))) | quint32(quint8(d.at(offset + 1))) << 8
        | quint32(quint8(d.at(offset + 2))) << 16 | quint32(quint8(d.at(offset + 3))) << 24;
}

QByteArray padded(const QByteArray &text)
{
    QByteArray field = text;
    // resize() leaves the added bytes uninitialised, so the loop has to clear them. It would also
    // cut a longer text to 32 bytes with no terminator.
    field.resize(32);
    for (int i = text.size(); i < 32; ++i)
        field[i] = '\0';
    return field;
}

} // namespace

class TstKvmInputPacket : public QObject
{
    Q_OBJECT
private slots:
    void keyboardPacket();
    void mousePacket_data();
    void mousePacket();
    void addressTextsKeepTheirTerminator();
    void combinationPressesThenReleasesInOrder();
};

void TstKvmInputPacket::keyboardPacket()
{
    const QByteArray d = KvmInputPacket::keyboard("127.0.0.31", "10.77.0.1", 87, true);
    QCOMPARE(d.size(), 111);
    // Words are little-endian: 04 81 is the type 0x8104, and 5b is 91, the 111 bytes less the 20
    // of the header.
    QCOMPARE(d.left(20).toHex(' '), QByteArray("00 00 00 00 04 81 00 00 00 00 00 00 5b 00 00 00 00 00 00 00"));
    QCOMPARE(d.mid(20, 32), padded("127.0.0.31"));
    QCOMPARE(d.mid(52, 32), padded("10.77.0.1"));
    QCOMPARE(quint8(d.at(96)), quint8(87));
    QCOMPARE(quint8(d.at(97)), quint8(1));
    // Reserved word, the gap and the rest of the event: zero.
    QCOMPARE(d.mid(84, 12), QByteArray(12, '\0'));
    QCOMPARE(d.mid(98), QByteArray(13, '\0'));

    const QByteArray released = KvmInputPacket::keyboard("127.0.0.31", "", 255, false);
    QCOMPARE(quint8(released.at(96)), quint8(255));
    QCOMPARE(quint8(released.at(97)), quint8(0));
    // An empty address gives a field of zeros and leaves the offsets after it unchanged.
    QCOMPARE(released.mid(52, 32), QByteArray(32, '\0'));
}

void TstKvmInputPacket::mousePacket_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<int>("wheelByte");
    QTest::newRow("absolute, left and middle held") << 5 << 0 << 1919 << 1079 << 0 << 0;
    QTest::newRow("relative, down and left") << 0 << 1 << -127 << -5 << 0 << 0;
    QTest::newRow("one notch away from the user") << 0 << 0 << 10 << 10 << 120 << 120;
    // The wheel is sent as one byte: -120 becomes 256 - 120 = 136, or 0x88.
    QTest::newRow("one notch towards the user") << 2 << 0 << 10 << 10 << -120 << 0x88;
    QTest::newRow("wheel beyond a byte: its low 8 bits") << 0 << 0 << 0 << 0 << 240 << 0xF0;
}

void TstKvmInputPacket::mousePacket()
{
    QFETCH(int, buttons);
    QFETCH(int, mode);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, wheel);
    QFETCH(int, wheelByte);
    const QByteArray d = KvmInputPacket::mouse("10.0.0.5", "10.0.0.1", buttons, mode, x, y, wheel);
    QCOMPARE(d.size(), 111);
    QCOMPARE(u32(d, 4), quint32(0x8102));
    QCOMPARE(u32(d, 12), quint32(91));
    QCOMPARE(int(quint8(d.at(96))), buttons);
    QCOMPARE(int(quint8(d.at(97))), mode);
    // Movements can be negative, so the word is read back as signed: 0xffffff81 is -127.
    QCOMPARE(qint32(u32(d, 98)), x);
    QCOMPARE(qint32(u32(d, 102)), y);
    QCOMPARE(int(quint8(d.at(106))), wheelByte);
    QCOMPARE(d.mid(107), QByteArray(4, '\0'));
}

void TstKvmInputPacket::addressTextsKeepTheirTerminator()
{
    const QByteArray longText(40, '9');
    const QByteArray d = KvmInputPacket::keyboard(QString::fromLatin1(longText), QString::fromLatin1(longText), 1, true);
    QCOMPARE(d.size(), 111);
    // Of the 40 characters 31 are kept, and the field's last byte, 20 + 31 = 51, stays zero. The
    // second text ends the same way at 52 + 31 = 83, so neither runs into the next field.
    QCOMPARE(d.mid(20, 31), QByteArray(31, '9'));
    QCOMPARE(d.at(51), '\0');
    QCOMPARE(d.mid(52, 31), QByteArray(31, '9'));
    QCOMPARE(d.at(83), '\0');
}

void TstKvmInputPacket::combinationPressesThenReleasesInOrder()
{
    const QByteArray d = KvmInputPacket::keyCombination("10.0.0.5", "10.0.0.1", {29, 56, 111});
    QCOMPARE(d.size(), 6 * 111);
    // The releases follow the order of the presses, not the reverse. Each 111-byte slice must
    // equal the packet keyboard() builds for that key alone.
    const int expected[][2] = {{29, 1}, {56, 1}, {111, 1}, {29, 0}, {56, 0}, {111, 0}};
    for (int i = 0; i < 6; ++i) {
        const QByteArray p = d.mid(i * 111, 111);
        QCOMPARE(p, KvmInputPacket::keyboard("10.0.0.5", "10.0.0.1", expected[i][0], expected[i][1] == 1));
    }
    QVERIFY(KvmInputPacket::keyCombination("10.0.0.5", "10.0.0.1", {}).isEmpty());
}

QTEST_GUILESS_MAIN(TstKvmInputPacket)
#include "tst_kvminputpacket.moc"
