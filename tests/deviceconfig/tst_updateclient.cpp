/*
 * Runs firmware uploads against a scripted device node and checks both the bytes sent and the
 * reports emitted. An upload sends a version query, a start packet and then one packet per
 * segment, waiting for a 20-byte reply after each step. The image comes from a builder, is written
 * to a temporary directory and is handed over by path; run() drives the client to its end and
 * returns the reports as pairs of code and percentage. The last two tests drive the client
 * themselves, because they stop it while it is still working.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtEndian>

#include "deviceconfig/firmwareupgradecodec.h"
#include "deviceconfig/updateclient.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/firmwareimagebuilder.h"
#include "tests/support/testenv.h"

namespace Fw = FirmwareUpgradeCodec;
using Step = FakeTcpNode::Step;
using Script = QVector<FakeTcpNode::Step>;

namespace {
// Returns a loopback port on which nothing listens. The zeroed address asks for port 0, so the
// system picks a free one; getsockname() tells which, and closing the socket gives it up again.
// The result is in host byte order.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A device reply: word 0 (the version) and the result word.
QByteArray reply(quint32 word0, quint32 result)
{
    // The words between the first and the result at offset 16 stay zero.
    QByteArray b(20, '\0');
    qToLittleEndian<quint32>(word0, reinterpret_cast<uchar *>(b.data()));
    qToLittleEndian<quint32>(result, reinterpret_cast<uchar *>(b.data() + 16));
    return b;
}

// Reads from an offset that need not be a multiple of four, as the packet fields from 533 on are
// not aligned. The caller makes sure that four bytes are there.
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}

// Version and start accepted, then `acks` acknowledged packets.
Script accepting(int format, int acks)
{
    // The device's version decides the start packet: 0x10000 goes with 24 bytes, 0x20000 with 128.
    // The script ends after the last acknowledgement, so a test can append how the node goes on;
    // with nothing appended it stays silent. accepting(1, 0) thus stops right after the start is
    // accepted.
    Script s{FakeTcpNode::expect(20), FakeTcpNode::send(reply(format == 2 ? 0x20000 : 0x10000, 0)),
             FakeTcpNode::expect(format == 2 ? 128 : 24), FakeTcpNode::send(reply(0, 0))};
    // Each acknowledgement waits for the whole packet, so the client cannot get one for a packet
    // it is still sending.
    for (int i = 0; i < acks; ++i)
        s << FakeTcpNode::expect(Fw::packetSize(format)) << FakeTcpNode::send(reply(0, 0));
    return s;
}

struct Report
{
    int code;
    uint pos;
};

// Keeps the reports in the order they arrive. It lives in the test's thread while the upload runs
// in another, so reports must reach it as queued events; the list is then touched by one thread
// and needs no lock.
class Collector : public QObject
{
    Q_OBJECT
public:
    QList<Report> reports;
    void *sender = nullptr;
public slots:
    void onReport(void *client, int code, uint pos)
    {
        sender = client;
        reports.append({code, pos});
    }
};
} // namespace

Q_DECLARE_METATYPE(Script)

class TstUpdateClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void format1ModulesAndSegments();
    void format2SendsItsHeadAndLargerPackets();
    void progressOnlyWhenThePercentageMoves();
    void outcomes_data();
    void outcomes();
    void completionCountsTheModulesOnly_data();
    void completionCountsTheModulesOnly();
    void stoppingAStalledUploadReturnsSoon();
    void oneRunPerStart();

private:
    // Runs one upload to the node and collects its reports.
    void run(const QString &host, quint16 port, const QString &path, int replyLimitMs, QList<Report> *reports);
    QString writeImage(const FirmwareImageBuilder &b);

    QTemporaryDir m_dir;
    int m_images = 0;
};

void TstUpdateClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    qRegisterMetaType<FakeTcpNode::Step>();
    QVERIFY(m_dir.isValid());
}

QString TstUpdateClient::writeImage(const FirmwareImageBuilder &b)
{
    // The counter gives each image its own file name, so no test overwrites the image of another.
    // The files go when the directory object is destroyed.
    const QString path = m_dir.filePath(QStringLiteral("image%1.bin").arg(++m_images));
    FirmwareImageBuilder::writeFile(path, b.build());
    return path;
}

void TstUpdateClient::run(const QString &host, quint16 port, const QString &path, int replyLimitMs,
                          QList<Report> *reports)
{
    UpdateClient client;
    Collector collector;
    // Queued, so that the slot runs in this thread and not in the upload's. The argument types
    // void pointer, int and uint are built into Qt's type system and need no registration.
    connect(&client, &UpdateClient::updateResultSignal, &collector, &Collector::onReport, Qt::QueuedConnection);
    client.setHost(host, port);
    client.setFilePath(path);
    client.setReplyLimitMs(replyLimitMs);
    // A check that fails in here returns from run() alone. The caller goes on with its report list
    // unfilled, and its own checks then fail too.
    QCOMPARE(client.startWork(), 0);
    QVERIFY(client.isWorking());
    QVERIFY(client.wait(20000));
    QVERIFY(!client.isWorking());
    // wait() blocks without handling events, so the reports are still in the queue when the upload
    // ends. This delivers them all at once, and it must come before they are read.
    QCoreApplication::sendPostedEvents(&collector, QEvent::MetaCall);
    if (!collector.reports.isEmpty())
        QCOMPARE(collector.sender, static_cast<void *>(&client));
    *reports = collector.reports;
}

void TstUpdateClient::format1ModulesAndSegments()
{
    FirmwareImageBuilder b;
    b.format = 1;
    // A segment holds at most 10240 bytes. So 10241 bytes make two segments of 10240 and 1, the
    // empty module makes none and 300 bytes make one: three packets, matching the three
    // acknowledgements scripted below.
    b.moduleSizes = {10241, 0, 300};
    const QByteArray image = b.build();
    FakeTcpNode node;
    node.setScript(accepting(1, 3));
    QVERIFY(node.listen(QStringLiteral("127.0.0.2")));
    QList<Report> reports;
    run(node.address(), node.port(), writeImage(b), 5000, &reports);

    QCOMPARE(node.connectionCount(), 1);
    const QByteArray got = node.received().first();
    QCOMPARE(got.size(), 20 + 24 + 3 * 10795);
    QCOMPARE(got.left(20), Fw::buildVersionQuery());
    // Six little-endian words: 0x10000, 0x8900, 0, 4, 0 and 3. The fourth is the length of what
    // follows the 20-byte header, here 24 - 20 = 4.
    QCOMPARE(got.mid(20, 24).toHex(), QByteArray("000001000089000000000000040000000000000003000000"));

    // Module 0 in two segments, nothing for the empty module 1, module 2 in one.
    struct Expected
    {
        int module;
        quint32 dataSize, nSegment, index, length, last, offsetInModule;
    };
    // Each row is one packet in sending order. The index restarts at 0 for every module, and the
    // last flag is 1 on a module's final segment, which for module 2 is also its first.
    const Expected expected[] = {{0, 10241, 2, 0, 10240, 0, 0}, {0, 10241, 2, 1, 1, 1, 10240}, {2, 300, 1, 0, 300, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        const Expected &e = expected[i];
        // The packets start at 44, after the query of 20 and the start of 24 bytes. Inside a
        // packet come the 20-byte header, the module number at 20, 512 bytes of module head from
        // 21, four words from 533 to 548, the 16-bit last flag at 549, the checksum at 551 and the
        // data from 555. 555 + 10240 gives the 10795 bytes of a packet.
        const QByteArray p = got.mid(44 + i * 10795, 10795);
        QCOMPARE(le32(p, 0), 0x10000u);
        QCOMPARE(le32(p, 4), 0x8902u);
        // The length word leaves out the header: 10795 - 20.
        QCOMPARE(le32(p, 12), 10775u);
        QCOMPARE(le32(p, 16), 0u);
        QCOMPARE(int(quint8(p.at(20))), e.module);
        QCOMPARE(p.mid(21, 512), FirmwareImageBuilder::moduleHeadBytes(1, e.module, e.dataSize).left(512));
        QCOMPARE(le32(p, 533), e.dataSize);
        QCOMPARE(le32(p, 537), e.nSegment);
        QCOMPARE(le32(p, 541), e.index);
        QCOMPARE(le32(p, 545), e.length);
        QCOMPARE(quint32(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p.constData() + 549))), e.last);
        const QByteArray data = FirmwareImageBuilder::moduleData(e.module, e.dataSize).mid(int(e.offsetInModule), int(e.length));
        QCOMPARE(p.mid(555, int(e.length)), data);
        // A short segment is padded with zeros, so every packet has the same size. The checksum
        // below covers the data without the padding.
        QCOMPARE(p.mid(555 + int(e.length)), QByteArray(10240 - int(e.length), '\0'));
        QCOMPARE(le32(p, 551), Fw::segmentCrc(data.constData(), data.size()));
    }

    // The one-byte segment leaves the percentage where it was: no report.
    const qint64 size = image.size();
    // The image has 68 + 3 * 516 + 10541 = 12157 bytes. 10824 and 10825 of them both round down to
    // 89%, so the reports are 89 and 100. This line guards that assumption, in case the module
    // sizes are ever changed.
    QCOMPARE(uint((68 + 516 + 10240) * 100 / size), uint((68 + 516 + 10241) * 100 / size));
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0).code, 0);
    QCOMPARE(reports.at(0).pos, uint((68 + 516 + 10240) * 100 / size));
    QCOMPARE(reports.at(1).code, 0);
    QCOMPARE(reports.at(1).pos, 100u);
}

void TstUpdateClient::format2SendsItsHeadAndLargerPackets()
{
    FirmwareImageBuilder b;
    b.format = 2;
    // 10240 bytes fill exactly one segment and must not lead to a second, empty one; the other
    // module tests a single byte.
    b.moduleSizes = {10240, 1};
    const QByteArray image = b.build();
    FakeTcpNode node;
    node.setScript(accepting(2, 2));
    QVERIFY(node.listen(QStringLiteral("127.0.0.3")));
    QList<Report> reports;
    run(node.address(), node.port(), writeImage(b), 5000, &reports);

    const QByteArray got = node.received().first();
    QCOMPARE(got.size(), 20 + 128 + 2 * 10799);
    const QByteArray start = got.mid(20, 128);
    QCOMPARE(le32(start, 0), 0x20000u);
    QCOMPARE(le32(start, 4), 0x8900u);
    QCOMPARE(le32(start, 12), 108u);
    // In format 2 the start packet carries the first 108 bytes of the image after its header,
    // which explains 128 = 20 + 108.
    QCOMPARE(start.mid(20), image.left(108));
    for (int m = 0; m < 2; ++m) {
        const QByteArray p = got.mid(148 + m * 10799, 10799);
        // The data packets keep 0x10000 in word 0, although the start packet carries 0x20000.
        QCOMPARE(le32(p, 0), 0x10000u);
        QCOMPARE(le32(p, 12), 10779u);
        QCOMPARE(int(quint8(p.at(20))), m);
        // This word is absent from format 1 packets. It moves the fields after it up by four
        // bytes, so the segment count is at 541, the length at 549, the checksum at 555 and the
        // data at 559, and the packet grows to 10799 bytes.
        QCOMPARE(le32(p, 537), FirmwareImageBuilder::moduleInfo(m));
        QCOMPARE(le32(p, 541), 1u);
        QCOMPARE(le32(p, 549), m == 0 ? 10240u : 1u);
        QCOMPARE(int(quint8(p.at(553))), 1);
        const QByteArray data = FirmwareImageBuilder::moduleData(m, m == 0 ? 10240 : 1);
        QCOMPARE(p.mid(559, data.size()), data);
        QCOMPARE(le32(p, 555), Fw::segmentCrc(data.constData(), data.size()));
    }
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.last().code, 0);
    QCOMPARE(reports.last().pos, 100u);
}

void TstUpdateClient::progressOnlyWhenThePercentageMoves()
{
    FirmwareImageBuilder b;
    b.format = 1;
    // 300 full segments in an image of 3072584 bytes: each moves the position by about a third of
    // a percent, so roughly three acknowledgements share one percentage.
    b.moduleSizes = {300 * 10240};
    FakeTcpNode node;
    node.setScript(accepting(1, 300));
    QVERIFY(node.listen(QStringLiteral("127.0.0.7")));
    QList<Report> reports;
    run(node.address(), node.port(), writeImage(b), 5000, &reports);
    // The rounded position passes through every value from 1 to 100, which gives about a hundred
    // reports, not 300.
    QVERIFY(reports.size() >= 99 && reports.size() <= 100);
    for (int i = 1; i < reports.size(); ++i) {
        QCOMPARE(reports.at(i).code, 0);
        QVERIFY(reports.at(i).pos > reports.at(i - 1).pos);
    }
    QCOMPARE(reports.last().pos, 100u);
}

void TstUpdateClient::outcomes_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<int>("imageFormat");
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<int>("replyLimitMs");
    QTest::addColumn<int>("lastCode"); // -1: any failure
    QTest::addColumn<int>("lastPos");  // -1: any
    QTest::addColumn<int>("okReports");
    QTest::addColumn<int>("bytesSent"); // -1: not checked

    // The image of these rows: modules of 20000 and 5000 bytes, three packets;
    // 41% after the first, 78% after the second.
    const QByteArray ack = reply(0, 0);
    const Script upToPacket1 = accepting(1, 0) << FakeTcpNode::expect(10795);
    const Script upToPacket3 = accepting(1, 2) << FakeTcpNode::expect(10795);

    QTest::newRow("no listener") << Script() << false << 1 << true << 5000 << 0x10005 << 0 << 0 << -1;
    // A silent device, a version below 0x10000 and a reply cut short after four bytes share the
    // code 0x1001. The 20 bytes sent show that no start packet followed the query.
    QTest::newRow("silent version reply") << Script{FakeTcpNode::expect(20)} << true << 1 << true << 5000 << 0x1001 << 0
                                          << 0 << 20;
    QTest::newRow("version below 0x10000")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x100, 0))} << true << 1 << true << 5000 << 0x1001 << 0
        << 0 << 20;
    QTest::newRow("short version reply, then close")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0).left(4)), FakeTcpNode::close()} << true << 1
        << true << 5000 << 0x1001 << 0 << 0 << 20;
    QTest::newRow("unknown version 0x30000 gets no image")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x30000, 0))} << true << 1 << true << 5000 << 0x1000A
        << 0 << 0 << 20;
    // The image has to match the format the device announced. The mismatch is found before the
    // start packet, so the device is not put into an upload that cannot succeed.
    QTest::newRow("format 1 image, device speaks format 2")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x20000, 0))} << true << 1 << true << 5000 << 0x1003 << 0
        << 0 << 20;
    // The query still goes out: a missing image is reported after the version reply, with the same
    // code as an image of the wrong format.
    QTest::newRow("no image path") << accepting(1, 0) << true << 1 << false << 5000 << 0x1003 << 0 << 0 << 20;
    QTest::newRow("start refused with 1")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0)), FakeTcpNode::expect(24),
                  FakeTcpNode::send(reply(0, 1))}
        << true << 1 << true << 5000 << 1 << 0 << 0 << 44;
    // The result word of the device comes through unchanged as the report's code, as the row with
    // 1 shows too.
    QTest::newRow("start refused with 5")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0)), FakeTcpNode::expect(24),
                  FakeTcpNode::send(reply(0, 5))}
        << true << 1 << true << 5000 << 5 << 0 << 0 << 44;
    QTest::newRow("no start reply (format 1)")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x10000, 0)), FakeTcpNode::expect(24)} << true << 1
        << true << 5000 << 0x10007 << 0 << 0 << 44;
    QTest::newRow("no start reply (format 2) within the limit")
        << Script{FakeTcpNode::expect(20), FakeTcpNode::send(reply(0x20000, 0)), FakeTcpNode::expect(128)} << true << 2
        << true << 300 << 0x10008 << 0 << 0 << 148;
    // Once the last packet is sent, a closed connection counts as success: code 0 at 100%, as if
    // acknowledged. The step is appended to a copy, because << changes the vector it is applied to
    // and the script is shared between rows.
    QTest::newRow("close instead of the last acknowledgement")
        << (Script(upToPacket3) << FakeTcpNode::close()) << true << 1 << true << 5000 << 0 << 100 << 3 << 44 + 3 * 10795;
    // The same close after the first of three packets is a failure. The position of 41% includes
    // the packet that was sent but not acknowledged, while the count of good reports stays 0.
    QTest::newRow("connection lost mid-image") << (Script(upToPacket1) << FakeTcpNode::close()) << true << 1 << true
                                               << 5000 << 0x10005 << 41 << 0 << 44 + 10795;
    QTest::newRow("acknowledgement refused with 5")
        << (accepting(1, 1) << FakeTcpNode::expect(10795) << FakeTcpNode::send(reply(0, 5))) << true << 1 << true << 5000
        << 5 << 78 << 1 << 44 + 2 * 10795;
    // Splits each 20-byte reply in half with a pause, so the client has to gather the pieces and
    // not take ten bytes for an answer.
    Script pieces = accepting(1, 0);
    for (int i = 0; i < 3; ++i)
        pieces << FakeTcpNode::expect(10795) << FakeTcpNode::send(ack.left(10)) << FakeTcpNode::delay(30)
               << FakeTcpNode::send(ack.mid(10));
    QTest::newRow("acknowledgements in two pieces") << pieces << true << 1 << true << 5000 << 0 << 100 << 3
                                                    << 44 + 3 * 10795;
    // Here the close follows ten bytes of an acknowledgement with two packets still to go, which
    // is a failure like a close without any reply.
    QTest::newRow("partial acknowledgement, then close")
        << (Script(upToPacket1) << FakeTcpNode::send(ack.left(10)) << FakeTcpNode::close()) << true << 1 << true << 5000
        << 0x10005 << 41 << 0 << -1;
    // The reset comes while the second packet is on its way, so timing decides which failure is
    // seen and at which position. What is certain is the one good report for the first packet.
    QTest::newRow("reset while a packet arrives")
        << (accepting(1, 1) << FakeTcpNode::expect(100) << FakeTcpNode::reset()) << true << 1 << true << 5000 << -1 << -1
        << 1 << -1;
    QTest::newRow("silent after a packet") << upToPacket1 << true << 1 << true << 300 << 0x10008 << 41 << 0
                                           << 44 + 10795;
}

void TstUpdateClient::outcomes()
{
    QFETCH(Script, script);
    QFETCH(bool, listening);
    QFETCH(int, imageFormat);
    QFETCH(bool, withPath);
    QFETCH(int, replyLimitMs);
    QFETCH(int, lastCode);
    QFETCH(int, lastPos);
    QFETCH(int, okReports);
    QFETCH(int, bytesSent);

    FirmwareImageBuilder b;
    b.format = imageFormat;
    b.moduleSizes = {20000, 5000};
    const QString path = withPath ? writeImage(b) : QString();

    FakeTcpNode node;
    node.setScript(script);
    // Used when no node listens, so the connection is refused; otherwise the node's own port
    // replaces it.
    quint16 port = closedPort();
    if (listening) {
        QVERIFY(node.listen(QStringLiteral("127.0.0.4")));
        port = node.port();
    }
    QList<Report> reports;
    run(QStringLiteral("127.0.0.4"), port, path, replyLimitMs, &reports);

    QVERIFY(!reports.isEmpty());
    const Report last = reports.last();
    if (lastCode >= 0)
        QCOMPARE(last.code, lastCode);
    else
        QVERIFY2(last.code != 0, "a broken connection must end in a failure");
    // The percentage is checked for failures as well, since a failure report also carries the
    // position reached.
    if (lastPos >= 0)
        QCOMPARE(int(last.pos), lastPos);
    int oks = 0;
    for (const Report &r : qAsConst(reports))
        oks += r.code == 0 ? 1 : 0;
    // Progress is only ever what the device acknowledged.
    QCOMPARE(oks, okReports);
    if (bytesSent >= 0) {
        QTRY_COMPARE(node.connectionCount(), 1);
        // A run that gave up on a silent node leaves its last bytes for the
        // node to read.
        QTRY_COMPARE(node.received().value(0).size(), bytesSent);
    }
}

void TstUpdateClient::completionCountsTheModulesOnly_data()
{
    QTest::addColumn<QVector<quint32>>("modules");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<uint>>("progress"); // every report, all with code 0
    QTest::addColumn<int>("bytesSent");
    // 68 + 516 + 10240 of 21100 bytes: 51% after the first packet.
    QTest::newRow("last module empty") << QVector<quint32> {20000, 0} << 0 << accepting(1, 2) << QList<uint> {51, 100}
                                       << 44 + 2 * 10795;
    // The empty module sends no packet, so the second packet is the last one and a close after it
    // still means success. By bytes the position would be 20584 of 21100, or 97%, yet the report
    // must say 100, because nothing is left to send.
    QTest::newRow("last module empty, close instead of the last acknowledgement")
        << QVector<quint32> {20000, 0} << 0 << (accepting(1, 1) << FakeTcpNode::expect(10795) << FakeTcpNode::close())
        << QList<uint> {51, 100} << 44 + 2 * 10795;
    // 10824 of 20584 bytes of modules: 52%; the 5000 bytes after them stay home.
    QTest::newRow("bytes after the last module") << QVector<quint32> {20000} << 5000 << accepting(1, 2)
                                                 << QList<uint> {52, 100} << 44 + 2 * 10795;
    // With no data at all, the accepted start alone completes the upload: one report of 100 and
    // just 20 + 24 bytes sent.
    QTest::newRow("every module empty") << QVector<quint32> {0, 0} << 0 << accepting(1, 0) << QList<uint> {100} << 44;
}

void TstUpdateClient::completionCountsTheModulesOnly()
{
    QFETCH(QVector<quint32>, modules);
    QFETCH(int, trailing);
    QFETCH(Script, script);
    QFETCH(QList<uint>, progress);
    QFETCH(int, bytesSent);
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = modules;
    b.trailing = QByteArray(trailing, 't');
    FakeTcpNode node;
    node.setScript(script);
    QVERIFY(node.listen(QStringLiteral("127.0.0.8")));
    QList<Report> reports;
    run(node.address(), node.port(), writeImage(b), 5000, &reports);
    QList<uint> got;
    for (const Report &r : qAsConst(reports)) {
        QCOMPARE(r.code, 0);
        got << r.pos;
    }
    // Compares the whole list, so a missing, doubled or extra report fails as surely as a wrong
    // percentage.
    QCOMPARE(got, progress);
    QTRY_COMPARE(node.connectionCount(), 1);
    QCOMPARE(node.received().first().size(), bytesSent);
}

void TstUpdateClient::stoppingAStalledUploadReturnsSoon()
{
    FirmwareImageBuilder b;
    b.format = 2;
    // 50000 bytes make five segments, so the upload is far from done when the node falls silent
    // after the first acknowledgement.
    b.moduleSizes = {50000};
    const QString path = writeImage(b);
    FakeTcpNode node;
    node.setScript(accepting(2, 1)); // then silent, connection up
    QVERIFY(node.listen(QStringLiteral("127.0.0.5")));

    auto client = std::make_unique<UpdateClient>();
    Collector collector;
    // The connection type is left automatic. The signal comes from the upload's thread and the
    // collector lives in this one, so the call is queued.
    connect(client.get(), &UpdateClient::updateResultSignal, &collector, &Collector::onReport);
    client->setHost(node.address(), node.port());
    client->setFilePath(path);
    client->startWork();
    // Waits for the second packet to arrive in full. From then on the client is waiting for an
    // acknowledgement that will not come, which is the state to be interrupted.
    QTRY_COMPARE(node.received().value(0).size(), 20 + 128 + 2 * 10799);
    QVERIFY(client->isRunning());

    QElapsedTimer clock;
    clock.start();
    // Destroys the client while its thread is running. The destructor has to end the wait and the
    // thread well before the reply limit would.
    client.reset();
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // Reports already queued belong to the receiver and outlive the destroyed sender, so this
    // brings in any that are still pending.
    QCoreApplication::sendPostedEvents(&collector, QEvent::MetaCall);
    // The one acknowledged packet, nothing for the stop.
    QCOMPARE(collector.reports.size(), 1);
    QCOMPARE(collector.reports.first().code, 0);
}

void TstUpdateClient::oneRunPerStart()
{
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {1};
    FakeTcpNode node;
    node.setScript(accepting(1, 0) << FakeTcpNode::expect(10795)); // silent: the upload stays running
    QVERIFY(node.listen(QStringLiteral("127.0.0.6")));
    UpdateClient client;
    client.setHost(node.address(), node.port());
    client.setFilePath(writeImage(b));
    client.startWork();
    // The first run has to be connected before the further starts, so that these meet an upload in
    // progress.
    QVERIFY(node.waitForConnections(1, 5000));
    // Starting during a run must neither open a second connection nor line up another run for
    // later. The count is read after the thread has ended, when a second connection would have
    // shown.
    client.startWork();
    client.startWork();
    client.stop();
    QVERIFY(client.wait(3000));
    QCOMPARE(node.connectionCount(), 1);
}

QTEST_GUILESS_MAIN(TstUpdateClient)
#include "tst_updateclient.moc"
