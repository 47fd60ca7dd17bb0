#include <QtTest>

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include "app/iptablewidgetitem.h"
#include "app/moveswaptablewidget.h"
#include "app/mylistitemwidget.h"
#include "app/mytreewidget.h"
#include "app/numbertablewidgetitem.h"

namespace {
// The views' own drop handling, called as the view's viewport would. A real
// internal drag needs a window system; its data is built the view's own way.
class Table : public MoveSwapTableWidget
{
public:
    using MoveSwapTableWidget::MoveSwapTableWidget;
    using MoveSwapTableWidget::dropEvent;
};

class Tree : public MyTreeWidget
{
public:
    using MyTreeWidget::MyTreeWidget;
    using MyTreeWidget::dropEvent;
};

QStringList column(const QTableWidget &t, int c)
{
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << (t.item(r, c) ? t.item(r, c)->text() : QString("<none>"));
    return out;
}

QMimeData *ownData(QAbstractItemView *view)
{
    return view->model()->mimeData({view->currentIndex()});
}

QStringList childTexts(QTreeWidgetItem *parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

QTreeWidgetItem *groupItem(QTreeWidget *tree, const QString &text)
{
    auto *g = new QTreeWidgetItem(tree, {text});
    g->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    return g;
}

QTreeWidgetItem *leaf(QTreeWidgetItem *parent, const QString &text)
{
    auto *i = new QTreeWidgetItem(parent, {text});
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return i;
}
} // namespace

Q_DECLARE_METATYPE(QTreeWidgetItem *)

class TstItemViews : public QObject
{
    Q_OBJECT
private slots:
    void tableSetUp();
    void tableMoves_data();
    void tableMoves();
    void tableRefusesForeignData();
    void treeDrops();
    void treeRefusesCycles();
    void ipSorting_data();
    void ipSorting();
    void numberSorting();
    void listItemPress();
};

void TstItemViews::tableSetUp()
{
    MoveSwapTableWidget t;
    QVERIFY(t.dragEnabled());
    QCOMPARE(t.dragDropMode(), QAbstractItemView::InternalMove);
    QVERIFY(t.showDropIndicator());
    QCOMPARE(t.selectionBehavior(), QAbstractItemView::SelectRows);
}

void TstItemViews::tableMoves_data()
{
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("onto"); // -1: below the last row
    QTest::addColumn<QStringList>("order");

    QTest::newRow("onto the row below: one down") << 1 << 2 << QStringList{"A", "C", "B", "D"};
    QTest::newRow("onto the row above: one up") << 2 << 1 << QStringList{"A", "C", "B", "D"};
    QTest::newRow("below the last row: to the end") << 0 << -1 << QStringList{"B", "C", "D", "A"};
    QTest::newRow("onto itself: unchanged") << 1 << 1 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("first onto last") << 0 << 3 << QStringList{"B", "C", "D", "A"};
    QTest::newRow("last onto first") << 3 << 0 << QStringList{"D", "A", "B", "C"};
}

void TstItemViews::tableMoves()
{
    QFETCH(int, src);
    QFETCH(int, onto);
    QFETCH(QStringList, order);

    Table t;
    t.resize(300, 400);
    t.setColumnCount(2);
    t.setRowCount(4);
    const QStringList names{"A", "B", "C", "D"};
    for (int r = 0; r < 4; ++r) {
        t.setItem(r, 0, new QTableWidgetItem(names[r]));
        t.setItem(r, 1, new QTableWidgetItem(names[r].toLower()));
    }
    t.show();
    t.setCurrentCell(src, 0);
    const QPoint pos = onto >= 0 ? t.visualItemRect(t.item(onto, 0)).center()
                                 : QPoint(10, t.viewport()->height() - 5);
    QVERIFY(onto >= 0 || !t.itemAt(pos));
    std::unique_ptr<QMimeData> data(ownData(&t));
    QDropEvent drop(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    t.dropEvent(&drop);
    QCOMPARE(column(t, 0), order);
    QStringList lower;
    for (const QString &s : order)
        lower << s.toLower();
    QCOMPARE(column(t, 1), lower);
    // The moved row stays current, and the drop is not reported as a move
    // (the view would then clear the dragged cells).
    QCOMPARE(t.item(t.currentRow(), 0)->text(), names[src]);
    QVERIFY(!drop.isAccepted());
}

void TstItemViews::tableRefusesForeignData()
{
    Table t;
    t.setColumnCount(1);
    t.setRowCount(2);
    t.setItem(0, 0, new QTableWidgetItem("A"));
    t.setItem(1, 0, new QTableWidgetItem("B"));
    t.show();
    t.setCurrentCell(0, 0);
    QMimeData text;
    text.setText("dropped from elsewhere");
    QDropEvent drop(t.visualItemRect(t.item(1, 0)).center(), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    t.dropEvent(&drop);
    QCOMPARE(column(t, 0), (QStringList{"A", "B"}));

    // No current row: nothing to move.
    t.setCurrentCell(-1, -1);
    std::unique_ptr<QMimeData> data(t.model()->mimeData({t.model()->index(0, 0)}));
    QDropEvent drop2(t.visualItemRect(t.item(1, 0)).center(), Qt::MoveAction, data.get(), Qt::LeftButton,
                     Qt::NoModifier);
    t.dropEvent(&drop2);
    QCOMPARE(column(t, 0), (QStringList{"A", "B"}));
}

void TstItemViews::treeDrops()
{
    Tree tree;
    tree.resize(300, 400);
    QTreeWidgetItem *g1 = groupItem(&tree, "组 1");
    QTreeWidgetItem *g2 = groupItem(&tree, "组 2");
    QTreeWidgetItem *s1 = leaf(g1, "源 1");
    leaf(g1, "源 2");
    QTreeWidgetItem *s3 = leaf(g2, "源 3");
    auto *top = new QTreeWidgetItem(&tree, {"顶层"});
    top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    tree.expandAll();
    tree.show();
    qRegisterMetaType<QTreeWidgetItem *>();
    QSignalSpy moved(&tree, &MyTreeWidget::moveItem);

    auto dropOnto = [&](QTreeWidgetItem *item, QTreeWidgetItem *target) {
        tree.setCurrentItem(item);
        std::unique_ptr<QMimeData> data(ownData(&tree));
        QDropEvent drop(tree.visualItemRect(target).center(), Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        tree.dropEvent(&drop);
        return drop.isAccepted();
    };

    // Onto a group: into it, as its last child.
    g2->setExpanded(false);
    QVERIFY(!dropOnto(s1, g2));
    QCOMPARE(childTexts(g2), (QStringList{"源 3", "源 1"}));
    QCOMPARE(childTexts(g1), (QStringList{"源 2"}));
    QVERIFY(g2->isExpanded());
    QCOMPARE(tree.currentItem(), s1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<QTreeWidgetItem *>(), s1);
    QCOMPARE(moved.at(0).at(1).value<QTreeWidgetItem *>(), g1);
    QCOMPARE(moved.at(0).at(2).value<QTreeWidgetItem *>(), g2);

    // Onto an item of another group: into that group.
    dropOnto(s3, g1->child(0));
    QCOMPARE(childTexts(g1), (QStringList{"源 2", "源 3"}));
    QCOMPARE(moved.count(), 2);
    QCOMPARE(moved.at(1).at(1).value<QTreeWidgetItem *>(), g2);
    QCOMPARE(moved.at(1).at(2).value<QTreeWidgetItem *>(), g1);

    // Onto a top-level item that is no group: stays, and no parents reported.
    dropOnto(s3, top);
    QCOMPARE(s3->parent(), g1);
    QCOMPARE(moved.count(), 3);
    QCOMPARE(moved.at(2).at(0).value<QTreeWidgetItem *>(), s3);
    QCOMPARE(moved.at(2).at(1).value<QTreeWidgetItem *>(), nullptr);
    QCOMPARE(moved.at(2).at(2).value<QTreeWidgetItem *>(), nullptr);

    // A top-level item into a group.
    dropOnto(top, g1);
    QCOMPARE(top->parent(), g1);
    QCOMPARE(tree.topLevelItemCount(), 2);
    QCOMPARE(moved.at(3).at(1).value<QTreeWidgetItem *>(), nullptr);

    // Foreign data moves nothing.
    tree.setCurrentItem(top);
    QMimeData text;
    text.setText("x");
    QDropEvent drop(tree.visualItemRect(g2).center(), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    tree.dropEvent(&drop);
    QCOMPARE(top->parent(), g1);
    QCOMPARE(moved.count(), 4);

    // Nothing under the drop position: nothing happens.
    std::unique_ptr<QMimeData> data(ownData(&tree));
    QDropEvent nowhere(QPoint(5, tree.viewport()->height() - 3), Qt::MoveAction, data.get(), Qt::LeftButton,
                       Qt::NoModifier);
    QVERIFY(!tree.itemAt(nowhere.pos()));
    tree.dropEvent(&nowhere);
    QCOMPARE(moved.count(), 4);
}

void TstItemViews::treeRefusesCycles()
{
    Tree tree;
    tree.resize(300, 300);
    QTreeWidgetItem *outer = groupItem(&tree, "外");
    auto *inner = new QTreeWidgetItem(outer, {"内"});
    inner->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    QTreeWidgetItem *deep = leaf(inner, "深");
    tree.expandAll();
    tree.show();
    QSignalSpy moved(&tree, &MyTreeWidget::moveItem);
    for (QTreeWidgetItem *target : {outer, inner, deep}) {
        tree.setCurrentItem(outer);
        std::unique_ptr<QMimeData> data(ownData(&tree));
        QDropEvent drop(tree.visualItemRect(target).center(), Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        tree.dropEvent(&drop);
    }
    QCOMPARE(moved.count(), 0);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(inner->parent(), outer);
    QCOMPARE(deep->parent(), inner);
}

void TstItemViews::ipSorting_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("last part by value") << QStringList{"10.0.0.10", "10.0.0.9"} << QStringList{"10.0.0.9", "10.0.0.10"};
    QTest::newRow("first part by value") << QStringList{"10.0.0.1", "9.1.1.1"} << QStringList{"9.1.1.1", "10.0.0.1"};
    QTest::newRow("above 127 compares unsigned") << QStringList{"200.0.0.1", "100.0.0.1"}
                                                 << QStringList{"100.0.0.1", "200.0.0.1"};
    QTest::newRow("empty cell first") << QStringList{"1.2.3.4", ""} << QStringList{"", "1.2.3.4"};
}

void TstItemViews::ipSorting()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);

    QTableWidget t(texts.size(), 1);
    for (int r = 0; r < texts.size(); ++r)
        t.setItem(r, 0, new IPTableWidgetItem(texts[r]));
    t.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(column(t, 0), sorted);
    QCOMPARE(IPTableWidgetItem::sortKey("1.2.3.4"), quint32(0x01020304));
    QCOMPARE(IPTableWidgetItem::sortKey("255.255.255.255"), quint32(0xFFFFFFFF));
}

void TstItemViews::numberSorting()
{
    QTableWidget t(4, 1);
    const QStringList texts{"10", "x", "9", "-3"};
    for (int r = 0; r < texts.size(); ++r)
        t.setItem(r, 0, new NumberTableWidgetItem(texts[r], QTableWidgetItem::UserType + 1));
    QCOMPARE(t.item(0, 0)->type(), int(QTableWidgetItem::UserType + 1));
    t.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(column(t, 0), (QStringList{"-3", "x", "9", "10"}));
}

void TstItemViews::listItemPress()
{
    QWidget parent;
    auto *item = new MyListItemWidget(&parent);
    item->resize(50, 20);
    QSignalSpy pressed(item, &MyListItemWidget::signalItemPressed);
    QTest::mousePress(item, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(item->m_value1, 0);
    QCOMPARE(item->m_value2, 0);
}

QTEST_MAIN(TstItemViews)
#include "tst_itemviews.moc"
