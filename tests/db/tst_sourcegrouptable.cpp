/*
 * Tests how source groups are stored, listed and removed together with what hangs on them:
 * sources, user links and place links. del takes a group with its whole subtree, dels just the
 * groups named, and delAll empties the group table. Most deletion tests build their tree with
 * addGroups and then look at the tables through SQL. Where a call must change nothing, the hash of
 * the database file is compared before and after.
 */
#include <QtTest>

#include "app/dbconnection.h"
#include "db/sourcegrouptable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SourceGroupInfo;
using SQLiteDB::SourceGroupTable;

namespace {

SourceGroupInfo group(uint32_t id, const QString &name, uint32_t parent, int sort = 0)
{
    SourceGroupInfo info;
    info.id = id;
    info.name = name;
    info.parent_id = parent;
    info.sort = sort;
    return info;
}

// Groups with a source, a right and a place link each.
bool addGroups(TestDatabase &db, const QList<int> &ids, const QList<int> &parents)
{
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids.at(i);
        const QString number = QString::number(id);
        if (!db.exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (?1, ?2, ?3)",
                     {id, "g" + number, parents.at(i)})
            || !db.exec("INSERT INTO dp_source (id, name, group_id, m_multicast_ip) VALUES (?1, 's', ?2, ?3)",
                        {"src" + number, id, "238.0.0." + number})
            || !db.exec("INSERT INTO dp_user_sourcegroup VALUES (1, ?1)", {id})
            || !db.exec("INSERT INTO dp_place_sourcegroup VALUES (?1, ?1)", {id}))
            return false;
    }
    return true;
}

QStringList ids(const QList<SourceGroupInfo> &list)
{
    QStringList result;
    for (const SourceGroupInfo &info : list)
        result << QString::number(info.id);
    return result;
}

} // namespace

class TstSourceGroupTable : public QObject
{
    Q_OBJECT
private slots:
    void deleteRemovesTheSubtree();
    void parentCycleEnds();
    void delsRemovesExactlyTheGroups();
    void addReplacesAndLinksOnce();
    void addWithoutAdmin();
    void readers();
    void delAll();
    void failingDeletionDeletesNothing();
};

void TstSourceGroupTable::deleteRemovesTheSubtree()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Group 2 has the children 5 and 6, group 9 sits below 6, and group 3 is a separate root that
    // must survive.
    QVERIFY(addGroups(db, {2, 5, 6, 9, 3}, {0, 2, 2, 6, 0}));
    // "loose" belongs to no deleted group and must stay. The window shows src9, the source at the
    // deepest level, so its removal proves that the cleanup reaches the end of the tree.
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, group_id) VALUES ('loose', 's', 0);"
                    "INSERT INTO dp_wall_window (id, source_id) VALUES (1, 'src9');"));
    SourceGroupTable table;
    QCOMPARE(table.del(2), 0);
    QCOMPARE(db.column("SELECT id FROM dp_sourcegroup"), QStringList{"3"});
    QCOMPARE(db.column("SELECT id FROM dp_source ORDER BY id"), QStringList({"loose", "src3"}));
    QCOMPARE(db.column("SELECT group_id FROM dp_user_sourcegroup"), QStringList{"3"});
    QCOMPARE(db.column("SELECT group_id FROM dp_place_sourcegroup"), QStringList{"3"});
    // The sources went the way SourceTable::dels takes them.
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_window"), QString("0"));
    QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast ORDER BY ip"),
             QStringList({"238.0.0.2", "238.0.0.5", "238.0.0.6", "238.0.0.9"}));
}

void TstSourceGroupTable::parentCycleEnds()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // 2 -> 5 -> 6 -> 2 and 6 -> 9: stored data no dialog would write.
    QVERIFY(addGroups(db, {2, 5, 6, 9, 3}, {6, 2, 5, 6, 0}));
    // getAllChildID works on a connection that is already open, so the test opens one itself. The
    // results are kept in variables and compared after closeDB(), because a failing QCOMPARE
    // returns at once and would leave the connection open.
    QCOMPARE(openDB(), 0);
    QList<int> children;
    const int rc = SourceGroupTable::getAllChildID(mainDbHandle(), 2, children);
    QList<int> none;
    const int leaf = SourceGroupTable::getAllChildID(mainDbHandle(), 9, none);
    closeDB();
    QCOMPARE(rc, 0);
    // The walk goes from 2 to 5, to 6, and then to 9. Group 2 is also a child of 6, but as the
    // starting point it is not listed again.
    QCOMPARE(children, QList<int>({5, 6, 9}));
    // A group without children is reported as 8 and leaves the list empty.
    QCOMPARE(leaf, 8);
    QVERIFY(none.isEmpty());
    SourceGroupTable table;
    // Starting inside the cycle, 5 leads to 6 and from there to 2 and 9, so only group 3 is left.
    QCOMPARE(table.del(5), 0);
    QCOMPARE(db.column("SELECT id FROM dp_sourcegroup"), QStringList{"3"});
    QCOMPARE(db.column("SELECT id FROM dp_source"), QStringList{"src3"});
}

void TstSourceGroupTable::delsRemovesExactlyTheGroups()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(addGroups(db, {3, 4, 7}, {0, 3, 4}));
    // These places have the same numbers as the groups about to be deleted. A deletion that
    // matched place_id in place of group_id would take them along.
    QVERIFY(db.exec("INSERT INTO dp_place_sourcegroup VALUES (3, 7), (4, 7);"));
    SourceGroupTable table;
    // Group 7 is a child of 4 and still stays, since dels does not descend as del does.
    QCOMPARE(table.dels({3, 4}), 0);
    QCOMPARE(db.column("SELECT id FROM dp_sourcegroup"), QStringList{"7"});
    QCOMPARE(db.column("SELECT group_id FROM dp_user_sourcegroup"), QStringList{"7"});
    // Places 3 and 4 keep their link to group 7; sources stay.
    QCOMPARE(db.rows("SELECT place_id, group_id FROM dp_place_sourcegroup ORDER BY place_id"),
             QList<QStringList>({{"3", "7"}, {"4", "7"}, {"7", "7"}}));
    QCOMPARE(db.value("SELECT count(*) FROM dp_source"), QString("3"));
}

void TstSourceGroupTable::addReplacesAndLinksOnce()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"
                    "INSERT INTO dp_user (id, name) VALUES (2, 'op');"));
    SourceGroupTable table;
    const SourceGroupInfo first = group(4, "it's \"g\"", 0, 3);
    QCOMPARE(table.add(&first, 2), 0);
    const SourceGroupInfo again = group(4, "renamed", 1, 5);
    // The second add with id 4 replaces the row and must not repeat the links: one for user 2 and
    // one for each of the two places.
    QCOMPARE(table.add(&again, 2), 0);
    QCOMPARE(db.rows("SELECT id, name, parent_id, sort, gen_time > 0 FROM dp_sourcegroup"),
             QList<QStringList>{QStringList({"4", "renamed", "1", "5", "1"})});
    QCOMPARE(db.rows("SELECT user_id, group_id FROM dp_user_sourcegroup"),
             QList<QStringList>{QStringList({"2", "4"})});
    QCOMPARE(db.rows("SELECT place_id, group_id FROM dp_place_sourcegroup ORDER BY place_id"),
             QList<QStringList>({{"1", "4"}, {"2", "4"}}));
    // Writes the first record back, which also shows that single and double quotes in a name are
    // stored unchanged.
    QCOMPARE(table.update(&first), 0);
    QCOMPARE(db.rows("SELECT name, parent_id, sort, update_time > 0 FROM dp_sourcegroup"),
             QList<QStringList>{QStringList({"it's \"g\"", "0", "3", "1"})});
    const QByteArray hash = db.fileHash();
    const SourceGroupInfo missing = group(8, "x", 0);
    // Updating a group that does not exist returns 0 and, as the hash shows, does not insert it.
    QCOMPARE(table.update(&missing), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstSourceGroupTable::addWithoutAdmin()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Leaves no account named "admin". add must then return 10 and write nothing, not even the
    // group row.
    QVERIFY(db.exec("UPDATE dp_user SET name = 'root'"));
    const QByteArray hash = db.fileHash();
    SourceGroupTable table;
    const SourceGroupInfo info = group(1, "g", 0);
    QCOMPARE(table.add(&info, 1), 10);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.add(nullptr, 1), 7);
}

void TstSourceGroupTable::readers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceGroupTable table;
    SourceGroupInfo max = group(9, "x", 0);
    // On an empty table the record is still touched: its id goes from 9 to 0.
    QCOMPARE(table.getMaxIdData(&max), 8);
    QCOMPARE(max.id, 0u);
    QList<SourceGroupInfo> list;
    // The two readers differ on an empty result: getAll returns 8, getList returns 0 with an empty
    // list.
    QCOMPARE(table.getAll(list), 8);
    QCOMPARE(table.getList(list, 1), 0);
    QVERIFY(list.isEmpty());
    // User 1 is linked to group 5 twice, and the list must still contain it once. Group 8 belongs
    // to user 2 only and must not appear for user 1.
    QVERIFY(db.exec("INSERT INTO dp_sourcegroup (id, name, parent_id, sort) VALUES (5, 'child', 2, 7), (2, 'top', 0, "
                    "1), (8, 'other', 0, 0);"
                    "INSERT INTO dp_user_sourcegroup VALUES (1, 5), (1, 5), (1, 2), (2, 8);"
                    "INSERT INTO dp_place_sourcegroup VALUES (3, 5);"));
    QCOMPARE(table.getList(list, 1), 0);
    QCOMPARE(ids(list), QStringList({"2", "5"}));
    QCOMPARE(list.at(1).name, QString("child"));
    QCOMPARE(list.at(1).parent_id, 2u);
    QCOMPARE(list.at(1).sort, 7);
    list.clear();
    QCOMPARE(table.getListByPlace(list, 3, 1), 0);
    QCOMPARE(ids(list), QStringList{"5"});
    list.clear();
    QCOMPARE(table.getAll(list), 0);
    // Pins the last of three entries: group 5 has the highest sort, 7. The order of the first two
    // is left open.
    QCOMPARE(ids(list).mid(2), QStringList{"5"});
    QCOMPARE(table.getMaxIdData(&max), 0);
    QCOMPARE(max.id, 8u);
    QCOMPARE(max.name, QString("other"));
}

void TstSourceGroupTable::delAll()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(addGroups(db, {1, 2}, {0, 1}));
    // One row for user 0, the id passed to delAll, and one for user 3. A single row has to remain
    // afterwards, and the two place links stay as well.
    QVERIFY(db.exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'src1'), (3, 'src2');"));
    SourceGroupTable table;
    QCOMPARE(table.delAll(0), 0);
    for (const char *t : {"dp_sourcegroup", "dp_source", "dp_user_sourcegroup"})
        QCOMPARE(db.value(QByteArray("SELECT count(*) FROM ") + t), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_source"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_sourcegroup"), QString("2"));
}

void TstSourceGroupTable::failingDeletionDeletesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(addGroups(db, {2, 5}, {0, 2}));
    // The trigger fires for each deleted row, so dp_source_plan needs an entry for src5. Deleting
    // the subtree of group 2 then fails partway.
    QVERIFY(db.exec("INSERT INTO dp_source_plan VALUES ('src5', 'x', 1, 1);"
                    "CREATE TRIGGER refuse BEFORE DELETE ON dp_source_plan BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const QByteArray hash = db.fileHash();
    SourceGroupTable table;
    QCOMPARE(table.del(2), 5);
    // An equal hash means that whatever was deleted before the failure has been rolled back.
    QCOMPARE(db.fileHash(), hash);
}

QTEST_GUILESS_MAIN(TstSourceGroupTable)
#include "tst_sourcegrouptable.moc"
