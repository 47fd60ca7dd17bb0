/*
 * Drives a PlaceSourceDlg over a seeded test database and compares two views of the same place:
 * the check states in the tree, read by states(), and the link rows in the database, read by
 * stored(). init() fills the tables before a test builds its dialog, and a recording notifier
 * collects the message boxes. A place has to be selected through showPlace() before an item is
 * ticked, because the items carry no check state until then. A tick is made with setCheckState()
 * and its result is compared straight afterwards, without a save step.
 */
#include <QtTest>

#include <QGroupBox>
#include <QTableWidget>
#include <QTreeWidget>

#include "db/uidata.h"
#include "sources/placesourcedlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

// The tree of the fixture (every source belongs to the administrator):
//   G (1) ── H (2) ── s1, s2
//         └─ s3
//   E (3)             (no children)
//   s0                (directly under the top)
// and an orphan group 4 (parent 99) with source sx, which are not shown.
class TstPlaceSourceDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsPlacesAndTree();
    void statesOfAPlace();
    void tickGroupStoresSubtree();
    void tickSourceMarksAncestors();
    void untickKeepsAncestorWithOtherTicks();
    void untickLastSourceClearsAncestors();
    void expandingChangesNothingStored();
    void refusedWriteShowsWhatIsStored();

private:
    // Searches the whole tree for the exact text in the first column and returns the first hit,
    // which is enough because the fixture's names are unique. The callers use the result
    // unchecked, so the text must name an item that is shown: "H" works, while "sx" would give
    // null.
    QTreeWidgetItem *find(PlaceSourceDlg &d, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = d.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Selects a place by emitting the table's own signal for the name cell, so no visible window
    // or mouse position is needed. The row counts from 0: row 0 is place 1 and row 1 is place 2.
    void showPlace(PlaceSourceDlg &d, int row)
    {
        auto *table = d.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        emit table->itemClicked(table->item(row, 1));
    }
    // "name:state" for every item in pre-order, states 0, 1, 2 or "-".
    QString states(PlaceSourceDlg &d)
    {
        QStringList out;
        QList<QTreeWidgetItem *> stack{d.rootItem()};
        while (!stack.isEmpty()) {
            // The list works as a stack with its top at the front. Children are prepended last to
            // first so that the first child comes out next: taking G from "G E s0" leaves "H s3 E
            // s0".
            QTreeWidgetItem *item = stack.takeFirst();
            for (int i = item->childCount() - 1; i >= 0; --i)
                stack.prepend(item->child(i));
            if (item == d.rootItem())
                continue;
            // An item that was never given a check state returns an invalid variant. Calling
            // toInt() on it would yield 0 and make it look unticked, so it is told apart as "-".
            const QVariant s = item->data(0, Qt::CheckStateRole);
            out << item->text(0) + ":" + (s.isValid() ? QString::number(s.toInt()) : QStringLiteral("-"));
        }
        return out.join(' ');
    }
    // Reads a place's links from the database, not from the dialog, as "groups|sources" with both
    // halves sorted. Groups 1 and 2 with source s1 give "1,2|s1"; a place without links gives just
    // "|".
    QString stored(int placeId)
    {
        return m_db->column("SELECT group_id FROM dp_place_sourcegroup WHERE place_id = ?1 ORDER BY group_id",
                            {placeId})
                   .join(',')
               + "|"
               + m_db->column("SELECT source_id FROM dp_place_source WHERE place_id = ?1 ORDER BY source_id",
                              {placeId})
                     .join(',');
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstPlaceSourceDlg::init()
{
    m_db.reset(new TestDatabase);
    // A failed check in init() makes QtTest skip the test function, so the tests can count on the
    // database and the rows below.
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(
        "INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G', 0), (2, 'H', 1), (3, 'E', 0), (4, 'O', 99);"
        "INSERT INTO dp_source (id, name, group_id, sort) VALUES ('s1', 's1', 2, 1), ('s2', 's2', 2, 2),"
        " ('s3', 's3', 1, 3), ('s0', 's0', 0, 4), ('sx', 'sx', 4, 5);"
        "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 's1'), (0, 's2'), (0, 's3'), (0, 's0'), (0, 'sx');"
        "INSERT INTO dp_place (id, name) VALUES (1, 'A'), (2, 'B');"
        "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 1), (0, 2);"
        // Place A: H is listed with only s1 of its sources, G is not listed
        // although s3 is.
        "INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (1, 2), (1, 3);"
        "INSERT INTO dp_place_source (place_id, source_id) VALUES (1, 's1'), (1, 's3');"));
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstPlaceSourceDlg::cleanup()
{
    // Torn down in the reverse order of init().
    m_notifier.reset();
    m_db.reset();
}

void TstPlaceSourceDlg::listsPlacesAndTree()
{
    PlaceSourceDlg d;
    QCOMPARE(d.size(), QSize(1046, 755));
    QCOMPARE(d.findChild<QGroupBox *>(QStringLiteral("placeGroupBox"))->title(), QStringLiteral("场所列表"));
    auto *table = d.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("B"));
    QCOMPARE(table->rowHeight(1), 22);
    QCOMPARE(d.rootItem()->text(0), QStringLiteral("信号列表"));
    // Groups before sources under each parent; no boxes before a place.
    QCOMPARE(states(d), QStringLiteral("G:- H:- s1:- s2:- s3:- E:- s0:-"));
    QTreeWidgetItem *h = find(d, "H");
    // The id role holds a number for a group and a text for a source, and the level role tells
    // which: 0 for a group, 1 for a source. It is not the depth in the tree, since H lies below G
    // and still has 0.
    QCOMPARE(h->data(0, PlaceSourceDlg::kIdRole).toUInt(), 2u);
    QCOMPARE(h->data(0, PlaceSourceDlg::kLevelRole).toInt(), 0);
    QCOMPARE(find(d, "s1")->data(0, PlaceSourceDlg::kIdRole).toString(), QStringLiteral("s1"));
    QCOMPARE(find(d, "s1")->data(0, PlaceSourceDlg::kLevelRole).toInt(), 1);
    QCOMPARE(d.currentPlaceId(), 0);
}

void TstPlaceSourceDlg::statesOfAPlace()
{
    PlaceSourceDlg d;
    showPlace(d, 0);
    QCOMPARE(d.currentPlaceId(), 1);
    // H listed with s1 of s1, s2: partly; G not listed: unticked although
    // s3 is; E listed and empty: ticked.
    QCOMPARE(states(d), QStringLiteral("G:0 H:1 s1:2 s2:0 s3:2 E:2 s0:0"));
    // Choosing another place in the same dialog must replace every state; nothing of place A's
    // ticks may remain.
    showPlace(d, 1);
    QCOMPARE(states(d), QStringLiteral("G:0 H:0 s1:0 s2:0 s3:0 E:0 s0:0"));
}

void TstPlaceSourceDlg::tickGroupStoresSubtree()
{
    PlaceSourceDlg d;
    showPlace(d, 1);
    // Ticking G takes in everything below it: groups 1 and 2 and the sources s1, s2 and s3. E and
    // s0 are its siblings and stay as they are.
    find(d, "G")->setCheckState(0, Qt::Checked);
    QCOMPARE(stored(2), QStringLiteral("1,2|s1,s2,s3"));
    QCOMPARE(states(d), QStringLiteral("G:2 H:2 s1:2 s2:2 s3:2 E:0 s0:0"));
    find(d, "G")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(stored(2), QStringLiteral("|"));
    QCOMPARE(states(d), QStringLiteral("G:0 H:0 s1:0 s2:0 s3:0 E:0 s0:0"));
    // Another place's sets are left alone.
    QCOMPARE(stored(1), QStringLiteral("2,3|s1,s3"));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstPlaceSourceDlg::tickSourceMarksAncestors()
{
    PlaceSourceDlg d;
    showPlace(d, 1);
    // One of H's two sources makes H partly ticked, and G with it. Both groups are stored all the
    // same, because a partly ticked group counts as listed.
    find(d, "s1")->setCheckState(0, Qt::Checked);
    QCOMPARE(states(d), QStringLiteral("G:1 H:1 s1:2 s2:0 s3:0 E:0 s0:0"));
    QCOMPARE(stored(2), QStringLiteral("1,2|s1"));
    // H is now complete and goes to 2, while G stays at 1 because s3 is still unticked.
    find(d, "s2")->setCheckState(0, Qt::Checked);
    QCOMPARE(states(d), QStringLiteral("G:1 H:2 s1:2 s2:2 s3:0 E:0 s0:0"));
    // A source under the top changes no group.
    find(d, "s0")->setCheckState(0, Qt::Checked);
    QCOMPARE(stored(2), QStringLiteral("1,2|s0,s1,s2"));
}

void TstPlaceSourceDlg::untickKeepsAncestorWithOtherTicks()
{
    // These rows must be in place before showPlace(), which brings the stored links into the tree.
    QVERIFY(m_db->exec("INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (2, 1), (2, 2);"
                       "INSERT INTO dp_place_source (place_id, source_id) VALUES (2, 's1'), (2, 's3');"));
    PlaceSourceDlg d;
    showPlace(d, 1);
    QCOMPARE(states(d), QStringLiteral("G:1 H:1 s1:2 s2:0 s3:2 E:0 s0:0"));
    find(d, "s1")->setCheckState(0, Qt::Unchecked);
    // H holds nothing ticked any more; G still holds s3 and stays shown.
    QCOMPARE(states(d), QStringLiteral("G:1 H:0 s1:0 s2:0 s3:2 E:0 s0:0"));
    QCOMPARE(stored(2), QStringLiteral("1|s3"));
}

void TstPlaceSourceDlg::untickLastSourceClearsAncestors()
{
    PlaceSourceDlg d;
    showPlace(d, 1);
    // Only G is an ancestor of s3, so group 1 is stored and group 2 is not. Unticking s3 then has
    // to remove group 1 again, since nothing below G is ticked any more.
    find(d, "s3")->setCheckState(0, Qt::Checked);
    QCOMPARE(stored(2), QStringLiteral("1|s3"));
    find(d, "s3")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(states(d), QStringLiteral("G:0 H:0 s1:0 s2:0 s3:0 E:0 s0:0"));
    QCOMPARE(stored(2), QStringLiteral("|"));
}

// Changing an item's icon emits the same itemChanged signal as a tick, so the icon swap on
// expanding must not be handled as one. Place A suits this check: G is unticked above a ticked s3,
// so handling G as newly unticked would drop s3 and show up in both comparisons.
void TstPlaceSourceDlg::expandingChangesNothingStored()
{
    PlaceSourceDlg d;
    showPlace(d, 0);
    const QString before = stored(1);
    const QString shown = states(d);
    QTreeWidgetItem *g = find(d, "G");
    QTreeWidgetItem *h = find(d, "H");
    QTreeWidgetItem *e = find(d, "E");
    for (QTreeWidgetItem *item : {g, h, e}) {
        d.tree()->expandItem(item);
        d.tree()->collapseItem(item);
        d.tree()->expandItem(item);
    }
    // QIcon has no comparison operator, so both icons are rendered at the same size and compared
    // as images. The loop leaves H expanded, hence the open folder first.
    const QImage open = QIcon(QStringLiteral(":/Resources/img/icon/folder-open.png")).pixmap(16).toImage();
    QCOMPARE(h->icon(0).pixmap(16).toImage(), open);
    d.tree()->collapseItem(h);
    QCOMPARE(h->icon(0).pixmap(16).toImage(),
             QIcon(QStringLiteral(":/Resources/img/icon/folder.png")).pixmap(16).toImage());
    QCOMPARE(stored(1), before);
    QCOMPARE(states(d), shown);
}

void TstPlaceSourceDlg::refusedWriteShowsWhatIsStored()
{
    PlaceSourceDlg d;
    showPlace(d, 1);
    // Only source rows are refused. The group rows of the same tick could still be written, so an
    // empty result below shows that the whole change was dropped.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_place_source BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    find(d, "G")->setCheckState(0, Qt::Checked);
    // Waits for the message, which may arrive only once the event loop runs.
    QTRY_COMPARE(m_notifier->texts(), QStringList{"操作失败"});
    // Nothing was kept, and the boxes say so.
    QCOMPARE(stored(2), QStringLiteral("|"));
    QCOMPARE(states(d), QStringLiteral("G:0 H:0 s1:0 s2:0 s3:0 E:0 s0:0"));
    // The next tick still works once the database takes it.
    QVERIFY(m_db->exec("DROP TRIGGER refuse;"));
    // s0 has no group above it, so the stored text has an empty group half.
    find(d, "s0")->setCheckState(0, Qt::Checked);
    QCOMPARE(stored(2), QStringLiteral("|s0"));
}

QTEST_MAIN(TstPlaceSourceDlg)
#include "tst_placesourcedlg.moc"
