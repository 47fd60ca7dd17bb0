/*
 * Checks how a page opens, keeps and feeds its editors: scenes, plans, subtitles, banner,
 * background and grid layouts. Most tests build a page from JSON text, give its wall element a
 * recording wall page and tell the page which wall is on show; then a button click, a slot or an
 * editor's signal goes in, and the recorder's log or the recorded notices show what came out.
 * Several requests are queued, so those tests let the event loop run before they look. The
 * database, the notifier and the creators are set up anew for each test.
 */
#include <QtTest>

#include <functional>
#include <memory>

#include "app/commonstackedwidget.h"
#include "db/uidata.h"
#include "app/globaldata.h"
#include "overlays/newwallosdframe.h"
#include "overlays/wallbackgrounddlg.h"
#include "overlays/walllayoutframe.h"
#include "overlays/walloverlaydlg.h"
#include "overlays/walltablelogoframe.h"
#include "panel/elements/allgridsettingbutton.h"
#include "panel/elements/backgroundimagebutton.h"
#include "panel/elements/editorelementcreators.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/osdbutton.h"
#include "panel/elements/poplayoutframe.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "scenes/newplanframe.h"
#include "scenes/newsceneframe.h"
#include "scenes/planstopbutton.h"
#include "scenes/scenelistframe.h"
#include "scenes/scenepreviewframe.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/pagecover.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/wallfixture.h"
#include "walleditor/gridsettingbutton.h"
#include "walleditor/screen.h"

namespace {

// The place that the pages are built for; the wall stored for the background test has to belong to
// it too.
constexpr int kPlace = 5;
// The notice expected when a request is refused in preset-layout mode.
const QString kPreLayout = QStringLiteral("当前处于预布局模式，请先退出先");

// The controls follow the Page entry after a comma, so they must not be empty: a comma before the
// closing bracket is not valid JSON.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}, " + controls + "]}";
}

// Fills the upper left quarter of the 1920 x 1080 design. The buttons that tests add beside it
// start at y 600, below the wall.
const QByteArray kWall = R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540})";

} // namespace

class TstEditorElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sceneListKeys_data();
    void sceneListKeys();
    void sceneListFollowsTheWall();
    void directCallReachesTheWall_data();
    void directCallReachesTheWall();
    void previewIsOpenedOnceAndDeletedOnClose();
    void sceneEditorIsMadeOnce();
    void editorsNeedAWallAndNoPresetLayout();
    void planStopReachesTheWall();
    void peerSceneChangesReloadOnlyTheCurrentWall_data();
    void peerSceneChangesReloadOnlyTheCurrentWall();

    void overlayRefusals_data();
    void overlayRefusals();
    void subtitleEditorServesTheNextWall();
    void backgroundRequestsReachOnlyTheShownWall();
    void backgroundButtonShowsThePictureOnTheWall();

    void gridButtonFollowsTheWallKind_data();
    void gridButtonFollowsTheWallKind();
    void gridButtonSendsItsLayout();
    void chooserNeedsAWallAndIsKept();
    void openingIsDroppedWhileAPopupOpens();
    void editorsLieOverTheirPage_data();
    void editorsLieOverTheirPage();

private:
    // The caller owns the returned page; the tests put it into a unique_ptr at once.
    PageWidget *makePage(const QByteArray &controls);
    // A page whose wall element holds one recording wall page, shown and
    // reporting its node.
    PageWidget *pageWithRecorder(RecordingWallPage **recorder, int wallType, int wallId, int nodeType,
                                 const QByteArray &more = QByteArray(), const QString &ip = QString());
    // Gives null when the page has no element of that type or its widget is of another class.
    template <typename T>
    static T *elementOf(const PageWidget &page, ElementType type)
    {
        return qobject_cast<T *>(page.getWidgetByType(int(type)));
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstEditorElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// The database and the notifier have to be in place before a page is built, and the creators
// before its file is read.
void TstEditorElements::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // In mode 0 a click on a scene calls it at once; the preview test switches to 1.
    UIData::getInstance()->m_sceneCallMode = 0;
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // The registry is shared by the process, so it is emptied before the two sets are installed.
    PageWidget::creators().clear();
    WallElementCreators::install(PageWidget::creators());
    EditorElementCreators::install(PageWidget::creators());
}

// The database goes last, after the notifier. The tests hold their pages in local variables, so
// these are gone by then.
void TstEditorElements::cleanup()
{
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    UIData::getInstance()->m_sceneCallMode = 0;
    UIData::getInstance()->m_currentUserId = -1;
    m_notifier.reset();
    m_db.reset();
}

// Each call overwrites the same file in the test's own directory, which is how the background test
// builds its page several times. Gives null if the file can't be written.
PageWidget *TstEditorElements::makePage(const QByteArray &controls)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/main.json");
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return nullptr;
    return new PageWidget(kPlace, 1, m_db->dir().filePath(relative));
}

// Leaves a page whose current wall is a recorder. The order counts: the recorder joins the stack
// first, then the page changes to its wall, and only then does the recorder report its node, while
// it is the wall on show. The recorder is handed back through the first parameter; callers clear
// its log before the part they check, since the set-up may already have written to it.
PageWidget *TstEditorElements::pageWithRecorder(RecordingWallPage **recorder, int wallType, int wallId,
                                                int nodeType, const QByteArray &more, const QString &ip)
{
    // Further controls follow the wall after a comma, which is left out when there are none.
    PageWidget *page = makePage(kWall + (more.isEmpty() ? QByteArray() : ", " + more));
    auto *stack = elementOf<MyWallStackedWidget>(*page, ElementType::VirWall);
    auto *rec = new RecordingWallPage(wallType, wallId);
    stack->addWallPage(rec, QString());
    page->slotOnWallChange(wallType, wallId);
    rec->reportNode(ip, nodeType);
    *recorder = rec;
    return page;
}

// The keys begin with a comma because they are pasted behind the last key of the element. Missing,
// zero and negative numbers all fall back to 5 entries a page, and a missing or zero turn height
// to 30.
void TstEditorElements::sceneListKeys_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("turnSize");
    QTest::newRow("missing") << QByteArray() << 5 << 30;
    QTest::newRow("zero") << QByteArray(R"(, "show_item_num": 0, "page_turn_height": 0)") << 5 << 30;
    QTest::newRow("negative") << QByteArray(R"(, "show_item_num": -3)") << 5 << 30;
    QTest::newRow("given") << QByteArray(R"(, "show_item_num": 7, "page_turn_height": 44)") << 7 << 44;
}

void TstEditorElements::sceneListKeys()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, perPage);
    QFETCH(int, turnSize);
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "SceneList", "name": "scenes", "x": 100, "y": 50, "w": 400, "h": 600, "direction": 1)" + keys +
        "}"));
    auto *list = elementOf<SceneListFrame>(*page, ElementType::SceneList);
    auto *container = elementOf<CommonStackedWidget>(*page, ElementType::SceneListContainer);
    QVERIFY(list && container);
    // The list has a fixed object name, not the name "scenes" from the page file.
    QCOMPARE(list->objectName(), QStringLiteral("scenewidget"));
    QCOMPARE(list->parentWidget(), static_cast<QWidget *>(container));
    QCOMPARE(list->showItemNum(), perPage);
    QCOMPARE(list->findChild<QWidget *>(QStringLiteral("prevBtn"))->maximumHeight(), turnSize);
    // The x 100 and y 50 of the file place the container; the list fills it from its own origin.
    QCOMPARE(list->pos(), QPoint(0, 0));
    QCOMPARE(list->size(), container->size());

    // A turn of the screen resizes both from the design geometry.
    page->onAvailableGeometryChanged(QRect(0, 0, 1040, 1920));
    QCOMPARE(list->size(), container->size());
    QCOMPARE(list->pos(), QPoint(0, 0));
}

// The list takes over the page's wall when it is built with one and again at each of the changes
// made here, also when the wall type changes.
void TstEditorElements::sceneListFollowsTheWall()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(
        pageWithRecorder(&rec, 1, 9, 53, R"({"type": "SceneList", "name": "s", "x": 0, "y": 0, "w": 400, "h": 300})"));
    auto *list = elementOf<SceneListFrame>(*page, ElementType::SceneList);
    QCOMPARE(list->wallType(), 1);
    QCOMPARE(list->wallId(), 9);
    page->slotOnWallChange(0, 4);
    QCOMPARE(list->wallType(), 0);
    QCOMPARE(list->wallId(), 4);
}

void TstEditorElements::directCallReachesTheWall_data()
{
    QTest::addColumn<int>("preLayoutMode");
    QTest::addColumn<QStringList>("wallLog");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("call") << 0 << QStringList{QStringLiteral("callscene 1 9 4")} << QStringList();
    QTest::newRow("preset layout") << 2 << QStringList() << QStringList{kPreLayout};
}

// In preset-layout mode the call is refused with a notice and never reaches the wall; otherwise it
// arrives with the wall's type added.
void TstEditorElements::directCallReachesTheWall()
{
    QFETCH(int, preLayoutMode);
    QFETCH(QStringList, wallLog);
    QFETCH(QStringList, messages);
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(
        pageWithRecorder(&rec, 1, 9, 53, R"({"type": "SceneList", "name": "s", "x": 0, "y": 0, "w": 400, "h": 300})"));
    page->slotGetPreLayoutData(1, 9, preLayoutMode);
    // Drops what the set-up and the mode change may have logged, so the comparison sees the call
    // alone.
    rec->log.clear();
    auto *list = elementOf<SceneListFrame>(*page, ElementType::SceneList);
    // The signal carries the wall id and the scene id but no type; the expected "callscene 1 9 4"
    // takes its 1 from the page's current wall.
    emit list->signalScenePrevewShow(9, 4);
    // Queued: nothing before the item handler has returned.
    QVERIFY(rec->log.isEmpty());
    QTRY_COMPARE(rec->log, wallLog);
    QTRY_COMPARE(m_notifier->texts(), messages);
    // In scene call mode 0 the click goes straight to the wall, with no preview opened on the way.
    QVERIFY(!page->scenePreviewFrame());
}

// Walks one preview through its life: opened in preset-layout mode, a call refused, a call let
// through, closed, and a new one opened.
void TstEditorElements::previewIsOpenedOnceAndDeletedOnClose()
{
    UIData::getInstance()->m_sceneCallMode = 1;
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53));
    page->slotGetPreLayoutData(1, 9, 2);
    rec->log.clear();

    // The preview opens in preset-layout mode too; its call is refused.
    page->slotOnShowScenePreview(9, 4);
    // A QPointer turns null when the frame is deleted, which is what the end of the test waits
    // for.
    QPointer<ScenePreviewFrame> preview = page->scenePreviewFrame();
    QVERIFY(preview);
    QVERIFY(!preview->isHidden());
    QCOMPARE(preview->size(), page->targetSize());
    // A second request while the preview is open reuses the frame instead of laying another over
    // it.
    page->slotOnShowScenePreview(9, 5);
    QCOMPARE(page->scenePreviewFrame(), preview.data());
    // Gives queued notices a chance to appear; without it the empty list would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->texts().isEmpty());

    emit preview->callScene(1, 9, 4);
    QTRY_COMPARE(m_notifier->texts(), QStringList{kPreLayout});
    QVERIFY(rec->log.isEmpty());

    // Leaving the preset-layout mode is enough: the same open preview can now call its scene.
    page->slotGetPreLayoutData(1, 9, 0);
    emit preview->callScene(1, 9, 4);
    QTRY_COMPARE(rec->log, QStringList{QStringLiteral("callscene 1 9 4")});

    // Closing deletes the frame, but later, from the event loop. Deleting it at once would destroy
    // the object while it is still emitting this signal.
    emit preview->signalHide();
    QVERIFY(preview); // only after the signal has returned
    QTRY_VERIFY(!preview);
    QVERIFY(!page->scenePreviewFrame());
    page->slotOnShowScenePreview(9, 6);
    QVERIFY(page->scenePreviewFrame());
}

// Unlike the preview, the scene editor is hidden on exit and shown again at the next request, so
// the pointer from the first opening stays good.
void TstEditorElements::sceneEditorIsMadeOnce()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, 1, 9, 53, R"({"type": "SceneSaveButton", "name": "save", "x": 0, "y": 600, "w": 100, "h": 40})"));
    auto *button = page->findChild<MyQButton *>(QStringLiteral("save"));
    QVERIFY(button);
    emit button->clicked();
    QVERIFY(!page->newSceneFrame()); // queued
    QTRY_VERIFY(page->newSceneFrame());
    QPointer<NewSceneFrame> editor = page->newSceneFrame();
    // The page itself is not shown in this test, so isVisible() would be false; isVisibleTo() asks
    // whether the editor would be visible if the page were.
    QVERIFY(editor->isVisibleTo(page.get()));
    QCOMPARE(editor->size(), page->targetSize());
    emit editor->signalExit();
    QVERIFY(!editor->isVisibleTo(page.get()));

    page->slotOnWallChange(0, 3);
    emit button->clicked();
    QTRY_VERIFY(editor->isVisibleTo(page.get()));
    QCOMPARE(page->newSceneFrame(), editor.data());
    // Looks at the page's children and not only at the accessor, so a second editor left behind
    // unnoticed would be found.
    QCOMPARE(page->findChildren<NewSceneFrame *>().size(), 1);

    // What the editor asks reaches the wall with its wall.
    page->slotOnWallChange(1, 9);
    // The page is back on the recorder's wall; clearing the log now removes what the wall change
    // may have written.
    rec->log.clear();
    emit editor->signalSaveWallScene(1, 9, 2);
    emit editor->signalDeleteWallScene(1, 9, 3);
    emit editor->signalApplyWallScene(1, 9, 0);
    // Compared without waiting: these signals must reach the wall directly, not through the event
    // loop.
    QCOMPARE(rec->log, (QStringList{QStringLiteral("savescene 1 9 2"), QStringLiteral("deletescene 1 9 3"),
                                    QStringLiteral("applyscene 1 9 0")}));
}

// Without a wall the requests do nothing and stay silent; in preset-layout mode each of them is
// answered with a notice. Neither case may create an editor.
void TstEditorElements::editorsNeedAWallAndNoPresetLayout()
{
    std::unique_ptr<PageWidget> bare(makePage(QByteArray(R"({"type": "Label", "name": "l"})")));
    bare->slotOnSceneSaveButtonClick();
    bare->slotOnPlanSaveButtonClick();
    QVERIFY(!bare->newSceneFrame());
    QVERIFY(!bare->newPlanFrame());
    QVERIFY(m_notifier->texts().isEmpty());

    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53));
    page->slotGetPreLayoutData(1, 9, 1);
    page->slotOnSceneSaveButtonClick();
    page->slotOnPlanSaveButtonClick();
    QVERIFY(!page->newSceneFrame());
    QVERIFY(!page->newPlanFrame());
    // Two refused requests give two notices; the second one is not swallowed.
    QTRY_COMPARE(m_notifier->texts(), (QStringList{kPreLayout, kPreLayout}));

    page->slotGetPreLayoutData(1, 9, 0);
    page->slotOnPlanSaveButtonClick();
    QVERIFY(page->newPlanFrame() && page->newPlanFrame()->isVisibleTo(page.get()));
    rec->log.clear();
    emit page->newPlanFrame()->signalApplyWallPlan(1, 9, 7);
    QCOMPARE(rec->log, QStringList{QStringLiteral("applyplan 1 9 7")});
}

// Without a wall the page does not even emit its stop signal; with one, the click reaches the wall
// at once.
void TstEditorElements::planStopReachesTheWall()
{
    std::unique_ptr<PageWidget> bare(makePage(QByteArray(R"({"type": "Label", "name": "l"})")));
    QSignalSpy bareStop(bare.get(), &PageWidget::signalStopPollScenes);
    bare->slotOnPlanStopButtonClick();
    QCOMPARE(bareStop.count(), 0);

    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, 1, 9, 53, R"({"type": "PlanStopButton", "name": "stop", "x": 0, "y": 600, "w": 100, "h": 40})"));
    rec->log.clear();
    auto *button = page->findChild<PlanStopButton *>(QStringLiteral("stop"));
    QVERIFY(button);
    emit button->clicked();
    QCOMPARE(rec->log, QStringList{QStringLiteral("stoppoll 1 9")});
}

// Three reloads are expected from four reports, because not each kind of report causes one. Both
// the type and the id have to match the current wall.
void TstEditorElements::peerSceneChangesReloadOnlyTheCurrentWall_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<int>("reloads");
    QTest::newRow("current wall") << 1 << 9 << 3;
    QTest::newRow("other id") << 1 << 8 << 0;
    QTest::newRow("other type") << 0 << 9 << 0;
}

void TstEditorElements::peerSceneChangesReloadOnlyTheCurrentWall()
{
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(int, reloads);
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53));
    QSignalSpy update(page.get(), &PageWidget::signalUpdateScene);
    QJsonObject cmd;
    page->slotSaveSceneProcess(cmd, wallType, wallId, QString());
    page->slotDeleteSceneProcess(cmd, wallType, wallId, QString());
    page->slotSyncSceneFinishProcess(cmd, wallType, wallId, QString());
    page->slotClearScenesProcess(cmd, wallType, wallId, QString());
    QCOMPARE(update.count(), reloads);

    // The same reports as the synchronisation manager gives them.
    update.clear();
    // Here the reports come through the manager's own signals, which proves that the page is
    // connected to them.
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    emit sync->signalSaveSceneProcess(cmd, wallType, wallId, QString());
    emit sync->signalClearScenesProcess(cmd, wallType, wallId, QString());
    // Saving and clearing together reload once for the current wall: 3 / 3 = 1, and 0 / 3 stays 0.
    // So one of these two reports causes no reload.
    QCOMPARE(update.count(), reloads / 3);
}

void TstEditorElements::overlayRefusals_data()
{
    QTest::addColumn<int>("wallType"); // -1: no wall yet
    QTest::addColumn<int>("nodeType");
    QTest::addColumn<int>("editor");   // 0 subtitle, 1 banner, 2 background
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ip");   // the opened editor's, when none refused

    // A page without a wall gives the same notice as a matrix.
    QTest::newRow("subtitle, no wall") << -1 << 53 << 0 << QStringLiteral("矩阵不支持字幕") << QString();
    QTest::newRow("subtitle, matrix") << 0 << 53 << 0 << QStringLiteral("矩阵不支持字幕") << QString();
    QTest::newRow("subtitle, node 10") << 1 << 10 << 0 << QStringLiteral("该节点类型不支持字幕") << QString();
    QTest::newRow("subtitle, node 57") << 1 << 57 << 0 << QString() << QString();
    QTest::newRow("banner, matrix") << 0 << 4 << 1 << QStringLiteral("矩阵不支持标注") << QString();
    QTest::newRow("banner, node 10") << 1 << 10 << 1 << QStringLiteral("该节点类型不支持标注") << QString();
    QTest::newRow("banner, node 4") << 1 << 4 << 1 << QString() << QString();
    QTest::newRow("background, node 10") << 1 << 10 << 2 << QStringLiteral("该节点类型不支持底图") << QString();
    // The background editor opens even for a matrix, where the other two are refused. It is also
    // the one row that expects the node's address in the editor.
    QTest::newRow("background, matrix node 53") << 0 << 53 << 2 << QString() << QStringLiteral("10.0.0.7");
}

// Each row asks for one editor and expects either a notice and no frame, or a frame that knows its
// wall and no notice.
void TstEditorElements::overlayRefusals()
{
    QFETCH(int, wallType);
    QFETCH(int, nodeType);
    QFETCH(int, editor);
    QFETCH(QString, message);
    QFETCH(QString, ip);
    RecordingWallPage *rec = nullptr;
    // With wall type -1 the page gets its wall element but no wall page, so no wall is current and
    // rec stays null.
    std::unique_ptr<PageWidget> page(
        wallType < 0 ? makePage(kWall)
                     : pageWithRecorder(&rec, wallType, 6, nodeType, QByteArray(), QStringLiteral("10.0.0.7")));
    // The order must match both the "editor" column and the frames array below: subtitle, banner,
    // background.
    void (PageWidget::*openers[])() = {&PageWidget::slotOnOSDButtonClick, &PageWidget::slotOnTableLogoButtonClick,
                                      &PageWidget::slotOnBackgroundImageButtonClick};
    // Through a local: GCC (at -O1, with the sanitizers) takes the indexed
    // member pointer for uninitialised when it is called in place.
    const auto open = openers[editor];
    (page.get()->*open)();
    QCoreApplication::processEvents();
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    WallOverlayFrame *frames[] = {page->wallOsdFrame(), page->wallTableLogoFrame(), page->wallLayoutFrame()};
    // The frame has to exist exactly when no notice is expected, so a refusal that still creates
    // its editor fails here.
    QCOMPARE(frames[editor] != nullptr, message.isEmpty());
    if (!frames[editor])
        return;
    QVERIFY(frames[editor]->isVisibleTo(page.get()));
    QCOMPARE(frames[editor]->size(), page->targetSize());
    QCOMPARE(frames[editor]->dialog()->wallType(), wallType);
    QCOMPARE(frames[editor]->dialog()->wallId(), 6);
    QCOMPARE(frames[editor]->dialog()->ip(), ip);
}

// The hidden editor is used again for another wall, so it has to drop the old wall's ids and take
// the new ones when it is shown.
void TstEditorElements::subtitleEditorServesTheNextWall()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, 1, 9, 53, R"({"type": "OSDButton", "name": "osd", "x": 0, "y": 600, "w": 100, "h": 40})"));
    auto *button = page->findChild<OSDButton *>(QStringLiteral("osd"));
    QVERIFY(button);
    emit button->clicked();
    QTRY_VERIFY(page->wallOsdFrame());
    QPointer<NewWallOsdFrame> frame = page->wallOsdFrame();
    QCOMPARE(frame->dialog()->wallId(), 9);
    emit frame->signalExit();
    QVERIFY(!frame->isVisibleTo(page.get()));

    // No wall page with id 12 was added to the stack; the page's current wall alone decides what
    // the editor is opened for.
    page->slotOnWallChange(1, 12);
    emit button->clicked();
    QTRY_VERIFY(frame->isVisibleTo(page.get()));
    QCOMPARE(page->wallOsdFrame(), frame.data());
    QCOMPARE(frame->dialog()->wallType(), 1);
    QCOMPARE(frame->dialog()->wallId(), 12);
    QCOMPARE(frame->dialog()->ip(), QString());
}

// Of four requests, the last two name another id and another type. They must be dropped, not
// passed on to the wall that happens to be on show.
void TstEditorElements::backgroundRequestsReachOnlyTheShownWall()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53, QByteArray(), QStringLiteral("10.0.0.7")));
    page->slotOnBackgroundImageButtonClick();
    WallLayoutFrame *frame = page->wallLayoutFrame();
    QVERIFY(frame);
    rec->log.clear();
    emit frame->signalSetBackground(1, 9, QStringLiteral("10.0.0.7"), QStringLiteral("a.png"), QStringLiteral("b"));
    emit frame->signalClearBackground(1, 9, QStringLiteral("10.0.0.7"));
    emit frame->signalSetBackground(1, 8, QStringLiteral("10.0.0.7"), QStringLiteral("a.png"), QStringLiteral("b"));
    emit frame->signalClearBackground(0, 9, QStringLiteral("10.0.0.7"));
    QCOMPARE(rec->log, (QStringList{QStringLiteral("background 1 9 10.0.0.7 a.png b"),
                                    QStringLiteral("clearbackground 1 9 10.0.0.7")}));
}

// Uses a real wall from the database instead of the recorder and follows a picture from the file
// chooser through the database onto the canvas, then into a newly built page, and at last its
// removal.
void TstEditorElements::backgroundButtonShowsThePictureOnTheWall()
{
    // A stored wall of the place that the user may use, shown by the page's
    // wall element, and the page's background button.
    constexpr int kUser = 3;
    // User and wall have to be stored before the page is built, since the page takes its walls
    // from the database.
    UIData::getInstance()->m_currentUserId = kUser;
    QVERIFY(WallFixture::addWall(*m_db, 1, 0, kPlace, kUser));
    const QString dataDir = m_db->dir().filePath("home/Documents/Trivane");
    QVERIFY(QDir().mkpath(dataDir));
    // Chosen pictures are kept below this directory, and the database stores their path relative
    // to it.
    GlobalData::getInstance()->m_userDataDir = dataDir;
    QImage picture(64, 18, QImage::Format_RGB32);
    picture.fill(QColor(20, 40, 220));
    const QString chosen = m_db->dir().filePath("chosen.png");
    QVERIFY(picture.save(chosen, "PNG"));
    const QByteArray controls =
        kWall + R"(, {"type": "BackgroundImageButton", "name": "bg", "x": 0, "y": 600, "w": 100, "h": 40})";
    // Grabs the canvas as drawn and reads one pixel at an eighth of the width and a quarter of the
    // height, so the test sees what a user would, not just the stored image.
    const auto shownColour = [](Screen *screen) {
        return screen->grab().toImage().pixelColor(screen->width() / 8, screen->height() / 4);
    };
    // Allows fewer than 16 steps of difference in each channel, so a small shift from drawing
    // doesn't fail the test.
    const auto isPicture = [](const QColor &c) {
        return qAbs(c.red() - 20) < 16 && qAbs(c.green() - 40) < 16 && qAbs(c.blue() - 220) < 16;
    };

    std::unique_ptr<PageWidget> page(makePage(controls));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *screen = page->findChild<Screen *>();
    QVERIFY(screen && screen->m_wallID == 1);
    QVERIFY(screen->backgroundImage().isNull());
    // The canvas must not have the picture's colour beforehand, or finding it later would prove
    // nothing.
    QVERIFY(!isPicture(shownColour(screen)));
    emit page->findChild<BackgroundImageButton *>(QStringLiteral("bg"))->clicked();
    QTRY_VERIFY(page->wallLayoutFrame() && page->wallLayoutFrame()->isVisible());
    WallBackgroundDlg *editor = page->wallLayoutFrame()->editor();
    QCOMPARE(editor->wallType(), 1);
    QCOMPARE(editor->wallId(), 1);
    // The answer has to be set before the click, because the click asks for the file at once.
    m_notifier->answerNextFile(chosen);
    editor->findChild<QPushButton *>(QStringLiteral("chooseBtn"))->click();
    QTRY_VERIFY(!screen->backgroundImage().isNull());
    const QString stored = m_db->value("SELECT client_pic_path FROM dp_wall WHERE id = 1");
    QVERIFY(!stored.isEmpty());
    // Joins the data directory and the stored relative path, which must give the path that the
    // canvas reports.
    QCOMPARE(screen->backgroundImagePath(), QDir(dataDir).filePath(stored));
    QVERIFY2(isPicture(shownColour(screen)), qPrintable(shownColour(screen).name()));

    // After a restart the page, built anew from the database, shows it again.
    page.reset();
    // The old page was destroyed on the line before, so the new one can have the picture only from
    // the database and the disk.
    page.reset(makePage(controls));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // The earlier Screen was deleted with its page and has to be looked up again.
    screen = page->findChild<Screen *>();
    QVERIFY(screen);
    QVERIFY2(isPicture(shownColour(screen)), qPrintable(shownColour(screen).name()));

    // Cleared through the editor: the canvas drops it, and so does the next page.
    emit page->findChild<BackgroundImageButton *>(QStringLiteral("bg"))->clicked();
    QTRY_VERIFY(page->wallLayoutFrame() && page->wallLayoutFrame()->isVisible());
    page->wallLayoutFrame()->editor()->findChild<QPushButton *>(QStringLiteral("clearBtn"))->click();
    QTRY_VERIFY(screen->backgroundImage().isNull());
    QVERIFY(!isPicture(shownColour(screen)));
    // The new page is built before reset() deletes the old one. It is not shown: the picture is
    // already absent right after construction.
    page.reset(makePage(controls));
    QVERIFY(page->findChild<Screen *>()->backgroundImage().isNull());
}

// The layout's wall type is numbered differently from the page's: 1 in the layout means matrices,
// which the page calls type 0, and 2 means splicing walls, which the page calls type 1. A 0 shows
// the button for both.
void TstEditorElements::gridButtonFollowsTheWallKind_data()
{
    QTest::addColumn<int>("layoutWallType");
    QTest::addColumn<bool>("onSplicingWall");
    QTest::addColumn<bool>("onMatrix");
    QTest::newRow("matrices only") << 1 << false << true;
    QTest::newRow("splicing walls only") << 2 << true << false;
    QTest::newRow("any wall") << 0 << true << true;
}

void TstEditorElements::gridButtonFollowsTheWallKind()
{
    QFETCH(int, layoutWallType);
    QFETCH(bool, onSplicingWall);
    QFETCH(bool, onMatrix);
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "GridSettingButton", "name": "g", "x": 0, "y": 0, "w": 100, "h": 40, "grid_layout": {"walltype": )" +
        QByteArray::number(layoutWallType) + "}}"));
    // Visibility is asked with isVisible(), which is true only when the page is shown as well.
    page->show();
    auto *button = page->findChild<GridSettingButton *>(QStringLiteral("g"));
    QVERIFY(button);
    page->slotOnWallChange(1, 2);
    QCOMPARE(button->isVisible(), onSplicingWall);
    page->slotOnWallChange(0, 3);
    QCOMPARE(button->isVisible(), onMatrix);
}

// One button carries a full layout, the other none, so the second shows the defaults. Each click
// is checked twice: in the page's signal and in what the wall received.
void TstEditorElements::gridButtonSendsItsLayout()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, 1, 9, 53,
        R"({"type": "GridSettingButton", "name": "g", "x": 0, "y": 600, "w": 100, "h": 40,
            "grid_layout": {"row": 2, "col": 3, "gridmode": 1,
                            "rect": [{"x": 0, "y": 0, "w": 960, "h": 540}, {"x": 960, "y": 0, "w": 960, "h": 540}]},
            "mark_list": [{"text": "A", "x": 10, "y": 10, "w": 100, "h": 30}]},
           {"type": "GridSettingButton", "name": "d", "x": 0, "y": 650, "w": 100, "h": 40})"));
    QSignalSpy grid(page.get(), &PageWidget::signalSetWallGrid);
    rec->log.clear();
    emit page->findChild<GridSettingButton *>(QStringLiteral("g"))->clicked();
    emit page->findChild<GridSettingButton *>(QStringLiteral("d"))->clicked();
    QCOMPARE(grid.count(), 2);
    const auto first = grid.at(0).at(0).value<GridSettingData>();
    // Row, column and mode come from the "grid_layout" object, while the total width and height
    // equal the 1920 x 1080 design size of the page.
    QCOMPARE((QVector<int>{first.grid_standard, first.grid_mode, first.grid_row, first.grid_col, first.grid_tw,
                           first.grid_th, first.wall_type}),
             (QVector<int>{1, 1, 2, 3, 1920, 1080, 0}));
    const auto defaults = grid.at(1).at(0).value<GridSettingData>();
    // Without a "grid_layout" the button sends one row, one column and mode 0, on the same total
    // size.
    QCOMPARE((QVector<int>{defaults.grid_standard, defaults.grid_mode, defaults.grid_row, defaults.grid_col,
                           defaults.grid_tw, defaults.grid_th, defaults.wall_type}),
             (QVector<int>{1, 0, 1, 1, 1920, 1080, 0}));
    // The last two numbers agree with the two rectangles and the one mark of the first button, and
    // with none of either for the second.
    QCOMPARE(rec->log, (QStringList{QStringLiteral("grid 1 9 2 1"), QStringLiteral("grid 1 9 0 0")}));
}

void TstEditorElements::chooserNeedsAWallAndIsKept()
{
    std::unique_ptr<PageWidget> bare(makePage(
        QByteArray(R"({"type": "AllGridSettingButton", "name": "all", "x": 0, "y": 0, "w": 100, "h": 40})")));
    auto *bareButton = bare->findChild<AllGridSettingButton *>(QStringLiteral("all"));
    QVERIFY(bareButton);
    // Several clicks without a wall must not add up to an opening either.
    for (int i = 0; i < 3; ++i)
        emit bareButton->clicked();
    QCoreApplication::processEvents();
    QVERIFY(!bare->popLayoutFrame());

    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, 1, 9, 53, R"({"type": "AllGridSettingButton", "name": "all", "x": 0, "y": 600, "w": 100, "h": 40})"));
    auto *button = page->findChild<AllGridSettingButton *>(QStringLiteral("all"));
    emit button->clicked();
    QTRY_VERIFY(page->popLayoutFrame());
    QPointer<PopLayoutFrame> chooser = page->popLayoutFrame();
    QVERIFY(chooser->isVisibleTo(page.get()));
    QCOMPARE(chooser->size(), page->targetSize());
    // Leaving hides the chooser; the next click brings the same object back, as the count of
    // children below confirms.
    emit chooser->signalExit();
    QVERIFY(!chooser->isVisibleTo(page.get()));
    emit button->clicked();
    QTRY_VERIFY(chooser->isVisibleTo(page.get()));
    QCOMPARE(page->findChildren<PopLayoutFrame *>().size(), 1);

    // "清屏" is the page's clear-all; it reaches the shown wall.
    rec->log.clear();
    chooser->findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
    // Exactly one entry: the click must not reach the wall a second time by another connection.
    QCOMPARE(rec->log.size(), 1);
    QVERIFY(rec->log.first().startsWith(QStringLiteral("cleanall")));
}

namespace {

// Runs a request at the moment a pop-up of the page is polished for showing,
// in the middle of its opening, as a nested event loop would.
class MidOpening : public QObject
{
public:
    // Called from within the filter, so it runs while the slot that opens the pop-up has not
    // returned yet. With no request set, the filter does nothing.
    std::function<void()> request;
    int runs = 0;

protected:
    // Qt sends ChildPolished to the parent, so the filter is installed on the page. By then the
    // child is fully constructed and qobject_cast knows its class, which would not hold yet when a
    // child is added in its base constructor.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished && request) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (qobject_cast<NewSceneFrame *>(child) || qobject_cast<ScenePreviewFrame *>(child)) {
                // Counted so that the test can prove its request really ran during an opening.
                ++runs;
                request();
            }
        }
        // Lets the event go on to the page; the filter only listens.
        return false;
    }
};

} // namespace

// While one pop-up is being opened the page must drop any other opening request, or a nested event
// loop could lay several editors over each other.
void TstEditorElements::openingIsDroppedWhileAPopupOpens()
{
    UIData::getInstance()->m_sceneCallMode = 1;
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53));
    MidOpening mid;
    // Four requests, each of which would open a frame at another time. The preview request would
    // also set off the filter again if it were let through.
    mid.request = [&] {
        page->slotOnAllGridSettingButtonClick();
        page->slotOnBackgroundImageButtonClick();
        page->slotOnOSDButtonClick();
        page->slotOnShowScenePreview(9, 5);
    };
    page->installEventFilter(&mid);
    page->slotOnSceneSaveButtonClick();
    page->slotOnShowScenePreview(9, 4);
    // Taken off before the final request, which has to run undisturbed.
    page->removeEventFilter(&mid);
    // One run for the scene editor and one for the preview. A preview opened from within the
    // request would have added a third.
    QCOMPARE(mid.runs, 2);
    QVERIFY(page->newSceneFrame() && page->scenePreviewFrame());
    QCOMPARE(page->findChildren<ScenePreviewFrame *>().size(), 1);
    QVERIFY(!page->popLayoutFrame());
    QVERIFY(!page->wallLayoutFrame());
    QVERIFY(!page->wallOsdFrame());
    // Once the opening is over the page takes requests again.
    page->slotOnAllGridSettingButtonClick();
    // Shows that the block is lifted once the opening has ended, and that the chooser was missing
    // because of it and not for another reason.
    QVERIFY(page->popLayoutFrame());
}

using OpenEditor = std::function<QWidget *(PageWidget *)>;
// Needed so that a test data column can hold the function; like the alias, it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(OpenEditor)

namespace {
// Opens an editor by the page's slot and gives the frame it opened.
template <typename Frame>
OpenEditor opener(void (PageWidget::*open)(), Frame *(PageWidget::*frame)() const)
{
    // Copies both member pointers, so the function stays usable after the data function has
    // returned. It gives null when the page refused to open the editor.
    return [open, frame](PageWidget *page) -> QWidget * {
        (page->*open)();
        return (page->*frame)();
    };
}
} // namespace

// Pairs each opening slot with the accessor of its frame, so one test body serves all six editors.
void TstEditorElements::editorsLieOverTheirPage_data()
{
    QTest::addColumn<OpenEditor>("open");
    QTest::newRow("scene editor") << opener(&PageWidget::slotOnSceneSaveButtonClick, &PageWidget::newSceneFrame);
    QTest::newRow("plan editor") << opener(&PageWidget::slotOnPlanSaveButtonClick, &PageWidget::newPlanFrame);
    QTest::newRow("subtitles") << opener(&PageWidget::slotOnOSDButtonClick, &PageWidget::wallOsdFrame);
    QTest::newRow("banner") << opener(&PageWidget::slotOnTableLogoButtonClick, &PageWidget::wallTableLogoFrame);
    QTest::newRow("background") << opener(&PageWidget::slotOnBackgroundImageButtonClick, &PageWidget::wallLayoutFrame);
    QTest::newRow("grid chooser") << opener(&PageWidget::slotOnAllGridSettingButtonClick, &PageWidget::popLayoutFrame);
}

// Each editor lies over its page as a child: the page shows through beside
// the editor's panel, even where no compositor runs.
void TstEditorElements::editorsLieOverTheirPage()
{
    QFETCH(OpenEditor, open);
    RecordingWallPage *rec = nullptr;
    // Wall type 1 with node type 53 is a combination that all six editors accept, so none of the
    // rows ends in a refusal.
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, 1, 9, 53, QByteArray(), QStringLiteral("10.0.0.7")));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QWidget *frame = open(page.get());
    QVERIFY(frame);
    // The page is on the screen here, so plain isVisible() is the right question, unlike in the
    // tests that never show their page.
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->size(), page->targetSize());
    // The helper gives a description of what is wrong, or an empty text; the description becomes
    // the failure message.
    const QString problem = PageCover::problem(frame, page.get(), QPoint(2, 2));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TstEditorElements)
#include "tst_editorelements.moc"
