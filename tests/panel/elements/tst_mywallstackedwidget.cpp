/*
 * Checks how a stack of wall pages passes commands down to its pages and lets page reports back
 * up. Three recording pages, told apart by a pair of numbers, are put in a fresh stack before each
 * test; a test picks the shown page with slotOnCurrentChanged, calls the stack's slots and
 * compares the text each page logged. The opposite direction is watched with signal spies on the
 * stack while pages are told to report. Further tests cover drops near the border, pages that were
 * removed or are being destroyed, and background painting.
 */
#include <QtTest>

#include <QImage>

#include <functional>
#include <memory>

#include "panel/elements/mywallstackedwidget.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testworkdir.h"

namespace {

using Command = std::function<void(MyWallStackedWidget &)>;

// The stack signals that carry the shown page's state to the page host.
struct ReportSpies
{
    // A spy records only from its construction on, so where a test creates this object decides
    // which reports count: before a page switch to catch what the switch itself emits, after it to
    // leave that out.
    explicit ReportSpies(MyWallStackedWidget *stack)
        : node(stack, &MyWallStackedWidget::signalGetCurrentNode),
          audio(stack, &MyWallStackedWidget::signalGetAudioData),
          audioMode(stack, &MyWallStackedWidget::signalGetAudioModeData),
          freeOpen(stack, &MyWallStackedWidget::signalGetFreeOpenModeData),
          overlay(stack, &MyWallStackedWidget::signalGetOpenOverlayModeData),
          kvm(stack, &MyWallStackedWidget::signalGetOpenWindowKvmModeData)
    {
    }
    // Comparing this sum with 0 proves silence on all six signals at once, because sizes cannot
    // cancel each other out.
    int total() const
    {
        return node.size() + audio.size() + audioMode.size() + freeOpen.size() + overlay.size() + kvm.size();
    }
    QSignalSpy node;
    QSignalSpy audio;
    QSignalSpy audioMode;
    QSignalSpy freeOpen;
    QSignalSpy overlay;
    QSignalSpy kvm;
};

} // namespace

class TstMyWallStackedWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before and cleanup after every test function, and for each data row too, so
    // no log or shown page carries over.
    void init();
    void cleanup();

    void showingAWall();
    void commandsTakeTheShownWall();
    void pointerCommandsNameTheShownPage();
    void wallCommandsPassOnlyForTheShownWall();
    void reportsOnlyFromTheShownPage();
    void nothingWithoutAShownPage();
    void dropOnlyStrictlyInside_data();
    void dropOnlyStrictlyInside();
    void removedPagesAreCutOff();
    void background();

private:
    std::unique_ptr<MyWallStackedWidget> m_stack;
    // Non-owning pointers: the pages are children of the stack and die with it, so these dangle
    // after cleanup until init assigns new pages.
    RecordingWallPage *m_w1 = nullptr;
    RecordingWallPage *m_w4 = nullptr;
    RecordingWallPage *m_m2 = nullptr;
};

void TstMyWallStackedWidget::init()
{
    m_stack = std::make_unique<MyWallStackedWidget>();
    m_w1 = new RecordingWallPage(1, 1);
    // The numbers are picked so that neither is enough alone: two pages share the first number 1,
    // and the pairs (0, 4) and (1, 2) mix numbers in use without matching a page.
    m_w4 = new RecordingWallPage(1, 4);
    m_m2 = new RecordingWallPage(0, 2);
    for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
        m_stack->addWallPage(page, QStringLiteral("unused"));
}

void TstMyWallStackedWidget::cleanup()
{
    // Deleting the stack also deletes its child pages, so the pages must not be deleted
    // separately.
    m_stack.reset();
}

void TstMyWallStackedWidget::showingAWall()
{
    QCOMPARE(m_stack->objectName(), QStringLiteral("MyWallStackedWidget"));
    QCOMPARE(m_w4->parentWidget(), m_stack.get());
    QCOMPARE(m_stack->pageList().size(), 3);
    QCOMPARE(m_stack->pageList().at(2).second, 2);
    ReportSpies spies(m_stack.get());
    m_stack->slotOnCurrentChanged(1, 4);
    QCOMPARE(m_stack->currentWidget(), m_w4);
    QCOMPARE(m_stack->shownPage(), m_w4);
    // A pair no page has keeps the shown page; the id alone is not enough.
    m_stack->slotOnCurrentChanged(0, 4);
    // Here 2 belongs to a page, but that page is (0, 2), so the pair (1, 2) matches nothing.
    m_stack->slotOnCurrentChanged(1, 2);
    QCOMPARE(m_stack->currentWidget(), m_w4);
    // Pages that are neither canvas nor matrix report nothing.
    QCOMPARE(spies.total(), 0);
    // Neither a canvas nor a matrix: nothing selected to give.
    const MyWallStackedWidget::WindowRect rect = m_stack->getCurrentWindowRect();
    QCOMPARE(rect.id, -1);
    QCOMPARE(rect.width, 0);
    QCOMPARE(m_stack->getCurrentSourceInfo().id[0], '\0');
    QCOMPARE(m_stack->getCurrentAudioState().status, 0);
}

void TstMyWallStackedWidget::commandsTakeTheShownWall()
{
    m_stack->slotOnCurrentChanged(1, 4);
    QVector<QRect> rects{QRect(0, 0, 10, 10)};
    QVector<MarkInfo> marks;
    // Each row pairs a call with the exact text expected in the logs. The calls name no wall
    // themselves, so the leading "1 4" can only have come from the shown page.
    const QVector<QPair<Command, QString>> cases = {
        {[](MyWallStackedWidget &s) { s.slotOnSetMatixDiv(2, 3); }, "matrixdiv 1 4 2 3"},
        {[](MyWallStackedWidget &s) { s.slotOnSetMatrixNext(1); }, "matrixnext 1 4 1"},
        {[&](MyWallStackedWidget &s) { s.slotOnSetWallGrid(GridSettingData(), rects, marks); }, "grid 1 4 1 0"},
        {[](MyWallStackedWidget &s) { s.slotOnOpenAudio(); }, "openaudio 1 4"},
        {[](MyWallStackedWidget &s) { s.slotOnAudioChange(2, 1); }, "audio 1 4 2 1"},
        {[](MyWallStackedWidget &s) { s.slotOnAudioModeChange(1); }, "audiomode 1 4 1"},
        {[](MyWallStackedWidget &s) { s.slotOnFreeOpenModeChange(1); }, "freeopen 1 4 1"},
        {[](MyWallStackedWidget &s) { s.slotOnOpenOverlayModeChange(0); }, "overlay 1 4 0"},
        {[](MyWallStackedWidget &s) { s.slotOnOpenWindowKvmModeChange(1); }, "kvm 1 4 1"},
        {[](MyWallStackedWidget &s) { s.slotOnAddWindow(1, 0, 0, 960, 540); }, "addwindow 1 4 1 0 0 960 540"},
        {[](MyWallStackedWidget &s) { s.slotOnCallPreLayout(); }, "calllayout 1 4"},
        {[](MyWallStackedWidget &s) { s.slotOnPreLayoutSelect(3); }, "layoutselect 1 4 3"},
    };
    for (const auto &c : cases) {
        // Clearing first lets the check below demand a list of exactly one entry, which also
        // catches a command delivered twice.
        for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
            page->log.clear();
        c.first(*m_stack);
        // Every page hears it; the wall named is the shown one.
        for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
            QCOMPARE(page->log, QStringList{c.second});
    }
}

void TstMyWallStackedWidget::pointerCommandsNameTheShownPage()
{
    m_stack->slotOnCurrentChanged(0, 2);
    m_stack->slotOnCleanScreen();
    m_stack->slotOnCleanAllScreen();
    m_stack->slotOnHideAllScreen();
    m_stack->slotOnToTop(1);
    // These commands carry a page pointer instead of a number pair: the page that finds itself
    // named logs "self", the rest log "other".
    QCOMPARE(m_m2->log, (QStringList{"clean self", "cleanall self", "hideall self", "totop self 1"}));
    QCOMPARE(m_w1->log, (QStringList{"clean other", "cleanall other", "hideall other", "totop other 1"}));
    for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
        page->log.clear();
    // All-full names every page once, in the order added.
    m_stack->slotOnOpenAllFullScreen();
    for (RecordingWallPage *page : {m_w1, m_w4, m_m2}) {
        // One call sends three rounds, one per page, and every page hears all three, but is the
        // named one in just one of them.
        QCOMPARE(page->log.size(), 3);
        QCOMPARE(page->log.count(QStringLiteral("openall self")), 1);
    }
    // This page was added second, so its "self" has to be the middle entry; any other naming order
    // would move it.
    QCOMPARE(m_w4->log, (QStringList{"openall other", "openall self", "openall other"}));
}

void TstMyWallStackedWidget::wallCommandsPassOnlyForTheShownWall()
{
    m_stack->slotOnCurrentChanged(1, 4);
    // Naming another wall: nothing passes.
    m_stack->slotOnCallScene(1, 5, 9);
    // The wrong walls vary on purpose: (1, 5) matches no page, (0, 4) differs from the shown wall
    // in the first number only, and (1, 1) and (0, 2) are real pages that are not shown.
    m_stack->slotOnCallScene(0, 4, 9);
    m_stack->slotOnApplyScene(1, 1, 9);
    m_stack->slotOnSaveScene(0, 2, 9);
    m_stack->slotOnDeleteScene(1, 5, 9);
    m_stack->slotOnApplyPlan(1, 1, 3);
    m_stack->slotOnSetBackground(1, 1, "127.0.0.9", "a.png", "b.png");
    m_stack->slotOnClearBackground(0, 4, "127.0.0.9");
    m_stack->slotOnStopPollScene(1, 1);
    for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
        QVERIFY2(page->log.isEmpty(), qPrintable(page->log.join(", ")));
    // Naming the shown wall: passed to every page as it came.
    m_stack->slotOnCallScene(1, 4, 9);
    m_stack->slotOnApplyScene(1, 4, 8);
    m_stack->slotOnSaveScene(1, 4, 7);
    m_stack->slotOnDeleteScene(1, 4, 6);
    m_stack->slotOnApplyPlan(1, 4, 3);
    m_stack->slotOnSetBackground(1, 4, "127.0.0.9", "a.png", "b.png");
    m_stack->slotOnClearBackground(1, 4, "127.0.0.9");
    // The list follows the order of the calls above, since whole logs are compared.
    const QStringList passed{"callscene 1 4 9",  "applyscene 1 4 8", "savescene 1 4 7",
                             "deletescene 1 4 6", "applyplan 1 4 3",
                             "background 1 4 127.0.0.9 a.png b.png", "clearbackground 1 4 127.0.0.9"};
    QCOMPARE(m_w1->log, passed);
    QCOMPARE(m_m2->log, passed);
    // Stopping the polling goes to the shown page only, on the page itself.
    m_stack->slotOnStopPollScene(1, 4);
    // Only the last entry is compared, as the seven passed commands come before it in this log.
    // The other page's log must stay exactly as it was, which shows that the stop was not
    // broadcast.
    QCOMPARE(m_w4->log.last(), QStringLiteral("stoppoll 1 4"));
    QCOMPARE(m_w1->log, passed);
}

void TstMyWallStackedWidget::reportsOnlyFromTheShownPage()
{
    m_stack->slotOnCurrentChanged(1, 4);
    ReportSpies spies(m_stack.get());
    m_w1->reportAll(1, 1);
    m_m2->reportAll(1, 1);
    QCOMPARE(spies.total(), 0);
    m_w4->reportAll(1, 1);
    QCOMPARE(spies.audio.size(), 1);
    // The expected arguments start with 1, 4, the pair of the page that reported.
    QCOMPARE(spies.audio.first(), (QList<QVariant>{1, 4, 1, 0, 50, QStringLiteral("rtsp://127.0.0.40/a")}));
    QCOMPARE(spies.audioMode.first(), (QList<QVariant>{1, 4, 1}));
    QCOMPARE(spies.freeOpen.first(), (QList<QVariant>{1, 4, 1}));
    QCOMPARE(spies.overlay.first(), (QList<QVariant>{1, 4, 1}));
    QCOMPARE(spies.kvm.first(), (QList<QVariant>{1, 4, 1}));
    // A matrix reports its chosen cell's node whether shown or not.
    m_m2->reportNode(QStringLiteral("127.0.0.7"), 3);
    // A count of one also shows that the earlier reportAll calls sent no node; the single entry
    // comes from the matrix, although the wall (1, 4) is still shown.
    QCOMPARE(spies.node.size(), 1);
    QCOMPARE(spies.node.first(), (QList<QVariant>{QStringLiteral("127.0.0.7"), 3}));
}

void TstMyWallStackedWidget::nothingWithoutAShownPage()
{
    // A current widget that is no wall page of the list counts as none.
    auto *stranger = new QWidget;
    // addWidget makes the stack the parent, so the plain widget is freed with it. It never went
    // through addWallPage, which is why shownPage finds nothing.
    m_stack->addWidget(stranger);
    m_stack->setCurrentWidget(stranger);
    QVERIFY(!m_stack->shownPage());
    ReportSpies spies(m_stack.get());
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    m_stack->slotOnCleanScreen();
    m_stack->slotOnCleanAllScreen();
    m_stack->slotOnHideAllScreen();
    m_stack->slotOnOpenAllFullScreen();
    m_stack->slotOnToTop(1);
    m_stack->slotOnSetMatixDiv(1, 1);
    m_stack->slotOnSetMatrixNext(1);
    m_stack->slotOnSetWallGrid(GridSettingData(), rects, marks);
    m_stack->slotOnOpenAudio();
    m_stack->slotOnAudioChange(0, 1);
    m_stack->slotOnAudioModeChange(1);
    m_stack->slotOnFreeOpenModeChange(1);
    m_stack->slotOnOpenOverlayModeChange(1);
    m_stack->slotOnOpenWindowKvmModeChange(1);
    m_stack->slotOnAddWindow(0, 0, 0, 960, 540);
    m_stack->slotOnCallPreLayout();
    m_stack->slotOnPreLayoutSelect(1);
    // The wall (1, 1) is in the list, yet the command must be dropped, because being listed does
    // not make it the shown one.
    m_stack->slotOnCallScene(1, 1, 1);
    m_stack->slotOnStopPollScene(1, 1);
    // A null picture of length 0 must get through this call without a page logging a drop.
    m_stack->slotOnDragSignalEnd(QRect(), nullptr, 0);
    m_w1->reportAll(1, 1);
    for (RecordingWallPage *page : {m_w1, m_w4, m_m2})
        QVERIFY2(page->log.isEmpty(), qPrintable(page->log.join(", ")));
    QCOMPARE(spies.total(), 0);
    QCOMPARE(m_stack->getCurrentWindowRect().id, -1);
}

void TstMyWallStackedWidget::dropOnlyStrictlyInside_data()
{
    QTest::addColumn<QPoint>("offset"); // from the stack's top-left, in page units
    QTest::addColumn<bool>("passed");
    // The shown page is 400 x 300.
    QTest::newRow("inside") << QPoint(200, 150) << true;
    QTest::newRow("one in from the left edge") << QPoint(1, 150) << true;
    QTest::newRow("left border pixel") << QPoint(0, 150) << false;
    QTest::newRow("top border pixel") << QPoint(200, 0) << false;
    // With a width of 400 the columns run from 0 to 399, so 399 is the border itself. Likewise row
    // 299 is refused and row 298 accepted.
    QTest::newRow("right border pixel") << QPoint(399, 150) << false;
    QTest::newRow("bottom border pixel") << QPoint(200, 299) << false;
    QTest::newRow("one in from the bottom") << QPoint(200, 298) << true;
    QTest::newRow("outside") << QPoint(500, 150) << false;
}

void TstMyWallStackedWidget::dropOnlyStrictlyInside()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, passed);
    m_stack->resize(400, 300);
    m_stack->move(100, 50);
    m_stack->show();
    m_stack->slotOnCurrentChanged(1, 1);
    // The page must fill the stack, because the offsets are measured from the stack's corner but
    // stand for positions on the page.
    QCOMPARE(m_w1->size(), QSize(400, 300));
    const QPoint origin = m_stack->mapToGlobal(QPoint(0, 0));
    // Replaces the real mouse position with a computed global point, so the test does not depend
    // on the pointer. The lambda holds references to locals and must not be called once this
    // function has returned.
    m_stack->setCursorSource([&] { return origin + offset; });
    char picture[4] = {1, 2, 3, 4};
    m_stack->slotOnDragSignalEnd(QRect(10, 20, 30, 40), picture, 4);
    // The log is read from a page that is not shown: an accepted drop goes to the other pages too,
    // naming the shown wall 1 1, then the rectangle and the length 4.
    QCOMPARE(m_w4->log, passed ? QStringList{"drop 1 1 10 20 30 40 4"} : QStringList{});
}

void TstMyWallStackedWidget::removedPagesAreCutOff()
{
    m_stack->slotOnCurrentChanged(1, 4);
    ReportSpies spies(m_stack.get());
    m_stack->removeAllWallPages();
    QVERIFY(m_stack->pageList().isEmpty());
    QCOMPARE(m_stack->count(), 0);
    // They stay children and go with the stack.
    QCOMPARE(m_w4->parentWidget(), m_stack.get());
    // Emitting the stack's signals directly goes around the checks in its slots, so an empty log
    // here proves that the connections themselves are gone.
    emit m_stack->signalCleanScreen(m_w4);
    emit m_stack->signalCallScene(1, 4, 1);
    m_w4->reportAll(1, 1);
    m_w4->reportNode(QStringLiteral("127.0.0.7"), 3);
    QVERIFY(m_w4->log.isEmpty());
    QCOMPARE(spies.total(), 0);

    // A page reporting while it goes with the stack reaches nothing.
    auto stack = std::make_unique<MyWallStackedWidget>();
    auto *page = new RecordingWallPage(1, 1);
    stack->addWallPage(page, QString());
    stack->slotOnCurrentChanged(1, 1);
    int heard = 0;
    connect(stack.get(), &MyWallStackedWidget::signalGetAudioData, this, [&] { ++heard; });
    connect(stack.get(), &MyWallStackedWidget::signalGetCurrentNode, this, [&] { ++heard; });
    // Qt deletes remaining child widgets in the base class destructor, when the stack's own part
    // is already destroyed. A report sent at that moment must no longer be forwarded, hence the
    // counter has to stay at 0.
    page->onDestroy = [](RecordingWallPage &p) {
        p.reportAll(1, 1);
        p.reportNode(QStringLiteral("127.0.0.7"), 1);
    };
    stack.reset();
    QCOMPARE(heard, 0);
}

void TstMyWallStackedWidget::background()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString picture = dir.filePath(QStringLiteral("wall.png"));
    QVERIFY(green.save(picture));
    MyWallStackedWidget stack;
    // At 40 by 30 the sampled pixel (20, 15) is the middle, beyond the reach of an 8 by 8 picture
    // drawn once at the top left.
    stack.resize(40, 30);
    // A missing picture paints the colour; a loaded one covers it.
    stack.setBackground(QStringLiteral("#ff0000"), dir.filePath(QStringLiteral("missing.png")));
    QCOMPARE(stack.grab().toImage().pixelColor(20, 15), QColor(Qt::red));
    stack.setBackground(QStringLiteral("#ff0000"), picture);
    // The colour is still red in this second call, so green can only come from the picture painted
    // over it.
    QCOMPARE(stack.grab().toImage().pixelColor(20, 15), QColor(Qt::green));
    QCOMPARE(stack.backgroundImagePath(), picture);
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because a Q_OBJECT class declared in a source file needs its generated code compiled in the same
// file.
QTEST_MAIN(TstMyWallStackedWidget)
#include "tst_mywallstackedwidget.moc"
