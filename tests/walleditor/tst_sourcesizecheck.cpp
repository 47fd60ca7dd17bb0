/*
 * Checks how SourceSizeCheck judges and corrects a window rectangle on a 3 x 3 wall, where a
 * window crossing a seam is split among nodes. Each data row gives a source, a rectangle and a
 * mode (opening, moving, resizing or replacing) with the result code and rectangle expected.
 * check() builds the wall anew for each row and runs the same input twice, with and without an
 * output rectangle. A result of 0 means accepted.
 */
#include <QtTest>

#include <cstring>

#include "walleditor/sourcesizecheck.h"
#include "walleditor/wallcanvasgeometry.h"

namespace {

// Zeroed first, so that fields not set here have a known value. The last argument picks the stream
// played: with 1 the sub size counts, with 0 the main size.
SourceInfo source(int w, int h, int sw = 640, int sh = 360, int stream = 0)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = w;
    s.height = h;
    s.fps = 30;
    s.sub_width = sw;
    s.sub_height = sh;
    s.stream_type = stream;
    return s;
}

// A 3 x 3 wall of 1920 x 1080 nodes: seams at x 1920, 3840 and y 1080, 2160.
WallCanvasGeometry wall3x3(int screenType = 0)
{
    SQLiteDB::WallInfo info;
    std::memset(&info, 0, sizeof info);
    info.rows = 3;
    info.cols = 3;
    info.ledw = 5760;
    info.ledh = 3240;
    info.screen_type = screenType;
    QVector<SQLiteDB::WallNodeInfo> nodes;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SQLiteDB::WallNodeInfo n;
            std::memset(&n, 0, sizeof n);
            n.row = r;
            n.col = c;
            n.left = c * 1920;
            n.top = r * 1080;
            n.width = 1920;
            n.height = 1080;
            nodes.append(n);
        }
    }
    // rebuild() comes last, after the wall, its nodes and the canvas size it works from have been
    // set.
    WallCanvasGeometry g;
    g.setWall(info);
    g.setNodes(nodes);
    g.setCanvasSize(960, 540);
    g.rebuild();
    return g;
}

} // namespace

class TstSourceSizeCheck : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
};

void TstSourceSizeCheck::check_data()
{
    QTest::addColumn<int>("screenType");
    QTest::addColumn<SourceInfo>("src");
    QTest::addColumn<QRect>("in");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<QRect>("out");
    const SourceInfo hd = source(1920, 1080);
    // The columns are declared as int, and Qt Test wants values of exactly that type, so the
    // enumerators are stored or cast as int.
    const int open = SourceSizeCheck::Opening;
    const int move = SourceSizeCheck::Moving;
    const int resize = SourceSizeCheck::Resizing;
    const int replace = SourceSizeCheck::Replacing;

    QTest::newRow("inside one node") << 0 << hd << QRect(100, 100, 500, 300) << open << 0 << QRect(100, 100, 500, 300);
    // The limit is 15 times the source: 64 * 15 = 960 is still allowed, 962 in the next row is
    // not.
    QTest::newRow("a 64 x 64 source 15 times enlarged")
        << 0 << source(64, 64) << QRect(100, 100, 960, 540) << open << 0 << QRect(100, 100, 960, 540);
    QTest::newRow("a 64 x 64 source in a window wider than 960")
        << 0 << source(64, 64) << QRect(100, 100, 962, 540) << open << int(SourceSizeCheck::SourceTooSmall)
        << QRect(100, 100, 962, 540);
    QTest::newRow("taller than 15 times")
        << 0 << source(1920, 64) << QRect(100, 100, 500, 962) << open << int(SourceSizeCheck::SourceTooSmall)
        << QRect(100, 100, 500, 962);
    // A missing size matters only for the stream that is played: stream 1 with sub width 0 is
    // refused, while the same source with stream 0 passes in the next row.
    QTest::newRow("sub stream of width 0 played")
        << 0 << source(1920, 1080, 0, 360, 1) << QRect(100, 100, 500, 300) << open
        << int(SourceSizeCheck::NoSourceSize) << QRect(100, 100, 500, 300);
    QTest::newRow("sub stream of width 0 not played")
        << 0 << source(1920, 1080, 0, 360, 0) << QRect(100, 100, 500, 300) << open << 0 << QRect(100, 100, 500, 300);
    QTest::newRow("a main stream without a height")
        << 0 << source(1920, 0) << QRect(100, 100, 500, 300) << open << int(SourceSizeCheck::NoSourceSize)
        << QRect(100, 100, 500, 300);
    // Returned untouched, although its left edge lies 10 px before a seam.
    QTest::newRow("an empty window is left to the caller")
        << 0 << hd << QRect(1910, 100, 0, 300) << open << 0 << QRect(1910, 100, 0, 300);

    // Opening cuts slivers off at the seams.
    QTest::newRow("left edge 10 px before a seam starts at the seam")
        << 0 << hd << QRect(1910, 100, 500, 300) << open << 0 << QRect(1920, 100, 490, 300);
    // The right edge is 1000 + 930 = 1930, so 10 px are cut and 920 remain.
    QTest::newRow("right edge 10 px past a seam ends at the seam")
        << 0 << hd << QRect(1000, 100, 930, 300) << open << 0 << QRect(1000, 100, 920, 300);
    QTest::newRow("top edge 20 px above a seam starts at the seam")
        << 0 << hd << QRect(100, 1060, 500, 300) << open << 0 << QRect(100, 1080, 500, 280);
    // 1920 - 1856 = 64 px on the first node, just wide enough to stay.
    QTest::newRow("a sliver 64 px wide stays")
        << 0 << hd << QRect(1856, 100, 500, 300) << open << 0 << QRect(1856, 100, 500, 300);
    // 70 px would pass the limit of 64, but in a window of 2600 they show only 70 * 1920 / 2600,
    // about 52 px of the source. The right edge stays at 4450, which leaves 2530.
    QTest::newRow("a wide window needs a wider piece: 70 px of 2600 from a 1920 source")
        << 0 << hd << QRect(1850, 100, 2600, 300) << open << 0 << QRect(1920, 100, 2530, 300);
    // Both pieces are 20 px wide. The left edge moves up to 1920 and the right edge back to it, so
    // the width becomes 0 while the result is still 0; the caller has to handle the empty window.
    QTest::newRow("a thin window across a seam becomes empty")
        << 0 << hd << QRect(1900, 100, 40, 300) << open << 0 << QRect(1920, 100, 0, 300);
    // Edges are aligned, not sizes: left 101 becomes 100, while the right edge 101 + 501 = 602
    // stays, so the width grows to 502.
    QTest::newRow("odd edges are aligned down to the step")
        << 0 << hd << QRect(101, 101, 501, 301) << open << 0 << QRect(100, 100, 502, 302);
    QTest::newRow("opening keeps a left edge outside the wall")
        << 0 << hd << QRect(-100, 100, 500, 300) << open << 0 << QRect(-100, 100, 500, 300);
    QTest::newRow("nodes laid out freely have no seams")
        << WallCanvasGeometry::kIrregularScreenType << hd << QRect(1910, 100, 500, 300) << open << 0
        << QRect(1910, 100, 500, 300);

    // Moving shifts the whole window off the seam.
    QTest::newRow("moved right off a seam")
        << 0 << hd << QRect(1910, 100, 500, 300) << move << 0 << QRect(1920, 100, 500, 300);
    // The far edge is 10 px past the seam, so the window shifts by 10 to 990 and keeps its width
    // of 930.
    QTest::newRow("moved left off a seam")
        << 0 << hd << QRect(1000, 100, 930, 300) << move << 0 << QRect(990, 100, 930, 300);
    // After the shift by 10 the far edge is 1920 + 1925 = 3845, 5 px past the seam at 3840.
    // Shifting back would bring the first sliver back, so the width is cut to 1920.
    QTest::newRow("moved right, its far edge then cut at the next seam")
        << 0 << hd << QRect(1910, 100, 1925, 300) << move << 0 << QRect(1920, 100, 1920, 300);

    // Resizing cuts as opening does, within the wall.
    QTest::newRow("resizing cuts a sliver")
        << 0 << hd << QRect(1910, 100, 500, 300) << resize << 0 << QRect(1920, 100, 490, 300);
    // The right edge stays at 400 and the left one moves to 0, so the width shrinks from 500 to
    // 400. Opening leaves the same rectangle as it is.
    QTest::newRow("resizing keeps the window inside the wall")
        << 0 << hd << QRect(-100, 100, 500, 300) << resize << 0 << QRect(0, 100, 400, 300);

    // Replacing the source changes nothing and refuses thin pieces.
    QTest::newRow("replacing where every piece is wide enough")
        << 0 << hd << QRect(100, 100, 500, 300) << replace << 0 << QRect(100, 100, 500, 300);
    // 10 px lie on the first node. Opening or moving would correct this; replacing refuses and
    // returns the rectangle unchanged.
    QTest::newRow("replacing with a sliver on a node")
        << 0 << hd << QRect(1910, 100, 500, 300) << replace << int(SourceSizeCheck::PieceTooSmall)
        << QRect(1910, 100, 500, 300);
    // The same rule for height: 1080 - 1050 = 30 px lie above the seam.
    QTest::newRow("replacing with a thin row")
        << 0 << hd << QRect(100, 1050, 500, 300) << replace << int(SourceSizeCheck::PieceTooSmall)
        << QRect(100, 1050, 500, 300);
}

void TstSourceSizeCheck::check()
{
    QFETCH(int, screenType);
    QFETCH(SourceInfo, src);
    QFETCH(QRect, in);
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(QRect, out);
    const WallCanvasGeometry g = wall3x3(screenType);
    // A start value that no row expects, so the comparison also proves that the output is written,
    // even when the result is a refusal.
    QRect got(-7, -7, 7, 7);
    QCOMPARE(SourceSizeCheck(g).check(in, &got, src, mode), result);
    QCOMPARE(got, out);
    // Without an output the result is the same.
    QCOMPARE(SourceSizeCheck(g).check(in, nullptr, src, mode), result);
}

// Only rectangles and numbers are computed, so no GUI application is needed.
QTEST_GUILESS_MAIN(TstSourceSizeCheck)
#include "tst_sourcesizecheck.moc"
