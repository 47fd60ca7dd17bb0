/*
 * Checks the decoder that turns a device's datagram into a typed reply, for binary messages as
 * well as JSON texts. One list holds a valid answer for each kind; the kind table pairs it with
 * expected results by position, the value checks take one entry from it, and the mutation loop
 * damages copies of it. The order of that list is therefore shared by several tests. Everything
 * runs on byte arrays in memory, without a socket or a window.
 */
#include <QtTest>

#include <QRandomGenerator>
#include <QtEndian>

#include "deviceconfig/devinfocodec.h"

namespace Di = DevInfoCodec;
using K = DevInfoReply::Kind;

namespace {
// Writes the word in place, low byte first. The four bytes from offset on must already exist,
// because the array is not grown.
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}

// Builds a zero-filled binary message with only its code and payload length set. The length counts
// what follows the 20-byte header, so a size of 204 stores 184. Sizes start at 20, which gives a
// payload of 0.
QByteArray message(quint32 code, int size)
{
    QByteArray b(size, '\0');
    put(b, 4, code);
    put(b, 12, quint32(size - 20));
    return b;
}

// One valid answer of every kind the panel reads.
QList<QByteArray> validReplies()
{
    // New entries must go in at the same position here and in the kinds table of kinds_data().
    // Entry 10, the property answer, is also read by position in jsonValues().
    return {message(0x679B, 204),
            message(0x679D, 168),
            message(0x67A1, 28),
            message(0x67A5, 176),
            message(0x67B7, 160),
            message(0x67BB, 60),
            message(0x7601, 156),
            message(0x7707, 160),
            R"({"cmd":"gethdmioutmode","hdmioutmode":1,"colorspace":1,"colorlimit":0})",
            R"({"cmd":"getvoattr","backcolor":255})",
            R"({"cmd":"getproperty","data":{"temperature_threshold":{"enable":1,"threshold":70,"time":30},)"
            R"("hdmi_sync_step":{"value":8192},"ir_with_win_src":{"enable":1},"rs485_with_win_src":{"enable":0,"id":0}}})",
            R"({"cmd":"getstreamsenddelay","senddelay":50})",
            R"({"cmd":"getrorationindex","id":1})",
            R"({"cmd":"getwinlimit","winlimit":9})",
            R"({"cmd":"getstreamconfig","code":0,"data":{"server_ip":"10.0.0.2","maxstreams":8}})"};
}
} // namespace

class TstDevInfoCodec : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void jsonValues();
    void mutatedDatagrams();
};

void TstDevInfoCodec::kinds_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    // Runs parallel to validReplies(): eight binary kinds, then seven JSON kinds. The loop below
    // indexes it by the reply's position, so it must not be shorter than that list.
    const K kinds[] = {K::ViAttr,      K::VoAttr,    K::AudioSelect, K::PicLevels, K::Protocol,
                       K::VencAttr,    K::Dhcp,      K::ResolutionFollow, K::HdmiOutMode, K::BackColor,
                       K::Property,    K::SendDelay, K::Rotation,    K::WinLimit,  K::StreamServer};
    const QList<QByteArray> valid = validReplies();
    for (int i = 0; i < valid.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("valid %1").arg(i))) << valid.at(i) << int(kinds[i]);
    // A known code is not enough: the 20-byte header lacks the two words that make up the 28-byte
    // audio answer.
    QTest::newRow("header only") << message(0x67A1, 20) << int(K::None);
    QTest::newRow("unknown code") << message(0x1234, 60) << int(K::None);
    QTest::newRow("empty") << QByteArray() << int(K::None);
    QTest::newRow("not an object") << QByteArray("{]") << int(K::None);
    QTest::newRow("array") << QByteArray("[1]") << int(K::None);
    QTest::newRow("no cmd") << QByteArray(R"({"winlimit":9})") << int(K::None);
    QTest::newRow("cmd not a text") << QByteArray(R"({"cmd":5,"winlimit":9})") << int(K::None);
    QTest::newRow("repeated key") << QByteArray(R"({"cmd":"getwinlimit","cmd":"getwinlimit"})") << int(K::None);
    QTest::newRow("back colour -1") << QByteArray(R"({"cmd":"getvoattr","backcolor":-1})") << int(K::None);
    QTest::newRow("property without data") << QByteArray(R"({"cmd":"getproperty","data":[1]})") << int(K::None);
    QTest::newRow("stream server code 2")
        << QByteArray(R"({"cmd":"getstreamconfig","code":2,"data":{}})") << int(K::None);
    // The length is passed because the text holds a zero byte: 34 bytes of JSON, the zero, and 7
    // more bytes make 42. Without it the array would end at the zero and the case would test
    // nothing.
    QTest::newRow("text after a zero byte")
        << QByteArray("{\"cmd\":\"getwinlimit\",\"winlimit\":3}\0garbage", 42) << int(K::WinLimit);
}

void TstDevInfoCodec::kinds()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QCOMPARE(int(Di::decodeReply(datagram).kind), kind);
}

void TstDevInfoCodec::jsonValues()
{
    DevInfoReply r = Di::decodeReply(validReplies().at(10));
    QVERIFY(r.temperature.present);
    QCOMPARE(r.temperature.enable, 1);
    QCOMPARE(r.temperature.threshold, 70);
    QCOMPARE(r.temperature.time, 30);
    QVERIFY(r.hasSyncStep);
    // The step 8192 is 0x2000, the second level, hence index 1.
    QCOMPARE(Di::syncStepIndex(r.syncStep), 1);
    QVERIFY(r.irFollow.present);
    QCOMPARE(r.irFollow.enable, 1);
    QVERIFY(!r.rs232Follow.present);
    // Present although its enable is 0: presence tells that the object was in the answer, not that
    // the function is on.
    QVERIFY(r.rs485Follow.present);
    r = Di::decodeReply(R"({"cmd":"getwinlimit","winlimit":"9"})");
    QCOMPARE(r.kind, K::WinLimit);
    QCOMPARE(r.value, 16); // the wrong type counts as missing
    r = Di::decodeReply(R"({"cmd":"gethdmioutmode","colorspace":1.9})");
    // The mode is absent from this answer and reads as 0, while the fraction 1.9 is cut to 1, not
    // rounded to 2.
    QCOMPARE(r.hdmiOutMode, 0);
    QCOMPARE(r.colorSpace, 1);
    // Index 7 is outside the four levels and falls back to 0x2000. The other direction has no
    // fallback: an unknown step gives -1.
    QCOMPARE(Di::syncStepValue(7), 0x2000);
    QCOMPARE(Di::syncStepValue(3), 0x8000);
    QCOMPARE(Di::syncStepIndex(0x1001), -1);
}

void TstDevInfoCodec::mutatedDatagrams()
{
    // Mutated answers must decode to something or nothing, never crash or
    // read past their end (the sanitizers watch); a binary one is read only
    // at its exact length.
    QRandomGenerator rng(20240615);
    // The fixed seed makes a failing round repeatable. One to four edits are piled on the same
    // copy.
    const QList<QByteArray> valid = validReplies();
    const QHash<quint32, int> sizes{{0x679B, 204}, {0x679D, 168}, {0x67A1, 28}, {0x67A5, 176},
                                    {0x67B7, 160}, {0x7601, 156}, {0x7707, 160}};
    for (int i = 0; i < 20000; ++i) {
        QByteArray d = valid.at(int(rng.bounded(valid.size())));
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            switch (rng.bounded(3)) {
            case 0:
                // An earlier cut may have left nothing to overwrite.
                if (!d.isEmpty())
                    d[int(rng.bounded(d.size()))] = char(rng.bounded(256));
                break;
            case 1:
                // The new length runs from 0 to the present size, so a cut may also change
                // nothing.
                d.truncate(int(rng.bounded(d.size() + 1)));
                break;
            default:
                d.append(char(rng.bounded(256)));
                break;
            }
        }
        const DevInfoReply r = Di::decodeReply(d);
        // A reply with code 0 has no entry in the size table, where the lookup would give 0.
        if (r.kind == K::None || r.code == 0)
            continue;
        // This kind has a minimum instead of an exact size: a channel word at 20 and eight words
        // from 24 end at byte 56.
        if (r.kind == K::VencAttr)
            QVERIFY(d.size() >= 56);
        else
            QCOMPARE(d.size(), sizes.value(r.code));
    }
}

QTEST_GUILESS_MAIN(TstDevInfoCodec)
#include "tst_devinfocodec.moc"
