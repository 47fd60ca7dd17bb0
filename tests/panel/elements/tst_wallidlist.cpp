/*
 * Runs a table of filter settings through WallIdList and checks which of walls 1 and 2 and matrix
 * 2 it takes. Each row gives an index and an id list; the test method builds the filter from them,
 * asks it about the three candidates and compares the names of those taken with the row's list.
 */
#include <QtTest>

#include "panel/elements/wallidlist.h"

// What a page element's "classify_index" and "wall_ids" take, against a
// place with splicing walls 1 and 2 and matrix 2 (the same id as a wall).
class TstWallIdList : public QObject
{
    Q_OBJECT
private slots:
    void takes_data();
    void takes();
};

void TstWallIdList::takes_data()
{
    QTest::addColumn<int>("classify");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("empty list, both kinds") << 0 << "" << QStringList{"w1", "w2", "m2"};
    QTest::newRow("a wall token keeps every matrix out") << 0 << "w_1" << QStringList{"w1"};
    // Splitting at the comma leaves " w_2" with its leading space, which matches no token.
    QTest::newRow("parts are not trimmed") << 0 << "w_1, w_2" << QStringList{"w1"};
    QTest::newRow("letter case counts") << 0 << "W_1,M_2" << QStringList{};
    QTest::newRow("empty parts dropped") << 0 << ",,m_2,," << QStringList{"m2"};
    QTest::newRow("id of the other kind") << 0 << "m_1" << QStringList{};
    QTest::newRow("walls only") << 1 << "" << QStringList{"w1", "w2"};
    QTest::newRow("walls only, matrix named") << 1 << "w_2,m_2" << QStringList{"w2"};
    QTest::newRow("matrices only") << 2 << "" << QStringList{"m2"};
    QTest::newRow("unknown index takes nothing") << 3 << "" << QStringList{};
    // w_10 must not match wall 1 by its beginning, nor w_ every wall.
    QTest::newRow("no partial id match") << 0 << "w_10,w_" << QStringList{};
}

void TstWallIdList::takes()
{
    QFETCH(int, classify);
    QFETCH(QString, ids);
    QFETCH(QStringList, taken);
    const WallIdList list(classify, ids);
    QStringList out;
    // Walls come before the matrix because QStringList compares in order.
    for (int id : {1, 2}) {
        if (list.takes(WallIdList::kSplicingWall, id))
            out << QStringLiteral("w%1").arg(id);
    }
    if (list.takes(WallIdList::kMatrix, 2))
        out << QStringLiteral("m2");
    // No type but the two is ever taken.
    QVERIFY(!list.takes(-1, 1));
    QCOMPARE(out, taken);
}

QTEST_APPLESS_MAIN(TstWallIdList)
#include "tst_wallidlist.moc"
