/*
 * Checks how a tree of user rights turns stored links into tick states, and a click on one box
 * into a set of links to add and remove. The tests load groups, sources, places, walls and
 * matrices into the model, show the rights of an account, tick a node and compare the outcome. A
 * recorder stands in for the database there, counting the writes and choosing their result. The
 * last test leaves the model out and applies a change to real tables. Rights have to be shown
 * before a tick is accepted, so the ticking tests call showRights first.
 */
#include <cstring>

#include <QtTest>

#include "client/userrightsmodel.h"
#include "db/dbresult.h"
#include "db/userrightstable.h"
#include "tests/support/testdatabase.h"

namespace {

using Model = UserRightsModel;

// A parent of 0 puts the group at the top of the tree; the fixtures rely on this for G1, G3 and
// G4.
SQLiteDB::SourceGroupInfo group(int id, int parent, const char *name)
{
    SQLiteDB::SourceGroupInfo g;
    g.id = static_cast<quint32>(id);
    g.parent_id = static_cast<quint32>(parent);
    g.name = QString::fromUtf8(name);
    return g;
}

// The id fills the first two fields alike, so a source can be found by the same text in either.
// The text is copied, so the pointer need not outlive the call.
SQLiteDB::UserRightsSource source(const char *id, int groupId)
{
    return {QString::fromUtf8(id), QString::fromUtf8(id), groupId};
}

SQLiteDB::PlaceInfo place(int id, const char *name)
{
    SQLiteDB::PlaceInfo p;
    // Clearing has to come before the fields are set. It also supplies the end of the name:
    // strncpy writes at most one byte less than the array holds, so the last byte stays zero even
    // for a name that is too long.
    std::memset(&p, 0, sizeof p);
    p.id = id;
    std::strncpy(p.name, name, sizeof p.name - 1);
    return p;
}

SQLiteDB::WallInfo wall(int id, int placeId)
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.place_id = placeId;
    // The name is built from the id, so wall(10, 1) is found later as "W10". A matrix gets "M" in
    // the same way.
    std::snprintf(w.name, sizeof w.name, "W%d", id);
    return w;
}

SQLiteDB::MatrixInfo matrix(int id, int placeId)
{
    SQLiteDB::MatrixInfo m;
    std::memset(&m, 0, sizeof m);
    m.id = id;
    m.place_id = placeId;
    std::snprintf(m.name, sizeof m.name, "M%d", id);
    return m;
}

// G1 > G2 > {S1, S2}, G3 > {S3}, G4 (empty); a group below a missing parent
// and a source of a missing group. Places P1 {M20, W10}, P2 {W11}; a wall
// without place and one of a place not listed.
void loadFixture(Model &m)
{
    // The groups come out of order on purpose: G2 stands before its parent G1, and G3 before both.
    // A load that expected parents first would lose G2.
    m.load({group(3, 0, "G3"), group(2, 1, "G2"), group(1, 0, "G1"), group(9, 99, "lost"), group(4, 0, "G4")},
           {source("S1", 2), source("S3", 3), source("S2", 2), source("S9", 77)},
           {place(1, "P1"), place(2, "P2")}, {matrix(20, 1)}, {wall(10, 1), wall(11, 2), wall(12, -1), wall(13, 5)});
}

// Sources are matched by their id, all other kinds by name, and the kind must match too. The first
// match wins. A key that is not there gives -1, which the tests hand on unchecked, so a misspelt
// key shows up as a bad index.
int find(const Model &m, Model::Kind kind, const QString &key)
{
    for (int i = 0; i < m.nodeCount(); ++i) {
        const Model::Node &n = m.node(i);
        if (n.kind == kind && (n.kind == Model::Source ? n.sourceId == key : n.name == key))
            return i;
    }
    return -1;
}

// Writes a subtree as text, children in their stored order: G1 over G2 over S1 and S2 becomes
// "G1{G2{S1,S2}}". A node without children is its bare name, so an empty group looks like a
// source. The roots add no name, which is why the expected texts begin with a brace.
QString shape(const Model &m, int index)
{
    const Model::Node &n = m.node(index);
    QStringList parts;
    for (int child : n.children)
        parts << shape(m, child);
    const QString name = n.kind == Model::Source ? n.sourceId : n.name;
    return parts.isEmpty() ? name : name + QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Works on its own copy. The tests sort both sides where the order of ids in a change does not
// matter.
QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Takes the place of the database write. Set result before the tick that should see it; 0 makes
// the write succeed.
struct Recorder
{
    int calls = 0;
    int result = 0;
    SQLiteDB::UserRightsChange last;
    Model::Writer writer()
    {
        // The function keeps a pointer to this recorder, so the recorder must stay where it is for
        // as long as the model may write.
        return [this](int, const SQLiteDB::UserRightsChange &c) {
            ++calls;
            last = c;
            return result;
        };
    }
};

} // namespace

// Every test builds its own model or database, so none depends on the order in which they run.
class TestUserRightsModel : public QObject
{
    Q_OBJECT
private slots:
    void theTreesKeepTheirOrderAndLeaveOutWhatHasNoParent()
    {
        Model m;
        loadFixture(m);
        // Siblings keep the order they were loaded in, so G3 comes before G1. The group below
        // parent 99 and the source of group 77 are gone.
        QCOMPARE(shape(m, Model::sourceRoot()), QStringLiteral("{G3{S3},G1{G2{S1,S2}},G4}"));
        // Matrices come before walls within a place. W12 has place -1 and W13 names place 5, which
        // is not in the list, so neither appears.
        QCOMPARE(shape(m, Model::placeRoot()), QStringLiteral("{P1{M20,W10},P2{W11}}"));
        // Until rights are shown, no node has a box.
        for (int i = 0; i < m.nodeCount(); ++i)
            QCOMPARE(m.node(i).state, Model::kNoCheck);
    }

    void aGroupThatNamesItselfAsParentEndsTheWalk()
    {
        Model m;
        // Group 5 is its own parent and is never reached from the top. Id 6 comes twice, below 0
        // and below 7, which closes a ring: 6, 7, 6 and so on. The walk has to stop at the second
        // 6 instead of going down to 7 again.
        m.load({group(5, 5, "self"), group(6, 0, "top"), group(7, 6, "child"), group(6, 7, "cycle")}, {}, {}, {}, {});
        QCOMPARE(shape(m, Model::sourceRoot()), QStringLiteral("{top{child{cycle}}}"));
    }

    void rightsAreShownFromTheLinks()
    {
        Model m;
        loadFixture(m);
        Model::Rights r;
        // Links as they could be stored: G1, G2 and G4 but not G3, and one of the two sources in
        // G2. P1 has its wall but not its matrix, and P2 has nothing below it linked.
        r.groups = {1, 2, 4};
        r.sources = {QStringLiteral("S1")};
        r.places = {1, 2};
        r.walls = {10};
        m.showRights(7, false, r);
        QCOMPARE(m.node(find(m, Model::Source, "S1")).state, Model::kChecked);
        QCOMPARE(m.node(find(m, Model::Source, "S2")).state, Model::kUnchecked);
        // One of two sources is ticked, so G2 is partial, and G1 takes that over from its only
        // child.
        QCOMPARE(m.node(find(m, Model::Group, "G2")).state, Model::kPartial);
        QCOMPARE(m.node(find(m, Model::Group, "G1")).state, Model::kPartial);
        // Linked with nothing below: checked; not linked: unchecked.
        QCOMPARE(m.node(find(m, Model::Group, "G4")).state, Model::kChecked);
        QCOMPARE(m.node(find(m, Model::Group, "G3")).state, Model::kUnchecked);
        QCOMPARE(m.node(find(m, Model::Place, "P1")).state, Model::kPartial);
        // A linked place whose walls are all unlinked shows unchecked.
        QCOMPARE(m.node(find(m, Model::Place, "P2")).state, Model::kUnchecked);
        QCOMPARE(m.userId(), 7);

        // The same rights are passed again, so the flag alone has to remove the boxes.
        m.showRights(0, true, r);
        for (int i = 2; i < m.nodeCount(); ++i)
            QCOMPARE(m.node(i).state, Model::kNoCheck);
        // The administrator has no check boxes to change.
        Recorder rec;
        m.setWriter(rec.writer());
        QVERIFY(!m.setCheck(find(m, Model::Source, "S1"), Model::kChecked).ok);
        QCOMPARE(rec.calls, 0);
    }

    void tickingASourceLinksItAndItsGroups()
    {
        Model m;
        loadFixture(m);
        Recorder rec;
        m.setWriter(rec.writer());
        // Empty rights give an account that holds nothing, so every box starts unchecked and the
        // first tick has to link the groups as well.
        m.showRights(7, false, {});
        const int s1 = find(m, Model::Source, "S1");
        const int s2 = find(m, Model::Source, "S2");
        const int g1 = find(m, Model::Group, "G1");
        const int g2 = find(m, Model::Group, "G2");

        Model::Outcome o = m.setCheck(s1, Model::kChecked);
        QVERIFY(o.ok);
        QCOMPARE(rec.calls, 1);
        QCOMPARE(o.change.linkSources, QStringList{"S1"});
        QCOMPARE(sorted(o.change.linkGroups), (QList<int>{1, 2}));
        QVERIFY(o.change.unlinkGroups.isEmpty());
        QCOMPARE(m.node(g2).state, Model::kPartial);
        QCOMPARE(m.node(g1).state, Model::kPartial);
        // The changed list names the nodes whose state moved and no others; S2 is missing from it.
        QCOMPARE(sorted(QList<int>(o.changed.begin(), o.changed.end())), sorted(QList<int>{s1, g1, g2}));

        o = m.setCheck(s2, Model::kChecked);
        QCOMPARE(m.node(g2).state, Model::kChecked);
        QCOMPARE(m.node(g1).state, Model::kChecked);

        // S2 stays ticked: G2 and G1 hold a ticked source and stay linked.
        o = m.setCheck(s1, Model::kUnchecked);
        QCOMPARE(o.change.unlinkSources, QStringList{"S1"});
        // Both groups are linked already and are still sent again, so the write has to accept a
        // link that exists.
        QCOMPARE(sorted(o.change.linkGroups), (QList<int>{1, 2}));
        QVERIFY(o.change.unlinkGroups.isEmpty());
        QCOMPARE(m.node(g2).state, Model::kPartial);
        QCOMPARE(m.node(g1).state, Model::kPartial);

        // The last one goes: so do its groups.
        o = m.setCheck(s2, Model::kUnchecked);
        QCOMPARE(sorted(o.change.unlinkGroups), (QList<int>{1, 2}));
        QCOMPARE(m.node(g1).state, Model::kUnchecked);
    }

    void anAncestorWithOtherTickedItemsStaysLinked()
    {
        Model m;
        // A > {B > {S1}, S2}
        m.load({group(1, 0, "A"), group(2, 1, "B")}, {source("S1", 2), source("S2", 1)}, {}, {}, {});
        Recorder rec;
        m.setWriter(rec.writer());
        Model::Rights r;
        r.groups = {1, 2};
        r.sources = {QStringLiteral("S1"), QStringLiteral("S2")};
        m.showRights(3, false, r);
        const Model::Outcome o = m.setCheck(find(m, Model::Source, "S1"), Model::kUnchecked);
        // B loses its last ticked source and is unlinked. A still holds S2, so the climb must not
        // unlink it along with B.
        QCOMPARE(o.change.unlinkGroups, QList<int>{2});
        QCOMPARE(o.change.linkGroups, QList<int>{1});
        QCOMPARE(m.node(find(m, Model::Group, "A")).state, Model::kPartial);
    }

    void tickingAGroupLinksItsWholeSubtreeInOneWrite()
    {
        Model m;
        QList<SQLiteDB::UserRightsSource> sources;
        QList<QByteArray> ids;
        for (int i = 0; i < 5000; ++i)
            ids << "src" + QByteArray::number(i);
        // The ids live in their own list, so constData() stays valid during each call.
        for (const QByteArray &id : ids)
            sources << source(id.constData(), 2);
        m.load({group(1, 0, "top"), group(2, 1, "big"), group(3, 0, "other")}, sources, {}, {}, {});
        Recorder rec;
        m.setWriter(rec.writer());
        m.showRights(3, false, {});
        const Model::Outcome o = m.setCheck(find(m, Model::Group, "big"), Model::kChecked);
        QVERIFY(o.ok);
        // The number of writes must not grow with the subtree: 5000 sources still make one call,
        // so they can succeed or fail together.
        QCOMPARE(rec.calls, 1);
        QCOMPARE(o.change.linkSources.size(), 5000);
        // The group itself and, now that it holds ticked items, its parent.
        QCOMPARE(sorted(o.change.linkGroups), (QList<int>{1, 2}));
        // The parent has no other child, so it becomes fully checked, not partial.
        QCOMPARE(m.node(find(m, Model::Group, "top")).state, Model::kChecked);
        QCOMPARE(m.node(find(m, Model::Group, "other")).state, Model::kUnchecked);

        const Model::Outcome off = m.setCheck(find(m, Model::Group, "top"), Model::kUnchecked);
        QCOMPARE(rec.calls, 2);
        QCOMPARE(off.change.unlinkSources.size(), 5000);
        QCOMPARE(sorted(off.change.unlinkGroups), (QList<int>{1, 2}));
    }

    void placesFollowTheirWallsAndMatrices()
    {
        Model m;
        loadFixture(m);
        Recorder rec;
        m.setWriter(rec.writer());
        m.showRights(7, false, {});
        const int p1 = find(m, Model::Place, "P1");
        const int w10 = find(m, Model::Wall, "W10");
        const int m20 = find(m, Model::Matrix, "M20");

        Model::Outcome o = m.setCheck(w10, Model::kChecked);
        QCOMPARE(o.change.linkWalls, QList<int>{10});
        // A wall cannot be held without its place, so P1 is linked too, although M20 keeps it
        // partial.
        QCOMPARE(o.change.linkPlaces, QList<int>{1});
        QCOMPARE(m.node(p1).state, Model::kPartial);

        o = m.setCheck(w10, Model::kUnchecked);
        QCOMPARE(o.change.unlinkWalls, QList<int>{10});
        // W10 was the last ticked item of P1, so the place goes with it.
        QCOMPARE(o.change.unlinkPlaces, QList<int>{1});
        QCOMPARE(m.node(p1).state, Model::kUnchecked);

        o = m.setCheck(p1, Model::kChecked);
        QCOMPARE(o.change.linkPlaces, QList<int>{1});
        QCOMPARE(o.change.linkWalls, QList<int>{10});
        QCOMPARE(o.change.linkMatrices, QList<int>{20});
        QCOMPARE(m.node(m20).state, Model::kChecked);

        o = m.setCheck(m20, Model::kUnchecked);
        QCOMPARE(o.change.unlinkMatrices, QList<int>{20});
        // W10 is still ticked from the step before, so P1 stays linked and only drops to partial.
        QCOMPARE(o.change.linkPlaces, QList<int>{1});
        QCOMPARE(m.node(p1).state, Model::kPartial);
        QCOMPARE(rec.calls, 4);
    }

    void changesAreRefusedWithoutAnAccountAndAFailedWriteSaysSo()
    {
        Model m;
        loadFixture(m);
        Recorder rec;
        m.setWriter(rec.writer());
        const int s1 = find(m, Model::Source, "S1");
        // No account has been shown yet, so there is nobody to write the link for.
        QVERIFY(!m.setCheck(s1, Model::kChecked).ok);
        m.showRights(7, false, {});
        // The lock holds until rights are shown again, which is why showRights is repeated below
        // before the failing write.
        m.lock();
        QVERIFY(!m.setCheck(s1, Model::kChecked).ok);
        QCOMPARE(rec.calls, 0);

        m.showRights(7, false, {});
        rec.result = SQLiteDB::kWriteFailed;
        const Model::Outcome o = m.setCheck(s1, Model::kChecked);
        QVERIFY(!o.ok);
        QCOMPARE(o.writeResult, SQLiteDB::kWriteFailed);
        // The count tells the two failures apart: a refused tick never reaches the writer, a
        // failed one has called it once and passes its code on.
        QCOMPARE(rec.calls, 1);
    }

    void theLinksAreWrittenTogetherOrNotAtAll()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        // The account starts with group 1, which the change links again, and group 9, which it
        // removes. Linking 1 a second time must neither fail nor leave two rows.
        QVERIFY(db.exec("INSERT INTO dp_user_sourcegroup (user_id, group_id) VALUES (4, 1), (4, 9)"));
        SQLiteDB::UserRightsChange c;
        c.linkGroups = {1, 2};
        c.unlinkGroups = {9};
        c.linkSources = QStringList{"a", "b"};
        c.linkPlaces = {3};
        c.linkWalls = {5};
        c.linkMatrices = {6};
        QCOMPARE(SQLiteDB::UserRightsTable().apply(4, c), SQLiteDB::kOk);
        QCOMPARE(db.column("SELECT group_id FROM dp_user_sourcegroup WHERE user_id = 4 ORDER BY group_id"),
                 (QStringList{"1", "2"}));
        // A change carries nothing but source ids, so the name stays NULL, and trans_type is
        // written as 1.
        QCOMPARE(db.rows("SELECT source_id, source_name, trans_type FROM dp_user_source WHERE user_id = 4 ORDER BY 1"),
                 (QList<QStringList>{{"a", "NULL", "1"}, {"b", "NULL", "1"}}));
        QCOMPARE(db.value("SELECT place_id FROM dp_user_place WHERE user_id = 4"), QStringLiteral("3"));
        QCOMPARE(db.value("SELECT wall_id FROM dp_user_wall WHERE user_id = 4"), QStringLiteral("5"));
        // The matrix id is kept in a column named wall_id here too.
        QCOMPARE(db.value("SELECT wall_id FROM dp_user_matrix WHERE user_id = 4"), QStringLiteral("6"));

        // A table that cannot take the write rolls every part back.
        QVERIFY(db.exec("DROP TABLE dp_user_matrix"));
        // Pairs a removal that could succeed with a link that cannot. Source "a" must still be
        // there afterwards, so the count stays at 2.
        SQLiteDB::UserRightsChange bad;
        bad.unlinkSources = QStringList{"a"};
        bad.linkMatrices = {7};
        QCOMPARE(SQLiteDB::UserRightsTable().apply(4, bad), SQLiteDB::kWriteFailed);
        QCOMPARE(db.value("SELECT count(*) FROM dp_user_source WHERE user_id = 4"), QStringLiteral("2"));
    }
};

// Needs no display, as nothing here creates a widget.
QTEST_GUILESS_MAIN(TestUserRightsModel)
#include "tst_userrightsmodel.moc"
