/*
 * Checks the size, id and name rules for walls and what adding or updating one leaves behind. Unit
 * fitting and margin rounding are static calls on plain values; the other tests store their data
 * in a test database first and then load a controller from it. The storage tests compare both the
 * tables and the controller's own list after the call, because the two must agree even when a
 * write is refused. No widgets are involved, so a main without a GUI is enough.
 */
#include <QtTest>

#include <cstring>

#include "db/uidata.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/wallmanagementcontroller.h"

using SQLiteDB::WallInfo;
using Ctl = WallManagementController;

// The rules a new wall passes and where it is stored; the dialog's own flows
// (messages, nodes told) are tested with the dialog.
class TstWallManagementController : public QObject
{
    Q_OBJECT
private slots:
    void fitUnitsToTotals_data();
    void fitUnitsToTotals();
    void checkWall_data();
    void checkWall();
    void evenMargin();
    void placeOfANewWall_data();
    void placeOfANewWall();
    void failedAddLeavesNoPlace();
    void updateStoresOnlyWhatDiffers();
};

namespace {

// Clearing the struct first leaves the fields not set here at 0. This relies on WallInfo staying a
// plain struct: memset would break a member with a constructor, such as a QString. Id 9 and name
// "N" clash with neither wall stored in checkWall.
WallInfo ledWall(int ledw, int ledh, int rows, int cols, int unitw, int unith)
{
    WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = 9;
    std::strcpy(w.name, "N");
    w.screen_type = Ctl::Led;
    w.ledw = ledw;
    w.ledh = ledh;
    w.rows = rows;
    w.cols = cols;
    w.unitw = unitw;
    w.unith = unith;
    return w;
}

} // namespace

void TstWallManagementController::fitUnitsToTotals_data()
{
    QTest::addColumn<QList<int>>("wall"); // ledw, ledh, rows, cols, unitw, unith
    QTest::addColumn<QSize>("unit");
    // 2 x 1920 = 3840 and 2 x 1080 = 2160, so the units already make up the total and stay.
    QTest::newRow("units make up 2 x 2: kept") << QList<int>{3840, 2160, 2, 2, 1920, 1080} << QSize(1920, 1080);
    // Width and height are judged separately: 2 x 1920 still fits, but 3 x 1080 = 3240 does not
    // make 2160, so the height becomes 2160 / 3 = 720.
    QTest::newRow("3 rows: total divided") << QList<int>{3840, 2160, 3, 2, 1920, 1080} << QSize(1920, 720);
    QTest::newRow("1 x 1: the whole total") << QList<int>{3840, 2160, 1, 1, 1920, 1080} << QSize(3840, 2160);
    // 1000 / 3 gives 333, which is odd and goes up to 334. Three such units cover 1002, slightly
    // more than the total.
    QTest::newRow("odd share made even upward") << QList<int>{1000, 1080, 1, 3, 1920, 1080} << QSize(334, 1080);
    QTest::newRow("single row the unit already covers") << QList<int>{1920, 1000, 1, 1, 1920, 1080}
                                                         << QSize(1920, 1000);
    // In this row and the next two a zero leaves the sizes as they were; a zero count must not
    // reach the division.
    QTest::newRow("zero unit width left as read") << QList<int>{3840, 2160, 2, 2, 0, 1080} << QSize(0, 1080);
    QTest::newRow("zero rows left as read") << QList<int>{3840, 2160, 0, 2, 1920, 1080} << QSize(1920, 1080);
    QTest::newRow("zero columns left as read") << QList<int>{3840, 2160, 2, 0, 1920, 1080} << QSize(1920, 1080);
    // 1280000000 fits a 32-bit int but twice that, 2560000000, does not. The width has to come
    // through unchanged.
    QTest::newRow("largest typed sizes, no overflow") << QList<int>{1280000000, 2160, 2, 1, 1280000000, 1080}
                                                      << QSize(1280000000, 1080);
}

void TstWallManagementController::fitUnitsToTotals()
{
    QFETCH(QList<int>, wall);
    QFETCH(QSize, unit);
    WallInfo w = ledWall(wall[0], wall[1], wall[2], wall[3], wall[4], wall[5]);
    Ctl::fitUnitsToTotals(&w);
    QCOMPARE(QSize(w.unitw, w.unith), unit);
    // The totals are the given side of the calculation and must come back untouched.
    QCOMPARE(QSize(w.ledw, w.ledh), QSize(wall[0], wall[1]));
}

// Rows with two faults fix the order of the checks: sizes, then rows and columns, then clashes
// with stored walls. A total of 1921 with 0 rows must give BadSize, and 0 columns with the taken
// id 1 must give NoRowsOrCols.
void TstWallManagementController::checkWall_data()
{
    QTest::addColumn<QList<int>>("wall"); // ledw, ledh, rows, cols, unitw, unith
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("code");
    const QList<int> good{3840, 2160, 2, 2, 1920, 1080};
    QTest::newRow("fine") << good << 9 << QByteArray("N") << int(Ctl::CheckOk);
    QTest::newRow("odd total") << QList<int>{1921, 2160, 2, 2, 1920, 1080} << 9 << QByteArray("N")
                               << int(Ctl::BadSize);
    // 78 is even, so this row fails on the minimum and not on the rule for even sizes.
    QTest::newRow("unit below 80") << QList<int>{3840, 2160, 2, 2, 1920, 78} << 9 << QByteArray("N")
                                   << int(Ctl::BadSize);
    QTest::newRow("empty unit width") << QList<int>{3840, 2160, 2, 2, 0, 1080} << 9 << QByteArray("N")
                                      << int(Ctl::BadSize);
    QTest::newRow("size before rows") << QList<int>{1921, 2160, 0, 2, 1920, 1080} << 9 << QByteArray("N")
                                      << int(Ctl::BadSize);
    QTest::newRow("no rows") << QList<int>{3840, 2160, 0, 2, 1920, 1080} << 9 << QByteArray("N")
                             << int(Ctl::NoRowsOrCols);
    QTest::newRow("rows before clash") << QList<int>{3840, 2160, 2, 0, 1920, 1080} << 1 << QByteArray("A")
                                       << int(Ctl::NoRowsOrCols);
    QTest::newRow("id of the second wall") << good << 2 << QByteArray("N") << int(Ctl::IdTaken);
    QTest::newRow("name of the second wall") << good << 9 << QByteArray("B") << int(Ctl::NameTaken);
    // Walls in list order, each by id before name.
    QTest::newRow("first wall's name before second's id") << good << 2 << QByteArray("A") << int(Ctl::NameTaken);
    QTest::newRow("names byte for byte") << good << 9 << QByteArray("b") << int(Ctl::CheckOk);
}

void TstWallManagementController::checkWall()
{
    QFETCH(QList<int>, wall);
    QFETCH(int, id);
    QFETCH(QByteArray, name);
    QFETCH(int, code);
    TestDatabase db;
    QVERIFY(db.isValid());
    WallInfo a = WallFixture::regularWall(1, 1, 1);
    std::strcpy(a.name, "A");
    WallInfo b = WallFixture::regularWall(2, 1, 1);
    std::strcpy(b.name, "B");
    QVERIFY(WallFixture::storeWall(a) && WallFixture::storeWall(b));
    Ctl ctl;
    // Loaded after both walls are stored, so the controller knows 1 "A" and 2 "B" before it checks
    // the new one.
    ctl.load();
    WallInfo w = ledWall(wall[0], wall[1], wall[2], wall[3], wall[4], wall[5]);
    w.id = id;
    std::strcpy(w.name, name.constData());
    QCOMPARE(ctl.checkWall(w), code);
}

// Odd margins go down, unlike the unit sizes, which go up: 7 becomes 6 and 479 becomes 478.
void TstWallManagementController::evenMargin()
{
    QCOMPARE((QList<int>{Ctl::evenMargin(0), Ctl::evenMargin(7), Ctl::evenMargin(8), Ctl::evenMargin(479)}),
             (QList<int>{0, 6, 8, 478}));
}

// A place counts as visible here when dp_user_place has a row for it. A single visible place is
// taken, several give 0 because none stands out, and with none visible a new place is made. With
// ids 1 and 3 stored the new id is 4; the gap at 2 is not filled.
void TstWallManagementController::placeOfANewWall_data()
{
    QTest::addColumn<QByteArray>("places");
    QTest::addColumn<int>("placeId");
    QTest::addColumn<QStringList>("placesAfter");
    QTest::newRow("no place: place 1 made") << QByteArray() << 1 << QStringList{"1 场所_1 0"};
    QTest::newRow("one visible place") << QByteArray("INSERT INTO dp_place (id, name, sort) VALUES (4, 'P', 0);"
                                                     "INSERT INTO dp_user_place VALUES (0, 4);")
                                       << 4 << QStringList{"4 P 0"};
    QTest::newRow("several visible places: none") << QByteArray(
        "INSERT INTO dp_place (id, name, sort) VALUES (4, 'P', 0), (5, 'Q', 1);"
        "INSERT INTO dp_user_place VALUES (0, 4), (0, 5);")
                                                  << 0 << QStringList{"4 P 0", "5 Q 1"};
    // The hidden places keep their ids and names.
    QTest::newRow("places, none visible: next free id")
        << QByteArray("INSERT INTO dp_place (id, name, sort) VALUES (1, 'P', 0), (3, 'Q', 1);") << 4
        << QStringList{"1 P 0", "3 Q 1", "4 场所_4 0"};
}

void TstWallManagementController::placeOfANewWall()
{
    QFETCH(QByteArray, places);
    QFETCH(int, placeId);
    QFETCH(QStringList, placesAfter);
    TestDatabase db;
    QVERIFY(db.isValid());
    if (!places.isEmpty())
        QVERIFY(db.exec(places));
    Ctl ctl;
    ctl.load();
    WallInfo w = WallFixture::regularWall(3, 2, 2);
    std::strcpy(w.name, "W");
    QVERIFY(ctl.addWall(&w, 0, QStringLiteral("场所")));
    // addWall writes the chosen place into the caller's struct, so that struct, the dp_wall row
    // and the controller's list must all name the same one.
    QCOMPARE(w.place_id, placeId);
    QCOMPARE(db.value("SELECT place_id FROM dp_wall WHERE id = 3"), QString::number(placeId));
    QStringList stored;
    for (const QStringList &row : db.rows("SELECT id, name, sort FROM dp_place ORDER BY id"))
        stored << row.join(' ');
    QCOMPARE(stored, placesAfter);
    QCOMPARE(ctl.walls().size(), 1);
    QCOMPARE(ctl.find(3)->place_id, placeId);
}

// The trigger refuses the dp_wall row while places and nodes could still be written. With no place
// stored this wall would get a new place 1, as in the first row of placeOfANewWall, so an add that
// fails must leave neither that place nor any node rows.
void TstWallManagementController::failedAddLeavesNoPlace()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    Ctl ctl;
    ctl.load();
    WallInfo w = WallFixture::regularWall(3, 2, 2);
    std::strcpy(w.name, "W");
    QVERIFY(!ctl.addWall(&w, 0, QStringLiteral("场所")));
    QVERIFY(ctl.walls().isEmpty());
    QCOMPARE(db.value("SELECT count(*) FROM dp_place"), QStringLiteral("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node"), QStringLiteral("0"));
}

void TstWallManagementController::updateStoresOnlyWhatDiffers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallInfo a = WallFixture::regularWall(1, 1, 1);
    std::strcpy(a.name, "A");
    a.sort = 3;
    QVERIFY(WallFixture::storeWall(a));
    Ctl ctl;
    ctl.load();
    // Fields left at their defaults, together with the stored name and sort, must amount to no
    // change for wall 1.
    Ctl::Edits same;
    same.name = "A";
    same.sort = 3;
    // A refused write of a value that did not change is never attempted.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF name ON dp_wall BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    QCOMPARE(ctl.updateWall(1, same), Ctl::Update::Unchanged);
    // An id that is not in the list has its own result, apart from Unchanged.
    QCOMPARE(ctl.updateWall(7, same), Ctl::Update::NoWall);

    Ctl::Edits edits = same;
    edits.sort = 5;
    // Stored as 7 below: updateWall does not round margins, so a caller that wants evenMargin
    // applies it first.
    edits.edgeLeft = 7;
    edits.name = "B";
    // Sort and margins go in, the name is refused: the list keeps what was stored.
    QCOMPARE(ctl.updateWall(1, edits), Ctl::Update::Failed);
    // Failed does not mean that nothing was stored: unlike a failed add, the parts written before
    // the refusal remain. The list has to take over those parts and keep the old name, or it would
    // no longer match the table.
    QCOMPARE(db.rows("SELECT sort, edge_left, name FROM dp_wall").value(0), (QStringList{"5", "7", "A"}));
    QCOMPARE(ctl.find(1)->sort, 5);
    QCOMPARE(ctl.find(1)->edge_left, 7);
    QCOMPARE(QByteArray(ctl.find(1)->name), QByteArray("A"));
}

QTEST_GUILESS_MAIN(TstWallManagementController)
#include "tst_wallmanagementcontroller.moc"
