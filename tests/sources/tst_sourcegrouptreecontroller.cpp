/*
 * Tests the logic behind the tree of source groups, partly as static functions on plain lists and
 * partly against a database made anew for each test. buildOrder(), nextGroupName() and checkName()
 * need no tables. The other tests insert rows, call the controller for the admin user, and compare
 * both its lists and the tables afterwards. load() fills those lists, and the erase and delete
 * calls have to keep them in step with what was removed. Several tests also watch the shared
 * m_dataChanged flag, which successful changes set.
 */
#include <QtTest>

#include <cstring>

#include "db/uidata.h"
#include "db/recordfield.h"
#include "sources/sourcegrouptreecontroller.h"
#include "tests/support/testdatabase.h"

using C = SourceGroupTreeController;
using SQLiteDB::SourceGroupInfo;

// QFETCH and addColumn() carry lists of these types through QVariant, which needs them known as
// metatypes. The macro has to stand at global scope.
Q_DECLARE_METATYPE(SourceGroupInfo)
Q_DECLARE_METATYPE(DataSSV_Source_DevInfo)

namespace {

SourceGroupInfo group(uint32_t id, uint32_t parent)
{
    SourceGroupInfo g;
    g.id = id;
    g.parent_id = parent;
    g.name = QStringLiteral("g%1").arg(id);
    return g;
}

// Clears the whole record first, so fields not set here are zero.
DataSSV_Source_DevInfo source(const QByteArray &id, int groupId)
{
    DataSSV_Source_DevInfo s;
    std::memset(&s, 0, sizeof s);
    SQLiteDB::setField(s.id, id);
    s.group_id = groupId;
    return s;
}

// "g2<0" for group 2 under the top, "a<2" for source a in group 2.
QStringList describe(const QVector<C::Placement> &order, const QList<SourceGroupInfo> &groups,
                     const QList<DataSSV_Source_DevInfo> &sources)
{
    QStringList out;
    for (const C::Placement &p : order) {
        // index points into groups or sources depending on isGroup, so describe() must get the
        // same lists, in the same order, as buildOrder() did.
        const QString what = p.isGroup ? QStringLiteral("g%1").arg(groups.at(p.index).id)
                                       : QString::fromLatin1(sources.at(p.index).id);
        out << what + QLatin1Char('<') + QString::number(p.parentId);
    }
    return out;
}

} // namespace

class TstSourceGroupTreeController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void buildOrder_data();
    void buildOrder();
    void nextGroupName_data();
    void nextGroupName();
    void checkName_data();
    void checkName();
    void loadReadsTheUsersSources();
    void addGroupTakesTheNextId();
    void failedSortExchangeIsWrittenBack();
    void sourceUse_data();
    void sourceUse();
    void deletionsKeepTheListInStep();

private:
    std::unique_ptr<TestDatabase> m_db;
    int m_admin = -1;
};

void TstSourceGroupTreeController::init()
{
    // Destroys the old database before the next one is made. With the line below alone, the new
    // one would be constructed while the old one was still open.
    m_db.reset();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_admin = C::lookUpUserId("admin");
    QVERIFY(m_admin >= 0);
    // UIData is a single instance that outlives each test, so a flag set by an earlier test would
    // still be there.
    UIData::getInstance()->m_dataChanged = false;
}

void TstSourceGroupTreeController::buildOrder_data()
{
    QTest::addColumn<QList<SourceGroupInfo>>("groups");
    QTest::addColumn<QList<DataSSV_Source_DevInfo>>("sources");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QList<SourceGroupInfo>{} << QList<DataSSV_Source_DevInfo>{} << QStringList{};
    // The order goes level by level: everything under 0 with groups first, then the children of
    // g2, which are g3 and b, then d under g3. A parent is thus placed before anything that refers
    // to it.
    QTest::newRow("groups before sources under each parent")
        << QList<SourceGroupInfo>{group(2, 0), group(3, 2), group(4, 0)}
        << QList<DataSSV_Source_DevInfo>{source("a", 0), source("b", 2), source("c", 0), source("d", 3)}
        << QStringList{"g2<0", "g4<0", "a<0", "c<0", "g3<2", "b<2", "d<3"};
    // Rows read by parent id may list a child before its parent's row.
    QTest::newRow("child read before its parent")
        << QList<SourceGroupInfo>{group(7, 9), group(9, 0)} << QList<DataSSV_Source_DevInfo>{source("x", 7)}
        << QStringList{"g9<0", "g7<9", "x<7"};
    // Group 5 hangs under 42, which does not exist. That drops source y too, although its own
    // group is in the list.
    QTest::newRow("orphans are left out")
        << QList<SourceGroupInfo>{group(5, 42)} << QList<DataSSV_Source_DevInfo>{source("lost", 42), source("y", 5)}
        << QStringList{};
    // Groups 5 and 6 are each other's parent, so a walk that starts at 0 reaches neither of them,
    // nor source z.
    QTest::newRow("a parent cycle is never entered")
        << QList<SourceGroupInfo>{group(5, 6), group(6, 5), group(1, 0)}
        << QList<DataSSV_Source_DevInfo>{source("z", 5)} << QStringList{"g1<0"};
    // 0 is the parent id of the top level. A group with id 0 and parent 0 would be its own child,
    // so it has to be skipped.
    QTest::newRow("a group with the top item's id is not shown")
        << QList<SourceGroupInfo>{group(0, 0), group(1, 0)} << QList<DataSSV_Source_DevInfo>{}
        << QStringList{"g1<0"};
    // Two rows with id 3 would otherwise give two items for one group and list its children twice.
    QTest::newRow("a repeated id is placed once")
        << QList<SourceGroupInfo>{group(3, 0), group(3, 0)} << QList<DataSSV_Source_DevInfo>{}
        << QStringList{"g3<0"};
}

void TstSourceGroupTreeController::buildOrder()
{
    QFETCH(QList<SourceGroupInfo>, groups);
    QFETCH(QList<DataSSV_Source_DevInfo>, sources);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(C::buildOrder(groups, sources), groups, sources), expected);
}

void TstSourceGroupTreeController::nextGroupName_data()
{
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("expected");
    const QString b = QStringLiteral("未定义分组_");
    QTest::newRow("no sibling") << QStringList{} << b + "0";
    QTest::newRow("after _0") << QStringList{b + "0"} << b + "1";
    // The next number is the largest one plus 1. Gaps are not filled: 0, 3 and 7 give 8.
    QTest::newRow("the largest counts") << QStringList{b + "0", b + "7", b + "3"} << b + "8";
    // What follows the base must be a number as a whole; "7x" is not read as 7.
    QTest::newRow("letters do not count") << QStringList{b + "x", b + "7x"} << b + "0";
    QTest::newRow("nothing after the base counts as 0") << QStringList{b} << b + "1";
    // The base may stand anywhere in the name, so "my " in front of it does not hide the 4.
    QTest::newRow("text before the base") << QStringList{"my " + b + "4"} << b + "5";
    // The second name lacks the closing underscore and so does not contain the base.
    QTest::newRow("other names") << QStringList{"encoder", "未定义分组"} << b + "0";
    // Twenty digits do not fit an integer. That name is ignored and does not overflow, which
    // leaves 2 as the largest.
    QTest::newRow("a number too large to count") << QStringList{b + "99999999999999999999", b + "2"} << b + "3";
}

void TstSourceGroupTreeController::nextGroupName()
{
    QFETCH(QStringList, siblings);
    QFETCH(QString, expected);
    QCOMPARE(C::nextGroupName(QStringLiteral("未定义分组_"), siblings), expected);
}

void TstSourceGroupTreeController::checkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QString() << int(C::NameCheck::Empty);
    // Blanks alone count as no name.
    QTest::newRow("blanks") << QStringLiteral("   ") << int(C::NameCheck::Empty);
    // The limit is 63 bytes, not characters, and it is measured in UTF-8.
    QTest::newRow("63 bytes") << QString(63, QLatin1Char('a')) << int(C::NameCheck::Ok);
    QTest::newRow("64 bytes") << QString(64, QLatin1Char('a')) << int(C::NameCheck::TooLong);
    // Three bytes each in UTF-8.
    QTest::newRow("21 Chinese characters") << QString(21, QChar(0x4E2D)) << int(C::NameCheck::Ok);
    // 22 x 3 = 66 bytes is over the limit, while 21 x 3 = 63 just fits.
    QTest::newRow("22 Chinese characters") << QString(22, QChar(0x4E2D)) << int(C::NameCheck::TooLong);
}

void TstSourceGroupTreeController::checkName()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QCOMPARE(int(C::checkName(name)), expected);
}

void TstSourceGroupTreeController::loadReadsTheUsersSources()
{
    // 'mine' and 'first' share sort 2, so their names b and a decide the order. 'other' has the
    // lowest sort and would lead the list if the user were not taken into account.
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (4, 'g', 0);"
                       "INSERT INTO dp_source (id, name, group_id, sort) VALUES ('mine', 'b', 4, 2), ('other', 'c', 0, 1),"
                       " ('first', 'a', 0, 2);"));
    // The next id after the admin's serves as a different user.
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 'mine'), (?1, 'first'),"
                       " (?2, 'other')",
                       {m_admin, m_admin + 1}));
    C c(m_admin);
    QVERIFY(c.load());
    QCOMPARE(c.groups().size(), 1);
    QStringList ids;
    for (const DataSSV_Source_DevInfo &s : c.sources())
        ids << QString::fromLatin1(s.id);
    // By sort, then name; another user's source is not listed.
    QCOMPARE(ids, (QStringList{"first", "mine"}));
    // Positions are valid until the next removal: once "first" is erased, "mine" moves from 1 to
    // 0. Erasing the same id again returns false.
    QCOMPARE(c.indexOfSource("mine"), 1);
    QVERIFY(c.eraseSourceById("first"));
    QVERIFY(!c.eraseSourceById("first"));
    QCOMPARE(c.indexOfSource("mine"), 0);
}

void TstSourceGroupTreeController::addGroupTakesTheNextId()
{
    C c(m_admin);
    SourceGroupInfo added;
    // Returns 0 on success and hands the new group back through the last argument. In an empty
    // table the first id is 1.
    QCOMPARE(c.addGroup(0, QStringLiteral("first"), &added), 0);
    QCOMPARE(added.id, 1u);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (9, 'g', 0)"));
    QCOMPARE(c.addGroup(9, QStringLiteral("second"), &added), 0);
    // The new id is the largest one plus 1, 9 + 1 = 10, and not the number of groups plus 1, which
    // would be 3.
    QCOMPARE(added.id, 10u);
    QCOMPARE(m_db->rows("SELECT name, parent_id, sort FROM dp_sourcegroup WHERE id = 10"),
             (QList<QStringList>{{"second", "9", "0"}}));
    // Adding a group also links it to the user; the group row alone would not record whose it is.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_user_sourcegroup WHERE group_id = 10 AND user_id = ?1", {m_admin}),
             QStringLiteral("1"));
}

void TstSourceGroupTreeController::failedSortExchangeIsWrittenBack()
{
    // The trigger refuses any change of b's sort but lets a's through, so the exchange fails with
    // one half possible and the other not.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, sort) VALUES ('a', 'a', 1), ('b', 'b', 2);"
                       "CREATE TRIGGER refuse BEFORE UPDATE OF sort ON dp_source WHEN NEW.id = 'b'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    C c(m_admin);
    QVERIFY(c.swapSort("a", 1, "b", 2) != 0);
    // Both rows must hold their old values. If a's half had stayed, both would now have sort 2 and
    // their order would be lost.
    QCOMPARE(m_db->rows("SELECT id, sort FROM dp_source ORDER BY id"), (QList<QStringList>{{"a", "1"}, {"b", "2"}}));
    // A failed exchange must not be announced as a change.
    QVERIFY(!UIData::getInstance()->m_dataChanged);
    QVERIFY(m_db->exec("DROP TRIGGER refuse"));
    // The same call succeeds once the trigger is gone, so the failure before came from the trigger
    // and not from the arguments.
    QCOMPARE(c.swapSort("a", 1, "b", 2), 0);
    QCOMPARE(m_db->rows("SELECT id, sort FROM dp_source ORDER BY id"), (QList<QStringList>{{"a", "2"}, {"b", "1"}}));
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

void TstSourceGroupTreeController::sourceUse_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<int>("expected");
    // Each of the next rows puts source 's' into one table and expects the value that belongs to
    // it, so a table left out of the search shows up by name.
    QTest::newRow("unused") << QByteArray() << int(C::Use::None);
    QTest::newRow("wall window") << QByteArray("INSERT INTO dp_wall_window (id, wall_id, source_id) VALUES (1, 1, 's')")
                                 << int(C::Use::WallWindow);
    // Status 1 matters here: the last row has the same entry with status 0, and that does not
    // count as a use.
    QTest::newRow("wall audio") << QByteArray("INSERT INTO dp_wall_audiostate (wall_id, status, source_id)"
                                              " VALUES (1, 1, 's')")
                                << int(C::Use::WallAudio);
    QTest::newRow("wall scene") << QByteArray("INSERT INTO dp_wall_scene_window (id, wall_id, scene_id, source_id)"
                                              " VALUES (1, 1, 1, 's')")
                                << int(C::Use::WallScene);
    QTest::newRow("wall scene audio") << QByteArray("INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id,"
                                                    " source_id) VALUES (1, 1, 's')")
                                      << int(C::Use::WallSceneAudio);
    QTest::newRow("matrix window") << QByteArray("INSERT INTO dp_matrix_window (id, wall_id, ip, source_id)"
                                                 " VALUES (1, 1, '1.1.1.1', 's')")
                                   << int(C::Use::MatrixWindow);
    QTest::newRow("matrix audio") << QByteArray("INSERT INTO dp_matrix_audiostate (wall_id, ip, status, source_id)"
                                                " VALUES (1, '1.1.1.1', 1, 's')")
                                  << int(C::Use::MatrixAudio);
    QTest::newRow("matrix scene") << QByteArray("INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip,"
                                                " source_id) VALUES (1, 1, 1, '1.1.1.1', 's')")
                                  << int(C::Use::MatrixScene);
    QTest::newRow("matrix scene audio") << QByteArray("INSERT INTO dp_matrix_scene_audiostate (wall_id, scene_id,"
                                                      " ip, source_id) VALUES (1, 1, '1.1.1.1', 's')")
                                        << int(C::Use::MatrixSceneAudio);
    // The matrix window is inserted first, yet the wall scene is reported, so the answer follows a
    // fixed order of tables and not the order of the rows.
    QTest::newRow("the first table asked wins")
        << QByteArray("INSERT INTO dp_matrix_window (id, wall_id, ip, source_id) VALUES (1, 1, '1.1.1.1', 's');"
                      "INSERT INTO dp_wall_scene_window (id, wall_id, scene_id, source_id) VALUES (1, 1, 1, 's')")
        << int(C::Use::WallScene);
    QTest::newRow("an audio state that is off is no use")
        << QByteArray("INSERT INTO dp_wall_audiostate (wall_id, status, source_id) VALUES (1, 0, 's')")
        << int(C::Use::None);
}

void TstSourceGroupTreeController::sourceUse()
{
    QFETCH(QByteArray, fixture);
    QFETCH(int, expected);
    if (!fixture.isEmpty())
        QVERIFY(m_db->exec(fixture));
    C c(m_admin);
    // 's' stands second and "other" is used nowhere, so the search has to cover the whole list of
    // ids.
    QCOMPARE(int(c.sourceUse({"other", "s"})), expected);
    QCOMPARE(int(c.sourceUse({"other"})), int(C::Use::None));
    // An empty list must give None and not match everything or fail.
    QCOMPARE(int(c.sourceUse({})), int(C::Use::None));
}

void TstSourceGroupTreeController::deletionsKeepTheListInStep()
{
    // Group 2 lies inside group 1, with a in the outer one, b in the inner one and c at the top
    // level.
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'g1', 0), (2, 'g2', 1);"
                       "INSERT INTO dp_source (id, name, group_id) VALUES ('a', 'a', 1), ('b', 'b', 2), ('c', 'c', 0);"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 'a'), (?1, 'b'), (?1, 'c')",
                       {m_admin}));
    C c(m_admin);
    // The deletions below are checked against the lists, so these have to be filled first.
    QVERIFY(c.load());
    QCOMPARE(c.deleteSources({"c"}), 0);
    // No second load() is needed after deleteSources(); the list already lacks c.
    QCOMPARE(c.sources().size(), 2);
    QCOMPARE(c.indexOfSource("c"), -1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    // The group with its descendants and their sources; the list is read again.
    QCOMPARE(c.deleteGroupTree(1), 0);
    QVERIFY(c.sources().isEmpty());
    QVERIFY(c.groups().isEmpty());
    // Counts the table itself, as an empty list alone would not prove the deletion. b sat one
    // level down in group 2, so 0 shows that the descendants' sources went too.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TstSourceGroupTreeController)
#include "tst_sourcegrouptreecontroller.moc"
