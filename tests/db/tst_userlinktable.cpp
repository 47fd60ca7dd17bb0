/*
 * Checks the result codes and the rows left behind when users are linked to places, walls,
 * matrices, source groups and sources. Each test works on its own TestDatabase, calls the table
 * classes and then compares codes with what can be read back. An equal fileHash() before and after
 * stands for nothing written, be it after an empty list, a refused insert or a rollback.
 */
#include <QtTest>

#include "app/dbconnection.h"
#include "db/usermatrixtable.h"
#include "db/userplacetable.h"
#include "db/usersourcegrouptable.h"
#include "db/usersourcetable.h"
#include "db/userwalltable.h"
#include "tests/support/testdatabase.h"

using namespace SQLiteDB;

// The link tables of users to places, walls, matrices, source groups and
// sources, each through its own class.
class TstUserLinkTable : public QObject
{
    Q_OBJECT
private slots:
    void emptyListResults();
    void addsTestFirstAndAreAllOrNothing_data();
    void addsTestFirstAndAreAllOrNothing();
    void wallAndMatrixLinks();
    void sourceGroupRightsAreSetOnce();
    void openHandleFormsKeepTheCallersTransaction();
    void sourceRights();
};

void TstUserLinkTable::emptyListResults()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    // The code for an empty list differs by class: 4 from these three adds, 0 from places and
    // source groups, 1 from deleteUserSources. Callers cannot treat them alike.
    QCOMPARE(UserWallTable().adds(1, {}), 4);
    QCOMPARE(UserMatrixTable().adds(1, {}), 4);
    QCOMPARE(UserSourceTable().addUserSources(1, {}, "n", 0), 4);
    QCOMPARE(UserPlaceTable().adds(1, {}), 0);
    QCOMPARE(UserSourceGroupTable().add(1, {}), 0);
    QCOMPARE(UserSourceTable().deleteUserSources(1, {}), 1);
    QCOMPARE(UserPlaceTable().dels(1, {}), 0);
    QCOMPARE(UserWallTable().dels(1, {}), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstUserLinkTable::addsTestFirstAndAreAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("column");
    QTest::newRow("places") << QByteArray("dp_user_place") << QByteArray("place_id");
    QTest::newRow("walls") << QByteArray("dp_user_wall") << QByteArray("wall_id");
    // Matrix links also use wall_id, so the column cannot be derived from the table name and is
    // given in the row.
    QTest::newRow("matrices") << QByteArray("dp_user_matrix") << QByteArray("wall_id");
}

void TstUserLinkTable::addsTestFirstAndAreAllOrNothing()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, column);
    TestDatabase db;
    QVERIFY(db.isValid());
    const auto adds = [&table](int user, const QList<int> &ids) {
        if (table == "dp_user_place")
            return UserPlaceTable().adds(user, ids);
        if (table == "dp_user_wall")
            return UserWallTable().adds(user, ids);
        // The last return takes whatever name is left, so a new data row needs its own branch
        // above.
        return UserMatrixTable().adds(user, ids);
    };
    QVERIFY(db.exec("INSERT INTO " + table + " VALUES (2, 3)"));
    // 3 is already linked and 4 is listed twice, yet each ends up stored once and the call
    // succeeds.
    QCOMPARE(adds(2, {3, 4, 4, 5}), 0);
    QCOMPARE(db.column("SELECT " + column + " FROM " + table + " WHERE user_id = 2 ORDER BY 1"),
             QStringList({"3", "4", "5"}));
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN NEW." + column
                    + " = 7 BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const QByteArray hash = db.fileHash();
    // The trigger refuses 7 alone. The equal hash shows that 6 and 8 were not kept either.
    QCOMPARE(adds(2, {6, 7, 8}), 4);
    QCOMPARE(db.fileHash(), hash);
}

void TstUserLinkTable::wallAndMatrixLinks()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserWallTable walls;
    QCOMPARE(walls.add(2, 9), 0);
    QCOMPARE(walls.add(2, 9), 0);
    QCOMPARE(walls.adds(2, {4, 1}), 0);
    // The -5 shows that get() appends to the list without clearing it. The ids follow in ascending
    // order, though 9 was added first.
    QList<int> ids{-5};
    QCOMPARE(walls.get(2, ids), 0);
    QCOMPARE(ids, QList<int>({-5, 1, 4, 9}));
    QCOMPARE(walls.del(2, 4), 0);
    // 77 was never linked; deleting a missing link still counts as success.
    QCOMPARE(walls.dels(2, {1, 9, 77}), 0);
    ids.clear();
    QCOMPARE(walls.get(2, ids), 0);
    QVERIFY(ids.isEmpty());
    UserMatrixTable matrices;
    QCOMPARE(matrices.add(1, 3), 0);
    QCOMPARE(db.rows("SELECT user_id, wall_id FROM dp_user_matrix"), QList<QStringList>{QStringList({"1", "3"})});
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_user_matrix BEGIN SELECT RAISE(ABORT, 'no'); END;"
                    "CREATE TRIGGER refuse_delete BEFORE DELETE ON dp_user_matrix BEGIN SELECT RAISE(ABORT, 'no'); "
                    "END;"));
    QCOMPARE(matrices.add(1, 4), 4);
    // A row trigger fires only when a row matches, so the link to 3 must still exist for del() to
    // fail with 5.
    QCOMPARE(matrices.del(1, 3), 5);
    QVERIFY(db.exec("DROP TABLE dp_user_matrix"));
    QCOMPARE(matrices.get(1, ids), 8);
    UserPlaceTable places;
    QCOMPARE(places.get(1, ids), 8);
}

void TstUserLinkTable::sourceGroupRightsAreSetOnce()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_user_sourcegroup VALUES (2, 3), (2, 3), (2, 4), (5, 3);"));
    UserSourceGroupTable groups;
    // The doubled (2, 3) shrinks to one row and 6 is stored once, while the unlisted 4 and user
    // 5's row stay.
    QCOMPARE(groups.add(2, {3, 6, 6}), 0);
    QCOMPARE(db.rows("SELECT user_id, group_id FROM dp_user_sourcegroup ORDER BY user_id, group_id"),
             QList<QStringList>({{"2", "3"}, {"2", "4"}, {"2", "6"}, {"5", "3"}}));
    QCOMPARE(groups.del(2, {3, 4}), 0);
    QCOMPARE(db.column("SELECT group_id FROM dp_user_sourcegroup WHERE user_id = 2"), QStringList{"6"});
}

void TstUserLinkTable::openHandleFormsKeepTheCallersTransaction()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_user_sourcegroup VALUES (2, 3), (2, 4), (5, 3);"
                    "INSERT INTO dp_user_wall VALUES (2, 1), (2, 2);"));
    const QByteArray hash = db.fileHash();
    QCOMPARE(openDB(), 0);
    sqlite3 *handle = mainDbHandle();
    QCOMPARE(beginTransaction(), 0);
    UserSourceGroupTable groups;
    // Results are kept in locals because a failing QCOMPARE returns at once, which would leave the
    // transaction and the connection open.
    const int del = groups.del(handle, 2, {3});
    const int group = groups.delGroup(handle, 3);
    const int all = groups.delAll(handle);
    const int walls = UserWallTable().dels(handle, 2, {1, 2});
    // Still the caller's transaction: rolling it back undoes all of it.
    QCOMPARE(rollbackTransaction(), 0);
    closeDB();
    QCOMPARE(del, 0);
    QCOMPARE(group, 0);
    QCOMPARE(all, 0);
    QCOMPARE(walls, 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(groups.delAll(nullptr), 1);
    QCOMPARE(groups.delGroup(nullptr, 1), 1);
}

void TstUserLinkTable::sourceRights()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserSourceTable sources;
    QCOMPARE(sources.addUserSource(2, "s'1", "cam \"1\"", 3), 0);
    // A second add of the same source succeeds but keeps the first name and right 3. The list call
    // below skips it likewise.
    QCOMPARE(sources.addUserSource(2, "s'1", "other", 4), 0);
    QCOMPARE(sources.addUserSources(2, {"s'1", "s2", "s3"}, "many", 1), 0);
    QCOMPARE(db.rows("SELECT source_id, source_name, trans_type FROM dp_user_source ORDER BY source_id"),
             QList<QStringList>({{"s'1", "cam \"1\"", "3"}, {"s2", "many", "1"}, {"s3", "many", "1"}}));
    QCOMPARE(sources.deleteUserSource(2, "s2"), 0);
    QCOMPARE(sources.deleteUserSources(2, {"s3", "missing"}), 0);
    QCOMPARE(db.column("SELECT source_id FROM dp_user_source"), QStringList{"s'1"});
    QCOMPARE(sources.addUserSource(2, nullptr, "x", 0), 7);
}

QTEST_GUILESS_MAIN(TstUserLinkTable)
#include "tst_userlinktable.moc"
