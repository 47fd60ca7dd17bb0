#include <QtTest>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "app/mytreewidget.h"
#include "db/uidata.h"
#include "sources/sourcegrouptreecontroller.h"
#include "sources/sourcegrouptreeview.h"
#include "video/streammodedlg.h"
#include "sources/sourceinfodlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

using V = SourceGroupTreeView;

namespace {
// "text[children...]" for the whole subtree.
QString describe(const QTreeWidgetItem *item)
{
    QString out = item->text(0);
    if (item->childCount() == 0)
        return out;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << describe(item->child(i));
    return out + QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
}

QTreeWidgetItem *find(QTreeWidgetItem *root, const QString &text)
{
    if (root->text(0) == text)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QTreeWidgetItem *hit = find(root->child(i), text))
            return hit;
    }
    return nullptr;
}

const char kTree[] = "信号列表[A[A1[s4] s3] B s1 s2]";
} // namespace

class TstSourceGroupTreeView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshDatabase();
    void builtTree();
    void newGroups();
    void newGroupThatCannotBeStored();
    void rename_data();
    void rename();
    void renameTopItem();
    void moves();
    void moveThatCannotBeStored();
    void deleteTickedGroup();
    void deleteOnlySources();
    void deleteAskedAndDeclined();
    void deleteRefusedWhileUsed_data();
    void deleteRefusedWhileUsed();
    void rebuildForgetsTicks();
    void contextMenu();
    void dragIntoAnotherGroup();
    void singleDeletes();
    void streamMode();
    void streamModeThatCannotBeStored();
    void properties();

private:
    void fixture();
    void build();
    QTreeWidgetItem *item(const QString &text) { return find(m_view->topItem(), text); }
    QString tree() const { return describe(m_view->topItem()); }
    void tick(const QString &text) { item(text)->setCheckState(0, Qt::Checked); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<MyTreeWidget> m_tree;
    std::unique_ptr<SourceGroupTreeController> m_controller;
    std::unique_ptr<SourceGroupTreeView> m_view;
    int m_admin = -1;
};

void TstSourceGroupTreeView::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_admin = SourceGroupTreeController::lookUpUserId("admin");
    QVERIFY(m_admin >= 0);
    UIData::getInstance()->m_dataChanged = false;
}

void TstSourceGroupTreeView::cleanup()
{
    m_view.reset();
    m_tree.reset();
    m_controller.reset();
    m_notifier.reset();
    m_db.reset();
}

void TstSourceGroupTreeView::fixture()
{
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'A', 0), (2, 'B', 0), (3, 'A1', 1);"
                       "INSERT INTO dp_source (id, name, ip, group_id, sort, b_server, media_url, width, fps) VALUES"
                       " ('id1', 's1', '10.0.0.1', 0, 1, 0, 'u1', 1920, 60), ('id2', 's2', '10.0.0.2', 0, 2, 1, 'u2', 1280, 30),"
                       " ('id3', 's3', '10.0.0.3', 1, 3, 0, 'u3', 0, 0), ('id4', 's4', '10.0.0.4', 3, 4, 0, 'u4', 0, 0);"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 'id1'), (?1, 'id2'), (?1, 'id3'),"
                       " (?1, 'id4')",
                       {m_admin}));
}

void TstSourceGroupTreeView::build()
{
    m_tree.reset(new MyTreeWidget);
    V::applyTreeSettings(m_tree.get());
    m_controller.reset(new SourceGroupTreeController(m_admin));
    m_view.reset(new V(m_tree.get(), m_controller.get(), m_tree.get()));
    m_view->initTree();
}

void TstSourceGroupTreeView::freshDatabase()
{
    build();
    QCOMPARE(m_tree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = m_view->topItem();
    QCOMPARE(tree(), QStringLiteral("信号列表"));
    QCOMPARE(top->data(0, SourceTreeItem::IdRole).toInt(), 0);
    QCOMPARE(top->data(0, SourceTreeItem::LevelRole).toInt(), 0);
    QCOMPARE(top->data(0, SourceTreeItem::SortRole).toLongLong(), 0);
    QCOMPARE(top->checkState(0), Qt::Unchecked);
    QVERIFY(top->isExpanded());
    QVERIFY(top->flags() & Qt::ItemIsDropEnabled);
    QVERIFY(!(top->flags() & Qt::ItemIsDragEnabled));
    QCOMPARE(m_tree->columnCount(), 2);
    QCOMPARE(m_tree->columnWidth(0), 500);
    QVERIFY(m_tree->isHeaderHidden());
    QCOMPARE(m_tree->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TstSourceGroupTreeView::builtTree()
{
    fixture();
    // Another user's source is not listed.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, group_id) VALUES ('other', 'x', 0)"));
    build();
    QCOMPARE(tree(), QString::fromUtf8(kTree));
    QTreeWidgetItem *s2 = item("s2");
    QCOMPARE(s2->text(1), QStringLiteral("SS(10.0.0.2)"));
    QCOMPARE(item("s1")->text(1), QStringLiteral("10.0.0.1"));
    QCOMPARE(s2->foreground(1).color(), QColor(Qt::gray));
    QCOMPARE(s2->data(0, SourceTreeItem::IdRole).toString(), QStringLiteral("id2"));
    QCOMPARE(s2->data(0, SourceTreeItem::LevelRole).toInt(), 1);
    QCOMPARE(s2->data(0, SourceTreeItem::SortRole).toLongLong(), 2);
    QCOMPARE(s2->data(0, SourceTreeItem::NameRole).toString(), QStringLiteral("s2"));
    QCOMPARE(s2->data(0, SourceTreeItem::IpRole).toString(), QStringLiteral("10.0.0.2"));
    QCOMPARE(s2->data(0, SourceTreeItem::MainUrlRole).toString(), QStringLiteral("u2"));
    QCOMPARE(s2->data(0, SourceTreeItem::WidthRole).toInt(), 1280);
    QCOMPARE(s2->data(0, SourceTreeItem::FpsRole).toInt(), 30);
    QVERIFY(s2->flags() & Qt::ItemIsDragEnabled);
    QVERIFY(!(s2->flags() & Qt::ItemIsDropEnabled));
    QVERIFY(!s2->icon(0).isNull());
    QTreeWidgetItem *a = item("A");
    QCOMPARE(a->data(0, SourceTreeItem::IdRole).toInt(), 1);
    QCOMPARE(a->data(0, SourceTreeItem::LevelRole).toInt(), 0);
    QVERIFY(a->flags() & Qt::ItemIsDropEnabled);
    QVERIFY(a->flags() & Qt::ItemIsAutoTristate);
    QVERIFY(!a->icon(0).isNull());
    QCOMPARE(m_controller->sources().size(), 4);
}

void TstSourceGroupTreeView::newGroups()
{
    build();
    m_tree->setCurrentItem(m_view->topItem());
    m_view->addSrcGroup();
    m_view->addSrcGroup();
    QCOMPARE(tree(), QStringLiteral("信号列表[未定义分组_0 未定义分组_1]"));
    QCOMPARE(m_db->rows("SELECT id, name, parent_id FROM dp_sourcegroup ORDER BY id"),
             (QList<QStringList>{{"1", "未定义分组_0", "0"}, {"2", "未定义分组_1", "0"}}));
    QVERIFY(UIData::getInstance()->m_dataChanged);
    QCOMPARE(item("未定义分组_1")->sizeHint(0), QSize(120, 30));
    QVERIFY(m_notifier->boxes.isEmpty());

    // A sibling ending in 7 counts, one ending in a letter does not; with a
    // source current the group goes into the source's group, before its
    // first source.
    cleanup();
    init();
    fixture();
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (8, '未定义分组_7', 1),"
                       " (9, '未定义分组_x', 1)"));
    build();
    m_tree->setCurrentItem(item("s3"));
    m_view->addSrcGroup();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] 未定义分组_7 未定义分组_x 未定义分组_8 s3] B s1 s2]"));
    QCOMPARE(m_db->rows("SELECT id, parent_id FROM dp_sourcegroup WHERE name = '未定义分组_8'"),
             (QList<QStringList>{{"10", "1"}}));
    // Without a current item the group goes to the top of the tree, before
    // its sources.
    m_tree->setCurrentItem(nullptr);
    m_view->addSrcGroup();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] 未定义分组_7 未定义分组_x 未定义分组_8 s3] B 未定义分组_0 s1 s2]"));
    QCOMPARE(m_db->rows("SELECT id, parent_id FROM dp_sourcegroup WHERE name = '未定义分组_0'"),
             (QList<QStringList>{{"11", "0"}}));
}

void TstSourceGroupTreeView::newGroupThatCannotBeStored()
{
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_sourcegroup BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    build();
    m_tree->setCurrentItem(m_view->topItem());
    m_view->addSrcGroup();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"保存失败"});
    QCOMPARE(tree(), QStringLiteral("信号列表"));
    QVERIFY(!UIData::getInstance()->m_dataChanged);
}

void TstSourceGroupTreeView::rename_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer"); // null: cancelled
    QTest::addColumn<QByteArray>("failingWrite");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    const QString longName = QString(22, QChar(0x4E2D));
    QTest::newRow("source") << "s1" << "Lobby" << QByteArray() << "Lobby" << "Lobby" << QString();
    QTest::newRow("group") << "A1" << "Hall" << QByteArray() << "Hall" << "Hall" << QString();
    QTest::newRow("63 bytes") << "s1" << QString(21, QChar(0x4E2D)) << QByteArray() << QString(21, QChar(0x4E2D))
                              << QString(21, QChar(0x4E2D)) << QString();
    QTest::newRow("source name over 63 bytes") << "s1" << longName << QByteArray() << "s1" << "s1"
                                               << "名称不能超过63个字节";
    QTest::newRow("group name over 63 bytes") << "A1" << longName << QByteArray() << "A1" << "A1"
                                              << "名称不能超过63个字节";
    QTest::newRow("empty") << "s1" << "" << QByteArray() << "s1" << "s1" << "名称不能为空";
    QTest::newRow("cancelled") << "s1" << QString() << QByteArray() << "s1" << "s1" << QString();
    QTest::newRow("source write fails") << "s1" << "Lobby" << QByteArray("UPDATE OF name ON dp_source") << "s1"
                                        << "s1" << "保存失败";
    QTest::newRow("group write fails") << "A1" << "Hall" << QByteArray("UPDATE ON dp_sourcegroup") << "A1" << "A1"
                                       << "保存失败";
}

void TstSourceGroupTreeView::rename()
{
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(QByteArray, failingWrite);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    fixture();
    if (!failingWrite.isEmpty())
        QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE " + failingWrite + " BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    build();
    QTreeWidgetItem *it = item(target);
    m_tree->setCurrentItem(it);
    if (!answer.isNull())
        m_notifier->answerNextText(answer);
    m_view->renameItem();
    QCOMPARE(m_notifier->textRequests.size(), 1);
    QCOMPARE(m_notifier->textRequests.first().title, QStringLiteral("重命名"));
    QCOMPARE(m_notifier->textRequests.first().label, QStringLiteral("请输入名称"));
    QCOMPARE(m_notifier->textRequests.first().text, target);
    QCOMPARE(it->text(0), shown);
    const bool isGroup = V::isGroup(it);
    const QString storedName = isGroup ? m_db->value("SELECT name FROM dp_sourcegroup WHERE id = 3")
                                       : m_db->value("SELECT name FROM dp_source WHERE id = 'id1'");
    QCOMPARE(storedName, stored);
    if (!isGroup)
        QCOMPARE(it->data(0, SourceTreeItem::NameRole).toString(), shown);
    else if (stored != target)
        QCOMPARE(m_db->value("SELECT parent_id FROM dp_sourcegroup WHERE id = 3"), QStringLiteral("1"));
    QCOMPARE(UIData::getInstance()->m_dataChanged, stored != target);
    if (message.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY(m_notifier->boxes.isEmpty());
    } else {
        QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    }
}

void TstSourceGroupTreeView::renameTopItem()
{
    build();
    m_tree->setCurrentItem(m_view->topItem());
    m_view->renameItem();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"该分组无法重命名"});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QVERIFY(m_notifier->textRequests.isEmpty());
    // Without a current item: nothing at all.
    m_tree->setCurrentItem(nullptr);
    m_view->renameItem();
    QCoreApplication::processEvents();
    QCOMPARE(m_notifier->boxes.size(), 1);
}

void TstSourceGroupTreeView::moves()
{
    fixture();
    build();
    m_tree->setCurrentItem(item("A"));
    m_view->prevToItem();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"分组无法移动"});

    m_tree->setCurrentItem(item("s2"));
    m_view->prevToItem();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] s3] B s2 s1]"));
    QCOMPARE(m_tree->currentItem(), item("s2"));
    QCOMPARE(m_db->rows("SELECT id, sort FROM dp_source WHERE id IN ('id1', 'id2') ORDER BY id"),
             (QList<QStringList>{{"id1", "2"}, {"id2", "1"}}));
    QCOMPARE(item("s2")->data(0, SourceTreeItem::SortRole).toLongLong(), 1);
    QCOMPARE(item("s1")->data(0, SourceTreeItem::SortRole).toLongLong(), 2);
    QVERIFY(UIData::getInstance()->m_dataChanged);

    // The first source stays after the groups; the last one cannot go down.
    UIData::getInstance()->m_dataChanged = false;
    m_view->prevToItem();
    m_tree->setCurrentItem(item("s1"));
    m_view->nextToItem();
    m_tree->setCurrentItem(item("s3"));
    m_view->prevToItem();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] s3] B s2 s1]"));
    QCOMPARE(m_db->rows("SELECT id, sort FROM dp_source ORDER BY id"),
             (QList<QStringList>{{"id1", "2"}, {"id2", "1"}, {"id3", "3"}, {"id4", "4"}}));
    QVERIFY(!UIData::getInstance()->m_dataChanged);
    // After a rebuild the stored order shows the move.
    m_view->reloadTree();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] s3] B s2 s1]"));
    QCOMPARE(m_notifier->boxes.size(), 1);
}

void TstSourceGroupTreeView::moveThatCannotBeStored()
{
    fixture();
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE OF sort ON dp_source WHEN NEW.id = 'id1'"
                       " BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    build();
    m_tree->setCurrentItem(item("s2"));
    m_view->prevToItem();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"保存失败"});
    QCOMPARE(tree(), QString::fromUtf8(kTree));
    QCOMPARE(item("s2")->data(0, SourceTreeItem::SortRole).toLongLong(), 2);
    QCOMPARE(m_db->column("SELECT sort FROM dp_source WHERE id IN ('id1', 'id2') ORDER BY id"),
             (QStringList{"1", "2"}));
}

void TstSourceGroupTreeView::deleteTickedGroup()
{
    fixture();
    build();
    QSignalSpy sourceChange(m_view.get(), &V::signalSourceChange);
    QSignalSpy nodeChange(m_view.get(), &V::signalSourceNodeChange);
    tick("A");
    QList<int> groups = m_view->checkedGroupIds();
    std::sort(groups.begin(), groups.end());
    QCOMPARE(groups, (QList<int>{1, 3}));
    QCOMPARE(m_view->checkedSourceIds().size(), 2);
    m_notifier->answerNext(Notifier::Yes);
    m_view->deleteItem();
    QCOMPARE(m_notifier->texts(), QStringList{"确定删除吗?"});
    QCOMPARE(m_notifier->boxes.first().buttons, int(Notifier::Yes | Notifier::No));
    QCOMPARE(m_notifier->boxes.first().defaultButton, int(Notifier::No));
    QCOMPARE(tree(), QStringLiteral("信号列表[B s1 s2]"));
    QCOMPARE(m_db->column("SELECT id FROM dp_sourcegroup"), QStringList{"2"});
    QCOMPARE(m_db->column("SELECT id FROM dp_source ORDER BY id"), (QStringList{"id1", "id2"}));
    QCOMPARE(m_controller->sources().size(), 2);
    QCOMPARE(nodeChange.size(), 1);
    QCOMPARE(sourceChange.size(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    QVERIFY(m_view->checkedSourceIds().isEmpty());
    QVERIFY(m_view->checkedGroupIds().isEmpty());
    QCOMPARE(m_view->topItem()->checkState(0), Qt::Unchecked);
}

void TstSourceGroupTreeView::deleteOnlySources()
{
    fixture();
    build();
    QSignalSpy sourceChange(m_view.get(), &V::signalSourceChange);
    QSignalSpy nodeChange(m_view.get(), &V::signalSourceNodeChange);
    // s3 leaves its group partly ticked (a group whose sources are all
    // ticked shows ticked, and goes with them).
    tick("s1");
    tick("s3");
    QCOMPARE(m_view->checkedSourceIds(), (QStringList{"id1", "id3"}));
    QVERIFY(m_view->checkedGroupIds().isEmpty());
    m_notifier->answerNext(Notifier::Yes);
    m_view->deleteItem();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4]] B s2]"));
    QCOMPARE(m_db->column("SELECT id FROM dp_source ORDER BY id"), (QStringList{"id2", "id4"}));
    QCOMPARE(sourceChange.size(), 1);
    QCOMPARE(nodeChange.size(), 0);
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

void TstSourceGroupTreeView::deleteAskedAndDeclined()
{
    fixture();
    build();
    tick("B");
    tick("s1");
    // Unanswered (Enter), the question deletes nothing.
    m_view->deleteItem();
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(tree(), QString::fromUtf8(kTree));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("4"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_sourcegroup"), QStringLiteral("3"));
    // Nothing ticked but the top item: nothing to ask.
    cleanup();
    init();
    build();
    tick("信号列表");
    m_view->deleteItem();
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstSourceGroupTreeView::deleteRefusedWhileUsed_data()
{
    QTest::addColumn<QByteArray>("use");
    QTest::addColumn<QString>("message");
    QTest::newRow("wall window") << QByteArray("INSERT INTO dp_wall_window (id, wall_id, source_id) VALUES (1, 1, 'id4')")
                                 << "该信源存在于屏组窗口，无法删除，请先移除屏组窗口!";
    QTest::newRow("wall audio") << QByteArray("INSERT INTO dp_wall_audiostate (wall_id, status, source_id)"
                                              " VALUES (1, 1, 'id4')")
                                << "该信源存在于屏组音频，无法删除，请先关闭屏组音频!";
    QTest::newRow("wall scene window") << QByteArray("INSERT INTO dp_wall_scene_window (id, wall_id, scene_id,"
                                                     " source_id) VALUES (1, 1, 1, 'id4')")
                                       << "该信源存在屏组场景，无法删除，请先移除屏组场景!";
    QTest::newRow("wall scene audio") << QByteArray("INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id,"
                                                    " source_id) VALUES (1, 1, 'id4')")
                                      << "该信源存在屏组场景，无法删除，请先移除屏组场景!";
    QTest::newRow("matrix window") << QByteArray("INSERT INTO dp_matrix_window (id, wall_id, ip, source_id)"
                                                 " VALUES (1, 1, '1.1.1.1', 'id4')")
                                   << "该信源存在于矩阵窗口，无法删除，请先移除矩阵窗口!";
    QTest::newRow("matrix audio") << QByteArray("INSERT INTO dp_matrix_audiostate (wall_id, ip, status, source_id)"
                                                " VALUES (1, '1.1.1.1', 1, 'id4')")
                                  << "该信源存在于矩阵音频，无法删除，请先关闭矩阵音频!";
    QTest::newRow("matrix scene window") << QByteArray("INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id,"
                                                       " ip, source_id) VALUES (1, 1, 1, '1.1.1.1', 'id4')")
                                         << "该信源存在矩阵场景，无法删除，请先移除矩阵场景!";
    QTest::newRow("matrix scene audio") << QByteArray("INSERT INTO dp_matrix_scene_audiostate (wall_id, scene_id,"
                                                      " ip, source_id) VALUES (1, 1, '1.1.1.1', 'id4')")
                                        << "该信源存在矩阵场景，无法删除，请先移除矩阵场景!";
}

void TstSourceGroupTreeView::deleteRefusedWhileUsed()
{
    QFETCH(QByteArray, use);
    QFETCH(QString, message);
    fixture();
    QVERIFY(m_db->exec(use));
    build();
    QSignalSpy sourceChange(m_view.get(), &V::signalSourceChange);
    // s4 is ticked through its group.
    tick("A");
    m_view->deleteItem();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(tree(), QString::fromUtf8(kTree));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("4"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_sourcegroup"), QStringLiteral("3"));
    QCOMPARE(sourceChange.size(), 0);
    // The single deletes refuse the same way.
    m_tree->setCurrentItem(item("s4"));
    m_view->onSrcItemDelAction();
    m_tree->setCurrentItem(item("A1"));
    m_view->onTopItemDelAction1();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{message, message, message}));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("4"));
}

void TstSourceGroupTreeView::rebuildForgetsTicks()
{
    fixture();
    build();
    tick("s1");
    tick("B");
    m_view->reloadTree();
    QCOMPARE(tree(), QString::fromUtf8(kTree));
    QCOMPARE(item("s1")->checkState(0), Qt::Unchecked);
    m_view->deleteItem();
    QVERIFY(m_notifier->boxes.isEmpty());
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("4"));
    // Ticks made after the rebuild count.
    tick("s1");
    m_notifier->answerNext(Notifier::Yes);
    m_view->deleteItem();
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("3"));
}

void TstSourceGroupTreeView::contextMenu()
{
    fixture();
    build();
    m_tree->resize(600, 400);
    m_tree->show();
    m_tree->expandAll();
    const QPoint topPos = m_tree->visualItemRect(m_view->topItem()).center();
    QVERIFY(!m_view->createContextMenu(topPos));
    QCOMPARE(m_tree->currentItem(), m_view->topItem());
    QVERIFY(!m_view->createContextMenu(QPoint(5, m_tree->viewport()->height() - 2)));
    for (const char *name : {"s1", "A1"}) {
        std::unique_ptr<QMenu> menu(m_view->createContextMenu(m_tree->visualItemRect(item(name)).center()));
        QVERIFY(menu);
        QCOMPARE(m_tree->currentItem(), item(name));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("重命名"));
        m_notifier->answerNextText(QStringLiteral("new ") + name);
        menu->actions().first()->trigger();
        QCOMPARE(item(QStringLiteral("new ") + name), m_tree->currentItem());
    }
}

void TstSourceGroupTreeView::dragIntoAnotherGroup()
{
    fixture();
    build();
    // What the tree does on a drop: the item goes to the end of the group,
    // then the tree reports it.
    QTreeWidgetItem *s1 = item("s1");
    QTreeWidgetItem *top = m_view->topItem();
    QTreeWidgetItem *a = item("A");
    top->removeChild(s1);
    a->addChild(s1);
    m_view->onMoveItem(s1, top, a);
    QCOMPARE(m_db->rows("SELECT group_id, sort FROM dp_source WHERE id = 'id1'"), (QList<QStringList>{{"1", "4"}}));
    QCOMPARE(s1->data(0, SourceTreeItem::SortRole).toLongLong(), 4);
    QCOMPARE(m_controller->sources().at(m_controller->indexOfSource("id1")).group_id, 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    m_view->reloadTree();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] s3 s1] B s2]"));
}

void TstSourceGroupTreeView::singleDeletes()
{
    fixture();
    build();
    QSignalSpy sourceChange(m_view.get(), &V::signalSourceChange);
    m_tree->setCurrentItem(item("s2"));
    m_notifier->answerNext(Notifier::Yes);
    m_view->onSrcItemDelAction();
    QCOMPARE(tree(), QStringLiteral("信号列表[A[A1[s4] s3] B s1]"));
    QCOMPARE(m_controller->indexOfSource("id2"), -1);
    QCOMPARE(sourceChange.size(), 1);

    m_tree->setCurrentItem(item("A"));
    m_notifier->answerNext(Notifier::Yes);
    m_view->onTopItemDelAction1();
    QCOMPARE(tree(), QStringLiteral("信号列表[B s1]"));
    QCOMPARE(m_db->column("SELECT id FROM dp_source"), QStringList{"id1"});

    m_tree->setCurrentItem(m_view->topItem());
    m_notifier->answerNext(Notifier::Yes);
    m_view->onTopItemDelAction1();
    QCOMPARE(tree(), QStringLiteral("信号列表"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("0"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_sourcegroup"), QStringLiteral("0"));
    QCOMPARE(sourceChange.size(), 3);
}

void TstSourceGroupTreeView::streamMode()
{
    fixture();
    build();
    QSignalSpy changed(m_view.get(), &V::signalSourceChange);
    m_view->changeSourceMode();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请勾选信号"});

    QCOMPARE(item("s1")->text(1), QStringLiteral("10.0.0.1"));
    QCOMPARE(item("s2")->text(1), QStringLiteral("SS(10.0.0.2)"));
    // Asked with the first ticked source's mode; both take the answer.
    tick("s2");
    tick("s3");
    int shown = -1;
    QVERIFY(withModal<StreamModeDlg>([this] { m_view->changeSourceMode(); },
                                     [&](StreamModeDlg *dlg) {
                                         shown = dlg->getStreamMode();
                                         QCOMPARE(dlg->findChild<QComboBox *>()->itemText(0), QStringLiteral("直连"));
                                         QCOMPARE(dlg->findChild<QComboBox *>()->itemText(1), QStringLiteral("转发"));
                                         dlg->setStreamMode(0);
                                         dlg->accept();
                                     }));
    QCOMPARE(shown, 1);
    QCOMPARE(item("s2")->text(1), QStringLiteral("10.0.0.2"));
    QCOMPARE(item("s3")->text(1), QStringLiteral("10.0.0.3"));
    QCOMPARE(m_db->column("SELECT b_server FROM dp_source WHERE id IN ('id2', 'id3') ORDER BY id"),
             (QStringList{"0", "0"}));
    QCOMPARE(changed.size(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);

    QVERIFY(withModal<StreamModeDlg>([this] { m_view->changeSourceMode(); },
                                     [&](StreamModeDlg *dlg) {
                                         shown = dlg->getStreamMode();
                                         dlg->setStreamMode(7);
                                         dlg->accept();
                                     }));
    QCOMPARE(shown, 0);
    QCOMPARE(item("s3")->text(1), QStringLiteral("SS(10.0.0.3)"));
    QCOMPARE(item("s3")->foreground(1).color(), QColor(Qt::gray));
    m_view->reloadTree();
    QCOMPARE(item("s2")->text(1), QStringLiteral("SS(10.0.0.2)"));
    QCOMPARE(item("s3")->text(1), QStringLiteral("SS(10.0.0.3)"));

    // Closing the dialog changes nothing.
    tick("s1");
    QVERIFY(withModal<StreamModeDlg>([this] { m_view->changeSourceMode(); },
                                     [&](StreamModeDlg *dlg) { dlg->setStreamMode(1); }));
    QCOMPARE(item("s1")->text(1), QStringLiteral("10.0.0.1"));
    QCOMPARE(changed.size(), 2);
}

void TstSourceGroupTreeView::streamModeThatCannotBeStored()
{
    fixture();
    build();
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE OF b_server ON dp_source WHEN OLD.id = 'id3' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    tick("s1");
    tick("s3");
    QVERIFY(withModal<StreamModeDlg>([this] { m_view->changeSourceMode(); },
                                     [&](StreamModeDlg *dlg) {
                                         dlg->setStreamMode(1);
                                         dlg->accept();
                                     }));
    QCOMPARE(item("s1")->text(1), QStringLiteral("SS(10.0.0.1)"));
    QCOMPARE(item("s3")->text(1), QStringLiteral("10.0.0.3"));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"保存失败"});
}

void TstSourceGroupTreeView::properties()
{
    fixture();
    build();
    m_view->showPropertyItem();
    m_tree->setCurrentItem(m_view->topItem());
    m_view->showPropertyItem();
    m_tree->setCurrentItem(item("A"));
    m_view->showPropertyItem();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请选择信号", "请选择信号", "请选择信号"}));
    m_tree->setCurrentItem(item("s2"));
    QVERIFY(withModal<SourceInfoDlg>([this] { m_view->showPropertyItem(); }, [](SourceInfoDlg *) {}));
}

QTEST_MAIN(TstSourceGroupTreeView)
#include "tst_sourcegrouptreeview.moc"
