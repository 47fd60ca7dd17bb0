/*
 * Checks the planning functions behind the batch change of devices, which work on plain values and
 * need neither devices nor a window. Address and MAC texts are parsed into numbers, the check
 * functions refuse a whole range before anything is planned, and the plan functions turn targets
 * and values into an ordered list of requests with pauses. Most tests are tables whose rows sit
 * right at a limit, such as the last address of a subnet. The tests share no state, and those that
 * build a plan from addresses or MACs check or parse the values first.
 */
#include <QtTest>

#include <cstring>

#include "deviceconfig/devicechangeplanner.h"

using namespace DeviceChangePlanner;

// Lets a Refusal be stored in a QVariant, which QTest::addColumn and QFETCH need. It has to stand
// at global scope, before the first use as a column.
Q_DECLARE_METATYPE(DeviceChangePlanner::Refusal)

class TstDeviceChangePlanner : public QObject
{
    Q_OBJECT
private slots:
    void proposeRange_data();
    void proposeRange();
    void ipNumberAndText();
    void checkBatch_data();
    void checkBatch();
    void gatewayAndServerChecked();
    void addressParts_data();
    void addressParts();
    void contiguousMasks();
    void batchOrderAndGaps();
    void mac_data();
    void mac();
    void checkAdvanced_data();
    void checkAdvanced();
    void advancedResetsAfterChanges();
    void userDefInfoCut_data();
    void userDefInfoCut();
};

namespace {
// Addresses count up from 192.168.1.20. The last field alternates, so targets(3) has true, false,
// true, and a request that took the flag of a neighbouring device would be noticed.
QList<DeviceTarget> targets(int n)
{
    QList<DeviceTarget> out;
    for (int i = 0; i < n; ++i)
        out << DeviceTarget{QStringLiteral("192.168.1.%1").arg(20 + i), QStringLiteral("02:00:00:00:00:%1").arg(i),
                            i % 2 == 0};
    return out;
}

// Joins the octets to text, so that a failed comparison prints whole addresses.
QString parts(const int p[4])
{
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}
} // namespace

void TstDeviceChangePlanner::proposeRange_data()
{
    // `n` is the number of ticked devices. The proposal covers n addresses where they fit: 20 + 3
    // - 1 = 22 in the first row.
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end"); // empty: the end fields stay as they are
    QTest::addColumn<int>("startId");
    QTest::addColumn<int>("endId");
    QTest::newRow("three from .20") << "192.168.1.20" << 3 << "192.168.1.20" << "192.168.1.22" << 20 << 22;
    QTest::newRow("one device") << "10.0.0.7" << 1 << "10.0.0.7" << "10.0.0.7" << 7 << 7;
    QTest::newRow(".250, three ticked") << "10.1.2.250" << 3 << "10.1.2.250" << "10.1.2.252" << 250 << 252;
    // 250 + 10 runs over the last octet, so the end stops at 255 and the start address moves down.
    // The start ID does not move with it: it keeps the octet 250 of the given address.
    QTest::newRow(".250, ten ticked: start moves down")
        << "10.1.2.250" << 10 << "10.1.2.245" << "10.1.2.255" << 250 << 255;
    QTest::newRow("last octet + n exactly 255: ends at .254")
        << "10.1.2.252" << 3 << "10.1.2.252" << "10.1.2.254" << 252 << 254;
    // `hasEnd` is false in this row, so the end ID 0 is only a filler and is not compared.
    QTest::newRow("255 ticked: end untouched") << "10.1.2.3" << 255 << "10.1.2.3" << "" << 3 << 0;
    QTest::newRow("fewer than four parts") << "10.1.2" << 2 << "0.0.0.0" << "0.0.0.1" << 0 << 1;
    QTest::newRow("empty") << "" << 1 << "0.0.0.0" << "0.0.0.0" << 0 << 0;
}

void TstDeviceChangePlanner::proposeRange()
{
    QFETCH(QString, ip);
    QFETCH(int, n);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, startId);
    QFETCH(int, endId);
    // The qualifier is needed: inside the class the plain name would find the test slot of the
    // same name.
    const RangeProposal p = DeviceChangePlanner::proposeRange(ip, n);
    QCOMPARE(parts(p.start), start);
    QCOMPARE(p.startId, startId);
    QCOMPARE(p.hasEnd, !end.isEmpty());
    if (p.hasEnd) {
        QCOMPARE(parts(p.end), end);
        QCOMPARE(p.endId, endId);
    }
    // The server address is the first address's network with .1.
    QCOMPARE(p.server[3], 1);
    QCOMPARE(p.server[0], p.start[0]);
}

void TstDeviceChangePlanner::ipNumberAndText()
{
    // The first part is the highest byte, so numeric order is address order and the next address
    // is simply the number plus one.
    QCOMPARE(ipNumber({"10", "1", "1", "10"}), 0x0A01010Au);
    // Empty parts count as 0 here. Refusing them is the job of parseAddressParts().
    QCOMPARE(ipNumber({"", "", "", ""}), 0u);
    QCOMPARE(ipText(0xC0A801FFu), QStringLiteral("192.168.1.255"));
    // The carry passes into the third octet: .1.255 plus one is .2.0.
    QCOMPARE(ipText(ipNumber({"192", "168", "1", "255"}) + 1), QStringLiteral("192.168.2.0"));
}

void TstDeviceChangePlanner::checkBatch_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("netParam");
    QTest::addColumn<QString>("startIp");
    QTest::addColumn<QStringList>("mask");
    QTest::addColumn<bool>("devId");
    QTest::addColumn<int>("startId");
    QTest::addColumn<Refusal>("refusal");
    const QStringList mask{"255", "255", "255", "0"};
    QTest::newRow("ok") << 3 << true << "10.1.1.10" << mask << true << 100 << Refusal::None;
    // The three addresses are .252, .253 and .254, the last one a host can have in this subnet.
    QTest::newRow("last address .254") << 3 << true << "10.1.1.252" << mask << false << 0 << Refusal::None;
    QTest::newRow("would reach .255") << 3 << true << "192.168.1.254" << mask << false << 0
                                      << Refusal::IpRangeLeavesSubnet;
    QTest::newRow("start at .255") << 1 << true << "192.168.1.255" << mask << false << 0
                                   << Refusal::IpRangeLeavesSubnet;
    // The second address would be 2^32, which is 0 in 32 bits; a check comparing only the wrapped
    // number could take it for a small, valid one.
    QTest::newRow("would wrap") << 2 << true << "255.255.255.255" << mask << false << 0
                                << Refusal::IpRangeLeavesSubnet;
    // Under a /16 mask the range .1.254, .1.255, .2.0 lies well inside the subnet, so 255 in the
    // last octet is no reason to refuse.
    QTest::newRow("/16: .255 is a host") << 3 << true << "10.1.1.254" << QStringList{"255", "255", "0", "0"} << false
                                         << 0 << Refusal::None;
    QTest::newRow("/16: up to the broadcast address") << 2 << true << "10.1.255.254" << QStringList{"255", "255", "0", "0"}
                                                      << false << 0 << Refusal::IpRangeLeavesSubnet;
    QTest::newRow("mask 255.0.255.0 is refused, not taken as /24")
        << 3 << true << "10.1.1.10" << QStringList{"255", "0", "255", "0"} << false << 0
        << Refusal::NetmaskNotContiguous;
    // The lower half of the /25 split runs from .0 to .127, so a range of two starting at .126
    // ends on .127.
    QTest::newRow("/25: .127 is the broadcast address") << 2 << true << "10.1.1.126"
                                                        << QStringList{"255", "255", "255", "128"} << false << 0
                                                        << Refusal::IpRangeLeavesSubnet;
    QTest::newRow("/25: up to .126") << 2 << true << "10.1.1.125" << QStringList{"255", "255", "255", "128"} << false
                                     << 0 << Refusal::None;
    QTest::newRow("empty mask part") << 1 << true << "10.1.1.10" << QStringList{"255", "", "255", "0"} << false << 0
                                     << Refusal::NetmaskFormat;
    QTest::newRow("mask part 256") << 1 << true << "10.1.1.10" << QStringList{"255", "255", "256", "0"} << false << 0
                                   << Refusal::NetmaskFormat;
    // 300 cut to one byte is 300 - 256 = 44, a valid octet; the part must be refused before any
    // such cut.
    QTest::newRow("start octet 300, not .44") << 1 << true << "10.1.1.300" << mask << false << 0
                                              << Refusal::StartIpFormat;
    // Splitting this text gives four empty parts, so the number of parts is right and only their
    // content is wrong.
    QTest::newRow("empty start") << 1 << true << "..." << mask << false << 0 << Refusal::StartIpFormat;
    QTest::newRow("start 0.1.1.1") << 1 << true << "0.1.1.1" << mask << false << 0 << Refusal::StartIpFormat;
    // With `netParam` off, the start that would leave its subnet and the empty mask are both
    // ignored.
    QTest::newRow("address range not checked without network change")
        << 3 << false << "192.168.1.254" << QStringList{"", "", "", ""} << false << 0 << Refusal::None;
    // The last ID counts, not the first: 65533 + 2 = 65535 still fits, while 65534 + 2 = 65536 in
    // the next row does not.
    QTest::newRow("IDs up to 65535") << 3 << false << "" << mask << true << 65533 << Refusal::None;
    QTest::newRow("IDs above 65535") << 3 << false << "" << mask << true << 65534 << Refusal::DeviceIdOutOfRange;
    QTest::newRow("start ID 65536") << 1 << false << "" << mask << true << 65536 << Refusal::DeviceIdOutOfRange;
    // An empty field arrives as 0, which is therefore no valid start ID.
    QTest::newRow("empty start ID") << 1 << false << "" << mask << true << 0 << Refusal::DeviceIdOutOfRange;
}

void TstDeviceChangePlanner::checkBatch()
{
    QFETCH(int, n);
    QFETCH(bool, netParam);
    QFETCH(QString, startIp);
    QFETCH(QStringList, mask);
    QFETCH(bool, devId);
    QFETCH(int, startId);
    QFETCH(Refusal, refusal);
    BatchValues v;
    v.netParam = netParam;
    v.startIpParts = startIp.split('.');
    v.netmaskParts = mask;
    // Gateway and server stay valid in all rows, so the refusal can only come from the columns.
    v.gatewayParts = QStringList{"10", "1", "1", "1"};
    v.serverIpParts = QStringList{"10", "1", "1", "1"};
    v.devId = devId;
    v.startId = startId;
    QCOMPARE(DeviceChangePlanner::checkBatch(v, n), refusal);
}

void TstDeviceChangePlanner::gatewayAndServerChecked()
{
    BatchValues v;
    v.netParam = true;
    v.startIpParts = QStringList{"10", "1", "1", "10"};
    v.netmaskParts = QStringList{"255", "255", "255", "0"};
    v.gatewayParts = QStringList{"300", "1", "1", "1"};
    v.serverIpParts = QStringList{"10", "1", "1", "1"};
    QCOMPARE(DeviceChangePlanner::checkBatch(v, 1), Refusal::GatewayFormat);
    // All zeros is accepted for the gateway although a start address may not begin with 0.
    v.gatewayParts = QStringList{"0", "0", "0", "0"}; // no gateway
    QCOMPARE(DeviceChangePlanner::checkBatch(v, 1), Refusal::None);
    v.serverIpParts = QStringList{"10", "1", "", "1"};
    QCOMPARE(DeviceChangePlanner::checkBatch(v, 1), Refusal::ServerIpFormat);
}

void TstDeviceChangePlanner::addressParts_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<bool>("firstNonZero");
    QTest::addColumn<bool>("valid");
    // Compared only for valid rows; the 0 in the others has no meaning.
    QTest::addColumn<quint32>("number");
    QTest::newRow("plain") << QStringList{"192", "168", "1", "255"} << true << true << 0xC0A801FFu;
    // "010" is 10, not the octal 8, which gives 0x0A as the top byte.
    QTest::newRow("leading zero read as decimal") << QStringList{"010", "0", "0", "1"} << true << true << 0x0A000001u;
    QTest::newRow("zeros allowed for a mask") << QStringList{"0", "0", "0", "0"} << false << true << 0u;
    QTest::newRow("first part 0 for a host") << QStringList{"0", "1", "1", "1"} << true << false << 0u;
    QTest::newRow("300") << QStringList{"300", "1", "1", "1"} << false << false << 0u;
    QTest::newRow("256") << QStringList{"1", "1", "1", "256"} << false << false << 0u;
    QTest::newRow("empty part") << QStringList{"1", "", "1", "1"} << false << false << 0u;
    QTest::newRow("blank") << QStringList{"1", " 1", "1", "1"} << false << false << 0u;
    QTest::newRow("sign") << QStringList{"1", "+1", "1", "1"} << false << false << 0u;
    // Leading zeros are accepted up to three digits, as "010" above shows; a fourth digit is
    // refused even though the value would be 1.
    QTest::newRow("four digits") << QStringList{"1", "0001", "1", "1"} << false << false << 0u;
    QTest::newRow("three parts") << QStringList{"1", "1", "1"} << false << false << 0u;
}

void TstDeviceChangePlanner::addressParts()
{
    QFETCH(QStringList, parts);
    QFETCH(bool, firstNonZero);
    QFETCH(bool, valid);
    QFETCH(quint32, number);
    // Starts with a value that no row expects, so a parser that returns true without writing the
    // number fails, even where 0 is the right result.
    uint32_t n = 0xDEADBEEF;
    QCOMPARE(parseAddressParts(parts, firstNonZero, &n), valid);
    if (valid)
        QCOMPARE(n, number);
}

void TstDeviceChangePlanner::contiguousMasks()
{
    // Ones from the top followed by zeros; no ones at all and all ones count as contiguous too.
    for (uint32_t mask : {0u, 0x80000000u, 0xFFFF0000u, 0xFFFFFF80u, 0xFFFFFFFEu, 0xFFFFFFFFu})
        QVERIFY2(isContiguousMask(mask), qPrintable(ipText(mask)));
    // A hole in the middle, zeros at the top, a stray low bit and a missing top bit.
    for (uint32_t mask : {0xFF00FF00u, 0x00FFFFFFu, 0xFFFFFF01u, 0x7FFFFFFFu})
        QVERIFY2(!isContiguousMask(mask), qPrintable(ipText(mask)));
}

void TstDeviceChangePlanner::batchOrderAndGaps()
{
    BatchValues v;
    v.keyLock = true;
    v.keyLockValue = 1;
    v.devId = true;
    v.startId = 100;
    v.netParam = true;
    v.startIpParts = QStringList{"10", "1", "1", "10"};
    v.netmaskParts = QStringList{"255", "255", "255", "0"};
    v.gatewayParts = QStringList{"10", "1", "1", "001"};
    v.serverIpParts = QStringList{"10", "1", "1", "1"};
    QCOMPARE(DeviceChangePlanner::checkBatch(v, 3), Refusal::None);
    const QList<DeviceRequest> plan = planBatch(targets(3), v);
    // Three requests for each of three devices. They are grouped by device, so device i has the
    // entries 3i to 3i + 2.
    QCOMPARE(plan.size(), 9);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(plan.at(3 * i).kind, DeviceRequest::KeyLock);
        QCOMPARE(plan.at(3 * i).value, 1);
        QCOMPARE(plan.at(3 * i + 1).kind, DeviceRequest::DevId);
        QCOMPARE(plan.at(3 * i + 1).value, 100 + i);
        // The address change is the last request of its device and is still sent to the old
        // address in `target`; the new one is only in `newIp`.
        const DeviceRequest &net = plan.at(3 * i + 2);
        QCOMPARE(net.kind, DeviceRequest::NetParam);
        QCOMPARE(net.newIp, QStringLiteral("10.1.1.%1").arg(10 + i));
        QCOMPARE(net.netmask, QStringLiteral("255.255.255.0"));
        // Plain decimal, so a device never reads "001" as octal.
        QCOMPARE(net.gateway, QStringLiteral("10.1.1.1"));
        QCOMPARE(net.serverIp, QStringLiteral("10.1.1.1"));
        // The pause belongs to the address change because a key lock and an ID change precede it
        // for the same device.
        QCOMPARE(net.delayBeforeMs, kNetParamGapMs);
        QCOMPARE(net.target.ip, targets(3).at(i).ip);
        QCOMPARE(net.target.unicast, targets(3).at(i).unicast);
    }

    // Without a key lock or ID change there is no pause.
    v.keyLock = false;
    v.devId = false;
    v.devType = true;
    v.devTypeValue = 2;
    const QList<DeviceRequest> plain = planBatch(targets(2), v);
    QCOMPARE(plain.size(), 4);
    QCOMPARE(plain.at(0).kind, DeviceRequest::DevType);
    QCOMPARE(plain.at(1).delayBeforeMs, 0);
    QCOMPARE(plain.at(3).newIp, QStringLiteral("10.1.1.11"));

    // Addresses advance for every device, whatever is sent.
    BatchValues none;
    QVERIFY(planBatch(targets(3), none).isEmpty());
}

void TstDeviceChangePlanner::mac_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("next");
    // 0xFF + 1 carries into the fifth part, turning 44 into 45.
    QTest::newRow("carry") << "00:11:22:33:44:FF" << true << "00:11:22:33:45:00";
    QTest::newRow("lower case") << "0a:bb:cc:dd:ee:0f" << true << "0A:BB:CC:DD:EE:10";
    QTest::newRow("single digit") << "00:11:22:33:44:5" << false << "";
    // Splits into six parts, the right number, but all of them are empty.
    QTest::newRow("empty parts") << ":::::" << false << "";
    QTest::newRow("dashes") << "00-11-22-33-44-55" << false << "";
    QTest::newRow("seven parts") << "00:11:22:33:44:55:66" << false << "";
}

void TstDeviceChangePlanner::mac()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, next);
    uint64_t n = 0;
    const Refusal r = parseMac(text, &n);
    QCOMPARE(r == Refusal::None, valid);
    if (valid) {
        // The text form has capitals and two digits per part, so a valid input comes back the same
        // but for its case.
        QCOMPARE(macText(n), text.toUpper());
        QCOMPARE(macText(n + 1), next);
    } else {
        QCOMPARE(r, Refusal::MacFormat);
    }
}

void TstDeviceChangePlanner::checkAdvanced_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("n");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("unicast") << "00:11:22:33:44:FF" << 2 << Refusal::None;
    // The group bit is the lowest bit of the first byte, which 01 has set.
    QTest::newRow("group bit") << "01:11:22:33:44:55" << 1 << Refusal::MacNotUnicast;
    // The first address is fine, but the second is 01:00:00:00:00:00, so the whole range has to be
    // looked at.
    QTest::newRow("range reaches the group bit") << "00:FF:FF:FF:FF:FF" << 2 << Refusal::MacNotUnicast;
    // The second address is FF:00:00:00:00:00, whose first byte is odd.
    QTest::newRow("range runs past 48 bits") << "FE:FF:FF:FF:FF:FF" << 2 << Refusal::MacNotUnicast;
    QTest::newRow("one device at the top") << "FE:FF:FF:FF:FF:FF" << 1 << Refusal::None;
}

void TstDeviceChangePlanner::checkAdvanced()
{
    QFETCH(QString, mac);
    QFETCH(int, n);
    QFETCH(Refusal, refusal);
    AdvancedValues v;
    v.mac = true;
    // parseMac() judges the format alone: it also takes the group address of one row, which
    // checkAdvanced() then refuses.
    QCOMPARE(parseMac(mac, &v.startMac), Refusal::None);
    QCOMPARE(DeviceChangePlanner::checkAdvanced(v, n), refusal);
}

void TstDeviceChangePlanner::advancedResetsAfterChanges()
{
    AdvancedValues v;
    v.dhcp = true;
    v.dhcpValue = 1;
    v.mac = true;
    QCOMPARE(parseMac(QStringLiteral("00:11:22:33:44:FF"), &v.startMac), Refusal::None);
    const QList<DeviceRequest> plan = planAdvanced(targets(2), v);
    // Two changes for each of two devices, then one reset per device: entries 0 and 1, 2 and 3,
    // then 4 and 5.
    QCOMPARE(plan.size(), 6);
    QCOMPARE(plan.at(0).kind, DeviceRequest::Dhcp);
    QCOMPARE(plan.at(1).kind, DeviceRequest::SetMac);
    QCOMPARE(plan.at(1).mac, QStringLiteral("00:11:22:33:44:FF"));
    QCOMPARE(plan.at(3).mac, QStringLiteral("00:11:22:33:45:00"));
    QCOMPARE(plan.at(4).kind, DeviceRequest::JsonReset);
    QCOMPARE(plan.at(4).delayBeforeMs, kResetGapMs);
    QCOMPARE(plan.at(5).kind, DeviceRequest::JsonReset);
    // Only the first reset waits; the pause separates the block of changes from the block of
    // resets, not one reset from the next.
    QCOMPARE(plan.at(5).delayBeforeMs, 0);
    QCOMPARE(plan.at(5).target.ip, targets(2).at(1).ip);

    // Only the node switch: still followed by the reset of every device.
    AdvancedValues node;
    node.nodeType = true;
    // The flag decides, not the value: 0 is a setting like any other and is still sent.
    node.nodeTypeValue = 0;
    const QList<DeviceRequest> nodePlan = planAdvanced(targets(3), node);
    QCOMPARE(nodePlan.size(), 6);
    QCOMPARE(nodePlan.at(3).kind, DeviceRequest::JsonReset);
    QCOMPARE(nodePlan.at(3).delayBeforeMs, kResetGapMs);

    // With nothing to change there is no reset either.
    QVERIFY(planAdvanced(targets(3), AdvancedValues()).isEmpty());
}

void TstDeviceChangePlanner::userDefInfoCut_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("short") << "M-1" << QByteArray("M-1");
    // The model field holds 16 bytes, and this text fills it to the last one, leaving no room for
    // a terminating zero.
    QTest::newRow("32 characters: the first 16 bytes")
        << "0123456789ABCDEFGHIJKLMNOPQRSTUV" << QByteArray("0123456789ABCDEF");
    // 5 three-byte characters are 15 bytes; the sixth would split.
    QTest::newRow("never inside a character") << QString::fromUtf8("编码器编码器") << QString::fromUtf8("编码器编码").toUtf8();
}

void TstDeviceChangePlanner::userDefInfoCut()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, stored);
    const UserDefInfo info = makeUserDefInfo(QStringLiteral("name"), model);
    // The length is bounded by the field size because a full field has no zero to stop at.
    QCOMPARE(QByteArray(info.model, int(qstrnlen(info.model, sizeof info.model))), stored);
    QCOMPARE(QByteArray(info.name), QByteArray("name"));
    const UserDefInfo full = makeUserDefInfo(QString(64, QLatin1Char('n')), QString());
    // Takes the length explicitly for the same reason: 64 characters fill the name field
    // completely.
    QCOMPARE(QByteArray(full.name, 64), QByteArray(64, 'n'));
}

// A QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TstDeviceChangePlanner)
#include "tst_devicechangeplanner.moc"
