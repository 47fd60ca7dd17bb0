/*
 * Tests the subtitles and banners of matrix outputs, with a new SQLite database in each slot. A
 * subtitle is picked by matrix, id and output address together, so outputs can share an id; a
 * banner is written and deleted without an address. Inserting a record whose key is already stored
 * replaces the old one. Codes are 0 for success, 7 for unusable input and 8 for nothing found.
 */
#include <QtTest>

#include <cstring>

#include "db/matrixoutputosdmarktable.h"
#include "db/matrixoutputosdtable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::MatrixOutputOsdMarkTable;
using SQLiteDB::MatrixOutputOsdTable;
using SQLiteDB::OSDInfo;
using SQLiteDB::OSDMarkInfo;

namespace {

// The numbers run from 1 to 11, so a value read from the wrong column shows. wall_id carries the
// matrix id.
OSDInfo subtitle(int id, int matrixId, const QByteArray &ip, const QByteArray &content)
{
    OSDInfo o;
    std::memset(&o, 0, sizeof o);
    o.id = id;
    o.wall_id = matrixId;
    SQLiteDB::setField(o.ip, ip);
    SQLiteDB::setField(o.content, content);
    SQLiteDB::setField(o.color, "#fff");
    SQLiteDB::setField(o.bg_color, "#000");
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
    o.bold = 1;
    return o;
}

} // namespace

class TstMatrixOutputOsdTable : public QObject
{
    Q_OBJECT
private slots:
    void subtitlesArePerOutput();
    void bannersById();
};

void TstMatrixOutputOsdTable::subtitlesArePerOutput()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixOutputOsdTable table;
    // The third record has the matrix, id and address of the first and replaces it. The second has
    // another address and stays beside it.
    for (const OSDInfo &o : {subtitle(1, 5, "10.0.0.1", "a"), subtitle(1, 5, "10.0.0.2", "b"),
                             subtitle(1, 5, "10.0.0.1", "it's \"a\"")})
        QCOMPARE(table.insertOne(&o), 0);
    QVector<OSDInfo> list;
    QCOMPARE(table.getList(5, list, "10.0.0.1"), 0);
    QCOMPARE(list.size(), 1);
    const OSDInfo &o = list.at(0);
    QCOMPARE(QByteArray(o.content), QByteArray("it's \"a\""));
    QCOMPARE(QByteArray(o.ip), QByteArray("10.0.0.1"));
    // The values follow the marker order: x is 1, y is 2, and so on to status 11, then bold 1, the
    // two colours and matrix 5.
    QCOMPARE(QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13 %14 %15")
                 .arg(o.x)
                 .arg(o.y)
                 .arg(o.font_size)
                 .arg(o.width)
                 .arg(o.height)
                 .arg(o.font_id)
                 .arg(o.opacity)
                 .arg(o.action)
                 .arg(o.direction)
                 .arg(o.speed)
                 .arg(o.status)
                 .arg(o.bold)
                 .arg(o.color)
                 .arg(o.bg_color)
                 .arg(o.wall_id),
             QString("1 2 3 4 5 6 7 8 9 10 11 1 #fff #000 5"));
    list.clear();
    QCOMPARE(table.getList(5, list, "10.0.0.2"), 0);
    QCOMPARE(QByteArray(list.at(0).content), QByteArray("b"));
    // The matrix comes first, then the id, while the deleteOne of the wall tables takes the id
    // first. Swapped numbers would still compile.
    QCOMPARE(table.deleteOne(5, 1, "10.0.0.1"), 0);
    QCOMPARE(db.column("SELECT ip FROM dp_matrix_output_osd"), QStringList{"10.0.0.2"});
    list.clear();
    QCOMPARE(table.getList(5, list, "10.0.0.1"), 8);
    // A null address is unusable input, 7; an address without subtitles, as above, is 8.
    QCOMPARE(table.getList(5, list, nullptr), 7);
}

void TstMatrixOutputOsdTable::bannersById()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixOutputOsdMarkTable table;
    // The last 3 replaces the first, so the list is read as 1, 2, 3. Content and speed are made
    // from the id.
    for (int id : {3, 1, 2, 3}) {
        OSDMarkInfo m;
        std::memset(&m, 0, sizeof m);
        m.id = id;
        m.wall_id = 5;
        SQLiteDB::setField(m.content, "label " + QByteArray::number(id));
        m.speed = id;
        QCOMPARE(table.insertOne(&m), 0);
    }
    QVector<OSDMarkInfo> list;
    QCOMPARE(table.getList(5, list), 0);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).id, 1);
    QCOMPARE(list.at(2).id, 3);
    QCOMPARE(QByteArray(list.at(2).content), QByteArray("label 3"));
    // Here too the matrix comes first: 5 is the matrix and 2 the banner.
    QCOMPARE(table.deleteOne(5, 2), 0);
    QCOMPARE(db.column("SELECT id FROM dp_matrix_output_osd_mark ORDER BY id"), (QStringList{"1", "3"}));
}

QTEST_GUILESS_MAIN(TstMatrixOutputOsdTable)
#include "tst_matrixoutputosdtable.moc"
