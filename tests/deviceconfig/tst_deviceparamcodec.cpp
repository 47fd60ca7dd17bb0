/*
 * Checks the byte layout of the device parameter messages in both directions. For requests, the
 * codec builds a message and the tests read little-endian words back at fixed offsets; for
 * replies, the tests build the bytes with put() and compare the parsed fields. The messages share
 * a 20-byte header with the code at offset 4 and the payload length, total size minus 20, at
 * offset 12. Sizes, codes and offsets are written out as numbers here, so a layout change in the
 * codec shows up as a failure.
 */
#include <QtTest>

#include <QtEndian>

#include "deviceconfig/deviceparamcodec.h"

namespace Dp = DeviceParamCodec;

namespace {
// No bounds check: offset + 4 must not pass the end of b, so the tests compare the size first.
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}
// data() detaches a shared array, so writing to a copy such as other leaves the message it was
// copied from unchanged.
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}
} // namespace

class TstDeviceParamCodec : public QObject
{
    Q_OBJECT
private slots:
    void addressRequest();
    void encoderAttributeSet();
    void attributeReply_data();
    void attributeReply();
    void requests_data();
    void requests();
    void replies_data();
    void replies();
};

// The 156 bytes are the header (20), a value word (4), two 64-byte text fields and a closing zero
// word (4); the length word is 156 - 20 = 136.
void TstDeviceParamCodec::addressRequest()
{
    const QByteArray b = Dp::buildDevAddrReq(0x679A, 1);
    QCOMPARE(b.size(), 156);
    QCOMPARE(le32(b, 0), 0u);
    QCOMPARE(le32(b, 4), 0x679Au);
    QCOMPARE(le32(b, 12), 136u);
    QCOMPARE(le32(b, 16), 0u);
    QCOMPARE(le32(b, 20), 1u);
    // Fifteen characters and 49 zero bytes fill the field of 64; below, 17 and 47 do the same.
    QCOMPARE(b.mid(24, 64), QByteArray("255.255.255.255") + QByteArray(49, '\0'));
    QCOMPARE(b.mid(88, 64), QByteArray("FF:FF:FF:FF:FF:FF") + QByteArray(47, '\0'));
    QCOMPARE(le32(b, 152), 0u);
}

void TstDeviceParamCodec::encoderAttributeSet()
{
    Dp::VencAttr a;
    a.channel = 2;
    a.codec = 1;
    a.profile = 2;
    a.rateControl = 3;
    a.width = 1280;
    a.height = 720;
    a.frameRate = 30;
    a.gop = 50;
    a.bitrate = 4000;
    const QByteArray b = Dp::buildVencAttrReq(a);
    QCOMPARE(b.size(), 60);
    QCOMPARE(le32(b, 4), 0x679Eu);
    QCOMPARE(le32(b, 12), 40u);
    // Ten words from offset 20 to 56, the nine attributes in message order and a zero: width is
    // word 4, so it sits at 20 + 16 = 36.
    const quint32 words[] = {2, 1, 2, 3, 1280, 720, 30, 50, 4000, 0};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(le32(b, 20 + 4 * i), words[i]);
}

void TstDeviceParamCodec::attributeReply_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    // Eleven consecutive values, 100 to 110, at offsets 156 to 196 let attributeReply() tell which
    // word each field came from.
    QByteArray ok(204, '\0');
    put(ok, 4, 0x679B);
    put(ok, 12, 184);
    for (int i = 0; i < 11; ++i)
        put(ok, 156 + 4 * i, quint32(100 + i));
    QTest::newRow("204 bytes, 0x679B") << ok << true;
    // Here and in the next row one byte too few or too many is the sole difference from the
    // accepted message.
    QTest::newRow("203 bytes") << ok.left(203) << false;
    QTest::newRow("205 bytes") << (ok + 'x') << false;
    QByteArray other = ok;
    put(other, 4, 0x679D);
    QTest::newRow("other code") << other << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstDeviceParamCodec::attributeReply()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    Dp::ViAttrReply r;
    QCOMPARE(Dp::parseViAttrReply(message, &r), accepted);
    if (!accepted)
        return;
    QCOMPARE(r.inputWidth, 100u);
    QCOMPARE(r.inputHeight, 101u);
    QCOMPARE(r.inputFrameRate, 102u);
    QCOMPARE(r.encoder.codec, 103u);
    QCOMPARE(r.encoder.profile, 104u);
    QCOMPARE(r.encoder.rateControl, 105u);
    QCOMPARE(r.encoder.width, 106u);
    QCOMPARE(r.encoder.height, 107u);
    QCOMPARE(r.encoder.frameRate, 108u);
    QCOMPARE(r.encoder.gop, 109u);
    QCOMPARE(r.encoder.bitrate, 110u);
    QCOMPARE(Dp::messageCode(message), 0x679Bu);
}

using Words = QList<QPair<int, quint32>>;
// The alias is needed here: the comma in QList<QPair<int, quint32>> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(Words)

void TstDeviceParamCodec::requests_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("addressed"); // carries the wildcard texts
    QTest::addColumn<Words>("words");

    QTest::newRow("header alone") << Dp::buildHeaderOnly(0x67A0) << 0x67A0u << 20 << false << Words{};
    QTest::newRow("address and value") << Dp::buildDevAddrValReq(0x67B4, 0xFF) << 0x67B4u << 160 << true
                                       << Words{{20, 0}, {152, 0xFF}};
    QTest::newRow("pair") << Dp::buildPairReq(0x67A2, 1, 2) << 0x67A2u << 28 << false << Words{{20, 1}, {24, 2}};
    QTest::newRow("output attributes") << Dp::buildVoAttrReq({1920, 1080, 60}) << 0x67AAu << 168 << true
                                       << Words{{152, 1920}, {156, 1080}, {160, 60}, {164, 0}};
    // Zero words frame the four levels: they start at 156, not at 152 like the output attributes.
    QTest::newRow("picture levels") << Dp::buildPicLevelReq({1, 2, 3, 4}) << 0x67A6u << 176 << true
                                    << Words{{152, 0}, {156, 1}, {160, 2}, {164, 3}, {168, 4}, {172, 0}};
}

void TstDeviceParamCodec::requests()
{
    QFETCH(QByteArray, message);
    QFETCH(quint32, code);
    QFETCH(int, size);
    QFETCH(bool, addressed);
    QFETCH(Words, words);
    QCOMPARE(message.size(), size);
    QCOMPARE(le32(message, 0), 0u);
    QCOMPARE(le32(message, 4), code);
    QCOMPARE(le32(message, 8), 0u);
    QCOMPARE(le32(message, 12), quint32(size - 20));
    QCOMPARE(le32(message, 16), 0u);
    if (addressed) {
        QCOMPARE(message.mid(24, 64), QByteArray("255.255.255.255") + QByteArray(49, '\0'));
        QCOMPARE(message.mid(88, 64), QByteArray("FF:FF:FF:FF:FF:FF") + QByteArray(47, '\0'));
    }
    for (const auto &w : words)
        QCOMPARE(le32(message, w.first), w.second);
}

void TstDeviceParamCodec::replies_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("atLeast"); // longer messages are taken too
    QTest::newRow("output attributes") << 0x679Du << 168 << false;
    QTest::newRow("audio selection") << 0x67A1u << 28 << false;
    QTest::newRow("picture levels") << 0x67A5u << 176 << false;
    QTest::newRow("protocol") << 0x67B7u << 160 << false;
    QTest::newRow("encoder attributes") << 0x67BBu << 56 << true;
    QTest::newRow("DHCP") << 0x7601u << 156 << false;
    QTest::newRow("follow input") << 0x7707u << 160 << false;
}

void TstDeviceParamCodec::replies()
{
    QFETCH(quint32, code);
    QFETCH(int, size);
    QFETCH(bool, atLeast);
    // Every word after the header holds its offset, so each field shows
    // where it was read from.
    auto build = [code](int n) {
        QByteArray b(n, '\0');
        // Whole words only: with n = 167 the last one starts at 160 and bytes 164 to 166 stay
        // zero.
        for (int o = 20; o + 4 <= n; o += 4)
            put(b, o, quint32(o));
        if (n >= 20) {
            put(b, 4, code);
            // The length word fits the real size, so a message of a wrong size is refused for its
            // size and not for a false length.
            put(b, 12, quint32(n - 20));
        }
        return b;
    };
    // The parser is picked by the row's code, not by the message, so a message with a changed code
    // still reaches the same parser, which has to refuse it.
    auto parse = [code](const QByteArray &m, QList<quint32> *fields) {
        fields->clear();
        switch (code) {
        case 0x679D: {
            Dp::VoAttr a;
            if (!Dp::parseVoAttrReply(m, &a))
                return false;
            *fields = {a.width, a.height, a.frameRate};
            return true;
        }
        case 0x67A1: {
            Dp::AudioSelect a;
            if (!Dp::parseAudioSelectReply(m, &a))
                return false;
            *fields = {a.input, a.output};
            return true;
        }
        case 0x67A5: {
            Dp::PicLevels l;
            if (!Dp::parsePicLevelReply(m, &l))
                return false;
            *fields = {l.luma, l.contrast, l.hue, l.saturation};
            return true;
        }
        case 0x67B7: {
            quint32 p = 0;
            if (!Dp::parseProtocolReply(m, &p))
                return false;
            *fields = {p};
            return true;
        }
        case 0x67BB: {
            Dp::VencAttr a;
            if (!Dp::parseVencAttrReply(m, &a))
                return false;
            *fields = {a.channel, a.codec, a.profile, a.rateControl, a.width, a.height, a.frameRate, a.gop, a.bitrate};
            return true;
        }
        case 0x7601: {
            bool on = false;
            if (!Dp::parseDhcpReply(m, &on))
                return false;
            *fields = {quint32(on)};
            return true;
        }
        case 0x7707: {
            bool custom = false;
            if (!Dp::parseResolutionFollowReply(m, &custom))
                return false;
            *fields = {quint32(custom)};
            return true;
        }
        }
        return false;
    };
    // Expected fields equal their own offsets, as build() writes them; the two flag parsers turn
    // their nonzero word into true and so give 1.
    const QHash<quint32, QList<quint32>> offsets{
        {0x679D, {152, 156, 160}},
        {0x67A1, {20, 24}},
        {0x67A5, {156, 160, 164, 168}},
        {0x67B7, {152}},
        {0x67BB, {20, 24, 28, 32, 36, 40, 44, 48, 52}},
        {0x7601, {1}}, // the flag at 148 is nonzero
        {0x7707, {1}}};
    QList<quint32> fields;
    QVERIFY(parse(build(size), &fields));
    QCOMPARE(fields, offsets.value(code));
    QVERIFY(!parse(build(size - 1), &fields));
    QVERIFY(!parse(build(20), &fields));
    QVERIFY(!parse(QByteArray(), &fields));
    // One byte too many passes for the encoder attributes alone, the row with atLeast set.
    QCOMPARE(parse(build(size + 1), &fields), atLeast);
    QByteArray other = build(size);
    put(other, 4, code + 2);
    QVERIFY(!parse(other, &fields));
    if (code == 0x7601 || code == 0x7707) {
        QByteArray zero = build(size);
        // The other value of the flag: clearing its word, at 148 for DHCP and at 24 for the follow
        // setting, must still parse and give 0.
        put(zero, code == 0x7601 ? 148 : 24, 0);
        QVERIFY(parse(zero, &fields));
        QCOMPARE(fields, QList<quint32>{0});
    }
}

QTEST_GUILESS_MAIN(TstDeviceParamCodec)
#include "tst_deviceparamcodec.moc"
