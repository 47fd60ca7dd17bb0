/*
 * Tests the cells of a splicing source, each found by source id, row and column. The first two
 * tests cover inserting, listing and clearing cells, and collecting the sub-sources of all
 * splicing sources. The last one covers the writes that report 6 when a cell cannot be written,
 * where updateCells must apply its whole list or nothing.
 */
#include <QtTest>

#include <cstring>

#include "db/sourcesplicingtable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SourceSplicingTable;

class TstSourceSplicingTable : public QObject
{
    Q_OBJECT
private slots:
    void cellsByRowAndColumn();
    void subSourcesOfAllSplicingSources();
    void cellWritesThatMustFindTheirCell();
};

void TstSourceSplicingTable::cellsByRowAndColumn()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, ip, type) VALUES ('spl', '', 93), ('e1', '10.0.0.1', 1);"));
    SourceSplicingTable table;
    // The arguments after the two ids are row, col, left, top, width and height. The cells go in
    // out of order, and the listing must return them as (0, 0), (0, 1), (1, 1).
    QCOMPARE(table.insertOne("e1", "spl", 1, 1, 1920, 1080, 1920, 1080), 0);
    QCOMPARE(table.insertOne("", "spl", 0, 1, 1920, 0, 1920, 1080), 0);
    QCOMPARE(table.insertOne("e1", "spl", 0, 0, 0, 0, 1920, 1080), 0);
    QList<SQLiteDB::SplicingCellInfo> cells;
    QCOMPARE(table.getList("spl", cells), 0);
    QCOMPARE(cells.size(), 3);
    QCOMPARE(QByteArray(cells.at(0).source_id), QByteArray("spl"));
    QCOMPARE(QByteArray(cells.at(0).sub_source_id), QByteArray("e1"));
    QCOMPARE(QByteArray(cells.at(0).ip), QByteArray("10.0.0.1"));
    // Folds row and column into one number: (0, 1) gives 1, while swapped values would give 10.
    // The cell has no sub-source, yet it is listed, with an empty ip.
    QCOMPARE(cells.at(1).row * 10 + cells.at(1).col, 1);
    QCOMPARE(QByteArray(cells.at(1).ip), QByteArray());
    QCOMPARE(cells.at(2).left, 1920);
    QCOMPARE(table.updateOne(10, 20, 30, 40, "spl", 0, 1), 0);
    // Puts e1 into the last free cell, so that all three cells hold it and clearSubSource has to
    // empty each of them. The geometry must stay as it was.
    QCOMPARE(table.updateSubSource("e1", "spl", 0, 1), 0);
    QCOMPARE(table.clearSubSource("e1", "spl"), 0);
    QCOMPARE(db.rows("SELECT row, col, sub_source_id, left, top, width, height FROM dp_source_splicing ORDER BY row, "
                     "col"),
             QList<QStringList>({{"0", "0", "", "0", "0", "1920", "1080"},
                                 {"0", "1", "", "10", "20", "30", "40"},
                                 {"1", "1", "", "1920", "1080", "1920", "1080"}}));
    QCOMPARE(table.insertOne(nullptr, "spl", 0, 0, 0, 0, 0, 0), 7);
}

void TstSourceSplicingTable::subSourcesOfAllSplicingSources()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The empty sub-source and "gone" match no row in dp_source, so they must drop out of the
    // result.
    QVERIFY(db.exec("INSERT INTO dp_source (id, ip, name) VALUES ('e1', '10.0.0.1', 'a'), ('e2', '10.0.0.2', 'b'), "
                    "('e3', '10.0.0.3', 'c');"
                    "INSERT INTO dp_source_splicing (source_id, sub_source_id) VALUES ('s1', 'e1'), ('s1', 'e2'), "
                    "('s2', 'e3'), ('s2', ''), ('s2', 'gone');"));
    QList<SourceInfo> list;
    QCOMPARE(SourceSplicingTable().getSubSourceList(list), 0);
    QStringList ips;
    for (const SourceInfo &info : list)
        ips << QString::fromUtf8(info.ip);
    // Sorted here because the order of the returned list is not part of what is tested.
    ips.sort();
    QCOMPARE(ips, QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
}

void TstSourceSplicingTable::cellWritesThatMustFindTheirCell()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source_splicing (source_id, sub_source_id, row, col, left, top, width, height) "
                    "VALUES ('spl', '', 0, 0, 0, 0, 1920, 1080), ('spl', '', 0, 1, 1920, 0, 1920, 1080), "
                    "('two', '', 0, 0, 0, 0, 1920, 1080);"));
    // Ordering by rowid keeps the rows in the order of insertion, so results taken before and
    // after a write can be compared directly.
    const QByteArray query = "SELECT source_id, row, col, sub_source_id, left, top, width, height FROM "
                             "dp_source_splicing ORDER BY rowid";
    const QList<QStringList> before = db.rows(query);
    // Top and the sub-source stay zero from the memset. The height of 720 differs from the stored
    // 1080, so a cell that was written can be recognised.
    const auto cell = [](const char *source, int row, int col, int left, int width) {
        SQLiteDB::SplicingCellInfo c;
        std::memset(&c, 0, sizeof c);
        qstrncpy(c.source_id, source, sizeof c.source_id);
        c.row = row;
        c.col = col;
        c.left = left;
        c.width = width;
        c.height = 720;
        return c;
    };
    SourceSplicingTable table;
    // (0, 2) has no row: the first cell's change is not kept either.
    QCOMPARE(table.updateCells({cell("spl", 0, 0, 0, 1280), cell("spl", 0, 2, 2560, 1280)}), 6);
    // Row 1 does not exist for "spl", so there is nothing to update and the call returns 6; no
    // cell is created.
    QCOMPARE(table.setCellSubSource("e1", "spl", 1, 0), 6);
    // An empty list counts as a wrong argument, not as a successful write of nothing.
    QCOMPARE(table.updateCells({}), 7);
    QCOMPARE(db.rows(query), before);

    QCOMPARE(table.updateCells({cell("spl", 0, 0, 0, 1280), cell("spl", 0, 1, 1280, 1280)}), 0);
    QCOMPARE(table.setCellSubSource("e1", "spl", 0, 1), 0);
    // "two" also has a cell at (0, 0). It keeps 1920 by 1080, which shows that the update matches
    // the source id as well as the position.
    QCOMPARE(db.rows(query), QList<QStringList>({{"spl", "0", "0", "", "0", "0", "1280", "720"},
                                                 {"spl", "0", "1", "e1", "1280", "0", "1280", "720"},
                                                 {"two", "0", "0", "", "0", "0", "1920", "1080"}}));

    // Refuses updates in column 1 only, so the cell at (0, 0) can be written before the one at (0,
    // 1) fails.
    QVERIFY(db.exec("CREATE TRIGGER t BEFORE UPDATE ON dp_source_splicing WHEN NEW.col = 1 BEGIN SELECT "
                    "RAISE(ABORT, 'refused'); END;"));
    const QList<QStringList> stored = db.rows(query);
    QCOMPARE(table.updateCells({cell("spl", 0, 0, 0, 640), cell("spl", 0, 1, 640, 640)}), 6);
    // The width of the first cell must be 1280 again and not 640, so a failure inside the
    // statement undoes the earlier cells just as a missing cell does.
    QCOMPARE(db.rows(query), stored);
}

QTEST_GUILESS_MAIN(TstSourceSplicingTable)
#include "tst_sourcesplicingtable.moc"
