/*
 * Checks the arithmetic behind opening, replacing and moving windows on one output, without a
 * widget or a database. Each plan takes the open windows or their number, and for opening and
 * replacing also the decoding capacity in use, and answers with a verdict and the values to apply.
 * Capacity is counted in pixels per second of the stream that is played. A refused plan must hand
 * back the capacity it was given, so that a caller can store the result either way.
 */
#include <QtTest>

#include <cstring>

#include "scenes/prelayoutmatrixrules.h"

using Rules = PreLayoutMatrixRules;

namespace {

// The record is cleared first so that unset fields read as 0. Stream 0 is the main stream and 1
// the sub stream, which decides whether the first or the second size counts towards the cost.
SourceInfo source(int width, int height, int fps, int subWidth, int subHeight, int stream = 0)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = width;
    s.height = height;
    s.fps = fps;
    s.sub_width = subWidth;
    s.sub_height = subHeight;
    s.stream_type = stream;
    return s;
}

Rules::Window window(int id, const QRect &rect, const SourceInfo &s)
{
    Rules::Window w;
    w.id = id;
    w.rect = rect;
    w.source = s;
    return w;
}

} // namespace

class TstPreLayoutMatrixRules : public QObject
{
    Q_OBJECT
private slots:
    void windowLimit();
    void overlap_data();
    void overlap();
    void budget_data();
    void budget();
    void replace_data();
    void replace();
    void move_data();
    void move();
    void idsAndSteps();
};

// The windows are tiny and lie side by side, with the new ones in rows of their own, so neither
// capacity nor overlap can cause the verdict. With ids 0 to 62 taken, the next window gets 63 and
// is the last one allowed.
void TstPreLayoutMatrixRules::windowLimit()
{
    const SourceInfo tiny = source(2, 2, 1, 2, 2);
    QVector<Rules::Window> windows;
    for (int i = 0; i < Rules::kMaxWindows - 1; ++i)
        windows << window(i, QRect(i * 10, 0, 10, 10), tiny);
    const Rules::Open last = Rules::planOpen(windows, Rules::usage(windows), tiny, QRect(0, 100, 10, 10));
    QCOMPARE(last.verdict, Rules::Accepted);
    QCOMPARE(last.id, Rules::kMaxWindows - 1);
    windows << window(last.id, QRect(0, 100, 10, 10), tiny);
    // The 65th is refused: the output shows 64 windows at most.
    const Rules::Open over = Rules::planOpen(windows, Rules::usage(windows), tiny, QRect(0, 200, 10, 10));
    QCOMPARE(over.verdict, Rules::TooManyWindows);
    QCOMPARE(over.id, -1);
}

void TstPreLayoutMatrixRules::overlap_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("verdict");
    // The open window is (0, 0, 960, 540).
    QTest::newRow("right edge shared") << QRect(960, 0, 960, 540) << int(Rules::Accepted);
    QTest::newRow("bottom edge shared") << QRect(0, 540, 960, 540) << int(Rules::Accepted);
    QTest::newRow("corner shared") << QRect(960, 540, 10, 10) << int(Rules::Accepted);
    QTest::newRow("one pixel across") << QRect(959, 0, 960, 540) << int(Rules::Overlapping);
    QTest::newRow("one pixel up") << QRect(0, 539, 960, 540) << int(Rules::Overlapping);
    QTest::newRow("inside") << QRect(100, 100, 10, 10) << int(Rules::Overlapping);
    QTest::newRow("around") << QRect(0, 0, 1920, 1080) << int(Rules::Overlapping);
}

void TstPreLayoutMatrixRules::overlap()
{
    QFETCH(QRect, rect);
    QFETCH(int, verdict);
    const SourceInfo s = source(320, 180, 30, 160, 90);
    const QVector<Rules::Window> windows{window(0, QRect(0, 0, 960, 540), s)};
    const Rules::Open plan = Rules::planOpen(windows, Rules::usage(windows), s, rect);
    QCOMPARE(int(plan.verdict), verdict);
}

// A main stream costs width x height x fps, here 1920 x 1080 x 60 = 124,416,000. A sub stream
// counts 30 frames although the source has 60, so it costs 62,208,000. Opening a second window
// moves the first to its sub stream, which is the only case that names a switched window.
void TstPreLayoutMatrixRules::budget_data()
{
    QTest::addColumn<int>("open");       // windows open before, each the first source
    QTest::addColumn<int>("subWidth");   // of every source
    QTest::addColumn<int>("subHeight");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<qint64>("used");    // after the open
    QTest::addColumn<int>("switched");   // the window put on its sub stream
    QTest::addColumn<int>("stream");     // the new window's

    const qint64 main1080 = 1920LL * 1080 * 60;
    QTest::newRow("first on its main stream") << 0 << 1920 << 1080 << int(Rules::Accepted) << main1080 << -1 << 0;
    // Two 1080p sub streams at 30 frames fit two 1080p60 units.
    const qint64 sub1080 = 1920LL * 1080 * 30;
    QTest::newRow("second: both subs fit") << 1 << 1920 << 1080 << int(Rules::Accepted) << 2 * sub1080 << 0 << 1;
    // 4K subs: 3840 x 2160 x 30 each, two are 2 x 248,832,000.
    QTest::newRow("second: both subs too big") << 1 << 3840 << 2160 << int(Rules::OverBudget) << main1080 << -1
                                               << 1;
    // Later windows add their own cost to what is used: four 1080p subs
    // fill the budget exactly, a fifth is too many.
    QTest::newRow("fourth fills it") << 3 << 1920 << 1080 << int(Rules::Accepted) << 4 * sub1080 << -1 << 1;
    // Five subs come to 311,040,000, above the 248,832,000 that four fill exactly. The 0 for the
    // used capacity is not compared, because a refused plan is checked against the value from
    // before.
    QTest::newRow("fifth beyond") << 4 << 1920 << 1080 << int(Rules::OverBudget) << qint64(0) << -1 << 1;
}

void TstPreLayoutMatrixRules::budget()
{
    QFETCH(int, open);
    QFETCH(int, subWidth);
    QFETCH(int, subHeight);
    QFETCH(int, verdict);
    QFETCH(qint64, used);
    QFETCH(int, switched);
    QFETCH(int, stream);
    QVector<Rules::Window> windows;
    for (int i = 0; i < open; ++i) {
        // The first of one window plays its main stream, the rest their subs.
        const SourceInfo s = source(1920, 1080, 60, subWidth, subHeight, open == 1 ? 0 : 1);
        windows << window(i, QRect(i * 100, 0, 100, 100), s);
    }
    // With no window open nothing is in use, so the plan starts from 0.
    const qint64 before = open == 0 ? 0 : Rules::usage(windows);
    const Rules::Open plan =
        Rules::planOpen(windows, before, source(1920, 1080, 60, subWidth, subHeight), QRect(0, 500, 100, 100));
    QCOMPARE(int(plan.verdict), verdict);
    // A refusal must leave the capacity as it was, whatever the row lists.
    QCOMPARE(plan.used, plan.verdict == Rules::Accepted ? used : before);
    QCOMPARE(plan.switchedId, switched);
    if (plan.verdict == Rules::Accepted)
        QCOMPARE(plan.streamType, stream);
}

void TstPreLayoutMatrixRules::replace_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("verdict");
    QTest::newRow("alone: main") << 1 << 0 << int(Rules::Accepted);
    QTest::newRow("two: sub") << 2 << 1 << int(Rules::Accepted);
    QTest::newRow("five: sub") << 5 << 1 << int(Rules::Accepted);
}

// A window that is alone gets the main stream of its new source, one among several the sub stream.
// With two windows the use is 2 x 6,912,000; the old sub's 6,912,000 goes and 320 x 180 x 30 =
// 1,728,000 comes, which leaves 8,640,000.
void TstPreLayoutMatrixRules::replace()
{
    QFETCH(int, windows);
    QFETCH(int, stream);
    QFETCH(int, verdict);
    const SourceInfo current = source(1920, 1080, 30, 640, 360, windows > 1 ? 1 : 0);
    const SourceInfo next = source(1280, 720, 30, 320, 180);
    const qint64 used = windows * Rules::cost(current);
    const Rules::Replace plan = Rules::planReplace(windows, used, current, next);
    QCOMPARE(int(plan.verdict), verdict);
    QCOMPARE(plan.streamType, stream);
    // cost() depends on the stream type, so the expected value needs a copy of the source set to
    // the planned stream.
    SourceInfo played = next;
    played.stream_type = stream;
    QCOMPARE(plan.used, used - Rules::cost(current) + Rules::cost(played));

    // A 4K main stream alone is more than the output decodes.
    const Rules::Replace big = Rules::planReplace(1, Rules::cost(current), current, source(7680, 4320, 60, 1, 1));
    // The new source would cost 7680 x 4320 x 60 = 1,990,656,000, far above the limit.
    QCOMPARE(big.verdict, Rules::OverBudget);
    QCOMPARE(big.used, Rules::cost(current));
}

void TstPreLayoutMatrixRules::move_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("verdict");
    // Window 1 at (0, 0, 960, 540) moves; window 2 lies at (960, 0, 960, 540).
    QTest::newRow("down, clear") << QRect(0, 540, 960, 540) << int(Rules::Accepted);
    QTest::newRow("onto itself") << QRect(10, 10, 900, 500) << int(Rules::Accepted);
    // Moved by 2, the window ends at 962 and so reaches 2 pixels into its neighbour, but it is
    // still inside the output.
    QTest::newRow("onto the other") << QRect(2, 0, 960, 540) << int(Rules::Overlapping);
    // 962 + 960 = 1922 is past the output's width of 1920. The row below the neighbour is free, so
    // overlap plays no part.
    QTest::newRow("past the right") << QRect(962, 540, 960, 540) << int(Rules::OutsideOutput);
    QTest::newRow("above the top") << QRect(0, -2, 960, 540) << int(Rules::OutsideOutput);
    QTest::newRow("no size") << QRect(0, 540, 0, 540) << int(Rules::OutsideOutput);
}

void TstPreLayoutMatrixRules::move()
{
    QFETCH(QRect, rect);
    QFETCH(int, verdict);
    const SourceInfo s = source(320, 180, 30, 160, 90);
    const QVector<Rules::Window> windows{window(1, QRect(0, 0, 960, 540), s),
                                         window(2, QRect(960, 0, 960, 540), s)};
    // The moving window is named by its id and left out of the overlap check, otherwise a small
    // shift would collide with its own old place.
    QCOMPARE(int(Rules::checkMove(windows, 1, rect, 1920, 1080)), verdict);
}

// nextId() gives the lowest free id whatever the order of the list: 0 and 2 taken give 1, 1 and 0
// taken give 2. floorToStep() rounds position and size down to even numbers one by one, so 641
// becomes 640 and 639 becomes 638.
void TstPreLayoutMatrixRules::idsAndSteps()
{
    const SourceInfo s = source(1, 1, 1, 1, 1);
    QCOMPARE(Rules::nextId({}), 0);
    QCOMPARE(Rules::nextId({window(0, QRect(), s), window(2, QRect(), s)}), 1);
    QCOMPARE(Rules::nextId({window(1, QRect(), s), window(0, QRect(), s)}), 2);
    QCOMPARE(Rules::floorToStep(QRect(641, 361, 639, 359)), QRect(640, 360, 638, 358));
}

// The rules use no widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstPreLayoutMatrixRules)
#include "tst_prelayoutmatrixrules.moc"
