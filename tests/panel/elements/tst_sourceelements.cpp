/*
 * Builds real pages from small JSON page texts and checks what the source tab, its tree, the
 * search box and the source-mode buttons do on them, then the page's drag, crop and preview of a
 * source. Data flows from rows in a test database through the page's constructor into widgets,
 * which the tests drive by clicks, signals and direct slot calls. The chosen source, the preview
 * setting, the creator table and the video clients are process-wide, so the setup before a test
 * gives them known values. Sources and settings have to be in place before the page is built,
 * because the source tab fills its first page then.
 */
#include <QtTest>

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "app/searchwidget.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/previewframe.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/elements/sourceelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "sources/siganllistwidget.h"
#include "sources/sourcecropframe.h"
#include "sources/sourcemodebutton.h"
#include "sources/sourcestackedwidget.h"
#include "sources/srcgrouplistwidget.h"
#include "tests/support/pagecover.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingvideosink.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvmpreviewframe.h"

using SQLiteDB::setField;

namespace {

// pressingAndTurningToTheTree writes these two ids as the literals 5 and 3 in its SQL, so a change
// here has to be made there too.
constexpr int kPlace = 5;
constexpr int kUser = 3;

// The argument is one or more JSON objects joined by commas, without a comma at the end. The page
// size equals the screen geometry set in init, which is why the tests can expect element
// coordinates to come out unscaled.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}, " + controls + "]}";
}

// The defaults give a column 200 wide and 600 high with five tiles per page; the list and tile
// sizes expected further down are worked out from these. No key for the page-turn button size is
// written, so the tab falls back to its default.
QByteArray sourceTab(int direction = 1, int perPage = 5)
{
    return QByteArray(R"({"type": "SourceTab", "name": "tab", "x": 0, "y": 0, "w": 200, "h": 600, "direction": )") +
           QByteArray::number(direction) + R"(, "show_item_num": )" + QByteArray::number(perPage) + "}";
}

// Rows of a short page are hidden, not removed, so the row count says nothing about what is shown;
// the hidden flag has to be asked. Names come back in row order.
QStringList visibleNames(const PreviewFrame *frame)
{
    QStringList out;
    for (int row = 0; row < frame->listWidget()->count(); ++row)
        if (!frame->listWidget()->item(row)->isHidden())
            out << frame->labelAt(row)->currentText();
    return out;
}

// Hidden rows are looked at as well, so a mark left behind on a tile that the current page does
// not use shows up in the result.
QList<int> markedRows(const PreviewFrame *frame)
{
    QList<int> out;
    for (int row = 0; row < frame->listWidget()->count(); ++row)
        if (frame->tileAt(row)->isSelected())
            out << row;
    return out;
}

// Zeroing first leaves the fields that are not set here, such as the name, empty or 0. The memset
// is valid only while SourceInfo stays a plain struct; a member such as QString would break it.
SourceInfo sourceOf(const char *id, int type, const char *ip, const char *url)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    setField(s.id, id);
    setField(s.ip, ip);
    setField(s.media_url, url);
    s.type = type;
    return s;
}

} // namespace

// The source tab, search box and source-mode buttons of a page, and the
// page's source drag, crop and preview, against a place 5 and user 3.
class TstSourceElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabRegistersItsThreeParts();
    void layoutFollowsDirection_data();
    void layoutFollowsDirection();
    void pagingShowsThePlacesSources();
    void previewsFollowTheVisibleRows();
    void noPreviewSettingSubscribesNothing();
    void searchFillsWholePages();
    void marksFollowTheCurrentSourceOnlyWhenPaging();
    void noCurrentSourceMarksNoTile();
    void pressingAndTurningToTheTree();
    void sourceModeButtons();
    void searchBox();
    void searchBoxDefaults_data();
    void searchBoxDefaults();
    void dragToAWall_data();
    void dragToAWall();
    void clickIsNoDrop();
    void dropReachesTheShownWall();
    void cropFrame();
    void sourcePreviewResumesPausedClients();

private:
    void addSources(int first, int count, int place = kPlace, int user = kUser, const QString &prefix = "src");
    PageWidget *makePage(const QByteArray &controls);
    PreviewFrame *frameOf(const PageWidget &page) const;
    // A page with a wall element under the whole page, holding one recording
    // wall page (wall 1, 9) that is shown, and a source tab over it.
    PageWidget *pageOverWall(RecordingWallPage **recorder);

    // Renewed by init for each test function. Its directory also holds the page text that makePage
    // writes, so it has to outlive the building of the page.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstSourceElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstSourceElements::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // The page is built for this user; a source linked to another user does not appear in its tab.
    UIData::getInstance()->m_currentUserId = kUser;
    // Previews are on by default here. Tests that need them off set 0 before they build their
    // page.
    UIData::getInstance()->m_sourcePreviewVal = 1;
    UIData::getInstance()->m_sourceMode = 0;
    // The chosen source outlives a page. Without this, a source clicked in one test could mark a
    // tile in the next, since the tests reuse the same ids and stream addresses.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    // The table is shared by the whole process. Clearing before installing drops the wall creators
    // that pageOverWall adds, so a test gets just the source elements unless it asks for more.
    PageWidget::creators().clear();
    SourceElementCreators::install(PageWidget::creators());
}

void TstSourceElements::cleanup()
{
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    // The pages are locals of the test functions, so their tiles are already destroyed when the
    // video clients are shut down here. The database goes last.
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    m_notifier.reset();
    m_db.reset();
}

// Sources "src<first>"... of type 1 (encoders) at loopback addresses, each
// with a loopback stream nothing sends to.
void TstSourceElements::addSources(int first, int count, int place, int user, const QString &prefix)
{
    for (int i = first; i < first + count; ++i) {
        const QString id = QStringLiteral("%1%2").arg(prefix).arg(i);
        // The id is bound twice and so is also the name. A failed QVERIFY in this helper returns
        // from the helper alone: the test is marked failed but carries on.
        QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort, media_url) VALUES (?1, ?1, ?2, 1, ?3, ?4)",
                           {id, QStringLiteral("127.0.0.%1").arg(10 + i), i,
                            QStringLiteral("udp://127.0.0.1:%1").arg(16000 + i)}));
        // A source needs both links, to the user and to the place, to be listed in the tab;
        // pagingShowsThePlacesSources leaves out sources that have the wrong one of either.
        QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, ?2)", {user, id}));
        QVERIFY(m_db->exec("INSERT INTO dp_place_source (place_id, source_id) VALUES (?1, ?2)", {place, id}));
    }
}

PageWidget *TstSourceElements::makePage(const QByteArray &controls)
{
    // The path is fixed, so a second call in the same test overwrites the first page text. The
    // caller owns the returned page, and gets null when the text can't be written.
    const QString relative = QStringLiteral("Resources/data/Project/config/en/main.json");
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return nullptr;
    return new PageWidget(kPlace, 1, m_db->dir().filePath(relative));
}

PreviewFrame *TstSourceElements::frameOf(const PageWidget &page) const
{
    return qobject_cast<PreviewFrame *>(page.getWidgetByType(int(ElementType::PreviewFrame)));
}

PageWidget *TstSourceElements::pageOverWall(RecordingWallPage **recorder)
{
    // Has to come before makePage, because the page looks up the creator of an element type while
    // it is being built. The next init removes these creators again.
    WallElementCreators::install(PageWidget::creators());
    PageWidget *page = makePage(R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 1920, "h": 1080},)" +
                                sourceTab());
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    // The recorder goes into the page's wall stack. Callers just read its log while the page lives
    // and do not delete it.
    auto *rec = new RecordingWallPage(1, 9);
    stack->addWallPage(rec, QString());
    page->slotOnWallChange(1, 9);
    // The frame's parent is the stacked widget of the source tab. Raising it keeps the tab above
    // the wall, which fills the whole page.
    frameOf(*page)->parentWidget()->raise();
    *recorder = rec;
    return page;
}

void TstSourceElements::tabRegistersItsThreeParts()
{
    addSources(1, 2);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    // A single SourceTab element is found under three element types: the stack itself, the paged
    // frame as its page 0 and the group tree as its page 1.
    auto *stack = qobject_cast<SourceStackedWidget *>(page->getWidgetByType(int(ElementType::SourceTab)));
    QVERIFY(stack);
    PreviewFrame *frame = frameOf(*page);
    QVERIFY(frame);
    auto *tree = qobject_cast<SrcGroupListWidget *>(page->getWidgetByType(int(ElementType::SourceGroup)));
    QVERIFY(tree);
    QCOMPARE(stack->widget(0), frame);
    QCOMPARE(stack->widget(1), tree);
    QCOMPARE(frame->objectName(), QStringLiteral("previewFrame"));
    QCOMPARE(tree->objectName(), QStringLiteral("srcGroupWidget"));
    QCOMPARE(stack->geometry(), QRect(0, 0, 200, 600));
    QCOMPARE(frame->size(), QSize(200, 600));
    // The numbers follow from 200 x 600: the list is 10 narrower and 78 lower than the frame,
    // giving 190 x 522. A tile gets a fifth of the list height, rounded down, less 1: 522 / 5 =
    // 104, so 103.
    QCOMPARE(frame->listWidget()->size(), QSize(190, 522));
    // Five rows although the place has two sources: the rows stand for the tiles of a page, not
    // for sources.
    QCOMPARE(frame->listWidget()->count(), 5);
    QCOMPARE(frame->sizes().tileHeight, 103);

    // A new target size: the frame takes its stack's size again.
    page->rescaleElements(960, 540);
    // Half of 1920 x 1080 halves the stack, but the space taken by buttons and margins stays as it
    // was: 300 - 78 = 222 for the list, and 222 / 5 = 44, less 1, gives a tile height of 43.
    QCOMPARE(stack->size(), QSize(100, 300));
    QCOMPARE(frame->size(), QSize(100, 300));
    QCOMPARE(frame->listWidget()->size(), QSize(90, 222));
    QCOMPARE(frame->listWidget()->item(0)->sizeHint(), QSize(90, 43));
}

void TstSourceElements::layoutFollowsDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QListView::Flow>("flow");
    QTest::newRow("row") << 0 << "horizontalLayout" << QListView::LeftToRight;
    QTest::newRow("column") << 1 << "verticalLayout" << QListView::TopToBottom;
    // Stands for values other than 0 and 1: just 0 makes a row, and the rest are treated as a
    // column.
    QTest::newRow("other non-zero") << 4 << "verticalLayout" << QListView::TopToBottom;
}

void TstSourceElements::layoutFollowsDirection()
{
    QFETCH(int, direction);
    QFETCH(QString, layout);
    QFETCH(QListView::Flow, flow);
    std::unique_ptr<PageWidget> page(makePage(sourceTab(direction)));
    PreviewFrame *frame = frameOf(*page);
    QCOMPARE(frame->layout()->objectName(), layout);
    QCOMPARE(frame->listWidget()->flow(), flow);
    // The order previous, list, next is the same in both directions.
    QCOMPARE(frame->layout()->indexOf(frame->prevButton()), 0);
    QCOMPARE(frame->layout()->indexOf(frame->listWidget()), 1);
    QCOMPARE(frame->layout()->indexOf(frame->nextButton()), 2);
    // The limit applies along the direction in which the tiles run: the width in a row, the height
    // in a column. 30 is also what PreviewPager::pageTurnSizeFromKey returns for 0.
    if (direction == 0)
        QCOMPARE(frame->prevButton()->maximumWidth(), 30);
    else
        QCOMPARE(frame->prevButton()->maximumHeight(), 30);
}

void TstSourceElements::pagingShowsThePlacesSources()
{
    addSources(1, 6);
    // Two decoys: src-like sources linked to another place and to another user. If they leaked in,
    // the page count would still be 2, as 8 sources also fill two pages; it is the lone src6 on
    // the second page that shows they are left out.
    addSources(7, 1, kPlace + 1, kUser, "other");
    addSources(8, 1, kPlace, kUser + 1, "stranger");
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    QCOMPARE(frame->pager().pageCount(), 2);
    QCOMPARE(visibleNames(frame), QStringList({"src1", "src2", "src3", "src4", "src5"}));
    QCOMPARE(frame->prevButton()->paintDisabled(), 1);
    QCOMPARE(frame->nextButton()->paintDisabled(), 0);

    frame->nextButton()->click();
    QCOMPARE(visibleNames(frame), QStringList({"src6"}));
    // The four unused rows are still there, just hidden.
    QCOMPARE(frame->listWidget()->count(), 5);
    QCOMPARE(frame->nextButton()->paintDisabled(), 1);
    QCOMPARE(frame->prevButton()->paintDisabled(), 0);
    // A click beyond the last page changes nothing. Pages count from 0, so 1 is the last of two.
    frame->nextButton()->click();
    QCOMPARE(frame->pager().currentPage(), 1);

    frame->prevButton()->click();
    QCOMPARE(visibleNames(frame), QStringList({"src1", "src2", "src3", "src4", "src5"}));
    QCOMPARE(frame->prevButton()->paintDisabled(), 1);
}

void TstSourceElements::previewsFollowTheVisibleRows()
{
    addSources(1, 6);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    // Building the page subscribes nothing yet; the tiles start their streams when this one-second
    // timer fires.
    QVERIFY(frame->startTimer()->isActive());
    QCOMPARE(frame->startTimer()->interval(), 1000);
    QVERIFY(!frame->tileAt(0)->isSubscribed());
    // QTRY_VERIFY runs the event loop for up to five seconds by default, enough for the 1000 ms
    // timer. The timer has to be stopped afterwards, so it fires once.
    QTRY_VERIFY(frame->tileAt(0)->isSubscribed());
    QVERIFY(!frame->startTimer()->isActive());
    for (int row = 0; row < 5; ++row)
        QVERIFY(frame->tileAt(row)->isSubscribed());

    // With the start timer done, turning the page switches the subscriptions at once, so the
    // checks need no waiting. Row 0 now carries src6, and the four hidden rows have to let go of
    // their streams.
    frame->nextButton()->click();
    QVERIFY(frame->tileAt(0)->isSubscribed());
    for (int row = 1; row < 5; ++row)
        QVERIFY2(!frame->tileAt(row)->isSubscribed(), qPrintable(QString::number(row)));
    QCOMPARE(frame->tileAt(0)->sourceInfo().id, QByteArray("src6"));
    // One client is left, that of src6. A higher count would mean that streams of the first page
    // were still held.
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 1);
}

void TstSourceElements::noPreviewSettingSubscribesNothing()
{
    // Set before the page is built, replacing the value from init.
    UIData::getInstance()->m_sourcePreviewVal = 0;
    addSources(1, 6);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    // Called directly instead of waiting a second for the timer, so the start step has surely run
    // before the client count is checked.
    frame->onTimerOut();
    frame->nextButton()->click();
    QCOMPARE(visibleNames(frame), QStringList({"src6"}));
    // Choosing a source does not depend on previews: the click still stores src6 as the chosen
    // source.
    frame->onItemClicked(frame->listWidget()->item(0));
    QCOMPARE(QByteArray(UIData::getInstance()->m_selectedSource.id), QByteArray("src6"));
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 0);
}

void TstSourceElements::searchFillsWholePages()
{
    addSources(1, 2);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    QCOMPARE(visibleNames(frame).size(), 2);
    // Added after the page was built, so the tab does not know them yet. The search below shows
    // src3 and src4, which means that it reads the database again.
    addSources(3, 3);
    // The id stays src5 and just the name changes, so the search for "src" proves that names are
    // matched and not ids.
    QVERIFY(m_db->exec("UPDATE dp_source SET name = 'other' WHERE id = 'src5'"));

    emit page->signalSourceSearch(QStringLiteral("src"));
    QCOMPARE(visibleNames(frame), QStringList({"src1", "src2", "src3", "src4"}));
    emit page->signalSourceSearch(QStringLiteral("nothing"));
    QCOMPARE(visibleNames(frame), QStringList());
    QCOMPARE(frame->pager().pageCount(), 0);
    // An empty text lifts the filter. The renamed source comes last because the order follows the
    // sort value, not the name.
    emit page->signalSourceSearch(QString());
    QCOMPARE(visibleNames(frame), QStringList({"src1", "src2", "src3", "src4", "other"}));
    QCOMPARE(frame->pager().pageCount(), 1);
}

void TstSourceElements::marksFollowTheCurrentSourceOnlyWhenPaging()
{
    addSources(1, 7);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    // Row 1 of the first page is src2, whose own stream port is 16002.
    frame->onItemClicked(frame->listWidget()->item(1));
    QCOMPARE(markedRows(frame), QList<int>{1});
    QCOMPARE(QByteArray(UIData::getInstance()->m_selectedSource.id), QByteArray("src2"));

    // Another source with the same stream counts as the same.
    SourceInfo current = UIData::getInstance()->m_selectedSource;
    setField(current.media_url, "udp://127.0.0.1:16007");
    UIData::getInstance()->m_selectedSource = current;
    // The chosen source still has the id src2 but now the stream of src7. The second page holds
    // src6 and src7, so the mark lands on row 1.
    frame->nextButton()->click();
    QCOMPARE(markedRows(frame), QList<int>{1});
    QCOMPARE(frame->tileAt(1)->sourceInfo().id, QByteArray("src7"));
    frame->prevButton()->click();
    // Back on the first page src2 has the chosen id but port 16002 instead of 16007, so it gets no
    // mark: where there are stream addresses, they decide and not the ids.
    QCOMPARE(markedRows(frame), QList<int>());

    frame->onItemClicked(frame->listWidget()->item(3));
    // The search matches the seven sources again, so row 3 still holds src4 and has to keep its
    // mark after the refill.
    emit page->signalSourceSearch(QStringLiteral("src"));
    QCOMPARE(markedRows(frame), QList<int>{3});
}

void TstSourceElements::noCurrentSourceMarksNoTile()
{
    // Sources without a stream address (wall and polling sources have none).
    for (int i = 1; i <= 7; ++i) {
        const QString id = QStringLiteral("w%1").arg(i);
        QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort, media_url) VALUES (?1, ?1, '', 91, ?2, '')",
                           {id, i}));
        QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, ?2)", {kUser, id}));
        QVERIFY(m_db->exec("INSERT INTO dp_place_source (place_id, source_id) VALUES (?1, ?2)", {kPlace, id}));
    }
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    // The chosen source is zeroed by init, so its stream address is empty, just like those of the
    // seven sources. Comparing addresses alone would mark the whole page.
    QCOMPARE(markedRows(frame), QList<int>());
    frame->nextButton()->click();
    QCOMPARE(markedRows(frame), QList<int>());
    frame->prevButton()->click();
    QCOMPARE(markedRows(frame), QList<int>());
    // One of them current: only its own tile.
    frame->onItemClicked(frame->listWidget()->item(2));
    // The seven addresses are equal, being empty, so here the id has to tell w3 from the others.
    QCOMPARE(markedRows(frame), QList<int>{2});
    frame->nextButton()->click();
    // The second page holds w6 and w7. A mark left on row 2, which is hidden now, would be
    // reported by markedRows and fail here.
    QCOMPARE(markedRows(frame), QList<int>());
    frame->prevButton()->click();
    QCOMPARE(markedRows(frame), QList<int>{2});
    emit page->signalSourceSearch(QStringLiteral("w"));
    QCOMPARE(markedRows(frame), QList<int>{2});
}

void TstSourceElements::pressingAndTurningToTheTree()
{
    addSources(1, 3);
    // The group needs its links to user 3 and place 5, as a source does. The last statement puts
    // the three sources into it, so that they hang under G in the tree.
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G', 0);"
                       "INSERT INTO dp_user_sourcegroup (user_id, group_id) VALUES (3, 1);"
                       "INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (5, 1);"
                       "UPDATE dp_source SET group_id = 1;"));
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    PreviewFrame *frame = frameOf(*page);
    auto *stack = qobject_cast<SourceStackedWidget *>(page->getWidgetByType(int(ElementType::SourceTab)));
    QListWidgetItem *item = frame->listWidget()->item(2);
    const QRect rect = frame->listWidget()->visualItemRect(item);
    page->resize(1920, 1080);
    page->show();
    // The mouse events below are sent to the list's viewport, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTest::mousePress(frame->listWidget()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(frame->listWidget()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(QByteArray(UIData::getInstance()->m_selectedSource.id), QByteArray("src3"));
    QCOMPARE(markedRows(frame), QList<int>{2});

    // Created after the single click, so that just the signals of the double click are counted.
    QSignalSpy doubleClicks(frame, &PreviewFrame::signalDoubleClick);
    QTest::mouseDClick(frame->listWidget()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(QByteArray(doubleClicks.first().at(0).value<SourceInfo>().id), QByteArray("src3"));

    emit page->signalPageTurn(1);
    QCOMPARE(stack->currentIndex(), 1);
    // The stack has pages 0 and 1. An index without a page is ignored, and the tree stays in
    // front.
    emit page->signalPageTurn(2);
    QCOMPARE(stack->currentIndex(), 1);
    // The search goes to the shown page only.
    auto *tree = qobject_cast<SrcGroupListWidget *>(page->getWidgetByType(int(ElementType::SourceGroup)));
    // Filters by the start of the text to skip the group item G. The hidden flag is that of the
    // item itself, so a source under a hidden group would still be counted as shown.
    auto shownInTree = [tree] {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree->tree()); *it; ++it)
            if (!(*it)->isHidden() && (*it)->text(0).startsWith(QLatin1String("src")))
                out << (*it)->text(0);
        return out;
    };
    QCOMPARE(shownInTree(), QStringList({"src1", "src2", "src3"}));
    emit page->signalSourceSearch(QStringLiteral("src2"));
    QCOMPARE(shownInTree(), QStringList{"src2"});
    // The tree is in front, so the search for src2 leaves the three rows of the paged list alone.
    QCOMPARE(visibleNames(frame).size(), 3);
}

void TstSourceElements::sourceModeButtons()
{
    // Set before building, because the buttons take their first state from it: both buttons with
    // mode 1 start selected.
    UIData::getInstance()->m_sourceMode = 1;
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "SourceModeButton", "name": "main", "x": 0, "y": 0, "w": 100, "h": 40, "source_mode": 0},)"
        R"({"type": "SourceModeButton", "name": "sub", "x": 100, "y": 0, "w": 100, "h": 40, "source_mode": 1},)"
        R"({"type": "SourceModeButton", "name": "sub2", "x": 200, "y": 0, "w": 100, "h": 40, "source_mode": 1,)"
        R"( "m_group_id": 4})"));
    QList<SourceModeButton *> buttons;
    // There are three buttons of one type, and getWidgetByType returns a single widget, so the
    // element list is walked. It yields them in the order of the page text.
    for (const PageElementInfo &entry : page->elementList())
        if (entry.type == int(ElementType::SourceModeButton))
            buttons << qobject_cast<SourceModeButton *>(entry.widget);
    QCOMPARE(buttons.size(), 3);
    QVERIFY(!buttons[0]->isSelected());
    QVERIFY(buttons[1]->isSelected());
    QVERIFY(buttons[2]->isSelected());

    buttons[0]->click();
    QCOMPARE(UIData::getInstance()->m_sourceMode, 0);
    // The click changes the mode in memory and also stores it in the database.
    QCOMPARE(m_db->value("SELECT value FROM dp_sys_config WHERE name = 'sys_setting' AND key = 'source_mode'"),
             QStringLiteral("0"));
    QVERIFY(buttons[0]->isSelected());
    QVERIFY(!buttons[1]->isSelected());
    QVERIFY(!buttons[2]->isSelected());
    buttons[2]->click();
    QCOMPARE(UIData::getInstance()->m_sourceMode, 1);
    // Differs from the state after building: a click selects the button that was clicked, and the
    // other one with mode 1 stays unselected although its mode is now in force.
    QVERIFY(!buttons[1]->isSelected());
    QVERIFY(buttons[2]->isSelected());
}

void TstSourceElements::searchBox()
{
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "SearchWidget", "name": "s", "x": 0, "y": 0, "w": 300, "h": 40, "layoutDirection": 2},)"
        R"({"type": "SearchWidget", "name": "t", "x": 0, "y": 50, "w": 300, "h": 40, "layoutDirection": 1})"));
    QList<SearchWidget *> boxes;
    for (const PageElementInfo &entry : page->elementList())
        if (entry.type == int(ElementType::SearchWidget))
            boxes << qobject_cast<SearchWidget *>(entry.widget);
    QCOMPARE(boxes.size(), 2);
    // Value 2 leaves the box without a layout; value 1 gives it one.
    QVERIFY(!boxes[0]->layout());
    QVERIFY(boxes[1]->layout());
    QCOMPARE(boxes[1]->objectName(), QStringLiteral("SearchWidget"));
    // Without "btn_w" the button is 60 wide.
    for (SearchWidget *box : qAsConst(boxes))
        QCOMPARE(box->button()->maximumWidth(), 60);

    QSignalSpy searches(page.get(), &PageWidget::signalSourceSearch);
    boxes[1]->lineEdit()->setText(QStringLiteral("abc"));
    // Typing alone searches nothing; the button sends the text.
    QCOMPARE(searches.size(), 0);
    boxes[1]->button()->click();
    // takeFirst also empties the spy, so what it holds below comes from the clear action.
    QCOMPARE(searches.takeFirst().at(0).toString(), QStringLiteral("abc"));
    // Emptied by the clear action, the line edit says so too.
    boxes[1]->clearAction()->trigger();
    // Clearing may send more than one search. The number is left open, but each one has to carry
    // the empty text.
    QVERIFY(!searches.isEmpty());
    for (const QList<QVariant> &search : qAsConst(searches))
        QCOMPARE(search.at(0).toString(), QString());
}

void TstSourceElements::searchBoxDefaults_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("order"); // 0 button first, 1 line edit first, -1 no layout
    QTest::addColumn<int>("buttonWidth"); // -1: free
    QTest::newRow("neither key: button first, 60 wide") << QByteArray() << 0 << 60;
    QTest::newRow("direction 1 orders the parts") << QByteArray(R"("direction": 1)") << 1 << 60;
    QTest::newRow("direction 2 leaves them without a layout") << QByteArray(R"("direction": 2)") << -1 << 60;
    // With both keys present layoutDirection wins: its 0 puts the button first, where direction 1
    // would put the line edit there.
    QTest::newRow("layoutDirection before direction")
        << QByteArray(R"("direction": 1, "layoutDirection": 0)") << 0 << 60;
    QTest::newRow("btn_w given") << QByteArray(R"("btn_w": 90)") << 0 << 90;
    // An explicit 0 is not the same as a missing key: it lifts the limit, while a missing key
    // means 60.
    QTest::newRow("btn_w 0 leaves it free") << QByteArray(R"("btn_w": 0)") << 0 << -1;
}

void TstSourceElements::searchBoxDefaults()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, order);
    QFETCH(int, buttonWidth);
    // The object is left open on purpose: the keys of the data row are added after a comma, and
    // the closing brace follows in the makePage call.
    QByteArray element = R"({"type": "SearchWidget", "name": "s", "x": 0, "y": 0, "w": 300, "h": 40)";
    if (!keys.isEmpty())
        element += ", " + keys;
    std::unique_ptr<PageWidget> page(makePage(element + "}"));
    auto *box = page->findChild<SearchWidget *>(QStringLiteral("SearchWidget"));
    QVERIFY(box);
    if (order < 0) {
        QVERIFY(!box->layout());
    } else {
        QVERIFY(box->layout());
        QCOMPARE(box->layout()->count(), 2);
        QWidget *first = box->layout()->itemAt(0)->widget();
        // The cast gives both branches the common type QWidget; the two widget classes alone would
        // not fit into one conditional expression.
        QCOMPARE(first, order == 0 ? static_cast<QWidget *>(box->button()) : box->lineEdit());
    }
    // QWIDGETSIZE_MAX is Qt's own default, so finding it means that no maximum width was set.
    if (buttonWidth < 0)
        QCOMPARE(box->button()->maximumWidth(), QWIDGETSIZE_MAX);
    else
        QCOMPARE(box->button()->maximumWidth(), buttonWidth);
}

void TstSourceElements::dragToAWall_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("preview");
    // The stream number expected in the client key. 0 stands for no client at all, which is the
    // case when previews are off.
    QTest::addColumn<int>("stream");
    QTest::newRow("encoder") << 1 << 1 << 2;
    QTest::newRow("other type") << 5 << 1 << 1;
    QTest::newRow("no preview") << 1 << 0 << 0;
}

void TstSourceElements::dragToAWall()
{
    QFETCH(int, type);
    QFETCH(int, preview);
    QFETCH(int, stream);
    UIData::getInstance()->m_sourcePreviewVal = preview;
    addSources(1, 1);
    std::unique_ptr<PageWidget> page(makePage(sourceTab()));
    page->move(0, 0);
    PreviewFrame *frame = frameOf(*page);
    SourceInfo source = sourceOf("cam1", type, "127.0.0.9", "udp://127.0.0.1:16100");
    source.b_server = 1;
    // The drag shows the chosen source and not the tile's: cam1 is not in the database, yet the
    // client expected below is keyed by it.
    UIData::getInstance()->m_selectedSource = source;
    QPoint cursor = page->mapToGlobal(QPoint(500, 300));
    // The lambda holds the variable by reference, so assigning to cursor later in the test moves
    // the pointer for the page.
    page->setCursorSource([&cursor] { return cursor; });
    QList<QRect> drops;
    QList<char *> dropBuffers;
    connect(page.get(), &PageWidget::signalSignalDragEnd, this, [&](QRect rect, char *b, int) {
        drops << rect;
        dropBuffers << b;
    });
    VideoClientManager *manager = VideoClientManager::getInstance();
    const QString key = VideoClientManager::streamKey(QStringLiteral("cam1"), stream);
    char *buffer = PreviewItemWidget::frameBuffer();

    emit frame->dragStart(buffer, 0, QSize(190, 103));
    QVERIFY(page->isSourceDragging());
    // The drag picture is 160 x 90, whatever tile size the signal carries, and is centred on the
    // cursor: 500 - 80 = 420 and 300 - 45 = 255.
    QCOMPARE(page->dragWidget()->geometry(), QRect(420, 255, 160, 90));
    QVERIFY(!page->dragWidget()->isHidden());
    QCOMPARE(manager->clientCount(), stream ? 1 : 0);
    if (stream)
        QCOMPARE(manager->sinkCount(key), 1);

    cursor = page->mapToGlobal(QPoint(700, 400));
    // A further dragStart during a drag is a move. The picture follows to 700 - 80 = 620 and 400 -
    // 45 = 355, and no second client may appear.
    emit frame->dragStart(buffer, 0, QSize(190, 103));
    QCOMPARE(page->dragWidget()->geometry(), QRect(620, 355, 160, 90));
    QCOMPARE(manager->clientCount(), stream ? 1 : 0);

    emit frame->dragEnd(buffer, 0);
    QCOMPARE(drops.size(), 1);
    // The page reports the drop in global coordinates, while the geometry of the drag picture is
    // relative to the page.
    QCOMPARE(drops.first(), QRect(page->mapToGlobal(QPoint(620, 355)), QSize(160, 90)));
    QCOMPARE(dropBuffers.first(), buffer);
    QVERIFY(page->dragWidget()->isHidden());
    // Ending the drag has to release the stream as well as hide the picture, or a client would
    // stay behind after each drag.
    QCOMPARE(manager->clientCount(), 0);
    QVERIFY(!page->isSourceDragging());
}

// A press and release on a tile without a move: the list reports the
// release, and the page drops nothing, even over a wall.
void TstSourceElements::clickIsNoDrop()
{
    addSources(1, 2);
    RecordingWallPage *recorder = nullptr;
    std::unique_ptr<PageWidget> page(pageOverWall(&recorder));
    PreviewFrame *frame = frameOf(*page);
    page->resize(1920, 1080);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    // Puts the cursor over the wall, so that a drop passed on by mistake would reach the recorder.
    stack->setCursorSource([] { return QPoint(100, 100); });
    int ends = 0;
    int drops = 0;
    connect(frame, &PreviewFrame::dragEnd, this, [&ends](char *, int) { ++ends; });
    connect(page.get(), &PageWidget::signalSignalDragEnd, this, [&drops](QRect, char *, int) { ++drops; });
    const QPoint at = frame->listWidget()->visualItemRect(frame->listWidget()->item(0)).center();
    QTest::mousePress(frame->listWidget()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(frame->listWidget()->viewport(), Qt::LeftButton, {}, at);
    // The list reports the release although no dragStart came before it. It is the page that has
    // to ignore an end without a start.
    QCOMPARE(ends, 1);
    QCOMPARE(drops, 0);
    QCOMPARE(recorder->log.filter(QStringLiteral("drop")), QStringList());
    QVERIFY(page->dragWidget()->isHidden());
}

void TstSourceElements::dropReachesTheShownWall()
{
    addSources(1, 2);
    RecordingWallPage *recorder = nullptr;
    std::unique_ptr<PageWidget> page(pageOverWall(&recorder));
    page->resize(1920, 1080);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    const QPoint cursor = page->mapToGlobal(QPoint(800, 500));
    page->setCursorSource([cursor] { return cursor; });
    // The page and the wall stack each ask for the cursor on their own, so both get the same
    // point.
    stack->setCursorSource([cursor] { return cursor; });
    UIData::getInstance()->m_selectedSource = sourceOf("cam1", 1, "127.0.0.9", "udp://127.0.0.1:16100");
    PreviewFrame *frame = frameOf(*page);
    char *buffer = PreviewItemWidget::frameBuffer();

    // An end without a start, now sent by hand: nothing may reach the wall. The same end after a
    // dragStart is recorded.
    emit frame->dragEnd(buffer, 0);
    QCOMPARE(recorder->log.filter(QStringLiteral("drop")), QStringList());
    emit frame->dragStart(buffer, 0, QSize(190, 103));
    emit frame->dragEnd(buffer, 0);
    // Top left corner of the 160 x 90 picture around (800, 500): 800 - 80 = 720 and 500 - 45 =
    // 455. The log entry names wall 1, 9, then this corner in global coordinates and the size.
    const QPoint corner = page->mapToGlobal(QPoint(720, 455));
    QCOMPARE(recorder->log.filter(QStringLiteral("drop")),
             QStringList{QStringLiteral("drop 1 9 %1 %2 160 90 0").arg(corner.x()).arg(corner.y())});
}

void TstSourceElements::cropFrame()
{
    std::unique_ptr<PageWidget> page(makePage(QByteArray(R"({"type": "Label", "name": "x"})")));
    // Nothing is chosen yet, as init zeroed the source, so no crop frame opens. A source of type 5
    // is refused below; one of type 1 is accepted.
    page->slotOnSourceCrop();
    QVERIFY(!page->sourceCropFrame());
    UIData::getInstance()->m_selectedSource = sourceOf("cam2", 5, "127.0.0.9", "");
    page->slotOnSourceCrop();
    QVERIFY(!page->sourceCropFrame());

    UIData::getInstance()->m_selectedSource = sourceOf("cam1", 1, "127.0.0.9", "");
    page->slotOnSourceCrop();
    // A QPointer turns null when its object is deleted, which the last check of this test relies
    // on.
    QPointer<SourceCropFrame> crop = page->sourceCropFrame();
    QVERIFY(crop);
    QCOMPARE(crop->size(), page->targetSize());
    // The returned text is empty when the frame covers the page as wanted; otherwise it serves as
    // the failure message.
    const QString cover = PageCover::problem(crop, page.get(), QPoint(2, 2));
    QVERIFY2(cover.isEmpty(), qPrintable(cover));
    // A second request while the frame is open keeps the same frame and adds no other.
    page->slotOnSourceCrop();
    QCOMPARE(page->sourceCropFrame(), crop.data());
    QCOMPARE(page->findChildren<SourceCropFrame *>().size(), 1);

    emit crop->signalExit();
    // The page forgets the frame at once, but the object may go later through the event loop,
    // hence the waiting check after this one.
    QVERIFY(!page->sourceCropFrame());
    QTRY_VERIFY(!crop);
}

void TstSourceElements::sourcePreviewResumesPausedClients()
{
    std::unique_ptr<PageWidget> page(makePage(QByteArray(R"({"type": "Label", "name": "x"})")));
    // Two refusals: a source of type 2, and one of type 1 without an address.
    page->slotOnShowSourcePreview(sourceOf("cam2", 2, "127.0.0.9", ""));
    QVERIFY(!page->sourcePreviewFrame());
    page->slotOnShowSourcePreview(sourceOf("cam1", 1, "", ""));
    QVERIFY(!page->sourcePreviewFrame());

    RecordingVideoSink sink;
    VideoClientManager *manager = VideoClientManager::getInstance();
    manager->subscribe(&sink, QString(), QStringLiteral("tile"), 1, QStringLiteral("udp://127.0.0.1:16200"), 2, 1);
    // Pauses the client subscribed just before, so that there is something to resume when the
    // preview closes.
    manager->setPause(true);
    QCOMPARE(manager->pausedCount(), 1);

    page->slotOnShowSourcePreview(sourceOf("cam1", 1, "127.0.0.9", ""));
    QPointer<KvmPreviewFrame> preview = page->sourcePreviewFrame();
    QVERIFY(preview);
    QCOMPARE(preview->size(), page->targetSize());
    // With a preview open, a request for another source must not create a second frame.
    page->slotOnShowSourcePreview(sourceOf("cam3", 1, "127.0.0.8", ""));
    QCOMPARE(page->findChildren<KvmPreviewFrame *>().size(), 1);

    // Hiding the preview has three effects: the page drops its pointer, the paused client runs
    // again, and the frame is deleted a little later.
    emit preview->signalHide();
    QVERIFY(!page->sourcePreviewFrame());
    QCOMPARE(manager->pausedCount(), 0);
    QTRY_VERIFY(!preview);
    // The sink is a local variable, so it has to be taken out of the manager before the function
    // ends; otherwise the manager would keep a pointer to a dead object.
    manager->unsubscribe(&sink, QString(), QStringLiteral("tile"), 1, 2, 1);
}

// The tests create widgets, which need a QApplication; QTEST_GUILESS_MAIN would not provide one.
QTEST_MAIN(TstSourceElements)
#include "tst_sourceelements.moc"
