/*
 * Tests the dialog that turns walls and matrices into sources. The first table lists what the
 * database offers; ticking rows there and pressing ">>" stores them as sources and lists them in
 * the second table, and "<<" removes the rows ticked in that one. Each test fills a new database
 * before it builds the dialog, because the tables are loaded on construction. Results are then
 * read from the tables, the stored rows and the changed flag.
 */
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/hexhelpers.h"
#include "db/uidata.h"
#include "sources/wallsourcedlg.h"
#include "tests/support/testdatabase.h"

class TstWallSourceDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void wallsAndMatricesListed();
    void addAndRemove();
    void readdingListsOnce();
    void nothingTickedChangesNothing();
    void headerTicksAll();
    void refusedInsertAddsNoRow();

private:
    // Found by object name, so renaming the widget makes this null, and the callers do not check
    // for that.
    QTableWidget *walls(WallSourceDlg &d) const { return d.findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    QTableWidget *sources(WallSourceDlg &d) const
    {
        return d.findChild<QTableWidget *>(QStringLiteral("tableWidget_2"));
    }
    // Ticks the box in column 0 directly, without a click; the row must exist and have an item
    // there.
    void tick(QTableWidget *t, int row) const { t->item(row, 0)->setCheckState(Qt::Checked); }
    // Reads one column from top to bottom. Each cell in it needs an item, since item() returns
    // null for an empty cell.
    QStringList column(QTableWidget *t, int col) const
    {
        QStringList texts;
        for (int row = 0; row < t->rowCount(); ++row)
            texts << t->item(row, col)->text();
        return texts;
    }
    // Gives each stored source as "id|name|type", for example one ending in "|W7|91". Ordering by
    // name and then id keeps the result fixed whatever the order of insertion.
    QStringList storedWallSources() const
    {
        QStringList ids;
        for (const QStringList &r : m_db->rows("SELECT id, name, type FROM dp_source ORDER BY name, id"))
            ids << r.join('|');
        return ids;
    }

    std::unique_ptr<TestDatabase> m_db;
};

void TstWallSourceDlg::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The matrix and one wall share the id 7 on purpose of the checks below: the id alone cannot
    // tell them apart, so the kind has to count as well.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name) VALUES (7, 'M7');"
                       "INSERT INTO dp_wall (id, name) VALUES (7, 'W7'), (8, 'W8');"));
    // The administrator of the shipped file is user 0.
    UIData::getInstance()->m_currentUserId = 0;
}

void TstWallSourceDlg::cleanup()
{
    UIData::getInstance()->m_currentUserId = -1;
    m_db.reset();
}

void TstWallSourceDlg::form()
{
    WallSourceDlg d;
    QCOMPARE(d.size(), QSize(1084, 629));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("屏组"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("屏组信号"));
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("pushButton"))->text(), QStringLiteral(">>"));
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("pushButton"))->size(), QSize(100, 28));
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->text(), QStringLiteral("<<"));
    QTableWidget *w = walls(d);
    QCOMPARE(w->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << w->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "ID", "名称", "类型"}));
    QCOMPARE((QList<int>{w->columnWidth(0), w->columnWidth(1), w->columnWidth(2)}), (QList<int>{50, 148, 168}));
    QCOMPARE(w->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(sources(d)->columnCount(), 2);
    QCOMPARE(sources(d)->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
    // Cells in this table open for editing on a double click, while the first table allows no
    // editing.
    QCOMPARE(sources(d)->editTriggers(), QAbstractItemView::DoubleClicked);
}

void TstWallSourceDlg::wallsAndMatricesListed()
{
    WallSourceDlg d;
    QTableWidget *w = walls(d);
    // Matrices are listed ahead of walls, so row 0 is M7, row 1 is W7 and row 2 is W8. The other
    // tests tick rows by these numbers.
    QCOMPARE(column(w, 1), (QStringList{"7", "7", "8"}));
    QCOMPARE(column(w, 2), (QStringList{"M7", "W7", "W8"}));
    QCOMPARE(column(w, 3), (QStringList{"矩阵", "拼接屏", "拼接屏"}));
    QCOMPARE(w->item(0, 0)->data(WallSourceDlg::kKindRole).toString(), QStringLiteral("matrix"));
    QCOMPARE(w->item(1, 0)->data(WallSourceDlg::kKindRole).toString(), QStringLiteral("wall"));
    // The type cell carries the kind as a number as well, 0 for a matrix and 1 for a wall, next to
    // the text kept under kKindRole in column 0.
    QCOMPARE(w->item(0, 3)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(w->item(1, 3)->data(Qt::UserRole).toInt(), 1);
    QVERIFY(sources(d)->rowCount() == 0);
}

void TstWallSourceDlg::addAndRemove()
{
    // A source's id is the MD5 of its main stream address. The address names the kind, so wall 7
    // and matrix 7 get different ids, and the same entry gives the same id each time.
    const QString wallId = md5Hex(QStringLiteral("wall:wall_7/stream=0"));
    const QString matrixId = md5Hex(QStringLiteral("wall:matrix_7/stream=0"));
    {
        WallSourceDlg d;
        tick(walls(d), 0);
        tick(walls(d), 1);
        d.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        QVERIFY(d.changed);
        // A wall and a matrix with one id are two sources.
        QCOMPARE(column(sources(d), 1), (QStringList{"M7", "W7"}));
        QCOMPARE(storedWallSources(), (QStringList{matrixId + "|M7|91", wallId + "|W7|91"}));
        // Storing a source also links it to the current user, which init() set to 0.
        QCOMPARE(m_db->rows("SELECT user_id FROM dp_user_source WHERE source_id = ?1", {wallId}),
                 QList<QStringList>{{"0"}});
        // The main address ends in stream=0 and is the text the id was made from; the second
        // address differs only in stream=1.
        QCOMPARE(m_db->rows("SELECT media_url, sub_media_url FROM dp_source WHERE id = ?1", {matrixId}),
                 (QList<QStringList>{{"wall:matrix_7/stream=0", "wall:matrix_7/stream=1"}}));
    }
    // A second dialog has to read the stored sources back, and loading them must not count as a
    // change.
    WallSourceDlg again;
    QCOMPARE(column(sources(again), 1), (QStringList{"M7", "W7"}));
    QVERIFY(!again.changed);
    tick(sources(again), 0);
    again.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVERIFY(again.changed);
    QCOMPARE(column(sources(again), 1), QStringList{"W7"});
    // Only the ticked matrix is gone from the database; the wall with the same number stays.
    QCOMPARE(storedWallSources(), QStringList{wallId + "|W7|91"});
}

void TstWallSourceDlg::readdingListsOnce()
{
    WallSourceDlg d;
    tick(walls(d), 2);
    QPushButton *add = d.findChild<QPushButton *>(QStringLiteral("pushButton"));
    add->click();
    QCOMPARE(sources(d)->rowCount(), 1);
    // Reset by hand, so that the flag tells about the second press alone.
    d.changed = false;
    add->click();
    QCOMPARE(sources(d)->rowCount(), 1);
    QVERIFY(!d.changed);
    // The table is counted too, since a duplicate could be stored without being listed.
    QCOMPARE(m_db->rows("SELECT count(*) FROM dp_source").first().first(), QStringLiteral("1"));
}

void TstWallSourceDlg::nothingTickedChangesNothing()
{
    WallSourceDlg d;
    // Both buttons are pressed with no box ticked, and neither may set the flag or store anything.
    d.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    d.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVERIFY(!d.changed);
    QVERIFY(storedWallSources().isEmpty());
}

void TstWallSourceDlg::headerTicksAll()
{
    WallSourceDlg d;
    QTableWidget *w = walls(d);
    const auto states = [w] {
        QList<int> s;
        for (int row = 0; row < w->rowCount(); ++row)
            s << w->item(row, 0)->checkState();
        return s;
    };
    // A click on the ID header must do nothing; ticking belongs to column 0.
    emit w->horizontalHeader()->sectionClicked(1);
    QCOMPARE(states(), (QList<int>{0, 0, 0}));
    emit w->horizontalHeader()->sectionClicked(0);
    // The numbers are Qt check states: 2 is checked and 0 is unchecked.
    QCOMPARE(states(), (QList<int>{2, 2, 2}));
    // With all the rows ticked, the same header click clears them again.
    emit w->horizontalHeader()->sectionClicked(0);
    QCOMPARE(states(), (QList<int>{0, 0, 0}));
}

void TstWallSourceDlg::refusedInsertAddsNoRow()
{
    // The current user is still 0, but its row is gone, so the new source has no user to be linked
    // to.
    QVERIFY(m_db->exec("DELETE FROM dp_user WHERE id = 0"));
    WallSourceDlg d;
    tick(walls(d), 0);
    d.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(sources(d)->rowCount(), 0);
    QVERIFY(!d.changed);
    // The refused add must leave nothing behind, neither a row on screen nor a source stored
    // without its user.
    QVERIFY(storedWallSources().isEmpty());
}

QTEST_MAIN(TstWallSourceDlg)
#include "tst_wallsourcedlg.moc"
