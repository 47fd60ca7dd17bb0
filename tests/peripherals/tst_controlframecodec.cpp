/*
 * Pins down the byte layout of control frames in both directions and the check on target
 * addresses. Frames from the builders are compared with bytes written out by hand. Hand-made
 * replies go through decodeReply(), including short, mislabelled and randomly damaged ones, and
 * the resulting kind and values are compared. The target address check belongs to
 * DevParamController and needs no object of it, so it is tested here without a dialog. The
 * table-driven tests take their rows from the _data slot of the same name, which QtTest runs
 * first.
 */
#include <QtTest>

#include <QRandomGenerator>

#include "deviceconfig/controlframecodec.h"
#include "peripherals/devparamcontroller.h"

namespace Cf = ControlFrameCodec;

namespace {
// Blanks are dropped before decoding, so a 4-byte field can be written as one group and long
// frames can be split over adjacent literals.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
} // namespace

class TstControlFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    void builders_data();
    void builders();
    void oversizedPayloadBuildsNothing();
    void edidFrames();
    void decodeReply_data();
    void decodeReply();
    void remoteRecords();
    void localPorts();
    void mutatedRepliesNeverReadPastTheEnd();
    void checkTargetIp_data();
    void checkTargetIp();
};

void TstControlFrameCodec::builders_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    // A query has length 0 and no payload, so lead, subcommand, length and end byte make five
    // bytes.
    QTest::newRow("query 0x10") << Cf::buildQuery(Cf::kUartGetSubcmd) << hex("F5 03 10 00 5F");
    UartFrameSettings u;
    u.baudrate = 115200;
    u.dataBits = 8;
    u.stopBits = 1;
    u.parity = 2;
    // The payload is seven bytes: the baud rate in four, low byte first (115200 is 0x0001C200, so
    // 00 C2 01 00), then data bits, stop bits and parity in one byte each.
    QTest::newRow("serial 115200 8 1 even") << Cf::buildUartSet(u) << hex("F5 03 0F 07 00 C2 01 00 08 01 02 5F");
    QTest::newRow("mode IO") << Cf::buildPinModeSet(3) << hex("F5 03 0B 01 03 5F");
    QTest::newRow("mode IR receive") << Cf::buildPinModeSet(1) << hex("F5 03 0B 01 01 5F");
    QTest::newRow("output high") << Cf::buildOutputLevelSet(true) << hex("F5 03 0C 01 01 5F");
    QTest::newRow("output low") << Cf::buildOutputLevelSet(false) << hex("F5 03 0C 01 00 5F");
    QTest::newRow("audio node on") << Cf::buildAudioNodeOn() << hex("F5 03 07 01 01 5F");
    ForwardTarget t[3];
    t[0] = {0, QStringLiteral("192.168.1.10"), 10001};
    t[1] = {1, QStringLiteral("255.255.255.255"), 60000};
    t[2] = {2, QStringLiteral("10.0.0.1"), 0};
    // Three records of 12 bytes give length 0x24, and 4 + 36 + 1 makes the 41 bytes. In each
    // record the kind and the port go low byte first (10001 is 0x2711, so 11 27 00 00), while the
    // address keeps its written order. Port 0 and the broadcast address are encoded as given.
    QTest::newRow("forwarding, 41 bytes")
        << Cf::buildRemoteSet(t)
        << hex("F5 03 13 24"
               "00000000 C0A8010A 11270000"
               "01000000 FFFFFFFF 60EA0000"
               "02000000 0A000001 00000000"
               "5F");
}

// Both sides are compared as spaced hex text, so a mismatch prints readable bytes.
void TstControlFrameCodec::builders()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
}

void TstControlFrameCodec::oversizedPayloadBuildsNothing()
{
    // 255 is the most one length byte can state: 255 payload bytes plus five of framing make 260.
    // One byte more yields an empty array instead of a frame with a wrapped length.
    QCOMPARE(Cf::buildFrame(0x01, QByteArray(255, 'x')).size(), 260);
    QVERIFY(Cf::buildFrame(0x01, QByteArray(256, 'x')).isEmpty());
}

void TstControlFrameCodec::edidFrames()
{
    QByteArray edid(256, '\0');
    // Every position gets its own value, so a shifted, swapped or lost byte shows up in the
    // comparison below.
    for (int i = 0; i < edid.size(); ++i)
        edid[i] = char(i);
    const QByteArray up = Cf::buildEdidUpload(edid);
    QCOMPARE(up.size(), 262);
    // The length takes two bytes here, low byte first: 00 01 is 256. That moves the payload to
    // offset 5 and the end byte to 261.
    QCOMPARE(up.left(5), hex("F5 03 17 00 01"));
    QCOMPARE(up.mid(5, 256), edid);
    QCOMPARE(up.at(261), char(0x5F));
    // The upload takes exactly 256 bytes; one fewer or one more builds nothing.
    QVERIFY(Cf::buildEdidUpload(edid.left(255)).isEmpty());
    QVERIFY(Cf::buildEdidUpload(edid + 'x').isEmpty());
    QCOMPARE(Cf::buildEdidRestore(), hex("F5 03 18 00 5F"));
}

void TstControlFrameCodec::decodeReply_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    using R = ControlFrameReply;
    QTest::newRow("pin mode 2") << hex("F5 03 0B 01 02 5F") << int(R::PinMode) << 2;
    // The end byte is not checked when decoding: 00 in its place still gives a valid mode.
    QTest::newRow("pin mode without end byte") << hex("F5 03 0B 01 03 00") << int(R::PinMode) << 3;
    // The level is passed on as received, not reduced to 0 or 1.
    QTest::newRow("output level") << hex("F5 03 0C 01 07 5F") << int(R::OutputLevel) << 7;
    QTest::newRow("input level") << hex("F5 03 0D 01 00 5F") << int(R::InputLevel) << 0;
    QTest::newRow("5 bytes are too short") << hex("F5 03 0B 01 03") << int(R::Invalid) << 0;
    QTest::newRow("wrong lead") << hex("F5 04 0B 01 03 5F") << int(R::Invalid) << 0;
    QTest::newRow("length byte exceeds datagram") << hex("F5 03 0B 09 03 5F") << int(R::Invalid) << 0;
    // Long enough and consistent with its length byte, but a mode reply needs at least one payload
    // byte to read.
    QTest::newRow("mode with empty payload") << hex("F5 03 0B 00 5F 5F") << int(R::Invalid) << 0;
    // Here the length byte is true, yet five bytes cannot hold the seven serial ones. In the next
    // row it claims seven, and 4 + 7 = 11 exceeds the 10 bytes received.
    QTest::newRow("serial payload short") << hex("F5 03 10 05 00 C2 01 00 08 5F") << int(R::Invalid) << 0;
    QTest::newRow("serial length byte beyond end") << hex("F5 03 10 07 00 C2 01 00 08 5F") << int(R::Invalid) << 0;
    QTest::newRow("unknown subcommand") << hex("F5 03 22 01 00 5F") << int(R::Other) << 0;
    // One byte short of the three 12-byte records.
    QTest::newRow("remote with 35 bytes") << (hex("F5 03 14 23") + QByteArray(35, '\0') + hex("5F"))
                                          << int(R::Invalid) << 0;
    QTest::newRow("local with 12 bytes") << (hex("F5 03 16 0C") + QByteArray(12, '\0') + hex("5F"))
                                         << int(R::Invalid) << 0;
}

void TstControlFrameCodec::decodeReply()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QFETCH(int, value);
    const ControlFrameReply r = Cf::decodeReply(datagram);
    QCOMPARE(int(r.kind), kind);
    // Invalid and Other replies carry no value, so the 0 in their rows is not compared.
    if (kind != ControlFrameReply::Invalid && kind != ControlFrameReply::Other)
        QCOMPARE(r.value, value);
}

void TstControlFrameCodec::remoteRecords()
{
    // The second record has kind 5: only the RS232 and IR records are taken.
    const QByteArray d = hex("F5 03 14 24"
                             "00000000 C0A80164 10270000"
                             "05000000 01020304 11270000"
                             "02000000 0A000002 60EA0000"
                             "5F");
    const ControlFrameReply r = Cf::decodeReply(d);
    QCOMPARE(int(r.kind), int(ControlFrameReply::Remote));
    QCOMPARE(r.targets.size(), 2);
    QCOMPARE(r.targets.at(0).kind, 0u);
    QCOMPARE(r.targets.at(0).ip, QStringLiteral("192.168.1.100"));
    QCOMPARE(r.targets.at(0).port, 10000u);
    QCOMPARE(r.targets.at(1).kind, 2u);
    QCOMPARE(r.targets.at(1).ip, QStringLiteral("10.0.0.2"));
    QCOMPARE(r.targets.at(1).port, 60000u);

    // Only the low four bits of the serial byte fields count.
    const ControlFrameReply u = Cf::decodeReply(hex("F5 03 10 07 40 38 00 00 F8 12 A2 5F"));
    // 40 38 00 00 is 0x3840, or 14400; the baud rate is used whole. F8, 12 and A2 are cut to their
    // low halves 8, 2 and 2.
    QCOMPARE(int(u.kind), int(ControlFrameReply::Uart));
    QCOMPARE(u.uart.baudrate, 14400u);
    QCOMPARE(u.uart.dataBits, 8);
    QCOMPARE(u.uart.stopBits, 2);
    QCOMPARE(u.uart.parity, 2);
}

void TstControlFrameCodec::localPorts()
{
    const ControlFrameReply r =
        Cf::decodeReply(hex("F5 03 16 10 11270000 12270000 13270000 214E0000 5F"));
    QCOMPARE(int(r.kind), int(ControlFrameReply::Local));
    // Four ports of four bytes, low byte first, in this fixed order: 21 4E 00 00 is 0x4E21, or
    // 20001.
    QCOMPARE(r.local.rs232UdpPort, 10001u);
    QCOMPARE(r.local.ioUdpPort, 10002u);
    QCOMPARE(r.local.irUdpPort, 10003u);
    QCOMPARE(r.local.irLearnTcpPort, 20001u);
}

void TstControlFrameCodec::mutatedRepliesNeverReadPastTheEnd()
{
    // Each mutated reply is copied into a buffer of exactly its size, so
    // AddressSanitizer stops any read beyond it.
    const QList<QByteArray> seeds = {hex("F5 03 0B 01 02 5F"), hex("F5 03 10 07 00 C2 01 00 08 01 02 5F"),
                                     hex("F5 03 16 10 11270000 12270000 13270000 214E0000 5F"),
                                     hex("F5 03 14 24") + QByteArray(36, '\x01') + hex("5F")};
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    QRandomGenerator rng(18);
    for (int i = 0; i < 20000; ++i) {
        QByteArray d = seeds.at(int(rng.bounded(seeds.size())));
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            switch (rng.bounded(3)) {
            case 0:
                // An earlier edit may have cut the reply down to nothing, which leaves no byte to
                // overwrite.
                if (!d.isEmpty())
                    d[int(rng.bounded(d.size()))] = char(rng.bounded(256));
                break;
            case 1:
                d.truncate(int(rng.bounded(d.size() + 1)));
                break;
            default:
                d.append(char(rng.bounded(256)));
                break;
            }
        }
        // At least one byte is allocated even for an empty reply. fromRawData() then wraps this
        // buffer without copying, so the decoder reads the exact allocation, which has to outlive
        // the call.
        std::unique_ptr<char[]> exact(new char[size_t(qMax(1, d.size()))]);
        memcpy(exact.get(), d.constData(), size_t(d.size()));
        const ControlFrameReply r = Cf::decodeReply(QByteArray::fromRawData(exact.get(), d.size()));
        if (r.kind == ControlFrameReply::Invalid)
            continue;
        // Whatever is not rejected must have the minimum size and hold the payload it declares.
        // The quint8 cast keeps length bytes above 127 from turning negative.
        QVERIFY(d.size() >= Cf::kMinReplySize);
        QVERIFY(Cf::kPayloadOffset + quint8(d.at(Cf::kLengthOffset)) <= d.size());
    }
}

void TstControlFrameCodec::checkTargetIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("printed");
    using C = DevParamController;
    QTest::newRow("plain") << "192.168.1.10" << int(C::IpOk) << "192.168.1.10";
    QTest::newRow("broadcast passes") << "255.255.255.255" << int(C::IpOk) << "255.255.255.255";
    QTest::newRow("first number 0") << "0.1.2.3" << int(C::IpOk) << "0.1.2.3";
    QTest::newRow("zero") << "0.0.0.0" << int(C::IpZero) << "0.0.0.0";
    // With three parts the last one fills the final two bytes, so 1 becomes 0.1. The address that
    // was understood differs from the text, and that makes it not canonical.
    QTest::newRow("three parts") << "192.168.1" << int(C::IpNotCanonical) << "192.168.0.1";
    QTest::newRow("leading zeros read as octal") << "192.168.001.010" << int(C::IpNotCanonical) << "192.168.1.8";
    QTest::newRow("leading blank") << " 192.168.1.10" << int(C::IpNotCanonical) << "255.255.255.255";
    QTest::newRow("empty") << "" << int(C::IpNotCanonical) << "255.255.255.255";
    QTest::newRow("text") << "abc" << int(C::IpNotCanonical) << "255.255.255.255";
}

void TstControlFrameCodec::checkTargetIp()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, printed);
    QString back;
    QCOMPARE(int(DevParamController::checkTargetIp(text, &back)), result);
    // The address as understood is handed back for rejected texts too.
    QCOMPARE(back, printed);
}

// Nothing here needs a widget, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstControlFrameCodec)
#include "tst_controlframecodec.moc"
