/*
 * Checks DeviceMessageCodec in both directions. Builder output is compared byte for byte with
 * datagrams put together through Golden, and hand-made replies go through the parsers, whose
 * records are then compared field by field. Table-driven tests take their rows from the matching
 * _data slot, which Qt Test runs first. The length tests sit on either side of each reply's
 * shortest accepted size, and the last test feeds damaged replies to the parsers in a repeatable
 * random sequence.
 */
#include <QtTest>

#include <cstring>
#include <random>

#include "net/devicemessagecodec.h"

// Golden datagrams are written here with the protocol's literal offsets, not
// with the codec's constants, so a wrong constant cannot hide itself.
namespace {

// Starts as zero bytes, so whatever a row leaves unset is expected to be zero in the builder's
// output too. Setters return the object itself to allow chaining. They do not check bounds: offset
// plus width must stay within the size given to the constructor.
struct Golden
{
    QByteArray d;
    Golden(quint32 code, int size) : d(size, '\0')
    {
        u32(4, code);
        // The length word counts only what follows the 20-byte header: a 76-byte datagram declares
        // 56.
        u32(12, quint32(size - 20));
    }
    Golden &u8(int off, quint8 v)
    {
        d[off] = char(v);
        return *this;
    }
    // Low byte first: 0xBEEF at 483 puts EF at 483 and BE at 484.
    Golden &u16(int off, quint16 v)
    {
        d[off] = char(v & 0xFF);
        d[off + 1] = char(v >> 8);
        return *this;
    }
    // Low byte first as well, so code 0x5002 at offset 4 becomes 02 50 00 00.
    Golden &u32(int off, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            d[off + i] = char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Copies the characters without a terminator; the zero fill supplies one unless the text fills
    // its field.
    Golden &text(int off, const QByteArray &t)
    {
        std::memcpy(d.data() + off, t.constData(), size_t(t.size()));
        return *this;
    }
    // Lets a finished chain go straight to a parser. Table rows still need the explicit
    // QByteArray(...), because the row's << is a template that keeps the argument's own type, and
    // the column is declared as QByteArray.
    operator QByteArray() const { return d; }
};

const QByteArray kMac("AA:BB:CC:DD:EE:01");
const QByteArray kIp("10.0.0.5");

UserDefInfo userInfo(const char *name, const char *model)
{
    UserDefInfo u;
    std::strncpy(u.name, name, sizeof u.name);
    // strncpy pads the rest of the name with zeros, but memcpy adds nothing after the model, so
    // the bytes behind it stay as UserDefInfo starts them.
    std::memcpy(u.model, model, qMin(sizeof u.model, std::strlen(model)));
    return u;
}

// A 0x6599 reply of `size` bytes with every field set.
QByteArray searchReply(int size)
{
    // The board text ends at 424, so size must be at least that. Shorter replies are made by
    // truncating a longer one, as searchReplyForms does.
    Golden g(0x6599, size);
    g.u32(28, 0x12).u8(32, 5).text(34, "10.0.0.5").text(98, "255.255.255.0").text(162, "10.0.0.1");
    g.text(226, "v1.1").text(246, "v2.2").text(266, "v3.3").text(286, kMac).text(350, "extra text");
    g.u8(414, 200).u8(415, 3).text(417, "BOARD-9");
    // The device ID takes bytes 483 and 484, so it fits only from 485 bytes on.
    if (size >= 485)
        g.u16(483, 0xBEEF);
    return g;
}

} // namespace

// A slot with a _data partner runs once per row of that table and reads the row back with QFETCH,
// so column names and types must agree in both.
class TstDeviceMessageCodec : public QObject
{
    Q_OBJECT
private slots:
    void searchRequestGolden();
    void builders_data();
    void builders();
    void userModelFillsField();
    void header();

    void searchReplyForms_data();
    void searchReplyForms();
    void searchReplyOverWideTexts();
    void minimumLengths_data();
    void minimumLengths();
    void otherReplies();
    void mutatedDatagramsAreSafe();
};

// The datagram is spelled out in groups of four bytes. 1700000000 is 0x6553F100, which appears low
// byte first as 00f15365 at offset 20; the length word at 12 is 0x10, the 16 bytes after the
// header.
void TstDeviceMessageCodec::searchRequestGolden()
{
    const QByteArray expected = QByteArray::fromHex("00000000" "98650000" "00000000" "10000000" "00000000"
                                                    "00f15365" "00000000" "03000000" "00000000");
    QCOMPARE(DeviceMessageCodec::buildSearch(1700000000u), expected);
    QCOMPARE(expected.size(), 36);
}

// Both datagrams of a row are made here, so builders() has only to compare them.
void TstDeviceMessageCodec::builders_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    using C = DeviceMessageCodec;

    QTest::newRow("0x5002 get user info")
        << C::buildGetUserDefInfo(kMac, kIp) << QByteArray(Golden(0x5002, 76).text(20, kIp).text(40, kMac));
    // This builder takes the IP before the MAC, the reverse of its neighbours. Both constants are
    // QByteArray, so the compiler would not notice a swap; this row would.
    QTest::newRow("0x5004 set user info")
        << C::buildChangeUserDefInfo(kIp, kMac, userInfo("Hall 3", "M-1"))
        << QByteArray(Golden(0x5004, 156).text(20, kIp).text(40, kMac).text(72, "M-1").text(88, "Hall 3"));
    QTest::newRow("0x5006 set device type")
        << C::buildChangeDevType(kMac, kIp, 3) << QByteArray(Golden(0x5006, 80).text(20, kIp).text(40, kMac).u32(72, 3));
    // The node type is spread over two words. Argument 0 gives 1 at 72 and 0 at 76, argument 1
    // gives 0 and 1, and 7, standing for other values, gives 0 and 2.
    QTest::newRow("0x5008 node type KVM")
        << C::buildChangeNodeType(kMac, kIp, 0)
        << QByteArray(Golden(0x5008, 84).text(20, kIp).text(40, kMac).u32(72, 1).u32(76, 0));
    QTest::newRow("0x5008 node type encoder")
        << C::buildChangeNodeType(kMac, kIp, 1)
        << QByteArray(Golden(0x5008, 84).text(20, kIp).text(40, kMac).u32(72, 0).u32(76, 1));
    QTest::newRow("0x5008 node type other is decoder")
        << C::buildChangeNodeType(kMac, kIp, 7)
        << QByteArray(Golden(0x5008, 84).text(20, kIp).text(40, kMac).u32(72, 0).u32(76, 2));
    // The two attribute queries differ only in the code and the word at 20: 1 for inputs, 2 for
    // outputs.
    QTest::newRow("0x679A video inputs")
        << C::buildGetViAttr(kMac, kIp) << QByteArray(Golden(0x679A, 156).u32(20, 1).text(24, kIp).text(88, kMac));
    QTest::newRow("0x679C video outputs")
        << C::buildGetVoAttr(kMac, kIp) << QByteArray(Golden(0x679C, 156).u32(20, 2).text(24, kIp).text(88, kMac));
    // This row and the next three share one layout: 3 at 20, IP at 24, MAC at 88 and the value at
    // 152. Only code and value change.
    QTest::newRow("0x67AC device ID 7")
        << C::buildChangeDevID(kMac, kIp, 7)
        << QByteArray(Golden(0x67AC, 160).u32(20, 3).text(24, kIp).text(88, kMac).u32(152, 7));
    QTest::newRow("0x67AE key lock")
        << C::buildChangeKeyLock(kMac, kIp, 1)
        << QByteArray(Golden(0x67AE, 160).u32(20, 3).text(24, kIp).text(88, kMac).u32(152, 1));
    QTest::newRow("0x67B0 random MAC")
        << C::buildChangeMacMode(kMac, kIp, 0)
        << QByteArray(Golden(0x67B0, 160).u32(20, 3).text(24, kIp).text(88, kMac).u32(152, 0));
    QTest::newRow("0x67B2 select")
        << C::buildSelectDevice(kMac, kIp, 1)
        << QByteArray(Golden(0x67B2, 160).u32(20, 3).text(24, kIp).text(88, kMac).u32(152, 1));
    // There is no leading word here, so the texts and the value sit four bytes earlier than in the
    // 160-byte requests: 20, 84 and 148.
    QTest::newRow("0x7602 DHCP")
        << C::buildChangeDhcp(kMac, kIp, 1) << QByteArray(Golden(0x7602, 156).text(20, kIp).text(84, kMac).u32(148, 1));
    // The order on the wire is not the order of the arguments: the fourth argument goes to 85,
    // ahead of the third at 149. The four addresses all differ, so an exchange of any two fails
    // the row.
    QTest::newRow("0x7604 network parameters")
        << C::buildChangeNetParam(kMac, "10.0.0.9", "255.255.0.0", "10.0.0.254", "10.0.0.100")
        << QByteArray(Golden(0x7604, 345)
                          .u8(20, 0xFF)
                          .text(21, "10.0.0.9")
                          .text(85, "10.0.0.254")
                          .text(149, "255.255.0.0")
                          .text(213, kMac)
                          .text(277, "10.0.0.100"));
    // Reboot is one byte longer than the two resets that follow, though the fields are the same,
    // so the declared lengths are 70 and 69.
    QTest::newRow("0x760E reboot") << C::buildReboot(kMac) << QByteArray(Golden(0x760E, 90).u8(20, 3).text(21, kMac));
    QTest::newRow("0x7614 factory settings")
        << C::buildResetFactory(kMac) << QByteArray(Golden(0x7614, 89).u8(20, 3).text(21, kMac));
    QTest::newRow("0x7616 reset") << C::buildResetDevice(kMac) << QByteArray(Golden(0x7616, 89).u8(20, 3).text(21, kMac));
    QTest::newRow("0x7646 input state query")
        << C::buildInputStateQuery()
        << QByteArray(Golden(0x7646, 156).u32(20, 3).text(24, "255.255.255.255").text(88, "FF:FF:FF:FF:FF:FF"));
    QTest::newRow("0x7700 online query") << C::buildOnlineQuery() << QByteArray(Golden(0x7700, 25).u8(20, 3));
    // A text longer than its field is cut at the field, never spilling over.
    const QByteArray longIp(80, '9');
    // The field runs from 24 to 87: 64 of the 80 nines fit, with no terminator, and the MAC must
    // still start at 88.
    QTest::newRow("over-long IP stops at its field")
        << C::buildChangeDevID(kMac, longIp, 7)
        << QByteArray(Golden(0x67AC, 160).u32(20, 3).text(24, longIp.left(64)).text(88, kMac).u32(152, 7));
    // Here the field is only 20 bytes, 20 to 39, and the MAC follows directly at 40.
    QTest::newRow("over-long 20-byte IP")
        << C::buildGetUserDefInfo(kMac, longIp) << QByteArray(Golden(0x5002, 76).text(20, longIp.left(20)).text(40, kMac));
}

void TstDeviceMessageCodec::builders()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Sizes are compared first, so a wrong length is reported as two numbers; the hex form then
    // makes differing bytes readable, zeros included.
    QCOMPARE(built.size(), expected.size());
    QCOMPARE(built.toHex(), expected.toHex());
}

void TstDeviceMessageCodec::userModelFillsField()
{
    // 16 characters fill the model field exactly: no terminator, and the
    // name that follows starts at 88 untouched.
    const QByteArray d = DeviceMessageCodec::buildChangeUserDefInfo(kIp, kMac, userInfo("N", "0123456789ABCDEF"));
    QCOMPARE(d.mid(72, 16), QByteArray("0123456789ABCDEF"));
    QCOMPARE(d.at(88), 'N');
    QCOMPARE(d.at(89), '\0');
    // The name field ends at 152 (88 plus 64), and the last four bytes must stay zero.
    QCOMPARE(d.mid(152), QByteArray(4, '\0'));
}

void TstDeviceMessageCodec::header()
{
    TMsgHead head;
    // One byte short of a full header is refused.
    QVERIFY(!DeviceMessageCodec::readHead(QByteArray(19, '\0'), &head));
    QVERIFY(DeviceMessageCodec::readHead(DeviceMessageCodec::buildReboot(kMac), &head));
    QCOMPARE(head.code, 0x760Eu);
    // The 90-byte reboot request less its 20-byte header.
    QCOMPARE(head.payloadLength, 70u);
    // The code occupies bytes 4 to 7, so 7 bytes cannot hold it and the result is 0. The filler is
    // nonzero, so a partial read would show.
    QCOMPARE(DeviceMessageCodec::messageCode(QByteArray(7, '\x01')), 0u);
}

// The sizes lie on the two boundaries. The board text starts at 417, so 418 bytes hold one
// character of it. The ID needs 483 and 484, so a 484-byte reply has only half of it and must
// report 0.
void TstDeviceMessageCodec::searchReplyForms_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("longForm");
    QTest::addColumn<int>("deviceId");
    QTest::newRow("485 bytes: long form, ID from the last two") << 485 << true << true << 0xBEEF;
    QTest::newRow("longer than 485 is still long") << 600 << true << true << 0xBEEF;
    QTest::newRow("484 bytes: short form, ID 0") << 484 << true << false << 0;
    QTest::newRow("418 bytes: shortest accepted") << 418 << true << false << 0;
    QTest::newRow("417 bytes: ends before the board text") << 417 << false << false << 0;
    QTest::newRow("header only") << 20 << false << false << 0;
}

void TstDeviceMessageCodec::searchReplyForms()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);
    QFETCH(bool, longForm);
    QFETCH(int, deviceId);
    // Truncating leaves the length word unchanged: the 418-byte case still declares 465 bytes of
    // payload and must be accepted, so acceptance goes by the bytes present.
    QByteArray d = searchReply(qMax(size, 485));
    d.truncate(size);
    SearchNode n;
    // Starts as the opposite of the expected value, so the check below fails if the parser leaves
    // it unset.
    bool isLong = !longForm;
    QCOMPARE(DeviceMessageCodec::parseSearchReply(d, &n, &isLong), accepted);
    if (!accepted)
        return;
    QCOMPARE(isLong, longForm);
    QCOMPARE(n.deviceId, deviceId);
    QCOMPARE(QByteArray(n.ip), QByteArray("10.0.0.5"));
    QCOMPARE(QByteArray(n.mac), kMac);
    QCOMPARE(n.devType, 0x12);
    QCOMPARE(n.devModel, 200); // an unsigned byte
    QCOMPARE(n.linkSpeed, 3);
    QCOMPARE(QByteArray(n.netmask), QByteArray("255.255.255.0"));
    QCOMPARE(QByteArray(n.gateway), QByteArray("10.0.0.1"));
    QCOMPARE(QByteArray(n.softVersion1), QByteArray("v1.1"));
    QCOMPARE(QByteArray(n.softVersion2), QByteArray("v2.2"));
    QCOMPARE(QByteArray(n.softVersion3), QByteArray("v3.3"));
    QCOMPARE(QByteArray(n.extraText), QByteArray("extra text"));
    // The seven characters end at 424; a shorter reply yields the part that arrived, so 418 bytes
    // give just "B".
    QCOMPARE(QByteArray(n.boardVersion), size >= 424 ? QByteArray("BOARD-9") : QByteArray("BOARD-9").left(size - 417));
    // searchReply sets no user name or model, and the record must come out with both empty.
    QCOMPARE(QByteArray(n.userName), QByteArray());
    QCOMPARE(QByteArray(n.userModel), QByteArray());
    QCOMPARE(n.viaBroadcast, 0);
    QCOMPARE(int(n.flag), 5);
}

void TstDeviceMessageCodec::searchReplyOverWideTexts()
{
    // Wire fields wider than the record's, filled to the brim with no
    // terminator: each text is cut to its record field less one, terminated.
    QByteArray d = searchReply(485);
    std::memset(d.data() + 34, 'I', 64);
    std::memset(d.data() + 226, 'S', 20);
    std::memset(d.data() + 286, 'M', 64);
    std::memset(d.data() + 350, 'X', 64);
    // 417 plus 66 is 483, so the fill stops just before the device ID, which is still expected
    // intact below.
    std::memset(d.data() + 417, 'B', 66);
    d[414] = char(9); // link code outside 1 to 4 is kept as is
    SearchNode n;
    QVERIFY(DeviceMessageCodec::parseSearchReply(d, &n));
    QCOMPARE(QByteArray(n.ip), QByteArray(19, 'I'));
    // The record has room for all 20 characters. The next version text begins right behind them at
    // 246, so a copy that ran on would pick up "v2.2".
    QCOMPARE(QByteArray(n.softVersion1), QByteArray(20, 'S'));
    QCOMPARE(QByteArray(n.mac), QByteArray(19, 'M'));
    QCOMPARE(QByteArray(n.extraText), QByteArray(63, 'X'));
    QCOMPARE(QByteArray(n.boardVersion), QByteArray(31, 'B'));
    QCOMPARE(n.devModel, 9);
    QCOMPARE(n.deviceId, 0xBEEF);

    // 0x5003: the 16-byte model and 64-byte name fields full; the record
    // keeps all of both and a terminator.
    Golden u(0x5003, 152);
    // The full IP field touches the MAC at 40, and the full model touches the name at 88, so each
    // text must end by its width and not by a zero byte.
    u.text(20, QByteArray(20, 'A')).text(40, kMac).text(72, "0123456789ABCDEF").text(88, QByteArray(64, 'N'));
    QString ip, mac;
    UserDefInfo info;
    QVERIFY(DeviceMessageCodec::parseUserDefInfoReply(u, &ip, &mac, &info));
    QCOMPARE(ip, QString(20, QLatin1Char('A')));
    QCOMPARE(mac, QString::fromLatin1(kMac));
    QCOMPARE(QByteArray(info.model), QByteArray("0123456789ABCDEF"));
    QCOMPARE(QByteArray(info.name), QByteArray(64, 'N'));
}

// Each size is the smallest that must parse. For 0x5003 it is the end of the name field (88 plus
// 64), for 0x7647 the end of the state byte at 160. For 0x679B and 0x67BB it lies beyond the last
// field set in otherReplies.
void TstDeviceMessageCodec::minimumLengths_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("minSize");
    QTest::newRow("0x6599 search") << 0x6599u << 418;
    QTest::newRow("0x5003 user info") << 0x5003u << 152;
    QTest::newRow("0x679B video input") << 0x679Bu << 204;
    QTest::newRow("0x679D video output") << 0x679Du << 168;
    QTest::newRow("0x67BB encoder stream") << 0x67BBu << 60;
    QTest::newRow("0x7647 input state") << 0x7647u << 161;
}

void TstDeviceMessageCodec::minimumLengths()
{
    QFETCH(quint32, code);
    QFETCH(int, minSize);
    // Picks the parser for the row's code; the records are throwaway, as only the verdict counts.
    // The default branch serves 0x7647, so a new row needs its own case.
    auto parses = [code](const QByteArray &d) {
        SearchNode s;
        ViAttrNode v;
        VencAttrNode e;
        UserDefInfo u;
        QString ip, mac;
        int a = 0, b = 0;
        switch (code) {
        case 0x6599: return DeviceMessageCodec::parseSearchReply(d, &s);
        case 0x5003: return DeviceMessageCodec::parseUserDefInfoReply(d, &ip, &mac, &u);
        case 0x679B: return DeviceMessageCodec::parseViAttrReply(d, &v);
        case 0x679D: return DeviceMessageCodec::parseVoAttrReply(d, &v);
        case 0x67BB: return DeviceMessageCodec::parseVencAttrReply(d, &e);
        default: return DeviceMessageCodec::parseInputStateReply(d, &ip, &mac, &a, &b);
        }
    };
    // An all-zero payload is enough, since acceptance here depends on code and length. The last
    // check adds 50 bytes so that length cannot be the cause of the refusal.
    QByteArray d = Golden(code, minSize);
    QVERIFY(parses(d));
    d.chop(1);
    QVERIFY(!parses(d));
    // The right length under another code is not this reply.
    QVERIFY(!parses(Golden(code + 1, minSize + 50)));
}

void TstDeviceMessageCodec::otherReplies()
{
    ViAttrNode vi;
    QVERIFY(DeviceMessageCodec::parseViAttrReply(
        Golden(0x679B, 204).u32(20, 2).text(24, kIp).text(88, kMac).u32(152, 1).u32(156, 1920).u32(160, 1080).u32(164, 60),
        &vi));
    // The values differ from one another, so a parser reading the wrong offset fails at least one
    // comparison.
    QCOMPARE(vi.channel, 2);
    QCOMPARE(QByteArray(vi.ip), kIp);
    QCOMPARE(QByteArray(vi.mac), kMac);
    QCOMPARE(vi.valid, 1);
    QCOMPARE(vi.width, 1920);
    QCOMPARE(vi.height, 1080);
    QCOMPARE(vi.frameRate, 60);

    // Outputs are always valid, whatever the datagram holds at 164.
    ViAttrNode vo;
    // Width, height and frame rate start at 152, four bytes earlier than in the input reply, which
    // has its valid word there.
    QVERIFY(DeviceMessageCodec::parseVoAttrReply(
        Golden(0x679D, 168).u32(20, 1).text(24, kIp).u32(152, 3840).u32(156, 2160).u32(160, 30).u32(164, 0), &vo));
    QCOMPARE(vo.valid, 1);
    QCOMPARE(vo.width, 3840);
    QCOMPARE(vo.height, 2160);
    QCOMPARE(vo.frameRate, 30);

    VencAttrNode ve;
    QVERIFY(DeviceMessageCodec::parseVencAttrReply(
        Golden(0x67BB, 60).u32(20, 11).u32(24, 22).u32(36, 1280).u32(40, 720).u32(44, 44), &ve));
    // No address was put in this datagram, so the record's IP must be empty.
    QCOMPARE(QByteArray(ve.ip), QByteArray());
    QCOMPARE(ve.word20, 11);
    QCOMPARE(ve.word24, 22);
    QCOMPARE(ve.width, 1280);
    QCOMPARE(ve.height, 720);
    QCOMPARE(ve.word44, 44);

    QString ip, mac;
    int chn = 0, state = 0;
    // The channel is a full word at 152, the state a single byte at 160, the last of the 161.
    QVERIFY(DeviceMessageCodec::parseInputStateReply(
        Golden(0x7647, 161).text(24, kIp).text(88, kMac).u32(152, 4).u8(160, 1), &ip, &mac, &chn, &state));
    QCOMPARE(ip, QString::fromLatin1(kIp));
    QCOMPARE(mac, QString::fromLatin1(kMac));
    QCOMPARE(chn, 4);
    QCOMPARE(state, 1);
}

void TstDeviceMessageCodec::mutatedDatagramsAreSafe()
{
    // Fixed seed: truncations, flipped bytes and random lengths of every reply
    // must end in an accept or a reject, never a read past the end (ASan).
    const QList<QByteArray> seeds = {searchReply(485), Golden(0x5003, 152), Golden(0x679B, 204),
                                     Golden(0x679D, 168), Golden(0x67BB, 60), Golden(0x7647, 161)};
    // The standard fixes the output of mt19937 for a given seed, so a failing datagram comes up
    // again on the next run.
    std::mt19937 rng(20240611u);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray d = seeds[int(rng() % uint32_t(seeds.size()))];
        // Lengths at or above the current size leave the datagram whole: 40 of the 525 possible
        // values for the 485-byte seed, 40 of 100 for the 60-byte one.
        d.truncate(int(rng() % uint32_t(d.size() + 40)));
        // Overwrites up to seven bytes. The empty check also keeps the modulo below from dividing
        // by zero.
        for (int f = int(rng() % 8); f > 0 && !d.isEmpty(); --f)
            d[int(rng() % uint32_t(d.size()))] = char(rng());
        // Heap copy of exact size, so any overread is caught.
        const QByteArray exact(d.constData(), d.size());
        SearchNode s;
        ViAttrNode v;
        VencAttrNode e;
        UserDefInfo u;
        QString ip, mac;
        int a = 0, b = 0;
        // Every parser gets every datagram, so each also meets codes that are not its own.
        accepted += DeviceMessageCodec::parseSearchReply(exact, &s) ? 1 : 0;
        accepted += DeviceMessageCodec::parseUserDefInfoReply(exact, &ip, &mac, &u) ? 1 : 0;
        accepted += DeviceMessageCodec::parseViAttrReply(exact, &v) ? 1 : 0;
        accepted += DeviceMessageCodec::parseVoAttrReply(exact, &v) ? 1 : 0;
        accepted += DeviceMessageCodec::parseVencAttrReply(exact, &e) ? 1 : 0;
        accepted += DeviceMessageCodec::parseInputStateReply(exact, &ip, &mac, &a, &b) ? 1 : 0;
        // Checked after refusals as well: the text arrays must hold a terminator whether or not a
        // parser filled them.
        QVERIFY(std::memchr(s.ip, 0, sizeof s.ip) && std::memchr(s.boardVersion, 0, sizeof s.boardVersion));
        QVERIFY(std::memchr(u.model, 0, sizeof u.model) && std::memchr(v.mac, 0, sizeof v.mac));
    }
    // Without an accepted datagram the loop would have tested only the refusal paths.
    QVERIFY(accepted > 0);
}

// The .moc include below has to stay, because a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled in the same file.
QTEST_GUILESS_MAIN(TstDeviceMessageCodec)
#include "tst_devicemessagecodec.moc"
