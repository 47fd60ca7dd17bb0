/*
 * Tests the page that manages accounts and their rights, and the dialog that adds an account,
 * against a small database filled anew for nearly every case. A case clicks an account in the
 * table, ticks items in the source or place tree or presses a button, and then compares the
 * widgets with the rows stored. Tree ticks are written at once for the account last clicked, while
 * message boxes are queued and need the event loop. The database is created before the widget and,
 * being declared first, is destroyed after it.
 */
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "app/passwordhash.h"
#include "db/uidata.h"
#include "client/adduserdlg.h"
#include "client/usermanagerwidget.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

// Gives an empty string when no hash could be made, so a failure here shows up as an account
// without a password.
QString stored(const QString &password)
{
    QString form;
    return PasswordHash::make(password, &form) ? form : QString();
}

// Asks the hash class whether the password fits the record instead of comparing the texts of two
// hashes.
bool isStoredHashOf(const QString &record, const QString &password)
{
    return PasswordHash::verify(password, record.toLatin1()) == PasswordHash::Match::Yes;
}

// admin (0, shipped), op1 (5), op2 (6). Groups G1 > G2 > {S1, S2}; places
// P1 {M20, W10} and P2 {W11} of admin; a wall without place, one of a
// place admin does not hold.
std::unique_ptr<TestDatabase> database()
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    // The ids leave a gap between 0 and 5, so the id 7 expected later for a new account shows that
    // numbering goes on after the highest id and does not fill gaps.
    db->exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (5, 'op1', ?1, '', 0, ''),"
             " (6, 'op2', ?2, '', 0, '')",
             {stored(QStringLiteral("secret1")), stored(QStringLiteral("secret2"))});
    // The rights entered here belong to user 0 alone; op1 and op2 start with none, so rows found
    // for them later come from the case itself.
    db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G1', 0), (2, 'G2', 1);"
             "INSERT INTO dp_source (id, name, group_id, sort) VALUES ('S1', 'S1', 2, 1), ('S2', 'S2', 2, 2);"
             "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'S1'), (0, 'S2');"
             "INSERT INTO dp_place (id, name) VALUES (1, 'P1'), (2, 'P2'), (3, 'P3');"
             "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 1), (0, 2);"
             "INSERT INTO dp_wall (id, name, place_id) VALUES (10, 'W10', 1), (11, 'W11', 2), (12, 'W12', -1),"
             " (13, 'W13', 3);"
             "INSERT INTO dp_matrix (id, name, place_id) VALUES (20, 'M20', 1);");
    return db;
}

template <class T> T *child(QWidget *w, const char *name)
{
    // A missing child is named in the log before the caller goes on to use the null pointer.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    // The recursive flag is needed to reach nested items such as S1, which lies under G2 inside
    // G1. The first match is enough because the fixture uses each name once per tree.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void clickUser(UserManagerWidget &w, const QString &name)
{
    QTableWidget *t = child<QTableWidget>(&w, "userTable");
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, 1)->text() == name) {
            // Making a cell current is not the same as clicking it: the page ties the trees to the
            // clicked account, so a real mouse click follows. The item's rectangle is in viewport
            // coordinates, hence the click on the viewport and not on the table.
            t->setCurrentCell(row, 1);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 1)).center());
            return;
        }
    }
    // QFAIL marks the test as failed but returns from this helper only; the calling case runs on.
    QFAIL(qPrintable(QStringLiteral("no row for ") + name));
}

// Sorting by the selected column gives lists a fixed order to compare with. The default user 5 is
// op1, the account most cases click.
QStringList links(TestDatabase &db, const QByteArray &table, const QByteArray &column, int user = 5)
{
    return db.column("SELECT " + column + " FROM " + table + " WHERE user_id = ?1 ORDER BY 1", {user});
}

bool hasCheckBox(QTreeWidgetItem *item)
{
    // An unchecked box still holds a valid value, Qt::Unchecked; an item without a box has no
    // value for this role at all.
    return item->data(0, Qt::CheckStateRole).isValid();
}

} // namespace

class TestUserManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Information boxes are queued: none of a previous case may arrive here.
        QCoreApplication::processEvents();
        // The flag sits in an object shared by the whole program, so it is cleared to let a case
        // see only the changes it made itself.
        UIData::getInstance()->m_dataChanged = false;
    }

    void theTableShowsEveryAccountWithoutItsPassword()
    {
        auto db = database();
        UserManagerWidget w;
        w.show();
        QTableWidget *t = child<QTableWidget>(&w, "userTable");
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->columnCount(), 4);
        // An empty form is a new, ordinary account; the box offers no choice.
        auto *permission = child<QComboBox>(&w, "permission");
        QCOMPARE(permission->currentText(), QStringLiteral("普通用户"));
        // With mouse events passing through, a click cannot open the list.
        QVERIFY(permission->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The style is asked directly where it would place the drop-down arrow; a width of 0 means
        // that none is drawn.
        QStyleOptionComboBox option;
        option.initFrom(permission);
        option.subControls = QStyle::SC_All;
        QCOMPARE(permission->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, permission)
                     .width(),
                 0);
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("账户"));
        QStringList rights;
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(t->rowHeight(row), UserManagerWidget::kRowHeight);
            rights << t->item(row, 1)->text() + QLatin1Char('=') + t->item(row, 3)->text();
            // Both plain passwords of the fixture, secret1 and secret2, contain this word, so
            // either one showing in the column would be caught.
            QVERIFY(!t->item(row, 2)->text().contains(QStringLiteral("secret")));
        }
        // The row order matters to other cases too, which address op1 as row 1 and op2 as row 2.
        QCOMPARE(rights, (QStringList{"admin=管理员", "op1=普通用户", "op2=普通用户"}));
        // admin has no password yet; the others show a mask.
        QCOMPARE(t->item(0, 2)->text(), QString());
        QCOMPARE(t->item(1, 2)->text(), QStringLiteral("******"));

        clickUser(w, QStringLiteral("op1"));
        QLineEdit *passwd = child<QLineEdit>(&w, "passwd");
        QCOMPARE(child<QLineEdit>(&w, "username")->text(), QStringLiteral("op1"));
        // Choosing an account leaves the password field empty, which lets a later change tell an
        // untouched password from a typed one.
        QCOMPARE(passwd->text(), QString());
        QCOMPARE(passwd->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QComboBox>(&w, "permission")->currentText(), QStringLiteral("普通用户"));
        QCOMPARE(w.currentUserId(), 5);
    }

    void theAdministratorHasNoCheckBoxesAndStays()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        QTreeWidget *sources = child<QTreeWidget>(&w, "sourceTree");
        QTreeWidget *places = child<QTreeWidget>(&w, "placeTree");
        // op1 comes first so that boxes exist; the click on admin then has to take them away
        // again.
        clickUser(w, QStringLiteral("op1"));
        QVERIFY(hasCheckBox(findItem(sources, "S1")));
        clickUser(w, QStringLiteral("admin"));
        QVERIFY(child<QLineEdit>(&w, "username")->isReadOnly());
        for (QTreeWidget *tree : {sources, places}) {
            // The iterator also visits the children of collapsed items, so nested sources and
            // walls are checked as well.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                QVERIFY2(!hasCheckBox(*it), qPrintable((*it)->text(0)));
        }
        QTest::mouseClick(child<QPushButton>(&w, "deleteBtn"), Qt::LeftButton);
        // The refusal is the only text recorded, so no question whether to delete was asked before
        // it.
        QTRY_COMPARE(notifier.texts(), QStringList{"admin用户无法被删除!"});
        QCOMPARE(db->value("SELECT count(*) FROM dp_user WHERE name = 'admin'"), QStringLiteral("1"));
        clickUser(w, QStringLiteral("op1"));
        QVERIFY(!child<QLineEdit>(&w, "username")->isReadOnly());
    }

    void theTreesShowWhatAdminHolds()
    {
        auto db = database();
        UserManagerWidget w;
        QTreeWidget *sources = child<QTreeWidget>(&w, "sourceTree");
        QTreeWidget *places = child<QTreeWidget>(&w, "placeTree");
        QTreeWidgetItem *g2 = findItem(sources, "G2");
        QVERIFY(g2);
        QCOMPARE(g2->parent()->text(0), QStringLiteral("G1"));
        QCOMPARE(g2->childCount(), 2);
        // A group keeps its number in Qt::UserRole and has kind 0, while a source keeps its text
        // id in that same role.
        QCOMPARE(g2->data(0, Qt::UserRole).toInt(), 2);
        QCOMPARE(g2->data(0, UserManagerWidget::kKindRole).toInt(), 0);
        QCOMPARE(findItem(sources, "S1")->data(0, Qt::UserRole).toString(), QStringLiteral("S1"));
        QVERIFY(!(findItem(sources, "S1")->flags() & Qt::ItemIsDragEnabled));
        QTreeWidgetItem *p1 = findItem(places, "P1");
        QCOMPARE(p1->childCount(), 2);
        // The matrix is listed before the wall, and kWallRole tells them apart: 0 for a matrix, 1
        // for a wall.
        QCOMPARE(p1->child(0)->text(0), QStringLiteral("M20"));
        QCOMPARE(p1->child(0)->data(0, UserManagerWidget::kWallRole).toInt(), 0);
        QCOMPARE(p1->child(1)->data(0, UserManagerWidget::kWallRole).toInt(), 1);
        // W12 has place -1, and W13 belongs to P3, which admin does not hold, so neither they nor
        // P3 may appear.
        QVERIFY(!findItem(places, "W12"));
        QVERIFY(!findItem(places, "W13"));
        QVERIFY(!findItem(places, "P3"));
    }

    void tickingSourcesWritesTheirGroupsAtOnce()
    {
        auto db = database();
        UserManagerWidget w;
        w.show();
        QTreeWidget *sources = child<QTreeWidget>(&w, "sourceTree");
        clickUser(w, QStringLiteral("op1"));
        QTreeWidgetItem *s1 = findItem(sources, "S1");
        QTreeWidgetItem *s2 = findItem(sources, "S2");
        QTreeWidgetItem *g1 = findItem(sources, "G1");
        QTreeWidgetItem *g2 = findItem(sources, "G2");
        QCOMPARE(s1->checkState(0), Qt::Unchecked);

        // Setting the state in code raises itemChanged just as a user's tick does. The write
        // happens inside this call, so the database can be read on the next line without running
        // events.
        s1->setCheckState(0, Qt::Checked);
        QCOMPARE(db->rows("SELECT source_id, source_name, trans_type FROM dp_user_source WHERE user_id = 5"),
                 (QList<QStringList>{{"S1", "NULL", "1"}}));
        // S1 lies in group 2, whose parent is group 1. Both groups get a row although each is only
        // partly checked.
        QCOMPARE(links(*db, "dp_user_sourcegroup", "group_id"), (QStringList{"1", "2"}));
        QCOMPARE(g2->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(g1->checkState(0), Qt::PartiallyChecked);
        QVERIFY(UIData::getInstance()->m_dataChanged);

        s2->setCheckState(0, Qt::Checked);
        // With S1 and S2 both ticked G2 is complete, and so is G1, whose only child it is.
        QCOMPARE(g1->checkState(0), Qt::Checked);
        s1->setCheckState(0, Qt::Unchecked);
        QCOMPARE(links(*db, "dp_user_source", "source_id"), QStringList{"S2"});
        // S2 alone is enough to keep the rows of both groups.
        QCOMPARE(links(*db, "dp_user_sourcegroup", "group_id"), (QStringList{"1", "2"}));
        QCOMPARE(g2->checkState(0), Qt::PartiallyChecked);

        // Ticking a partly checked group works downwards through G2 and adds the missing S1
        // without writing S2 twice.
        g1->setCheckState(0, Qt::Checked);
        QCOMPARE(links(*db, "dp_user_source", "source_id"), (QStringList{"S1", "S2"}));
        QCOMPARE(s1->checkState(0), Qt::Checked);
        // Clearing the top group removes the rows of the sources and also those of both groups.
        g1->setCheckState(0, Qt::Unchecked);
        QVERIFY(links(*db, "dp_user_source", "source_id").isEmpty());
        QVERIFY(links(*db, "dp_user_sourcegroup", "group_id").isEmpty());

        // What is shown again comes from the database.
        g2->setCheckState(0, Qt::Checked);
        // op2 holds nothing, so this click empties the boxes; the ticks seen after going back to
        // op1 must have been read again.
        clickUser(w, QStringLiteral("op2"));
        QCOMPARE(g2->checkState(0), Qt::Unchecked);
        clickUser(w, QStringLiteral("op1"));
        QCOMPARE(g2->checkState(0), Qt::Checked);
        QCOMPARE(g1->checkState(0), Qt::Checked);
    }

    void expandingAGroupChangesNoRight()
    {
        auto db = database();
        // S1 is linked without rows for its groups, a state that ticking would not produce. If
        // expanding were taken for a tick, the stored rights would change visibly.
        db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (5, 'S1')");
        UserManagerWidget w;
        w.show();
        QTreeWidget *sources = child<QTreeWidget>(&w, "sourceTree");
        clickUser(w, QStringLiteral("op1"));
        QTreeWidgetItem *g1 = findItem(sources, "G1");
        // A group's box follows its own stored row when an account is shown, so G1 stays unchecked
        // although S1 below it is checked.
        QCOMPARE(g1->checkState(0), Qt::Unchecked);
        // A new icon comes as itemChanged too.
        sources->expandAll();
        sources->collapseAll();
        QCOMPARE(links(*db, "dp_user_source", "source_id"), QStringList{"S1"});
        QCOMPARE(findItem(sources, "S1")->checkState(0), Qt::Checked);
        // A null icon has cache key 0, so this shows that the group still has an icon after being
        // collapsed.
        QCOMPARE(g1->icon(0).cacheKey() != 0, true);
    }

    void placesFollowTheirWalls()
    {
        auto db = database();
        UserManagerWidget w;
        w.show();
        QTreeWidget *places = child<QTreeWidget>(&w, "placeTree");
        clickUser(w, QStringLiteral("op1"));
        QTreeWidgetItem *p1 = findItem(places, "P1");
        QTreeWidgetItem *w10 = findItem(places, "W10");
        QTreeWidgetItem *m20 = findItem(places, "M20");
        w10->setCheckState(0, Qt::Checked);
        QCOMPARE(links(*db, "dp_user_wall", "wall_id"), QStringList{"10"});
        // One ticked wall is enough to link its place; the place's box stays partial until M20 is
        // ticked too.
        QCOMPARE(links(*db, "dp_user_place", "place_id"), QStringList{"1"});
        QCOMPARE(p1->checkState(0), Qt::PartiallyChecked);
        m20->setCheckState(0, Qt::Checked);
        // The link table for matrices also names its id column wall_id, so the 20 here is the id
        // of M20 and not of a wall.
        QCOMPARE(links(*db, "dp_user_matrix", "wall_id"), QStringList{"20"});
        QCOMPARE(p1->checkState(0), Qt::Checked);
        w10->setCheckState(0, Qt::Unchecked);
        m20->setCheckState(0, Qt::Unchecked);
        // The place's row lasts until the last of its children is unticked.
        QVERIFY(links(*db, "dp_user_place", "place_id").isEmpty());
        QCOMPARE(p1->checkState(0), Qt::Unchecked);
        // Ticking the place itself reaches both kinds of children, each written to its own table.
        p1->setCheckState(0, Qt::Checked);
        QCOMPARE(links(*db, "dp_user_wall", "wall_id"), QStringList{"10"});
        QCOMPARE(links(*db, "dp_user_matrix", "wall_id"), QStringList{"20"});
    }

    void aFailedWriteSaysSoAndShowsWhatIsStored()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        QTreeWidget *places = child<QTreeWidget>(&w, "placeTree");
        clickUser(w, QStringLiteral("op1"));
        // The table is dropped after the click, so op1's rights have been loaded normally and it
        // is the write that fails.
        QVERIFY(db->exec("DROP TABLE dp_user_wall"));
        QTreeWidgetItem *w10 = findItem(places, "W10");
        w10->setCheckState(0, Qt::Checked);
        QTRY_COMPARE(notifier.texts(), QStringList{"操作失败"});
        // The tick just set is taken back, so the boxes agree with the database again.
        QCOMPARE(w10->checkState(0), Qt::Unchecked);
        QCOMPARE(findItem(places, "P1")->checkState(0), Qt::Unchecked);
        // Ticking W10 would also link its place; after the failure no such half of the change may
        // be left behind.
        QVERIFY(links(*db, "dp_user_place", "place_id").isEmpty());
    }

    void afterAnAddOrADeleteChecksWaitForAClick()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        QTreeWidget *sources = child<QTreeWidget>(&w, "sourceTree");
        clickUser(w, QStringLiteral("op1"));
        // Row 2 is op2, made current without a click. Deleting goes by the current row, so op2 is
        // removed while the trees still show op1's boxes.
        child<QTableWidget>(&w, "userTable")->setCurrentCell(2, 1);
        // The answer has to be laid ready before the button is pressed, because the question comes
        // up during the click.
        notifier.answerNext(Notifier::Yes);
        QTest::mouseClick(child<QPushButton>(&w, "deleteBtn"), Qt::LeftButton);
        QTreeWidgetItem *s1 = findItem(sources, "S1");
        QVERIFY(hasCheckBox(s1));
        // No account counts as clicked after the deletion, so the tick is undone and nothing is
        // written for op1, whose boxes are still on show.
        s1->setCheckState(0, Qt::Checked);
        QCOMPARE(s1->checkState(0), Qt::Unchecked);
        QVERIFY(links(*db, "dp_user_source", "source_id").isEmpty());
        // A fresh click is all it takes for ticks to be stored again.
        clickUser(w, QStringLiteral("op1"));
        s1->setCheckState(0, Qt::Checked);
        QCOMPARE(links(*db, "dp_user_source", "source_id"), QStringList{"S1"});
    }

    void deletingAskesAndRemovesEveryRight_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Notifier::Yes);
        QTest::newRow("no") << int(Notifier::No);
        // The question's default, what Enter gives.
        QTest::newRow("unanswered") << int(Notifier::NoButton);
    }

    void deletingAskesAndRemovesEveryRight()
    {
        QFETCH(int, answer);
        auto db = database();
        // op1 gets one row in each of the five link tables, so a table that the deletion forgets
        // would still count 1.
        db->exec("INSERT INTO dp_user_place VALUES (5, 1); INSERT INTO dp_user_wall VALUES (5, 10);"
                 "INSERT INTO dp_user_matrix VALUES (5, 20); INSERT INTO dp_user_sourcegroup VALUES (5, 1);"
                 "INSERT INTO dp_user_source (user_id, source_id) VALUES (5, 'S1');");
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        QTableWidget *t = child<QTableWidget>(&w, "userTable");
        // Nothing current: nothing happens.
        t->setCurrentItem(nullptr);
        QTest::mouseClick(child<QPushButton>(&w, "deleteBtn"), Qt::LeftButton);
        // Gives a wrongly queued box the chance to arrive; otherwise the check for no boxes would
        // prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(notifier.boxes.isEmpty());
        // Column 0 is used here and column 1 elsewhere: the row alone decides which account is
        // deleted.
        t->setCurrentCell(1, 0);
        notifier.answerNext(answer);
        QTest::mouseClick(child<QPushButton>(&w, "deleteBtn"), Qt::LeftButton);
        QTRY_COMPARE(notifier.texts(), QStringList{"确定删除吗?"});
        // Any answer other than Yes, including none given, has to keep the account.
        const bool yes = answer == Notifier::Yes;
        QCOMPARE(t->rowCount(), yes ? 2 : 3);
        QCOMPARE(w.users().size(), yes ? 2 : 3);
        QCOMPARE(UIData::getInstance()->m_dataChanged, yes);
        // The account and its link tables hold one matching row each, so a single expected count
        // serves for them all: 0 after Yes, otherwise 1.
        const QString left = yes ? QStringLiteral("0") : QStringLiteral("1");
        QCOMPARE(db->value("SELECT count(*) FROM dp_user WHERE id = 5"), left);
        for (const char *table :
             {"dp_user_place", "dp_user_wall", "dp_user_matrix", "dp_user_sourcegroup", "dp_user_source"})
            QCOMPARE(db->value("SELECT count(*) FROM " + QByteArray(table) + " WHERE user_id = 5"), left);
    }

    void modifyNeedsAClickedRowAndAFreeName_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The name x is free and short, so the missing click is the only reason left for a
        // refusal.
        QTest::newRow("no row clicked") << false << QStringLiteral("x") << QStringLiteral("请先选中要修改的用户!");
        QTest::newRow("empty name") << true << QString() << QStringLiteral("用户名不能为空!");
        // op1 is the clicked account, so the name op2 belongs to someone else.
        QTest::newRow("name taken") << true << QStringLiteral("op2") << QStringLiteral("用户名已存在，无法修改!");
        // Six characters of 3 bytes make 18 bytes. The name would pass a limit of 16 characters,
        // so it is the byte count that refuses it.
        QTest::newRow("name over 15 bytes") << true << QStringLiteral("用户用户用户")
                                            << QStringLiteral("用户名过长: 最多15个字节 (中文字符每个3个字节)!");
    }

    void modifyNeedsAClickedRowAndAFreeName()
    {
        QFETCH(bool, click);
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        if (click)
            clickUser(w, QStringLiteral("op1"));
        // The snapshot includes the password record, so a refusal that still stored the new
        // password would show.
        const QList<QStringList> before = db->rows("SELECT id, name, pwd FROM dp_user ORDER BY id");
        QLineEdit *username = child<QLineEdit>(&w, "username");
        username->setText(name);
        // A new password is typed as well, because a refused name must hold that change back too.
        child<QLineEdit>(&w, "passwd")->setText(QStringLiteral("other"));
        QTest::mouseClick(child<QPushButton>(&w, "modifyBtn"), Qt::LeftButton);
        QTRY_COMPARE(notifier.texts(), QStringList{message});
        QCOMPARE(db->rows("SELECT id, name, pwd FROM dp_user ORDER BY id"), before);
    }

    void modifyRenamesAndKeepsAnUntypedPassword()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        clickUser(w, QStringLiteral("op1"));
        // Taken before the change, to be compared character for character afterwards.
        const QString hash = db->value("SELECT pwd FROM dp_user WHERE id = 5");
        child<QLineEdit>(&w, "username")->setText(QStringLiteral("op9"));
        QTest::mouseClick(child<QPushButton>(&w, "modifyBtn"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(notifier.boxes.isEmpty());
        // The untouched field keeps the very record (not a new hash of anything).
        QCOMPARE(db->rows("SELECT name, pwd FROM dp_user WHERE id = 5"), (QList<QStringList>{{"op9", hash}}));
        QVERIFY(isStoredHashOf(hash, QStringLiteral("secret1")));
        QCOMPARE(child<QTableWidget>(&w, "userTable")->item(1, 1)->text(), QStringLiteral("op9"));
        QVERIFY(UIData::getInstance()->m_dataChanged);

        // There is no second click on the row: the renamed account stays selected, and this change
        // goes to id 5 again.
        child<QLineEdit>(&w, "passwd")->setText(QStringLiteral("newpass"));
        QTest::mouseClick(child<QPushButton>(&w, "modifyBtn"), Qt::LeftButton);
        QVERIFY(isStoredHashOf(db->value("SELECT pwd FROM dp_user WHERE id = 5"), QStringLiteral("newpass")));
        // The old name is free again.
        QList<SQLiteDB::UserInfo> list = w.users();
        AddUserDlg dlg(&list);
        dlg.findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral("op1"));
        dlg.findChild<QLineEdit *>("lineEdit_2")->setText(QStringLiteral("pw"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("submitBtn"), Qt::LeftButton);
        QTRY_COMPARE(notifier.texts(), QStringList{"用户\"op1\"已添加"});
        // The highest id in use is 6, so the new op1 gets 7 and not its former namesake's 5.
        QCOMPARE(db->value("SELECT id FROM dp_user WHERE name = 'op1'"), QStringLiteral("7"));
    }

    void adding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << QString() << QStringLiteral("pw") << QStringLiteral("用户名和密码不能为空!");
        QTest::newRow("empty password") << QStringLiteral("new") << QString() << QStringLiteral("用户名和密码不能为空!");
        QTest::newRow("name exists") << QStringLiteral("op2") << QStringLiteral("pw")
                                     << QStringLiteral("用户名已存在，无法创建!");
        QTest::newRow("name over 15 bytes") << QStringLiteral("用户用户用户") << QStringLiteral("pw")
                                            << QStringLiteral("用户名过长: 最多15个字节 (中文字符每个3个字节)!");
        // Six characters of 3 bytes make 18 bytes, over the password's limit of 16; the name is
        // valid, so only the password can be at fault.
        QTest::newRow("password over 16 bytes") << QStringLiteral("new") << QStringLiteral("密码密码密码")
                                                << QStringLiteral("密码过长: 最多16个字节 (中文字符每个3个字节)!");
        // Both values sit exactly on their limits: the name has 5 x 3 = 15 bytes, the password 5 x
        // 3 + 1 = 16. An empty message marks the row that must succeed.
        QTest::newRow("15 bytes fit") << QStringLiteral("用户用户用") << QStringLiteral("密码密码密a") << QString();
    }

    void adding()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        w.show();
        clickUser(w, QStringLiteral("op1"));
        // Starts as false, so the check after the dialog also fails if the callback never got as
        // far as submitting.
        bool stillOpen = false;
        // Set before the add button is pressed, because that click does not return until the
        // dialog has been closed.
        onNextModal([&](QWidget *modal) {
            auto *dlg = qobject_cast<AddUserDlg *>(modal);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("添加用户"));
            QCOMPARE(dlg->findChild<QLineEdit *>("lineEdit_2")->echoMode(), QLineEdit::Password);
            dlg->findChild<QLineEdit *>("lineEdit")->setText(name);
            dlg->findChild<QLineEdit *>("lineEdit_2")->setText(password);
            QTest::mouseClick(dlg->findChild<QPushButton *>("submitBtn"), Qt::LeftButton);
            // Read before the quit button is pressed: submitting leaves the dialog open whether
            // the account was stored or refused.
            stillOpen = dlg->isVisible();
            // A stored account empties the fields; a refused one keeps them.
            const bool stored = message.isEmpty();
            QCOMPARE(dlg->findChild<QLineEdit *>("lineEdit")->text(), stored ? QString() : name);
            QCOMPARE(dlg->findChild<QLineEdit *>("lineEdit_2")->text(), stored ? QString() : password);
            QTest::mouseClick(dlg->findChild<QPushButton *>("quitBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&w, "addBtn"), Qt::LeftButton);
        QVERIFY(stillOpen);
        QTableWidget *t = child<QTableWidget>(&w, "userTable");
        if (!message.isEmpty()) {
            QTRY_COMPARE(notifier.texts(), QStringList{message});
            QCOMPARE(db->value("SELECT count(*) FROM dp_user"), QStringLiteral("3"));
            QCOMPARE(t->rowCount(), 3);
            return;
        }
        QTRY_COMPARE(notifier.texts(), QStringList{QStringLiteral("用户\"%1\"已添加").arg(name)});
        QCOMPARE(db->value("SELECT id FROM dp_user WHERE name = ?1", {name}), QStringLiteral("7"));
        QVERIFY(isStoredHashOf(db->value("SELECT pwd FROM dp_user WHERE name = ?1", {name}), password));
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->item(3, 1)->text(), name);
        // op1 was clicked before, but adding an account leaves none selected, and -1 says so.
        QCOMPARE(w.currentUserId(), -1);
        QVERIFY(UIData::getInstance()->m_dataChanged);
        // The boxes still show op1's rights, but take no change until a click.
        QTreeWidgetItem *s1 = findItem(child<QTreeWidget>(&w, "sourceTree"), "S1");
        QVERIFY(hasCheckBox(s1));
        s1->setCheckState(0, Qt::Checked);
        QCOMPARE(s1->checkState(0), Qt::Unchecked);
        QVERIFY(links(*db, "dp_user_source", "source_id").isEmpty());
    }

    void aSeventeenthCharacterIsCutAtOnce()
    {
        auto db = database();
        RecordingNotifier notifier;
        notifier.install();
        UserManagerWidget w;
        QLineEdit *username = child<QLineEdit>(&w, "username");
        // Seventeen keys go in and the last one is dropped, leaving 16. This limit counts
        // characters and is separate from the byte limits applied on submitting.
        QTest::keyClicks(username, QString(17, QLatin1Char('a')));
        QCOMPARE(username->text(), QString(16, QLatin1Char('a')));
        QList<SQLiteDB::UserInfo> list;
        AddUserDlg dlg(&list);
        QLineEdit *name = dlg.findChild<QLineEdit *>("lineEdit");
        QTest::keyClicks(name, QString(17, QLatin1Char('n')));
        QCOMPARE(name->text(), QString(16, QLatin1Char('n')));
        // The hidden password says that it was cut, once for the two extra
        // characters; the shown name needs no word.
        const QString cut = QStringLiteral("密码最多16个字符，多出的字符已去掉!");
        QLineEdit *password = dlg.findChild<QLineEdit *>("lineEdit_2");
        QTest::keyClicks(password, QString(18, QLatin1Char('b')));
        QCOMPARE(password->text(), QString(16, QLatin1Char('b')));
        QTRY_COMPARE(notifier.texts(), QStringList{cut});
        // Pasted over the limit again after it was below it: said again.
        password->clear();
        // Twenty characters arrive in one step and four are cut, yet this gives a single message.
        password->setText(QString(20, QLatin1Char('c')));
        QCOMPARE(password->text(), QString(16, QLatin1Char('c')));
        QTRY_COMPARE(notifier.texts(), (QStringList{cut, cut}));
        // What is stored is what is in the field, as the message said.
        name->setText(QStringLiteral("op9"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("submitBtn"), Qt::LeftButton);
        // The third text reports the stored account; the two before it are about the cut password.
        QTRY_COMPARE(notifier.texts().size(), 3);
        QVERIFY(isStoredHashOf(db->value("SELECT pwd FROM dp_user WHERE name = 'op9'"), QString(16, QLatin1Char('c'))));
        // The page's own field, where a password is changed, says so too.
        QLineEdit *changed = child<QLineEdit>(&w, "passwd");
        QTest::keyClicks(changed, QString(17, QLatin1Char('d')));
        QCOMPARE(changed->text(), QString(16, QLatin1Char('d')));
        QTRY_COMPARE(notifier.texts().size(), 4);
        QCOMPARE(notifier.texts().last(), cut);
    }

    void refreshTreesRebuildsWithoutCheckBoxes()
    {
        auto db = database();
        UserManagerWidget w;
        w.show();
        clickUser(w, QStringLiteral("op1"));
        QTreeWidget *places = child<QTreeWidget>(&w, "placeTree");
        QVERIFY(hasCheckBox(findItem(places, "W10")));
        // W14 is put into P2, which admin holds, directly in the database. The page has no way to
        // show it until the trees are refreshed.
        db->exec("INSERT INTO dp_wall (id, name, place_id) VALUES (14, 'W14', 2)");
        w.refreshTrees();
        // Items are looked up again after the refresh instead of being kept from before it.
        QVERIFY(findItem(places, "W14"));
        QVERIFY(!hasCheckBox(findItem(places, "W10")));
        // Setting a state on an item without a box still raises itemChanged; with no account
        // clicked since the refresh, it must not become a right.
        findItem(places, "W10")->setCheckState(0, Qt::Checked);
        QVERIFY(links(*db, "dp_user_wall", "wall_id").isEmpty());
    }
};

QTEST_MAIN(TestUserManagerWidget)
#include "tst_usermanagerwidget.moc"
