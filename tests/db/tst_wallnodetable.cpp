/*
 * Tests WallNodeTable's reads, bindings, moves and unbindings of wall cells in dp_wall_node. The
 * table objects are given no connection, so a test creates its TestDatabase first and keeps it in
 * scope while it calls them. Rows are put in by raw SQL or by the table's own methods, then read
 * back through the other route or through describe(), which turns cells into text. Results are
 * integer codes: 0 for success, other values for the kind of failure.
 */
#include <QtTest>

#include <cstring>

#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/wallnodetable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::WallNodeInfo;
using SQLiteDB::WallNodeTable;

namespace {

// Each arg() fills the lowest numbered marker still left, so the calls must stay in the order of
// the markers.
QString describe(const WallNodeInfo &n)
{
    return QString("wall %1 ip '%2' r%3 c%4 at %5,%6 %7x%8 unit %9x%10 edges %11 %12 %13 %14")
        .arg(n.wall_id)
        .arg(n.ip)
        .arg(n.row)
        .arg(n.col)
        .arg(n.left)
        .arg(n.top)
        .arg(n.width)
        .arg(n.height)
        .arg(n.unit_w)
        .arg(n.unit_h)
        .arg(n.edge_left)
        .arg(n.edge_top)
        .arg(n.edge_right)
        .arg(n.edge_bottom);
}

// Keeps the order of the cells, so comparing two lists checks the sorting as well as the contents.
QStringList describe(const QVector<WallNodeInfo> &list)
{
    QStringList lines;
    for (const WallNodeInfo &n : list)
        lines << describe(n);
    return lines;
}

// The address, unit sizes and edges stay zero; updateWallNodeListIsAllOrNothing needs just the
// position and the rectangle.
WallNodeInfo cell(int wallId, int row, int col, int left, int top, int width, int height)
{
    WallNodeInfo n;
    std::memset(&n, 0, sizeof n);
    n.wall_id = wallId;
    n.row = row;
    n.col = col;
    n.left = left;
    n.top = top;
    n.width = width;
    n.height = height;
    return n;
}

const QByteArray kTwoWalls("INSERT INTO dp_wall (id, unitw, unith) VALUES (1, 1920, 1080), (2, 3840, 2160);"
                           "INSERT INTO dp_wall_node (ip, wall_id, row, col, width, height, left, top, unit_w, "
                           "unit_h) VALUES ('10.0.0.2', 1, 0, 1, 1920, 1080, 1920, 0, 1920, 1080),"
                           "('10.0.0.1', 1, 0, 0, 1920, 1080, 0, 0, 1920, 1080),"
                           "('10.0.0.3', 1, 1, 0, 1920, 1080, 0, 1080, 1920, 1080),"
                           "('10.0.0.2', 2, 0, 0, 3840, 2160, 0, 0, 3840, 2160);");

} // namespace

class TstWallNodeTable : public QObject
{
    Q_OBJECT
private slots:
    void readersOrderByRowAndColumn();
    void readersFollowColumnNamesAfterUpgrade();
    void bindingAndIrregularCells();
    void updateWallNodeListIsAllOrNothing();
    void unbinding();
};

void TstWallNodeTable::readersOrderByRowAndColumn()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kTwoWalls));
    WallNodeTable table;
    QVector<WallNodeInfo> list;
    QCOMPARE(table.getWallNodeList(1, list), 0);
    QCOMPARE(describe(list), (QStringList{
                                 "wall 1 ip '10.0.0.1' r0 c0 at 0,0 1920x1080 unit 1920x1080 edges 0 0 0 0",
                                 "wall 1 ip '10.0.0.2' r0 c1 at 1920,0 1920x1080 unit 1920x1080 edges 0 0 0 0",
                                 "wall 1 ip '10.0.0.3' r1 c0 at 0,1080 1920x1080 unit 1920x1080 edges 0 0 0 0",
                             }));
    // Emptied before reuse, so that the size counts the rows of the next call alone.
    list.clear();
    QCOMPARE(table.getAllWallNodeList(list), 0);
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.last().wall_id, 2);
    list.clear();
    // A wall without cells is a success with an empty list, not an error.
    QCOMPARE(table.getWallNodeList(9, list), 0);
    QVERIFY(list.isEmpty());
}

// Dropping and re-adding the columns puts edge_left where unit_w used to be. A reader that went by
// position would then report edge 1 as a unit width.
void TstWallNodeTable::readersFollowColumnNamesAfterUpgrade()
{
    // A file from before the six trailing columns: the upgrade appends them
    // in its own order (edges first) and fills the unit sizes from the wall.
    TestDatabase db;
    QVERIFY(db.isValid());
    for (const char *column : {"unit_w", "unit_h", "edge_left", "edge_top", "edge_right", "edge_bottom"})
        QVERIFY(db.exec(QByteArray("ALTER TABLE dp_wall_node DROP COLUMN ") + column));
    QVERIFY(db.exec("INSERT INTO dp_wall (id, unitw, unith) VALUES (1, 1920, 1080);"
                    "INSERT INTO dp_wall_node (ip, wall_id, row, col, width, height, left, top) "
                    "VALUES ('10.0.0.7', 1, 0, 1, 1000, 900, 1920, 0)"));
    // The cell is 1000x900 but its wall's unit is 1920x1080, so the unit size checked at the end
    // can only have come from the wall's row.
    QCOMPARE(UIData::upgradeDbSchema(), 1);
    QStringList columns;
    for (const QString &info : db.tableInfo("dp_wall_node"))
        columns << info.section(' ', 0, 0);
    // The eight columns that were not dropped come first, hence mid(8).
    QCOMPARE(columns.mid(8), (QStringList{"edge_left", "edge_top", "edge_right", "edge_bottom", "unit_w", "unit_h"}));
    QVERIFY(db.exec("UPDATE dp_wall_node SET edge_left = 1, edge_top = 2, edge_right = 3, edge_bottom = 4"));
    QVector<WallNodeInfo> list;
    QCOMPARE(WallNodeTable().getWallNodeList(1, list), 0);
    QCOMPARE(describe(list),
             QStringList{"wall 1 ip '10.0.0.7' r0 c1 at 1920,0 1000x900 unit 1920x1080 edges 1 2 3 4"});
}

void TstWallNodeTable::bindingAndIrregularCells()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallNodeTable table;
    // The arguments are wall, row, column, left, top, width, height and unit size.
    QCOMPARE(table.insertIrregularWallNode(4, 0, 0, 0, 0, 800, 600, 1920, 1080), 0);
    QCOMPARE(table.insertIrregularWallNode(4, 0, 1, 800, 0, 800, 600, 1920, 1080), 0);
    QCOMPARE(table.addIrregularWallNode(4, "10.0.0.9", 800, 0, 800, 600), 0);
    // Only the cell whose stored rectangle is the old one moves.
    QCOMPARE(table.updateIrregularWallNode(4, 10, 20, 300, 400, 0, 0, 800, 600, 960, 540), 0);
    // Finds the cell by its rectangle, so it must be given the one the move above has just stored.
    QCOMPARE(table.updateIrregularWallNodeRowAndCol(4, 1, 5, 10, 20, 300, 400), 0);
    QVector<WallNodeInfo> list;
    QCOMPARE(table.getWallNodeList(4, list), 0);
    QCOMPARE(describe(list), (QStringList{
                                 "wall 4 ip '10.0.0.9' r0 c1 at 800,0 800x600 unit 1920x1080 edges 0 0 0 0",
                                 "wall 4 ip '' r1 c5 at 10,20 300x400 unit 960x540 edges 0 0 0 0",
                             }));
    QVERIFY(table.checkIpBind("10.0.0.9", 4));
    QVERIFY(!table.checkIpBind("10.0.0.9", 5));
    QVERIFY(!table.checkIpBind(nullptr, 4));
    // Binds by row and column, here the 1,5 set above, whereas addIrregularWallNode binds by
    // rectangle.
    QCOMPARE(table.addWallNode(4, "10.0.0.8", 1, 5), 0);
    QVERIFY(table.checkIpBind("10.0.0.8", 4));
    QCOMPARE(table.removeIrregularWallNode(4, 800, 0, 800, 600), 0);
    QCOMPARE(db.column("SELECT ip FROM dp_wall_node"), QStringList{"10.0.0.8"});
    // A null address gives 7, a refused argument; the calls below have valid arguments but match
    // no cell and give 6.
    QCOMPARE(table.addWallNode(4, nullptr, 0, 0), 7);
    // A binding or move of a cell that is not stored changes no row: a failure.
    QCOMPARE(table.addWallNode(4, "10.0.0.7", 7, 7), 6);
    // Cell 1,5 exists on wall 4, so the wall id has to be part of the match.
    QCOMPARE(table.addWallNode(99, "10.0.0.7", 1, 5), 6);
    QCOMPARE(table.addIrregularWallNode(4, "10.0.0.7", 1, 2, 3, 4), 6);
    QCOMPARE(table.updateIrregularWallNode(4, 0, 0, 5, 5, 1, 2, 3, 4, 0, 0), 6);
    QVERIFY(!table.checkIpBind("10.0.0.7", 4));
    // An address that would end a quoted text is stored as it stands.
    QCOMPARE(table.addWallNode(4, "x' OR '1'='1", 1, 5), 0);
    QCOMPARE(db.column("SELECT ip FROM dp_wall_node"), QStringList{"x' OR '1'='1"});
}

// Fails a list of updates halfway, then runs the same list again without the obstacle to show that
// the trigger alone stopped it.
void TstWallNodeTable::updateWallNodeListIsAllOrNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kTwoWalls));
    WallNodeTable table;
    // An empty list is not a success: it gives 1.
    QCOMPARE(table.updateWallNodeList({}), 1);
    const QByteArray sizes("SELECT width || 'x' || height || '@' || left || ',' || top FROM dp_wall_node "
                           "WHERE wall_id = 1 ORDER BY row, col");
    const QStringList before = db.column(sizes);
    // The third of four updates fails: none is kept.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE UPDATE ON dp_wall_node WHEN NEW.row = 1 BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END"));
    // The third cell is the first with row 1, the row the trigger refuses. By then the first two
    // have been set to 10x10 and must be put back to 1920x1080.
    const QVector<WallNodeInfo> list = {cell(1, 0, 0, 0, 0, 10, 10), cell(1, 0, 1, 10, 0, 10, 10),
                                        cell(1, 1, 0, 0, 10, 10, 10), cell(2, 0, 0, 0, 0, 5, 5)};
    QCOMPARE(table.updateWallNodeList(list), 4);
    QCOMPARE(db.column(sizes), before);
    QVERIFY(db.exec("DROP TRIGGER fail"));
    QCOMPARE(table.updateWallNodeList(list), 0);
    QCOMPARE(db.column(sizes), (QStringList{"10x10@0,0", "10x10@10,0", "10x10@0,10"}));
}

// Goes from the narrowest unbinding to the widest: one address on one wall, one address on all
// walls, then all addresses of a wall.
void TstWallNodeTable::unbinding()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kTwoWalls));
    QVERIFY(db.exec("INSERT INTO dp_wall_audiostate (wall_id, ip) VALUES (1, '10.0.0.5'), (2, '10.0.0.5');"
                    "INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id, ip) VALUES (1, 1, '10.0.0.5'),"
                    "(2, 1, '10.0.0.5')"));
    WallNodeTable table;
    QCOMPARE(table.unbindWallNode(1, "10.0.0.2"), 0);
    QCOMPARE(db.column("SELECT ip FROM dp_wall_node ORDER BY wall_id, row, col"),
             (QStringList{"10.0.0.1", "", "10.0.0.3", "10.0.0.2"}));
    QCOMPARE(db.column("SELECT ip FROM dp_wall_audiostate ORDER BY wall_id"), (QStringList{"", "10.0.0.5"}));
    QCOMPARE(db.column("SELECT ip FROM dp_wall_scene_audiostate ORDER BY wall_id"), (QStringList{"", "10.0.0.5"}));
    QCOMPARE(table.unbindNodeByIP("10.0.0.2"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE ip = '10.0.0.2'"), QString("0"));
    QCOMPARE(table.unbindAllWallNodes(1), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QString("0"));
    QCOMPARE(table.unbindWallNode(1, nullptr), 7);
}

QTEST_GUILESS_MAIN(TstWallNodeTable)
#include "tst_wallnodetable.moc"
