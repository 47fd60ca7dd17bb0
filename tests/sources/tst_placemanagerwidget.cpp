/*
 * Operates the place management page through its widgets and checks the table, the tree, the
 * stored rows and the messages shown. init() seeds places, walls and matrices and installs a
 * RecordingNotifier before a test builds its own PlaceManagerWidget, which loads the rows when
 * constructed. Questions are answered ahead with answerNext(), because the click that asks them
 * also acts on the reply. Fake devices take the part of the nodes where walls or matrices are
 * deleted. UIData, GlobalData and PollManager are shared by the tests, so the values that matter
 * are set in init() or in the test itself.
 */
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "matrix/genmatrixwalldlg.h"
#include "scenes/pollmanager.h"
#include "sources/placemanagerwidget.h"
#include "sources/placesourcedlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "wallnodes/createscreendlg.h"

class TstPlaceManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formAndTree();
    void newPlaceTakesTheNextNumber();
    void renameStoresTheName();
    void renameRefusals_data();
    void renameRefusals();
    void assignAndConflict();
    void assignRefusals_data();
    void assignRefusals();
    void deleteFromTree_data();
    void deleteFromTree();
    void deleteTickedWalls();
    void aRefusedDeleteKeepsItsRowAndTellsNoNode_data();
    void aRefusedDeleteKeepsItsRowAndTellsNoNode();
    void headerTicksAndSorts();
    void dialogsOpenModal();

private:
    // Widgets are looked up by object name. findChild() gives null when nothing matches, so
    // renaming a widget in the form breaks these tests.
    QTableWidget *table(PlaceManagerWidget &w) { return w.findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    QTreeWidget *tree(PlaceManagerWidget &w) { return w.findChild<QTreeWidget *>(QStringLiteral("treeWidget")); }
    QPushButton *button(PlaceManagerWidget &w, const char *name)
    {
        return w.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Reads the direct children and not their children: for the root that means places, for a
    // place its walls and matrices. Column 0 is the name, column 1 the id label.
    QStringList texts(QTreeWidgetItem *parent, int column = 0)
    {
        QStringList list;
        for (int i = 0; i < parent->childCount(); ++i)
            list << parent->child(i)->text(column);
        return list;
    }
    QStringList column(QTableWidget *t, int col)
    {
        QStringList list;
        for (int r = 0; r < t->rowCount(); ++r)
            list << t->item(r, col)->text();
        return list;
    }
    // Gives the first place with that name, or null. The tests use the result without a check, so
    // they have to ask for a place that is in the tree.
    QTreeWidgetItem *place(PlaceManagerWidget &w, const QString &name)
    {
        for (int i = 0; i < w.rootItem()->childCount(); ++i)
            if (w.rootItem()->child(i)->text(0) == name)
                return w.rootItem()->child(i);
        return nullptr;
    }
    // Compares the name column. The -1 for a missing name is itself a checked result after a
    // delete.
    int rowOf(QTableWidget *t, const QString &name)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 2)->text() == name)
                return r;
        return -1;
    }
    // Finds the row afresh by name, so sorting or removed rows do not matter. The name must be in
    // the table, since row -1 has no item to tick.
    void tick(QTableWidget *t, const QString &name) { t->item(rowOf(t, name), 0)->setCheckState(Qt::Checked); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstPlaceManagerWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // Place numbers 1 and 7 leave a gap, and both places are linked to user 0. W1 and M10 are
    // assigned, the others are free. Matrix 10 is inserted before 9, while the page is expected to
    // list M9 first.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, '场所_1'), (7, '场所_7');"
                       "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 1), (0, 7);"
                       "INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'W1', 1), (2, 'W2', 0), (3, 'W3', 0);"
                       "INSERT INTO dp_matrix (id, name, place_id) VALUES (10, 'M10', 7), (9, 'M9', 0);"));
    m_notifier.reset(new RecordingNotifier);
    // Installed before a test builds the page, so that its messages and questions are recorded
    // instead of waiting for a user.
    m_notifier->install();
    UIData::getInstance()->m_currentUserId = 0;
    // Tests check this flag both ways: true after an edit, and still false after dialogs in which
    // nothing was changed.
    UIData::getInstance()->m_dataChanged = false;
}

void TstPlaceManagerWidget::cleanup()
{
    UIData::getInstance()->m_currentUserId = -1;
    m_notifier.reset();
    m_db.reset();
}

void TstPlaceManagerWidget::formAndTree()
{
    PlaceManagerWidget w;
    QCOMPARE(w.size(), QSize(1160, 592));
    QCOMPARE(w.objectName(), QStringLiteral("PlaceManagerWidget"));
    QCOMPARE(button(w, "genWallBtn")->text(), QStringLiteral("管理拼接大屏"));
    QCOMPARE(button(w, "genMatrixBtn")->text(), QStringLiteral("管理矩阵组"));
    QCOMPARE(button(w, "addBtn")->text(), QStringLiteral("添加 >>"));
    QCOMPARE(button(w, "addPlaceBtn")->text(), QStringLiteral("新增场所"));
    QCOMPARE(button(w, "placeManagerBtn")->text(), QStringLiteral("场所管理"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("wallListLabel"))->text(), QStringLiteral("大屏列表"));

    QTableWidget *t = table(w);
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "ID", "名称", "类型"}));
    // Matrices first, then walls, each in stored order.
    QCOMPARE(column(t, 2), (QStringList{"M9", "M10", "W1", "W2", "W3"}));
    QCOMPARE(column(t, 3), (QStringList{"矩阵", "矩阵", "拼接屏", "拼接屏", "拼接屏"}));
    // The type column carries the kind as a number beside its text: 0 for a matrix, 1 for a wall.
    QCOMPARE(t->item(0, 3)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(t->item(2, 3)->data(Qt::UserRole).toInt(), 1);
    // The id column holds the numeric id in the user role. Adding to a place works from this
    // value, as assignRefusals() shows by changing it.
    QCOMPARE(t->item(2, 1)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(t->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(t->rowHeight(0), 22);

    QTreeWidgetItem *root = w.rootItem();
    QCOMPARE(root->text(0), QStringLiteral("场所"));
    QCOMPARE(texts(root), (QStringList{"场所_1", "场所_7"}));
    QCOMPARE(texts(root, 1), (QStringList{"(ID: 1)", "(ID: 7)"}));
    QVERIFY(root->child(0)->isExpanded());
    // The editable flag is what lets a user rename a place directly in the tree.
    QVERIFY(root->child(0)->flags() & Qt::ItemIsEditable);
    QCOMPARE(texts(root->child(0)), QStringList{"W1"});
    QCOMPARE(texts(root->child(0), 1), QStringList{"(Wall ID: 1)"});
    QCOMPARE(texts(root->child(1), 1), QStringList{"(Matrix ID: 10)"});
    // Tree items carry their kind and their depth. Level 2 marks a wall or matrix below a place,
    // so handlers can tell it from a place.
    QCOMPARE(root->child(1)->child(0)->data(0, PlaceManagerWidget::kKindRole).toInt(), 0);
    QCOMPARE(root->child(1)->child(0)->data(0, PlaceManagerWidget::kLevelRole).toInt(), 2);

    // A reload shows what the database holds now, once.
    QVERIFY(m_db->exec("UPDATE dp_wall SET place_id = 7 WHERE id = 2"));
    w.reloadPage();
    // The root pointer fetched before the reload is still used here, so the reload must keep the
    // root item and refill what is below it. W2 now follows M10, matrices before walls.
    QCOMPARE(texts(root->child(1)), (QStringList{"M10", "W2"}));
    QCOMPARE(t->rowCount(), 5);
    // The count is 1 after one explicit reload, so the first load in the constructor is not
    // included.
    QCOMPARE(w.reloadCount(), 1);
}

void TstPlaceManagerWidget::newPlaceTakesTheNextNumber()
{
    PlaceManagerWidget w;
    button(w, "addPlaceBtn")->click();
    // The highest number in the existing names is 7, so the new place gets 8 and is appended last.
    QCOMPARE(texts(w.rootItem()), (QStringList{"场所_1", "场所_7", "场所_8"}));
    QTreeWidgetItem *item = w.rootItem()->child(2);
    // The id is 8 as well, but for its own reason: it follows the highest stored id, not the
    // number in the name.
    QCOMPARE(item->text(1), QStringLiteral("(ID: 8)"));
    // Places loaded from the database come up expanded; one just added starts collapsed.
    QVERIFY(!item->isExpanded());
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 8"), QStringLiteral("场所_8"));
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

void TstPlaceManagerWidget::renameStoresTheName()
{
    PlaceManagerWidget w;
    // setText() makes the tree emit itemChanged, as a finished edit by the user does, so the name
    // is already stored when the call returns.
    w.rootItem()->child(1)->setText(0, QStringLiteral("大厅"));
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 7"), QStringLiteral("大厅"));
    // A wall item's text is not a place name.
    w.rootItem()->child(0)->child(0)->setText(0, QStringLiteral("x"));
    // Wall 1 sits in place 1. A handler that took the id without looking at the level would rename
    // the place, so both tables are checked.
    QCOMPARE(m_db->value("SELECT name FROM dp_wall WHERE id = 1"), QStringLiteral("W1"));
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 1"), QStringLiteral("场所_1"));
}

void TstPlaceManagerWidget::renameRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "场所名称不能为空";
    // Blanks are treated as an empty name, with the same message.
    QTest::newRow("blanks only") << "   " << "场所名称不能为空";
    // Place 7 is asked to take the name of place 1. The message quotes the name that is taken.
    QTest::newRow("another place's name") << "场所_1" << "场所名称\"场所_1\"已被另一个场所使用";
    // One byte per letter makes 256 bytes, one over the limit.
    QTest::newRow("256 bytes") << QString(256, 'p') << "场所名称不能超过255个字节";
    // 86 characters would fit a limit counted in characters. At three bytes each they make 258,
    // which shows that UTF-8 bytes are counted.
    QTest::newRow("86 chinese: 258 bytes") << QString(86, QChar(0x5385)) << "场所名称不能超过255个字节";
}

void TstPlaceManagerWidget::renameRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    PlaceManagerWidget w;
    QTreeWidgetItem *item = w.rootItem()->child(1);
    item->setText(0, name);
    // Waited for, because the message may come through the event loop after setText() has
    // returned.
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    // Nothing stored, nothing cut, and the tree shows the stored name again.
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 7"), QStringLiteral("场所_7"));
    QCOMPARE(item->text(0), QStringLiteral("场所_7"));
    // The longest name that fits is stored whole.
    item->setText(0, QString(85, QChar(0x5385)));
    // 85 characters of three bytes are exactly 255, so the limit itself is still accepted.
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 7"), QString(85, QChar(0x5385)));
    // Gives a late message the chance to arrive. The count staying at 1 shows that neither putting
    // the old name back nor the valid rename raised another.
    QCoreApplication::processEvents();
    QCOMPARE(m_notifier->texts().size(), 1);
}

void TstPlaceManagerWidget::assignAndConflict()
{
    PlaceManagerWidget w;
    QTableWidget *t = table(w);
    // The current tree item is the target of the add button.
    tree(w)->setCurrentItem(place(w, "场所_7"));
    // W1 belongs to place 1; M10 is in place 7 already.
    for (const char *name : {"W1", "W2", "M10", "W3"})
        tick(t, QString::fromUtf8(name));
    button(w, "addBtn")->click();
    // W1 causes the message. M10, already in the target place, is no conflict and adds no message
    // of its own.
    QTRY_COMPARE(m_notifier->texts(), QStringList{"大屏已经有所属场所，无法把一个大屏分配到多个场所！"});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // M10 is listed once although it was ticked too. W3 comes after W1 in the table and is still
    // assigned, so the conflict did not stop the run.
    QCOMPARE(texts(place(w, "场所_7")), (QStringList{"M10", "W2", "W3"}));
    QCOMPARE(texts(place(w, "场所_1")), QStringList{"W1"});
    QCOMPARE(m_db->column("SELECT place_id FROM dp_wall ORDER BY id"), (QStringList{"1", "7", "7"}));
    // Ticks are left as they were after adding.
    QCOMPARE(t->item(rowOf(t, "W2"), 0)->checkState(), Qt::Checked);
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

void TstPlaceManagerWidget::assignRefusals_data()
{
    QTest::addColumn<bool>("selectPlace");
    QTest::addColumn<QString>("message");
    QTest::newRow("no place chosen") << false << "请先选择场所，然后再添加。";
    QTest::newRow("unknown wall") << true << "大屏不存在，请检查数据是否正常！";
}

void TstPlaceManagerWidget::assignRefusals()
{
    QFETCH(bool, selectPlace);
    QFETCH(QString, message);
    PlaceManagerWidget w;
    QTableWidget *t = table(w);
    // The root item is selected but is not a place, so it counts as no choice.
    if (selectPlace)
        tree(w)->setCurrentItem(place(w, "场所_7"));
    else
        tree(w)->setCurrentItem(w.rootItem());
    // A row whose id no wall has (the table and the cache disagree), then a
    // row that could be assigned: the assignment stops at the first.
    t->item(rowOf(t, "W2"), 1)->setData(Qt::UserRole, 99);
    tick(t, "W2");
    tick(t, "W3");
    button(w, "addBtn")->click();
    // The changed row is ticked in both cases. With no place chosen the message is about the
    // place, so that check comes before the walls are looked at.
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    // W3 was free and ticked, yet stays at 0 in both cases, as nothing after the refusal is
    // assigned.
    QCOMPARE(m_db->column("SELECT place_id FROM dp_wall ORDER BY id"), (QStringList{"1", "0", "0"}));
    QCOMPARE(texts(place(w, "场所_7")), QStringList{"M10"});
}

void TstPlaceManagerWidget::deleteFromTree_data()
{
    QTest::addColumn<QString>("target"); // "root", a place name or a wall name
    QTest::addColumn<QStringList>("placesLeft");
    QTest::addColumn<QStringList>("wallPlaces");
    // The matrix places joined in id order, M9 before M10: "0,7" means M9 is free and M10 is in
    // place 7.
    QTest::addColumn<QString>("matrixPlaces");
    // Deleting from the root removes the places and sets their walls and matrices free.
    QTest::newRow("root: every place") << "root" << QStringList() << QStringList{"0", "0", "0"} << "0,0";
    QTest::newRow("one place") << "场所_1" << QStringList{"7"} << QStringList{"0", "0", "0"} << "0,7";
    // Deleting a wall item takes the wall out of its place. The wall itself and both places
    // remain.
    QTest::newRow("a wall item") << "W1" << QStringList{"1", "7"} << QStringList{"0", "0", "0"} << "0,7";
}

void TstPlaceManagerWidget::deleteFromTree()
{
    QFETCH(QString, target);
    QFETCH(QStringList, placesLeft);
    QFETCH(QStringList, wallPlaces);
    QFETCH(QString, matrixPlaces);
    PlaceManagerWidget w;
    QTreeWidgetItem *item = w.rootItem();
    if (target == "W1")
        item = place(w, "场所_1")->child(0);
    else if (target != "root")
        item = place(w, target);
    // The delete button acts on the current item, so its level decides between all places, one
    // place and one wall.
    tree(w)->setCurrentItem(item);
    // Unanswered (Enter) first: nothing changes.
    button(w, "deletePlaceBtn")->click();
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place"), QStringLiteral("2"));
    QCOMPARE(m_notifier->boxes.last().text, QStringLiteral("确定删除吗?"));

    // The reply has to be queued before the click, since the question is asked and answered inside
    // it.
    m_notifier->answerNext(Notifier::Yes);
    button(w, "deletePlaceBtn")->click();
    QCOMPARE(m_db->column("SELECT id FROM dp_place ORDER BY id"), placesLeft);
    QCOMPARE(m_db->column("SELECT place_id FROM dp_wall ORDER BY id"), wallPlaces);
    QCOMPARE(m_db->column("SELECT place_id FROM dp_matrix ORDER BY id").join(','), matrixPlaces);
    // Walls and matrices stay in the table, whatever went from the tree.
    QCOMPARE(table(w)->rowCount(), 5);
    // No places are left after deleting the root, both after deleting the wall item, and one after
    // deleting a single place.
    QCOMPARE(w.rootItem()->childCount(), target == "root" ? 0 : target == "W1" ? 2 : 1);
    if (target == "W1")
        QCOMPARE(place(w, "场所_1")->childCount(), 0);
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

void TstPlaceManagerWidget::deleteTickedWalls()
{
    // One node per wall, so each device should hear about its own wall and not about the other.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_node (ip, wall_id) VALUES ('127.0.0.2', 2), ('127.0.0.3', 3);"));
    FakeJsonDevice a(QHostAddress(QStringLiteral("127.0.0.2")), 6004);
    FakeJsonDevice b(QHostAddress(QStringLiteral("127.0.0.3")), 6004);
    QVERIFY(a.start());
    QVERIFY(b.start());
    PlaceManagerWidget w;
    QTableWidget *t = table(w);
    // Two adjacent rows: the second moves up when the first goes.
    tick(t, "W2");
    tick(t, "W3");
    m_notifier->answerNext(Notifier::Yes);
    button(w, "deleteWallBtn")->click();
    // No is the default button, so pressing Enter at the question does not delete.
    QCOMPARE(m_notifier->boxes.first().defaultButton, int(Notifier::No));
    // W2 and W3 were in rows 3 and 4. Once row 3 is removed, W3 sits in row 3, and a loop that
    // went on to row 4 would miss it.
    QCOMPARE(column(t, 2), (QStringList{"M9", "M10", "W1"}));
    QCOMPARE(m_db->column("SELECT id FROM dp_wall"), QStringList{"1"});
    QTRY_COMPARE(a.commands(), QStringList{"deletewall"});
    QTRY_COMPARE(b.commands(), QStringList{"deletewall"});
    QCOMPARE(b.received().first().object().value("id").toInt(), 3);
    // Both deletes together lead to a single reload.
    QCOMPARE(w.reloadCount(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

// The database first: a wall or matrix whose delete is refused keeps its
// row, its nodes are not told, and the page says so; the others go.
void TstPlaceManagerWidget::aRefusedDeleteKeepsItsRowAndTellsNoNode_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QByteArray>("left");
    // The trigger makes SQLite abort the delete of wall 2 and lets wall 3 go. Both walls use the
    // same node, so one device sees whatever is sent for either.
    QTest::newRow("wall")
        << QByteArray("INSERT INTO dp_wall_node (ip, wall_id) VALUES ('127.0.0.2', 2), ('127.0.0.2', 3);"
                      "CREATE TRIGGER refuse BEFORE DELETE ON dp_wall WHEN old.id = 2 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
        << "W2" << "W3" << QByteArray("SELECT group_concat(id) FROM dp_wall WHERE id > 1");
    // The same with matrices: 9 is refused and 10 deleted, both with an output on the shared node.
    QTest::newRow("matrix")
        << QByteArray("INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (9, '127.0.0.2', 0), (10, '127.0.0.2', 0);"
                      "CREATE TRIGGER refuse BEFORE DELETE ON dp_matrix WHEN old.id = 9 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
        << "M9" << "M10" << QByteArray("SELECT group_concat(id) FROM dp_matrix");
}

void TstPlaceManagerWidget::aRefusedDeleteKeepsItsRowAndTellsNoNode()
{
    QFETCH(QByteArray, setup);
    QFETCH(QString, refused);
    QFETCH(QString, deleted);
    QFETCH(QByteArray, left);
    // Runs on top of the rows from init(), and the trigger is in place before the page tries to
    // delete.
    QVERIFY(m_db->exec(setup));
    FakeJsonDevice node(QHostAddress(QStringLiteral("127.0.0.2")), 6004);
    QVERIFY(node.start());
    PlaceManagerWidget w;
    QTableWidget *t = table(w);
    // The refused one comes first in the table: had it been told, its
    // datagram would come first.
    tick(t, refused);
    tick(t, deleted);
    m_notifier->answerNext(Notifier::Yes);
    // Created just before the click, so that it counts the plans ended by this delete.
    QSignalSpy ended(PollManager::getInstance(), &PollManager::signalEndWallPlan);
    button(w, "deleteWallBtn")->click();
    // Only the deleted one's polling plan is stopped.
    QCOMPARE(ended.size(), 1);
    // The second signal argument is the id. mid(1) drops the letter of the name, so "W3" gives 3
    // and "M10" gives 10.
    QCOMPARE(ended.first().at(1).toInt(), deleted.mid(1).toInt());
    QVERIFY(rowOf(t, refused) >= 0);
    QCOMPARE(rowOf(t, deleted), -1);
    // The query leaves out W1, which is not part of the test. What remains is the refused id
    // alone, 2 for the wall and 9 for the matrix.
    QCOMPARE(m_db->value(left), refused.mid(1));
    QTRY_VERIFY(node.count() >= 1);
    QCOMPARE(node.received().first().object().value("id").toInt(), deleted.mid(1).toInt());
    // The question comes first, then one failure message that names the refused wall or matrix.
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"确定删除吗?", QString::fromUtf8("删除失败：") + refused}));
}

void TstPlaceManagerWidget::headerTicksAndSorts()
{
    PlaceManagerWidget w;
    QTableWidget *t = table(w);
    QHeaderView *header = t->horizontalHeader();
    auto ticked = [t] {
        int n = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            n += t->item(r, 0)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    };
    // The header signal is emitted directly, which spares working out mouse positions. Section 0
    // ticks all five rows, and a second click clears them.
    emit header->sectionClicked(0);
    QCOMPARE(ticked(), 5);
    emit header->sectionClicked(0);
    QCOMPARE(ticked(), 0);
    emit header->sectionClicked(2);
    // Names are compared as text, character by character, so "M10" comes before "M9".
    QCOMPARE(column(t, 2), (QStringList{"M10", "M9", "W1", "W2", "W3"}));
    emit header->sectionClicked(2);
    // A second click on the same section reverses the order.
    QCOMPARE(column(t, 2), (QStringList{"W3", "W2", "W1", "M9", "M10"}));
}

void TstPlaceManagerWidget::dialogsOpenModal()
{
    PlaceManagerWidget w;
    // Dialogs take nine tenths of the screen in both directions: 1600 by 900 gives 1440 by 810.
    GlobalData::getInstance()->m_screenWidth = 1600;
    GlobalData::getInstance()->m_screenHeight = 900;
    QSize seen;
    // The first function opens the dialog and the second inspects it while it is open. The size is
    // copied out so that it can be compared after the dialog has closed.
    QVERIFY(withModal<CreateScreenDlg>([&] { button(w, "genWallBtn")->click(); },
                                       [&](CreateScreenDlg *d) { seen = d->size(); }));
    QCOMPARE(seen, QSize(1440, 810));
    // The page reloads after the dialog closes, even though nothing was changed in it.
    QCOMPARE(w.reloadCount(), 1);
    QVERIFY(withModal<GenMatrixWallDlg>([&] { button(w, "genMatrixBtn")->click(); },
                                        [&](GenMatrixWallDlg *d) { seen = d->size(); }));
    QCOMPARE(seen, QSize(1440, 810));
    QCOMPARE(w.reloadCount(), 2);
    // Nothing changed in either dialog.
    QVERIFY(!UIData::getInstance()->m_dataChanged);
    // The handler is empty because the check is just that this button opens this type of dialog.
    QVERIFY(withModal<PlaceSourceDlg>([&] { button(w, "placeManagerBtn")->click(); }, [](PlaceSourceDlg *) {}));
    // GlobalData outlives the test, so the smaller screen size is not left in it.
    GlobalData::getInstance()->m_screenWidth = 1920;
    GlobalData::getInstance()->m_screenHeight = 1080;
}

// Sets up a full QApplication, which widgets need.
QTEST_MAIN(TstPlaceManagerWidget)
#include "tst_placemanagerwidget.moc"
