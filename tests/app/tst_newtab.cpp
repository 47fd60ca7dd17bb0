/*
 * Checks a tab bar from its single labels up to the widget that shows one page per tab. A clicked
 * label makes NewTab move its selection and emit tabChanged with the old and the new index, and
 * NewTabWidget then hides the old page and shows the new one. An index of -1 stands for no
 * selected tab. Searches go to the page of the current tab, so they depend on the same index.
 */
#include <QtTest>

#include "app/mybasewidget.h"
#include "app/newtab.h"
#include "app/newtabwidget.h"
#include "app/tablabel.h"

namespace {
// Records each search it receives, so a test can tell which page was asked and with what text.
class Page : public MyBaseWidget
{
public:
    using MyBaseWidget::MyBaseWidget;
    QStringList searches;
    void searchText(const QString &text) override { searches << text; }
};

// Something that is not a tab of the bar but is wired to its slot.
class Stranger : public QObject
{
    Q_OBJECT
signals:
    // Has no argument, as the slot it is connected to must find out by the sender which tab was
    // meant.
    void clicked();
};

void click(TabLabel *tab)
{
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
}
} // namespace

class TstNewTab : public QObject
{
    Q_OBJECT
private slots:
    void tabLabelObjectNames();
    void clicks_data();
    void clicks();
    void foreignSenderUnselectsAll();
    void pressOutsideIsNoClick();
    void pagesFollowTabs();
    void searchGoesToCurrentPage();
};

void TstNewTab::tabLabelObjectNames()
{
    QWidget host;
    host.setStyleSheet("#TabLabelSel { color: #ff0000; } #TabLabelUnSel { color: #00ff00; }");
    // The host deletes the label as its child, so no delete is needed here.
    auto *tab = new TabLabel("一", &host);
    host.show();
    QCOMPARE(tab->objectName(), QString("TabLabelUnSel"));
    QCOMPARE(tab->palette().color(QPalette::WindowText).name(), QString("#00ff00"));
    tab->setSelected(true);
    QCOMPARE(tab->objectName(), QString("TabLabelSel"));
    QVERIFY(tab->isSelected());
    // The style sheet rule by the new name applies at once.
    QCOMPARE(tab->palette().color(QPalette::WindowText).name(), QString("#ff0000"));
    tab->setSelected(false);
    QCOMPARE(tab->objectName(), QString("TabLabelUnSel"));
}

void TstNewTab::clicks_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("current");

    QTest::newRow("current tab emits nothing") << 0 << 0 << 0;
    QTest::newRow("another tab") << 2 << 1 << 2;
}

void TstNewTab::clicks()
{
    QFETCH(int, clicked);
    QFETCH(int, emitted);
    QFETCH(int, current);

    NewTab bar;
    for (const char *t : {"一", "二", "三"})
        bar.addTab(t);
    // The first tab added becomes the current one without a call to setCurrentIndex.
    QCOMPARE(bar.currentIndex(), 0);
    QSignalSpy changed(&bar, &NewTab::tabChanged);
    click(bar.tabAt(clicked));
    QCOMPARE(changed.count(), emitted);
    // The arguments are the old index and then the new one, so the click on the third tab gives 0
    // and 2.
    if (emitted)
        QCOMPARE(changed.at(0), (QVariantList{0, current}));
    QCOMPARE(bar.currentIndex(), current);
    for (int i = 0; i < bar.count(); ++i)
        QCOMPARE(bar.tabAt(i)->isSelected(), i == current);
}

// A sender that is not among the tabs matches no index. The selection is cleared to -1, but no
// tabChanged is emitted for that.
void TstNewTab::foreignSenderUnselectsAll()
{
    NewTab bar;
    bar.addTab("一");
    bar.addTab("二");
    bar.setCurrentIndex(1);
    QSignalSpy changed(&bar, &NewTab::tabChanged);
    Stranger stranger;
    connect(&stranger, &Stranger::clicked, &bar, &NewTab::onTabClicked);
    emit stranger.clicked();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(bar.currentIndex(), -1);
    QVERIFY(!bar.tabAt(0)->isSelected());
    QVERIFY(!bar.tabAt(1)->isSelected());
    // Any tab is then a change from "none".
    click(bar.tabAt(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), (QVariantList{-1, 1}));
}

void TstNewTab::pressOutsideIsNoClick()
{
    NewTab bar;
    bar.addTab("一");
    bar.addTab("二");
    bar.resize(200, 30);
    QSignalSpy changed(&bar, &NewTab::tabChanged);
    TabLabel *tab = bar.tabAt(1);
    QTest::mousePress(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    // bottomRight() is the last pixel inside the label, so adding 5 to both coordinates puts the
    // release outside it.
    QTest::mouseRelease(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().bottomRight() + QPoint(5, 5));
    QCOMPARE(changed.count(), 0);
    // A complete click inside the label must still be ignored when it comes from another button.
    QTest::mouseClick(tab, Qt::RightButton, Qt::NoModifier, tab->rect().center());
    QCOMPARE(changed.count(), 0);
}

void TstNewTab::pagesFollowTabs()
{
    NewTabWidget w;
    auto *a = new Page;
    auto *b = new Page;
    w.addTab("源", a);
    w.addTab("场景", b);
    w.addTab("空", nullptr); // a tab without a page
    w.show();
    QVERIFY(a->isVisible());
    QVERIFY(!b->isVisible());
    click(w.tabBar()->tabAt(1));
    QVERIFY(!a->isVisible());
    QVERIFY(b->isVisible());
    // Choosing a tab without a page hides the previous page and leaves nothing in its place.
    click(w.tabBar()->tabAt(2));
    QVERIFY(!b->isVisible());
    click(w.tabBar()->tabAt(0));
    QVERIFY(a->isVisible());
    // A page deleted elsewhere is skipped, not touched.
    delete b;
    // The bar still has the tab of the deleted page, so the index changes as usual; the old page
    // must be hidden although there is no new one to show.
    click(w.tabBar()->tabAt(1));
    QVERIFY(!a->isVisible());
}

void TstNewTab::searchGoesToCurrentPage()
{
    NewTabWidget w;
    auto *a = new Page;
    auto *b = new Page;
    w.addTab("a", a);
    w.addTab("b", b);
    w.addTab("none", nullptr);
    // Must come before the call that logs the message. It also makes the test fail if the message
    // never arrives.
    QTest::ignoreMessage(QtDebugMsg, "NewTabWidget::onSearch  \"x\"");
    w.onSearch("x");
    w.tabBar()->setCurrentIndex(1);
    w.onSearch("y");
    w.tabBar()->setCurrentIndex(2);
    // The current tab has no page, so this text is dropped; the exact lists below show that it
    // reached neither of the others.
    w.onSearch("z");
    QCOMPARE(a->searches, QStringList{"x"});
    QCOMPARE(b->searches, QStringList{"y"});
}

QTEST_MAIN(TstNewTab)
#include "tst_newtab.moc"
