/*
 * Drives the mode button through its two mode entry points, and the page stack through indexing,
 * searching and painting. The button test runs once per data row, and the row picks which entry
 * point delivers the mode. The stack test uses pages that record the search texts they receive, so
 * the routing can be read back.
 */
#include <QtTest>

#include "app/mybasewidget.h"
#include "sources/sourcemodebutton.h"
#include "sources/sourcestackedwidget.h"

namespace {

// Keeps the texts in the order they come, so a test can tell which page got a search and which got
// none.
class SearchPage : public MyBaseWidget
{
public:
    void searchText(const QString &text) override { searched << text; }
    QStringList searched;
};

} // namespace

// The source tab's two small widgets: the mode button and the page stack.
class TstSourceModeButton : public QObject
{
    Q_OBJECT
private slots:
    void buttonFollowsItsMode_data();
    void buttonFollowsItsMode();
    void stackPagesAndSearch();
    void stackPaintsTransparent();
};

void TstSourceModeButton::buttonFollowsItsMode_data()
{
    QTest::addColumn<bool>("viaGroup");
    QTest::addColumn<int>("groupId");
    QTest::newRow("page mode") << false << 0;
    // The id equals the one given to setGroupId() in the test; the other row never uses its
    // groupId.
    QTest::newRow("own group") << true << 4;
}

void TstSourceModeButton::buttonFollowsItsMode()
{
    QFETCH(bool, viaGroup);
    QFETCH(int, groupId);
    SourceModeButton b;
    QCOMPARE(b.pressEffect(), 0);
    b.setSourceMode(2);
    b.setGroupId(4);
    auto send = [&](int mode) {
        if (viaGroup)
            b.onSourceModeChange(groupId, mode);
        else
            b.onGetSourceModeData(mode);
    };
    send(2);
    QVERIFY(b.isSelected());
    send(0);
    QVERIFY(!b.isSelected());
    // Selected again first, so that a foreign change to mode 0 would show if it were let through.
    send(2);
    // Another group's change leaves the look alone.
    b.onSourceModeChange(5, 0);
    QVERIFY(b.isSelected());
    QSignalSpy clicked(&b, &QPushButton::clicked);
    // The click must be signalled once without toggling the look.
    b.click();
    QCOMPARE(clicked.size(), 1);
    QVERIFY(b.isSelected());
}

void TstSourceModeButton::stackPagesAndSearch()
{
    SourceStackedWidget stack;
    // An empty stack only logs.
    stack.onSearch(QStringLiteral("x"));
    auto *first = new SearchPage;
    auto *second = new SearchPage;
    stack.addWidget(first);
    stack.addWidget(second);
    stack.onChnageIndex(1);
    QCOMPARE(stack.currentIndex(), 1);
    // count() is 2 here, one past the last index, so page 1 has to stay current.
    stack.onChnageIndex(stack.count());
    QCOMPARE(stack.currentIndex(), 1);
    stack.onSearch(QStringLiteral("cam"));
    QCOMPARE(second->searched, QStringList{"cam"});
    QVERIFY(first->searched.isEmpty());
    QCOMPARE(stack.contentsMargins(), QMargins());
}

void TstSourceModeButton::stackPaintsTransparent()
{
    SourceStackedWidget stack;
    stack.resize(40, 30);
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // With empty render flags Qt does not fill in the window background, so the red survives
    // unless the stack paints over it.
    stack.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(20, 15), QColor(Qt::red));
    stack.setBgColor(QStringLiteral("#0000ff"));
    stack.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(20, 15), QColor(Qt::blue));
}

QTEST_MAIN(TstSourceModeButton)
#include "tst_sourcemodebutton.moc"
