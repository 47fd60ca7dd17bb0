#include <QtTest>

#include "db/uidata.h"
#include "db/placetable.h"
#include "db/wallnodetable.h"
#include "tests/support/testdatabase.h"

namespace {

// The columns that older files lack, as table.column.
const char *const kAddedColumns[] = {
    "dp_wall.edge_left",         "dp_wall.edge_top",          "dp_wall.edge_right",
    "dp_wall.edge_bottom",       "dp_wall.kvm_mode",          "dp_wall_node.edge_left",
    "dp_wall_node.edge_top",     "dp_wall_node.edge_right",   "dp_wall_node.edge_bottom",
    "dp_wall_node.unit_w",       "dp_wall_node.unit_h",       "dp_wall_osd.bold",
    "dp_matrix_output_osd.bold", "dp_matrix_outputs.kvm_mode", "dp_source_extension.rel_mode",
    "dp_source_extension.rel_ip", "dp_thirdparty_data.page_name", "dp_power.excute_data_time",
};

// What a schema is made of: per table its sorted columns (name, type, not
// null, default, key) and, for the tables the upgrade created, the statement.
// The upgrade can give a text column only the default 0, the shipped file
// gives its text columns an empty text; that difference is left out.
QStringList schemaOf(TestDatabase &db, const QStringList &createdTables)
{
    QStringList schema;
    for (const QString &table : db.tables()) {
        QStringList columns = db.tableInfo(table);
        for (QString &column : columns) {
            if (column.startsWith("rel_ip ") || column.startsWith("page_name ")
                || column.startsWith("excute_data_time "))
                column = column.section(' ', 0, 2) + " * " + column.section(' ', 4);
        }
        columns.sort();
        schema << table + ": " + columns.join(", ");
    }
    for (const QString &table : createdTables)
        schema << db.value("SELECT sql FROM sqlite_master WHERE name = ?1", {table});
    return schema;
}

// Rows that a file written by an older version holds.
const QByteArray kOlderRows(
    "INSERT INTO dp_wall (id, name, unitw, unith) VALUES (1, 'w1', 1920, 1080), (2, 'w2', 3840, 2160);"
    "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('10.0.0.1', 1, 0, 0), ('', 1, 0, 1), ('', 2, 0, 0);"
    "INSERT INTO dp_place (id, name) VALUES (1, 'p1'), (2, 'p2');"
    "INSERT INTO dp_source (id, name) VALUES ('s1', 'a'), ('s2', 'b'), ('s3', 'c');"
    "INSERT INTO dp_sourcegroup (id, name) VALUES (5, 'g5'), (6, 'g6');"
    "INSERT INTO dp_thirdparty_data (groupId, element_type, element_name, data) VALUES (0, 0, 'e', '1');"
    "INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y) VALUES ('s1', 3, 4);");

// Turns the shipped file into one of an older version: without the added
// columns, and without the tables the upgrade creates or with the place links
// still carrying their two obsolete columns.
QByteArray olderSchema(bool placeLinksOld)
{
    QByteArray sql;
    for (const char *added : kAddedColumns) {
        const QByteArray spec(added);
        const QByteArray table = spec.left(spec.indexOf('.'));
        if (table == "dp_power")
            continue;
        sql += "ALTER TABLE " + table + " DROP COLUMN " + spec.mid(spec.indexOf('.') + 1) + ";";
    }
    sql += "DROP TABLE dp_ir; DROP TABLE dp_source_splicing;";
    if (placeLinksOld) {
        // dp_power from before the last-run time.
        sql += "ALTER TABLE dp_power DROP COLUMN excute_data_time;"
               "DROP TABLE dp_place_source;"
               "CREATE TABLE \"dp_place_source\" (\n  \"place_id\" integer(16) NOT NULL,\n"
               "  \"source_id\" text(64) NOT NULL\n, source_name text, trans_type integer);"
               "INSERT INTO dp_place_source VALUES (1, 's1', 'a', 0);";
    } else {
        sql += "DROP TABLE dp_power; DROP TABLE dp_place_source; DROP TABLE dp_place_sourcegroup;";
    }
    return sql;
}

} // namespace

class TstSchemaUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void shippedFileIsCurrent();
    void olderFileReachesShippedSchema_data();
    void olderFileReachesShippedSchema();
    void cellsWithoutWallAreNotRepairedForever();
    void withoutDatabase();
};

void TstSchemaUpgrade::shippedFileIsCurrent()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    QCOMPARE(UIData::upgradeDbSchema(), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstSchemaUpgrade::olderFileReachesShippedSchema_data()
{
    QTest::addColumn<bool>("placeLinksOld");
    QTest::newRow("created tables missing") << false;
    QTest::newRow("place links with obsolete columns") << true;
}

void TstSchemaUpgrade::olderFileReachesShippedSchema()
{
    QFETCH(bool, placeLinksOld);
    // The tables the upgrade creates in this case.
    QStringList created{"dp_ir", "dp_source_splicing"};
    if (!placeLinksOld)
        created << "dp_power" << "dp_place_source" << "dp_place_sourcegroup";
    TestDatabase shipped;
    QVERIFY(shipped.isValid());
    const QStringList expected = schemaOf(shipped, created);

    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(olderSchema(placeLinksOld)));
    QVERIFY(db.exec(kOlderRows));
    QVERIFY(schemaOf(db, created) != expected);

    QCOMPARE(UIData::upgradeDbSchema(), 1);
    QCOMPARE(schemaOf(db, created), expected);

    // Cells without a unit size get their wall's.
    QCOMPARE(db.column("SELECT wall_id || ':' || unit_w || 'x' || unit_h FROM dp_wall_node ORDER BY rowid"),
             QStringList({"1:1920x1080", "1:1920x1080", "2:3840x2160"}));
    // Existing rows read the default of an added column: 0, as text for texts.
    QCOMPARE(db.value("SELECT page_name FROM dp_thirdparty_data"), QString("0"));
    QCOMPARE(db.value("SELECT rel_mode || '/' || rel_ip FROM dp_source_extension"), QString("0/0"));
    if (placeLinksOld) {
        // The existing link keeps its place and source; no others were granted.
        QCOMPARE(db.rows("SELECT * FROM dp_place_source"), (QList<QStringList>{{"1", "s1"}}));
        QCOMPARE(db.value("SELECT count(*) FROM dp_place_sourcegroup"), QString("0"));
    } else {
        // New link tables: every place shows every source and every group.
        QCOMPARE(db.column("SELECT place_id || s.source_id FROM dp_place_source s ORDER BY 1"),
                 QStringList({"1s1", "1s2", "1s3", "2s1", "2s2", "2s3"}));
        QCOMPARE(db.column("SELECT place_id || '/' || group_id FROM dp_place_sourcegroup ORDER BY 1"),
                 QStringList({"1/5", "1/6", "2/5", "2/6"}));
    }

    // A second run finds nothing to do and writes nothing.
    const QByteArray hash = db.fileHash();
    QCOMPARE(UIData::upgradeDbSchema(), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstSchemaUpgrade::cellsWithoutWallAreNotRepairedForever()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // A cell whose wall is gone, and a wall that has no unit size itself.
    QVERIFY(db.exec("INSERT INTO dp_wall_node (ip, wall_id, unit_w, unit_h) VALUES ('', 9, 0, 0);"
                    "INSERT INTO dp_wall (id, name, unitw, unith) VALUES (3, 'w', 0, 0);"
                    "INSERT INTO dp_wall_node (ip, wall_id, unit_w, unit_h) VALUES ('', 3, 0, 0);"));
    const QByteArray hash = db.fileHash();
    QCOMPARE(SQLiteDB::WallNodeTable().checkWallNodeUnComplete(), 1);
    QCOMPARE(UIData::upgradeDbSchema(), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE unit_w = 0 AND unit_h = 0"), QString("2"));
    // Once the wall has a size, its cells follow, once.
    QVERIFY(db.exec("UPDATE dp_wall SET unitw = 960, unith = 540 WHERE id = 3"));
    QCOMPARE(SQLiteDB::WallNodeTable().checkWallNodeUnComplete(), 0);
    QCOMPARE(db.value("SELECT unit_w || 'x' || unit_h FROM dp_wall_node WHERE wall_id = 3"), QString("960x540"));
    QCOMPARE(SQLiteDB::WallNodeTable().checkWallNodeUnComplete(), 1);
}

void TstSchemaUpgrade::withoutDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    QCOMPARE(UIData::upgradeDbSchema(), 0);
    QCOMPARE(SQLiteDB::WallNodeTable().checkWallNodeUnComplete(), 1);
    QCOMPARE(SQLiteDB::PlaceTable().grantAllToPlaces(), 1);
    QVERIFY(QDir(db.dir().filePath("Resources/data/database")).isEmpty());
}

QTEST_GUILESS_MAIN(TstSchemaUpgrade)
#include "tst_schemaupgrade.moc"
