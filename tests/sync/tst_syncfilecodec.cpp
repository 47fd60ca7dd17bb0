/*
 * Pins the byte layout of the messages exchanged with the node and how its replies are judged.
 * Messages begin with a 20-byte header of little-endian words: type at offset 4, an answer word at
 * 8, the length of what follows at 12. The tests build expected bytes with header() and compare
 * them with the codec's, then give the parsers replies that are cut, too long or contradictory.
 * The codec calls keep no state between them here, so the tests can run in any order.
 */
#include <QtTest>

#include "sync/syncfilecodec.h"

namespace {

quint32 word(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray header(quint32 type, quint32 atEight, quint32 length)
{
    // Zero-filled, so the words at 0 and 16, which are not set below, compare as zero.
    QByteArray h(20, '\0');
    qToLittleEndian<quint32>(type, h.data() + 4);
    qToLittleEndian<quint32>(atEight, h.data() + 8);
    qToLittleEndian<quint32>(length, h.data() + 12);
    return h;
}

} // namespace

class TestSyncFileCodec : public QObject
{
    Q_OBJECT
private slots:
    void requestsAndQuery()
    {
        QCOMPARE(SyncFileCodec::requestHeader(0x68A4), header(0x68A4, 0, 0));
        QCOMPARE(SyncFileCodec::requestHeader(0x68A0), header(0x68A0, 0, 0));
        const QByteArray json = "{\"cmd\":\"getsysconfig\",\"key\":\"db_version\",\"msgtype\":1,\"name\":\"sys_setting\"}";
        // The comparison is byte for byte, so key order and spacing of the JSON count too. The
        // length word holds the JSON alone, 74 bytes, without the header.
        QCOMPARE(SyncFileCodec::versionQuery(), header(0x6300, 0, quint32(json.size())) + json);
    }

    void fileHeader_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("padded with zeros") << QByteArray("Trivane.db") << QByteArray("Trivane.db") + QByteArray(54, '\0');
        // A name of 64 bytes or more fills the field and leaves no zero, so whoever reads it must
        // stop at 64 bytes. The package codec differs: it refuses such names.
        QTest::newRow("70 bytes: the first 64, no terminator") << QByteArray(70, 'n') << QByteArray(64, 'n');
        QTest::newRow("64 bytes fill the field") << QByteArray(64, 'a') << QByteArray(64, 'a');
    }

    void fileHeader()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, field);
        const QByteArray h = SyncFileCodec::fileHeader(name, 50000);
        QCOMPARE(h.size(), 88);
        QCOMPARE(word(h, 0), 0u);
        QCOMPARE(word(h, 4), 0x68A0u);
        QCOMPARE(word(h, 8), 0u);
        // The length covers the 64-byte name field, the 4-byte size and the file itself: 50000 +
        // 68 = 50068.
        QCOMPARE(word(h, 12), 50000u + 68u);
        QCOMPARE(word(h, 16), 0u);
        QCOMPARE(h.mid(20, 64), field);
        QCOMPARE(word(h, 84), 50000u);
        quint32 size = 0;
        QVERIFY(SyncFileCodec::parseFileHeader(h, &size));
        QCOMPARE(size, 50000u);
    }

    void answersAndHeadersByLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileHeader");
        const int malformed = int(SyncFileCodec::Answer::Malformed);
        // Only the length of 20 bytes and the word at offset 8 decide; a strange type or length
        // word does not spoil an acceptance.
        QTest::newRow("accepted, other words ignored")
            << header(0x1234, 0, 77) << int(SyncFileCodec::Answer::Accepted) << false;
        QTest::newRow("5 at offset 8 refuses") << header(0x68A5, 5, 0) << int(SyncFileCodec::Answer::Refused) << false;
        QTest::newRow("19 bytes") << header(0x68A5, 0, 0).left(19) << malformed << false;
        QTest::newRow("21 bytes") << header(0x68A5, 0, 0) + 'x' << malformed << false;
        QTest::newRow("empty") << QByteArray() << malformed << false;
        // Well-formed with its 88 bytes, yet refused as a file header because the size is 0; as an
        // answer it fails for not being 20 bytes.
        QTest::newRow("file header of size 0") << SyncFileCodec::fileHeader("x", 0) << malformed << false;
        QTest::newRow("87-byte file header") << SyncFileCodec::fileHeader("x", 9).left(87) << malformed << false;
    }

    void answersAndHeadersByLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, answer);
        QFETCH(bool, fileHeader);
        QCOMPARE(int(SyncFileCodec::parseAnswer(bytes)), answer);
        // No row here is a valid file header; fileHeader() covers the accepted one. The size
        // pointer may be null.
        QCOMPARE(SyncFileCodec::parseFileHeader(bytes, nullptr), fileHeader);
    }

    void compareDbVersion_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("result");
        const auto answer = [](const QByteArray &value, const QByteArray &extra = QByteArray()) {
            return "{\"cmd\":\"getsysconfig\",\"name\":\"sys_setting\",\"key\":\"db_version\",\"value\":" + value + extra
                + "}";
        };
        QTest::newRow("205: not newer") << answer("\"205\"") << int(SyncFileCodec::NotNewer);
        QTest::newRow("206: newer") << answer("\"206\"") << int(SyncFileCodec::Newer);
        // This is 2^32. Cut to 32 bits it would become 0 and count as not newer than 205.
        QTest::newRow("beyond 32 bits: newer") << answer("\"4294967296\"") << int(SyncFileCodec::Newer);
        QTest::newRow("abc reads as 0") << answer("\"abc\"") << int(SyncFileCodec::NotNewer);
        QTest::newRow("negative") << answer("\"-7\"") << int(SyncFileCodec::NotNewer);
        // 999 would be newer, so the result shows that a code other than 0 overrules the value.
        QTest::newRow("code 1") << answer("\"999\"", ",\"code\":1") << int(SyncFileCodec::Unusable);
        QTest::newRow("code 0 is no failure") << answer("\"999\"", ",\"code\":0") << int(SyncFileCodec::Newer);
        QTest::newRow("value a number, not a text") << answer("206") << int(SyncFileCodec::Unusable);
        QTest::newRow("another key")
            << QByteArray("{\"cmd\":\"getsysconfig\",\"name\":\"sys_setting\",\"key\":\"x\",\"value\":\"9\"}")
            << int(SyncFileCodec::Unusable);
        QTest::newRow("no cmd") << QByteArray("{\"name\":\"sys_setting\",\"key\":\"db_version\",\"value\":\"9\"}")
                                << int(SyncFileCodec::Unusable);
        QTest::newRow("an array") << QByteArray("[1,2]") << int(SyncFileCodec::Unusable);
        QTest::newRow("broken json") << QByteArray("{\"cmd\":") << int(SyncFileCodec::Unusable);
        // Neither value wins: taking the first would say newer, taking the last would say not
        // newer.
        QTest::newRow("repeated key") << answer("\"206\"", ",\"value\":\"1\"") << int(SyncFileCodec::Unusable);
        // The explicit 8 keeps the zero and the seven letters after it; without it the QByteArray
        // would end at the zero and the row would test nothing.
        QTest::newRow("read up to a zero byte") << answer("\"206\"") + QByteArray("\0garbage", 8)
                                                << int(SyncFileCodec::Newer);
    }

    void compareDbVersion()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, result);
        QCOMPARE(SyncFileCodec::compareDbVersion(payload, 205), result);
    }
};

QTEST_GUILESS_MAIN(TestSyncFileCodec)
#include "tst_syncfilecodec.moc"
