/*
 * Tests the layout table, the wall rectangles and the wall's subtitle and banner tables against an
 * SQLite database. Each slot creates its own TestDatabase and expects no rows from another slot.
 * Helpers build records whose fields mostly hold different numbers and flatten a record to one
 * line of text, so one comparison shows a lost or swapped column. Results are read back through
 * the table classes and by plain SQL. Among the expected codes, 0 is success, 4 a refused insert,
 * 7 unusable input and 8 an empty list.
 */
#include <QtTest>

#include <cstring>

#include "db/gridtable.h"
#include "db/recordfield.h"
#include "db/wallgridtable.h"
#include "db/wallosdmarktable.h"
#include "db/wallosdtable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::GridTable;
using SQLiteDB::OSDInfo;
using SQLiteDB::OSDMarkInfo;
using SQLiteDB::WallGridRect;
using SQLiteDB::WallGridTable;

namespace {

// Row 3 and column 4 differ so that swapping them shows. A field added to the record takes part in
// the comparisons once it is set here and printed in describe.
GridSettingData grid(int id, const QByteArray &name)
{
    GridSettingData g;
    g.id = id;
    SQLiteDB::setField(g.name, name);
    g.grid_standard = 1;
    g.grid_mode = 2;
    g.grid_row = 3;
    g.grid_col = 4;
    g.grid_tw = 3840;
    g.grid_th = 2160;
    g.wall_type = 5;
    g.sort = 6;
    return g;
}

MarkInfo mark(const QByteArray &text, int left)
{
    MarkInfo m;
    SQLiteDB::setField(m.text, text);
    m.font = 24;
    m.left = left;
    m.top = 2;
    m.height = 30;
    m.width = 200;
    SQLiteDB::setField(m.fcolor, "#ffffff");
    SQLiteDB::setField(m.bcolor, "#000000");
    m.opacity = 80;
    return m;
}

// Each arg call fills the lowest marker still left, so the calls must follow the marker order.
// grid(20, "a") gives "20 a std1 mode2 3x4 3840x2160 type5 sort6".
QString describe(const GridSettingData &g)
{
    return QString("%1 %2 std%3 mode%4 %5x%6 %7x%8 type%9 sort%10")
        .arg(g.id)
        .arg(g.name)
        .arg(g.grid_standard)
        .arg(g.grid_mode)
        .arg(g.grid_row)
        .arg(g.grid_col)
        .arg(g.grid_tw)
        .arg(g.grid_th)
        .arg(g.wall_type)
        .arg(g.sort);
}

// Width is printed before height: mark("a", 5) gives "a f24 5,2 200x30 #ffffff/#000000 o80".
QString describe(const MarkInfo &m)
{
    return QString("%1 f%2 %3,%4 %5x%6 %7/%8 o%9")
        .arg(m.text)
        .arg(m.font)
        .arg(m.left)
        .arg(m.top)
        .arg(m.width)
        .arg(m.height)
        .arg(m.fcolor)
        .arg(m.bcolor)
        .arg(m.opacity);
}

// One template serves subtitles and banners because both records have these field names. The
// memset gives fields not set here, such as the subtitle's bold, a known zero.
template <typename Info>
Info overlay(int id, int wallId)
{
    Info o;
    std::memset(&o, 0, sizeof o);
    o.id = id;
    o.wall_id = wallId;
    o.x = 1;
    o.y = 2;
    o.font_size = 3;
    o.width = 4;
    o.height = 5;
    o.font_id = 6;
    o.opacity = 7;
    o.action = 8;
    o.direction = 9;
    o.speed = 10;
    o.status = 11;
    SQLiteDB::setField(o.content, "it's \"text\"");
    SQLiteDB::setField(o.color, "#ff0000");
    SQLiteDB::setField(o.bg_color, "#00ff00");
    return o;
}

QString describe(const OSDMarkInfo &o)
{
    return QString("%1/%2 %3,%4 f%5 %6x%7 id%8 a%9 d%10 s%11 st%12 '%13' %14 %15")
        .arg(o.id)
        .arg(o.wall_id)
        .arg(o.x)
        .arg(o.y)
        .arg(o.font_size)
        .arg(o.width)
        .arg(o.height)
        .arg(o.font_id)
        .arg(o.action)
        .arg(o.direction)
        .arg(o.speed)
        .arg(o.status)
        .arg(o.content)
        .arg(o.color)
        .arg(o.bg_color);
}

} // namespace

// Qt Test runs the private slots as tests. A failed QVERIFY or QCOMPARE returns from its slot at
// once, so the checks after it do not run, but the next slot does.
class TstGridTable : public QObject
{
    Q_OBJECT
private slots:
    void layoutRoundTrip();
    void insertReplacesTheLayout();
    void failedInsertKeepsTheOldLayout();
    void getOneOfAbsentLayout();
    void markWidthAndHeightKeepTheirColumns();
    void wallRectanglesUseTheWallGiven();
    void subtitlesAndBanners();
};

// Both kinds of quote appear in the name and the marks, because they would break SQL that pasted
// text in unescaped.
void TstGridTable::layoutRoundTrip()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    GridTable table;
    const GridSettingData g = grid(20, "it's \"mine\"");
    // Two 1920x1080 cells above one of 3840x1080. No two are equal, so the comparison also proves
    // that the order is kept.
    const QVector<QRect> rects = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(0, 1080, 3840, 1080)};
    const QVector<MarkInfo> marks = {mark("A'1", 5), mark("B\"2", 6)};
    QCOMPARE(table.insertOne(&g, rects, marks), 0);
    GridSettingData read;
    QVector<QRect> readRects;
    QVector<MarkInfo> readMarks;
    QCOMPARE(table.getOne(20, &read, readRects, readMarks), 0);
    QCOMPARE(describe(read), describe(g));
    QCOMPARE(readRects, rects);
    QCOMPARE(readMarks.size(), 2);
    QCOMPARE(describe(readMarks.at(0)), describe(marks.at(0)));
    QCOMPARE(describe(readMarks.at(1)), describe(marks.at(1)));
    QVector<GridSettingData> list;
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.size(), 9); // the eight shipped layouts and this one
    QCOMPARE(describe(list.last()), describe(g));
    QCOMPARE(describe(list.first()), QString("1 1x1 std1 mode0 1x1 3840x2160 type0 sort0"));
    QCOMPARE(table.deleteOne(20), 0);
    // The three counts are added, so one leftover row in any table makes the result differ from 0.
    // The id is needed for dp_grid because the shipped layouts stay there.
    QCOMPARE(db.value("SELECT (SELECT count(*) FROM dp_grid WHERE id = 20) + (SELECT count(*) FROM dp_grid_layout) "
                      "+ (SELECT count(*) FROM dp_grid_mark)"),
             QString("0"));
}

void TstGridTable::markWidthAndHeightKeepTheirColumns()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    GridTable table;
    // The record holds height before width; the table has a column for each.
    MarkInfo m = mark("label", 10);
    m.width = 360;
    m.height = 100;
    const GridSettingData g = grid(21, "marked");
    QCOMPARE(table.insertOne(&g, {}, {m}), 0);
    // Plain SQL is needed here because an insert and a read that both swapped the columns would
    // still agree with each other.
    QCOMPARE(db.rows("SELECT width, height FROM dp_grid_mark WHERE grid_id = 21"),
             (QList<QStringList>{{"360", "100"}}));
    GridSettingData read;
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    QCOMPARE(table.getOne(21, &read, rects, marks), 0);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.at(0).width, 360);
    QCOMPARE(marks.at(0).height, 100);
}

void TstGridTable::insertReplacesTheLayout()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    GridTable table;
    GridSettingData g = grid(20, "first");
    QCOMPARE(table.insertOne(&g, {QRect(0, 0, 1, 1), QRect(1, 1, 1, 1)}, {mark("m", 0)}), 0);
    SQLiteDB::setField(g.name, "second");
    // Empty lists are valid input: the two rectangles and the mark stored before must go, not stay
    // under the new name.
    QCOMPARE(table.insertOne(&g, {}, {}), 0);
    QCOMPARE(db.column("SELECT name FROM dp_grid WHERE id = 20"), QStringList{"second"});
    QCOMPARE(db.value("SELECT count(*) FROM dp_grid_layout"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_grid_mark"), QString("0"));
}

void TstGridTable::failedInsertKeepsTheOldLayout()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    GridTable table;
    GridSettingData g = grid(20, "first");
    QCOMPARE(table.insertOne(&g, {QRect(0, 0, 1, 1)}, {mark("m", 0)}), 0);
    // ABORT undoes just the failing statement and leaves a transaction open, so bringing the old
    // rows back is up to insertOne.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_grid_layout WHEN NEW.left = 9 BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END"));
    SQLiteDB::setField(g.name, "second");
    // A failure before the last insert is no success either.
    QCOMPARE(table.insertOne(&g, {QRect(9, 0, 1, 1), QRect(0, 0, 2, 2)}, {mark("n", 0)}), 4);
    QCOMPARE(db.column("SELECT name FROM dp_grid WHERE id = 20"), QStringList{"first"});
    QCOMPARE(db.column("SELECT width FROM dp_grid_layout"), QStringList{"1"});
    QCOMPARE(db.column("SELECT text FROM dp_grid_mark"), QStringList{"m"});
    MarkInfo bad = mark("x", 0);
    // Fills the array to its last byte, leaving no terminator. Such a text is refused as input, 7,
    // not reported as a failed insert, 4.
    std::memset(bad.fcolor, 'f', sizeof bad.fcolor);
    QCOMPARE(table.insertOne(&g, {}, {bad}), 7);
    QCOMPARE(table.insertOne(nullptr, {}, {}), 7);
}

void TstGridTable::getOneOfAbsentLayout()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    GridSettingData g = grid(77, "before");
    QVector<QRect> rects = {QRect(1, 2, 3, 4)};
    QVector<MarkInfo> marks;
    // An absent id returns 0 and leaves the record and both lists as they were, so a caller cannot
    // tell from the code that nothing was found.
    QCOMPARE(GridTable().getOne(55, &g, rects, marks), 0);
    QCOMPARE(describe(g), describe(grid(77, "before")));
    QCOMPARE(rects.size(), 1);
    QVERIFY(marks.isEmpty());
    QCOMPARE(GridTable().getOne(55, nullptr, rects, marks), 7);
}

void TstGridTable::wallRectanglesUseTheWallGiven()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallGridTable table;
    QCOMPARE(table.inserDataList(5, {{5, 0, 0, 10, 10}}), 0);
    QCOMPARE(table.inserDataList(6, {{6, 1, 1, 1, 1}}), 0);
    // Records that name another wall are stored under the wall given, so the
    // next replacement of wall 5 finds them.
    QCOMPARE(table.inserDataList(5, {{9, 0, 0, 1920, 1080}, {9, 1920, 0, 1920, 1080}}), 0);
    // Rowid order shows what was replaced: wall 5's first row is gone, wall 6's stayed, and the
    // two new rows follow it.
    QCOMPARE(db.rows("SELECT wall_id, left, width FROM dp_wall_grid ORDER BY rowid"),
             (QList<QStringList>{{"6", "1", "1"}, {"5", "0", "1920"}, {"5", "1920", "1920"}}));
    QVector<WallGridRect> list;
    QCOMPARE(table.getList(5, list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).wall_id, 5);
    QCOMPARE(list.at(1).left, 1920);
    // An empty list removes the wall's rectangles; the one row counted at the end is wall 6's.
    QCOMPARE(table.inserDataList(5, {}), 0);
    list.clear();
    QCOMPARE(table.getList(5, list), 8);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_grid"), QString("1"));
}

void TstGridTable::subtitlesAndBanners()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SQLiteDB::WallOsdTable subtitles;
    OSDInfo s = overlay<OSDInfo>(2, 5);
    s.bold = 1;
    QCOMPARE(subtitles.insertOne(&s), 0);
    const OSDInfo next = overlay<OSDInfo>(3, 5);
    QCOMPARE(subtitles.insertOne(&next), 0);
    s.x = 50;
    QCOMPARE(subtitles.insertOne(&s), 0);
    // Id 2 again, but on wall 6: id and wall together pick the row to replace, so wall 5 keeps its
    // own.
    const OSDInfo otherWall = overlay<OSDInfo>(2, 6);
    QCOMPARE(subtitles.insertOne(&otherWall), 0);
    QVector<OSDInfo> list;
    QCOMPARE(subtitles.getList(5, list), 0);
    QCOMPARE(list.size(), 2);
    // Stored order: the replaced one went to the end.
    QCOMPARE(list.at(0).id, 3);
    QCOMPARE(list.at(1).x, 50);
    QCOMPARE(list.at(1).bold, 1);
    QCOMPARE(list.at(1).opacity, 7);
    QCOMPARE(QByteArray(list.at(1).content), QByteArray("it's \"text\""));
    // The arguments are id, then wall. 2/6 stays because both must match.
    QCOMPARE(subtitles.deleteOne(2, 5), 0);
    QCOMPARE(db.column("SELECT id || '/' || wall_id FROM dp_wall_osd ORDER BY rowid"), (QStringList{"3/5", "2/6"}));

    SQLiteDB::WallOsdMarkTable banners;
    // The second 4 replaces the first, so three banners remain and are read as 1, 3, 4.
    for (int id : {4, 1, 3, 4}) {
        const OSDMarkInfo banner = overlay<OSDMarkInfo>(id, 5);
        QCOMPARE(banners.insertOne(&banner), 0);
    }
    QVector<OSDMarkInfo> marks;
    QCOMPARE(banners.getList(5, marks), 0);
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks.at(0).id, 1);
    QCOMPARE(marks.at(2).id, 4);
    OSDMarkInfo expected = overlay<OSDMarkInfo>(4, 5);
    expected.opacity = 0; // not stored for banners
    QCOMPARE(describe(marks.at(2)), describe(expected));
    QCOMPARE(banners.deleteOne(1, 5), 0);
    marks.clear();
    QCOMPARE(banners.getList(6, marks), 8);
    QCOMPARE(banners.insertOne(nullptr), 7);
}

// The macro makes a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstGridTable)
#include "tst_gridtable.moc"
