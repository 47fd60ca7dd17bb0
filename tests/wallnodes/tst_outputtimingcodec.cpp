/*
 * Checks OutputTimingCodec, which writes the getvouersync and setvouersync requests, decodes a
 * node's answer and computes a pixel clock. Helpers build a full report, the matching timing and a
 * one-line text of a timing. The data functions turn these into table rows, which replies() and
 * pixelClock() run one at a time. No socket or window is involved, since the codec is fed byte
 * arrays and plain numbers.
 */
#include <QtTest>

#include <limits>

#include "wallnodes/outputtimingcodec.h"

namespace {

using Kind = OutputTimingReply::Kind;

// The report of a 1920 x 1080 node at 60 fps, one member left out when named.
QByteArray report(const char *leftOut = nullptr, const QByteArray &code = "0")
{
    QByteArray members;
    const QList<QPair<const char *, int>> values{{"hact", 1920}, {"hfb", 88},  {"hbb", 192}, {"vact", 1080},
                                                 {"vfb", 4},     {"vbb", 41},  {"hpw", 44},  {"vpw", 5},
                                                 {"local", 1}};
    for (const auto &v : values) {
        if (leftOut && qstrcmp(v.first, leftOut) == 0)
            continue;
        // The comma depends on what is already written, not on the position in the list, so
        // leaving out the first or the last member still gives valid JSON.
        if (!members.isEmpty())
            members += ',';
        members += '"' + QByteArray(v.first) + "\":" + QByteArray::number(v.second);
    }
    // The code is spliced in as raw text, so a row can pass 1 for a JSON number or a quoted 0 for
    // a JSON string.
    return R"({"cmd":"getvouersync","code":)" + code + R"(,"data":{"vo_user_sync":{)" + members + "}}}";
}

// The same numbers as report(), except that local is not set here; requests() gives it a value of
// its own.
OutputTiming fullHd()
{
    OutputTiming t;
    t.hact = 1920;
    t.hfb = 88;
    t.hbb = 192;
    t.vact = 1080;
    t.vfb = 4;
    t.vbb = 41;
    t.hpw = 44;
    t.vpw = 5;
    return t;
}

// Puts a whole timing into one string, so a failed comparison shows the other members too. Both
// sizes come first, then porches and sync widths, which is not the order used in report().
QString members(const OutputTiming &t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 local %9")
        .arg(t.hact)
        .arg(t.vact)
        .arg(t.hfb)
        .arg(t.hbb)
        .arg(t.vfb)
        .arg(t.vbb)
        .arg(t.hpw)
        .arg(t.vpw)
        .arg(t.local);
}

} // namespace

class TstOutputTimingCodec : public QObject
{
    Q_OBJECT
private slots:
    void requests();
    void replies_data();
    void replies();
    void pixelClock_data();
    void pixelClock();
};

void TstOutputTimingCodec::requests()
{
    QCOMPARE(OutputTimingCodec::readRequest(), QByteArray(R"({"cmd":"getvouersync"})"));
    OutputTiming t = fullHd();
    // Differs from the 88 in fullHd(), so the expected request shows that the passed value is
    // written.
    t.hfb = 90;
    // "local" is the node's own and goes nowhere.
    t.local = 7;
    // The comparison is byte for byte, so key order and the lack of blanks count: after cmd the
    // keys follow in alphabetical order.
    QCOMPARE(OutputTimingCodec::writeRequest(t),
             QByteArray(R"({"cmd":"setvouersync","hact":1920,"hbb":192,"hfb":90,"hpw":44,"vact":1080,)"
                        R"("vbb":41,"vfb":4,"vpw":5})"));
}

void TstOutputTimingCodec::replies_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // Passed as an int, because a column type must be known to Qt's meta-type system and the enum
    // would have to be declared to it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("timing");
    // Left empty when the text must equal the whole datagram; for a dropped datagram the column is
    // not used.
    QTest::addColumn<QByteArray>("text");

    const QString full = QStringLiteral("1920 1080 88 192 4 41 44 5 local 1");
    const QString none = QStringLiteral("0 0 0 0 0 0 0 0 local 0");
    QTest::newRow("report") << report() << int(Kind::Timing) << full << report();
    // A missing member reads as 0 and does not spoil the report.
    QTest::newRow("without vbb") << report("vbb") << int(Kind::Timing)
                                 << QStringLiteral("1920 1080 88 192 4 0 44 5 local 1") << report("vbb");
    // The length 8 is given because the constructor would otherwise stop at the leading zero byte
    // and append nothing.
    QTest::newRow("text up to a zero byte") << report() + QByteArray("\0garbage", 8) << int(Kind::Timing) << full
                                            << report();
    QTest::newRow("members that are no numbers read as 0")
        << QByteArray(R"({"cmd":"getvouersync","code":0,"data":{"vo_user_sync":{"hact":"1920","vact":null,)"
                      R"("hfb":[1],"hbb":{}}}})")
        << int(Kind::Timing) << none << QByteArray();
    QTest::newRow("code 1") << report(nullptr, "1") << int(Kind::Other) << none << report(nullptr, "1");
    // A quoted 0 does not count as the number 0, so the report is not taken as a timing.
    QTest::newRow("code as text") << report(nullptr, "\"0\"") << int(Kind::Other) << none
                                  << report(nullptr, "\"0\"");
    QTest::newRow("no code") << QByteArray(R"({"cmd":"getvouersync","data":{"vo_user_sync":{"hact":1920}}})")
                             << int(Kind::Other) << none << QByteArray();
    QTest::newRow("no data") << QByteArray(R"({"cmd":"getvouersync","code":0})") << int(Kind::Other) << none
                             << QByteArray();
    QTest::newRow("data no object") << QByteArray(R"({"cmd":"getvouersync","code":0,"data":[1]})")
                                    << int(Kind::Other) << none << QByteArray();
    QTest::newRow("vo_user_sync no object")
        << QByteArray(R"({"cmd":"getvouersync","code":0,"data":{"vo_user_sync":5}})") << int(Kind::Other) << none
        << QByteArray();
    // A complete report with code 0 in which just the command differs, so cmd alone decides that
    // it is no timing.
    QByteArray set = report();
    set.replace("getvouersync", "setvouersync");
    QTest::newRow("answer to setvouersync") << set << int(Kind::Other) << none << set;
    QTest::newRow("no cmd") << QByteArray(R"({"code":0,"data":{"vo_user_sync":{}}})") << int(Kind::Other) << none
                            << QByteArray();
    // JSON allows a blank before the brace, yet this is dropped, not merely classed as Other.
    QTest::newRow("leading blank") << " " + report() << int(Kind::Dropped) << none << QByteArray();
    QTest::newRow("array") << QByteArray("[1,2]") << int(Kind::Dropped) << none << QByteArray();
    // The first 40 bytes end right after the quote that opens vo_user_sync, so the JSON is
    // incomplete.
    QTest::newRow("cut off") << report().left(40) << int(Kind::Dropped) << none << QByteArray();
    QTest::newRow("empty") << QByteArray() << int(Kind::Dropped) << none << QByteArray();
    // With a single cmd this would be Other, like "no data"; the repetition is what gets it
    // dropped.
    QTest::newRow("repeated key") << QByteArray(R"({"cmd":"getvouersync","cmd":"getvouersync"})")
                                  << int(Kind::Dropped) << none << QByteArray();
}

void TstOutputTimingCodec::replies()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QFETCH(QString, timing);
    QFETCH(QByteArray, text);
    const OutputTimingReply r = OutputTimingCodec::decodeReply(datagram);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(members(r.timing), timing);
    if (r.kind == Kind::Dropped)
        QVERIFY(r.text.isEmpty());
    else if (!text.isEmpty())
        QCOMPARE(r.text, text);
    else
        QCOMPARE(r.text, datagram);
}

void TstOutputTimingCodec::pixelClock_data()
{
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<QList<int>>("timing"); // hact, hfb, hbb, vact, vfb, vbb, hpw, vpw
    QTest::addColumn<QString>("clock");     // empty: out of range

    const QList<int> hd{1920, 88, 192, 1080, 4, 41, 44, 5};
    // 60 x (1920 + 88 + 192) x (1080 + 4 + 41) = 60 x 2200 x 1125.
    QTest::newRow("60 fps, 1080p") << 60 << hd << "148500000";
    QTest::newRow("without vbb") << 60 << QList<int>{1920, 88, 192, 1080, 4, 0, 44, 5} << "143088000";
    QTest::newRow("sync widths do not count") << 60 << QList<int>{1920, 88, 192, 1080, 4, 41, 0, 0}
                                              << "148500000";
    QTest::newRow("120 fps, 4400 x 2250") << 120 << QList<int>{4400, 0, 0, 2250, 0, 0, 0, 0} << "1188000000";
    // 240 x 9900000 is above 2147483647, so the product has to be formed in 64 bits.
    QTest::newRow("240 fps, 4400 x 2250: past 32 bits") << 240 << QList<int>{4400, 0, 0, 2250, 0, 0, 0, 0}
                                                        << "2376000000";
    QTest::newRow("no frame rate") << 0 << hd << "0";
    // Zero and negative products are plain results; no value is returned just when the product
    // does not fit.
    QTest::newRow("negative porch") << 60 << QList<int>{-2000, 0, 0, 1080, 0, 0, 0, 0} << "-129600000";
    const int max = std::numeric_limits<int>::max();
    // Here the product is about 9 x max x max x max, far past the 64-bit range.
    QTest::newRow("largest ints: past 64 bits") << max << QList<int>{max, max, max, max, max, max, 0, 0} << "";
}

void TstOutputTimingCodec::pixelClock()
{
    QFETCH(int, frameRate);
    QFETCH(QList<int>, timing);
    QFETCH(QString, clock);
    OutputTiming t;
    // Must keep the order of the timing column, because the loop below pairs the two by index.
    int OutputTiming::*const order[] = {&OutputTiming::hact, &OutputTiming::hfb, &OutputTiming::hbb,
                                        &OutputTiming::vact, &OutputTiming::vfb, &OutputTiming::vbb,
                                        &OutputTiming::hpw,  &OutputTiming::vpw};
    for (int i = 0; i < 8; ++i)
        t.*order[i] = timing.at(i);
    const std::optional<qint64> got = OutputTimingCodec::pixelClock(frameRate, t);
    // A missing value becomes an empty string, which keeps it apart from a clock of 0.
    QCOMPARE(got ? QString::number(*got) : QString(), clock);
}

QTEST_GUILESS_MAIN(TstOutputTimingCodec)
#include "tst_outputtimingcodec.moc"
