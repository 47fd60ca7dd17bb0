#include <QtTest>

#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/mystatusbutton.h"
#include "app/totopbutton.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "panel/elements/allfullbutton.h"
#include "panel/elements/cleanallmatrixbutton.h"
#include "panel/elements/cleanbutton.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/pagecover.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/wallfixture.h"
#include "video/pushstreammanager.h"
#include "walleditor/screen.h"
#include "walleditor/screenbuttonlistframe.h"
#include "walleditor/setwindowframe.h"
#include "walleditor/wallcommandcodec.h"

using SQLiteDB::setField;

namespace {

// Place and user that the fixture rows belong to by default. makePage() builds pages for kPlace
// and init() logs in kUser, so a row added with the defaults is one the page may load.
constexpr int kPlace = 5;
constexpr int kUser = 3;
// Multicast address that cleanAllReachesTheNodes() listens on to see what the wall sends to its
// nodes.
const QHostAddress kGroup(QStringLiteral("239.1.0.1"));

// Wraps element objects into a page description with a 1920x1080 design size. The text passed in
// must hold at least one element, because a comma always precedes it and JSON allows no trailing
// comma.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}, " + controls + "]}";
}

// "w1" for splicing wall 1, "m2" for matrix 2, in stack order.
QStringList pagesOf(const MyWallStackedWidget *stack)
{
    // A null stack gives an empty list, the same answer as a stack without pages, so callers that
    // care about the difference check the stack itself first.
    QStringList out;
    if (!stack)
        return out;
    for (const auto &entry : stack->pageList()) {
        auto *page = qobject_cast<WallWidget *>(entry.first.data());
        // Type 1 is written as "w" and any other type as "m". The recording page made with type 1
        // and id 9 therefore reads "w9".
        out << QStringLiteral("%1%2").arg(page->m_wallType == 1 ? "w" : "m").arg(page->m_wallID);
    }
    return out;
}

// Builds one log entry, joined with single blanks. An empty value still takes its place: an empty
// address and 53 give "node  53" with two blanks, and an empty url as last value leaves a trailing
// blank, so the expected strings must keep them.
QString line(const char *name, std::initializer_list<QVariant> values)
{
    QStringList parts{QString::fromLatin1(name)};
    for (const QVariant &v : values)
        parts << v.toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The slots run one after another, each between its own init() and cleanup(). A slot whose name
// ends in _data supplies the rows for the slot of the same name, which then runs once per row.
class TstWallElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadingTakesThePlacesWalls_data();
    void loadingTakesThePlacesWalls();
    void onlyTheFirstWallElementIsFilled();
    void loadingShowsAndReportsTheFirstWall();
    void wallChangesAreTakenAsTheyCome();
    void audioModeFollowsTheShownWall();
    void pageCommandsReachTheShownWall();
    void wallButtonGroup_data();
    void wallButtonGroup();
    void wallButtonGroupChoosesTheWall();
    void toTopFollowsTheButtonsValue_data();
    void toTopFollowsTheButtonsValue();
    void allFullRefusedInPreLayoutMode();
    void cleanAllReachesTheNodes();
    void windowSettingRefusals();
    void windowSettingFrame();
    void windowSettingTakesTheSelectedWindow();
    void teardownCutsTheWallElementOff();

private:
    // Rows must be added before the page is built to be part of its wall element. The two helpers
    // use QVERIFY, which on failure returns from the helper and not from the test that called it.
    void addWall(int id, int sort, int place = kPlace, int user = kUser, int audioMode = 0);
    void addMatrix(int id, int place = kPlace, int user = kUser);
    PageWidget *makePage(const QByteArray &controls);
    // Gives the page's wall element, or null when the page has none or it is of another class.
    MyWallStackedWidget *stackOf(const PageWidget &page) const;
    // A page whose wall element holds one recording wall page, shown and
    // reporting its node, as a wall view that was chosen.
    PageWidget *pageWithRecorder(RecordingWallPage **recorder, const QByteArray &more = QByteArray());

    // Both are replaced in init() and dropped in cleanup(), the notifier before the database, so
    // no rows or message boxes carry over from one test to the next.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // Filled by the probe element, which the page builds after its wall
    // element: what the page and the stack announce while the page loads.
    static QStringList s_probeLog;
};

// Static, so that the probe creator in init() can use it without capturing the test object.
QStringList TstWallElements::s_probeLog;

void TstWallElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstWallElements::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // Walls are filtered by user: with another id here, the rows added for kUser would not be
    // loaded and most pages would come up without a wall.
    UIData::getInstance()->m_currentUserId = kUser;
    // Zeroed bytes mean that no source is chosen. The window setting tests depend on this start,
    // since a chosen source changes whether and how the frame opens.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    GlobalData::getInstance()->m_localCommIp.clear();
    // 40 pixels lower than the design height, so vertical scaling shows in the expected geometry
    // while horizontal values stay as written. For example y 20 becomes 20 x 1040 / 1080 = 19 and
    // height 540 becomes 520.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // The creator table is shared by all pages, so it is emptied before the wall elements are
    // installed and the probe is added as the Label creator.
    PageWidget::creators().clear();
    WallElementCreators::install(PageWidget::creators());
    s_probeLog.clear();
    // The probe: a label that listens to what the page announces (placed
    // before the wall element, it hears the change before the element does)
    // or, placed after it, to what the wall element reports.
    PageWidget::creators().setCreator(ElementType::Label, [](PageWidget &page, const QJsonObject &element) {
        const CommonKeys keys = page.readCommonKeys(element);
        auto *label = new QLabel(&page);
        // Elements are built in the order of the JSON text, so whether a wall element can be found
        // already tells on which side of it this label stands. One creator thus serves as both
        // kinds of probe.
        if (!page.getWidgetByType(int(ElementType::VirWall)))
            QObject::connect(&page, &PageWidget::signalWallChange, label,
                             [](int t, int i) { s_probeLog << line("wallchange", {t, i}); });
        else if (auto *stack = qobject_cast<MyWallStackedWidget *>(page.getWidgetByType(int(ElementType::VirWall)))) {
            // The label is the context object of these connections, so they end with it when the
            // page is deleted. The fifth argument is left out of the log, which is why an audio
            // entry has five values and not six.
            QObject::connect(stack, &MyWallStackedWidget::signalGetAudioData, label,
                             [](int t, int i, int status, int mute, int, QString url) {
                                 s_probeLog << line("audio", {t, i, status, mute, url});
                             });
            QObject::connect(stack, &MyWallStackedWidget::signalGetAudioModeData, label,
                             [](int t, int i, int m) { s_probeLog << line("audiomode", {t, i, m}); });
            QObject::connect(stack, &MyWallStackedWidget::signalGetCurrentNode, label,
                             [](QString ip, int type) { s_probeLog << line("node", {ip, type}); });
            QObject::connect(stack, &MyWallStackedWidget::signalGetFreeOpenModeData, label,
                             [](int t, int i, int m) { s_probeLog << line("freeopen", {t, i, m}); });
            QObject::connect(stack, &MyWallStackedWidget::signalGetOpenOverlayModeData, label,
                             [](int t, int i, int m) { s_probeLog << line("overlay", {t, i, m}); });
            QObject::connect(stack, &MyWallStackedWidget::signalGetOpenWindowKvmModeData, label,
                             [](int t, int i, int m) { s_probeLog << line("kvm", {t, i, m}); });
        }
        // Registers the label like any other element, with the common keys read above.
        page.placeElement(label, ElementType::Label, keys);
    });
}

// Puts the shared objects back: the creators go, including the probe, the screen geometry becomes
// empty and no source stays chosen. Pages are owned by the tests and are gone by then when a test
// runs to its end.
void TstWallElements::cleanup()
{
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    m_notifier.reset();
    m_db.reset();
}

void TstWallElements::addWall(int id, int sort, int place, int user, int audioMode)
{
    QVERIFY(WallFixture::addWall(*m_db, id, sort, place, user, audioMode));
}

void TstWallElements::addMatrix(int id, int place, int user)
{
    QVERIFY(WallFixture::addMatrix(*m_db, id, place, user));
}

// Writes the description into the test database's directory and builds a page from it; the caller
// owns the result. Each call overwrites the same file, so a second page in one test replaces the
// text but not the page built before. Null means the file could not be written.
PageWidget *TstWallElements::makePage(const QByteArray &controls)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/main.json");
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return nullptr;
    return new PageWidget(kPlace, 1, m_db->dir().filePath(relative));
}

MyWallStackedWidget *TstWallElements::stackOf(const PageWidget &page) const
{
    return qobject_cast<MyWallStackedWidget *>(page.getWidgetByType(int(ElementType::VirWall)));
}

// Database walls are loaded first and the recording page is added behind them, so it has to be
// chosen explicitly. The text in "more" starts with a comma because it follows the wall element,
// which thereby stays the first element of the page.
PageWidget *TstWallElements::pageWithRecorder(RecordingWallPage **recorder, const QByteArray &more)
{
    PageWidget *page = makePage(R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540})" + more);
    MyWallStackedWidget *stack = stackOf(*page);
    auto *rec = new RecordingWallPage(1, 9);
    stack->addWallPage(rec, QString());
    // Makes wall 1/9 current and lets the stack show the recorder; without it, commands would go
    // to the page shown before, or to none.
    page->slotOnWallChange(1, 9);
    // Gives the page a known node, an empty address with type 53. Later tests compare with 53 to
    // prove that a report was not taken.
    rec->reportNode(QString(), 53);
    *recorder = rec;
    return page;
}

// As the rows show, classify 0 takes walls and matrices, 1 walls and 2 matrices, and a non-empty
// id list narrows that further. An expected type and id of -1 mean that no wall became current.
void TstWallElements::loadingTakesThePlacesWalls_data()
{
    QTest::addColumn<int>("classify");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("currentType");
    QTest::addColumn<int>("currentId");
    QTest::newRow("everything, walls first") << 0 << "" << QStringList{"w1", "w2", "m2"} << 1 << 1;
    QTest::newRow("a wall token takes no matrix") << 0 << "w_1" << QStringList{"w1"} << 1 << 1;
    // The list is split at the comma without trimming, so " w_2" with its leading blank matches
    // nothing and only w1 is left, although wall 2 exists.
    QTest::newRow("blank after the comma") << 0 << "w_1, w_2" << QStringList{"w1"} << 1 << 1;
    QTest::newRow("capital letter") << 0 << "W_1" << QStringList{} << -1 << -1;
    QTest::newRow("matrices only") << 2 << "" << QStringList{"m2"} << 0 << 2;
    // The two filters work together: m_2 is named but is not a wall, and wall 1 is a wall but is
    // not named, which leaves w2.
    QTest::newRow("walls only, second named") << 1 << "m_2,w_2" << QStringList{"w2"} << 1 << 2;
    QTest::newRow("walls the user may not use") << 0 << "w_3,m_3" << QStringList{} << -1 << -1;
}

void TstWallElements::loadingTakesThePlacesWalls()
{
    QFETCH(int, classify);
    QFETCH(QString, ids);
    QFETCH(QStringList, pages);
    QFETCH(int, currentType);
    QFETCH(int, currentId);
    // Inserted against their sort values. A stack that followed the order of insertion would give
    // w2 before w1 and fail the first row.
    addWall(2, 1);
    addWall(1, 0);
    addMatrix(2);
    // Another user's wall and matrix of the place, and another place's.
    addWall(3, 0, kPlace, kUser + 1);
    addMatrix(3, kPlace, kUser + 1);
    addWall(4, 0, kPlace + 1);
    const QByteArray element = QStringLiteral(R"({"type": "VirWall", "name": "wall", "x": 10, "y": 20, "w": 960, )"
                                              R"("h": 540, "classify_index": %1, "wall_ids": "%2"})")
                                   .arg(classify)
                                   .arg(ids)
                                   .toUtf8();
    std::unique_ptr<PageWidget> page(makePage(element));
    MyWallStackedWidget *stack = stackOf(*page);
    QVERIFY(stack);
    QCOMPARE(stack->objectName(), QStringLiteral("wall"));
    // Only the vertical values are scaled, by 1040 / 1080: 20 gives 19.26, cut to 19, and 540
    // gives 520.
    QCOMPARE(stack->geometry(), QRect(10, 19, 960, 520));
    QCOMPARE(pagesOf(stack), pages);
    QCOMPARE(page->currentWallType(), currentType);
    QCOMPARE(page->currentWallId(), currentId);
    if (pages.isEmpty()) {
        // The element exists but holds no page, and then the page has no current wall view either.
        QVERIFY(!page->currentWallView());
    } else {
        QCOMPARE(stack->currentWidget(), stack->pageList().first().first.data());
        QCOMPARE(page->currentWallView(), stack);
    }
    // Counts direct children only, so that nested widgets do not disturb the sum. Spliced walls
    // are Screen objects and matrices are not, hence the comparison with the "w" entries alone.
    const auto screens = stack->findChildren<Screen *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(screens.size(), pages.filter(QStringLiteral("w")).size());
}

void TstWallElements::onlyTheFirstWallElementIsFilled()
{
    addWall(1, 0);
    addMatrix(2);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "first", "w": 960, "h": 540},
        {"type": "VirWall", "name": "second", "w": 960, "h": 540})"));
    QVector<MyWallStackedWidget *> stacks;
    // The element list keeps the order of the JSON text, so index 0 is "first" and index 1 is
    // "second".
    for (const PageElementInfo &entry : page->elementList())
        stacks << qobject_cast<MyWallStackedWidget *>(entry.widget.data());
    QCOMPARE(stacks.size(), 2);
    QCOMPARE(pagesOf(stacks[0]), (QStringList{"w1", "m2"}));
    QVERIFY(stacks[1]->pageList().isEmpty());
    // Commands reach the empty one too, and do nothing there.
    QSignalSpy clean(stacks[1], &MyWallStackedWidget::signalCleanScreen);
    page->slotOnCleanButtonClick();
    QCOMPARE(clean.size(), 0);
    // The empty second element must not take over as the page's wall view.
    QCOMPARE(page->currentWallView(), stacks[0]);
}

void TstWallElements::loadingShowsAndReportsTheFirstWall()
{
    addWall(1, 0, kPlace, kUser, 1);
    addWall(2, 1);
    addMatrix(2);
    // Values no load could produce, so the checks on the followed wall and url below pass only if
    // loading really overwrites them.
    PushStreamManager::getInstance()->setCurrentWall(-1, -1, QStringLiteral("stale"));
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "Label", "name": "probe"},
        {"type": "VirWall", "name": "wall", "w": 960, "h": 540}, {"type": "Label", "name": "probe"})"));
    MyWallStackedWidget *stack = stackOf(*page);
    // The first entry comes from the probe before the wall element, the other six from the probe
    // after it. That the later probe hears them shows that the first wall is announced after the
    // elements have been built. Audio mode 1 is the value given to wall 1 above.
    QCOMPARE(s_probeLog, (QStringList{"wallchange 1 1", "audio 1 1 0 0 ", "audiomode 1 1 1", "node  53",
                                      "freeopen 1 1 1", "overlay 1 1 0", "kvm 1 1 1"}));
    QCOMPARE(stack->currentWidget(), stack->pageList().first().first.data());
    QCOMPARE(page->currentWallView(), stack);
    QCOMPARE(page->currentNodeIp(), QString());
    QCOMPARE(page->currentNodeType(), 53);
    PushStreamManager *streams = PushStreamManager::getInstance();
    QCOMPARE(streams->followedWallType(), 1);
    QCOMPARE(streams->followedWallId(), 1);
    QCOMPARE(streams->followedUrl(), QString());

    // The matrix shown on a change: its node, audio and modes (0 for the two
    // it has not).
    s_probeLog.clear();
    // One change again gives seven entries in the same order: wallchange, audio, audiomode, node,
    // freeopen, overlay, kvm. The positions used below rely on that order; for node and kvm just
    // the beginning is compared, and the audio entry at index 1 is passed over.
    page->slotOnWallChange(0, 2);
    QCOMPARE(stack->shownPage()->m_wallType, 0);
    QCOMPARE(s_probeLog.first(), QStringLiteral("wallchange 0 2"));
    QCOMPARE(s_probeLog.mid(2, 1), QStringList{"audiomode 0 2 0"});
    QVERIFY(s_probeLog.at(3).startsWith(QStringLiteral("node ")));
    QCOMPARE(s_probeLog.mid(4, 2), (QStringList{"freeopen 0 2 0", "overlay 0 2 0"}));
    QVERIFY(s_probeLog.at(6).startsWith(QStringLiteral("kvm 0 2 ")));
    QCOMPARE(s_probeLog.size(), 7);
    QCOMPARE(streams->followedWallType(), 0);
    QCOMPARE(streams->followedWallId(), 2);
}

void TstWallElements::wallChangesAreTakenAsTheyCome()
{
    addWall(1, 0);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
    QSignalSpy changes(page.get(), &PageWidget::signalWallChange);
    // Wall 1 is current since loading, yet both calls are announced: the page does not filter out
    // a repeated wall. The filter for repeats sits in the wall button group instead.
    page->slotOnWallChange(1, 1);
    page->slotOnWallChange(1, 1);
    QCOMPARE(changes.size(), 2);
    // A wall the element does not hold: current for the page, the element
    // keeps showing its wall.
    page->slotOnWallChange(1, 7);
    // From here the page's current wall and the shown one differ, 7 against 1. Code that needs the
    // visible wall has to ask the stack, not the page.
    QCOMPARE(page->currentWallId(), 7);
    QCOMPARE(stackOf(*page)->shownPage()->m_wallID, 1);
    // A node report that does not come from a wall element is not taken.
    page->slotGetCurrentNode(QStringLiteral("127.0.0.9"), 4);
    QCOMPARE(page->currentNodeType(), 53);
}

void TstWallElements::audioModeFollowsTheShownWall()
{
    addWall(1, 0, kPlace, kUser, 1);
    addWall(2, 1, kPlace, kUser, 0);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
    QSignalSpy modes(page.get(), &PageWidget::signalGetAudioModeData);
    page->slotOnWallChange(1, 1);
    // takeLast() also removes the entry, so each check below needs a new report; an old one cannot
    // satisfy it twice.
    QCOMPARE(modes.takeLast().first().toInt(), 1);
    // Changed on the shown wall, then away and back: the wall's mode now,
    // not the one it had when the page was built.
    emit page->signalAudioModeChange(0);
    // The mode is written through to the database, in the row of the shown wall.
    QCOMPARE(m_db->value("SELECT audio_mode FROM dp_wall WHERE id = 1"), QStringLiteral("0"));
    page->slotOnWallChange(1, 2);
    QCOMPARE(modes.takeLast().first().toInt(), 0);
    emit page->signalAudioModeChange(1);
    page->slotOnWallChange(1, 1);
    // Wall 1 was built with mode 1 and set to 0 afterwards. A 1 here would mean that the value
    // read at load time was reported, or that the change just made on wall 2 had leaked over.
    QCOMPARE(modes.takeLast().first().toInt(), 0);
    page->slotOnWallChange(1, 2);
    QCOMPARE(modes.takeLast().first().toInt(), 1);

    // The same for a matrix's chosen output.
    addMatrix(3);
    // A matrix keeps its audio mode per output, not in a wall row. This needs the output of matrix
    // 3 and the device row with the same address.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, channel, sort, protocol, audio_mode) VALUES "
                       "(3, '127.0.0.61', 0, 0, 1, 0)"));
    QVERIFY(m_db->exec("INSERT INTO dp_output_id (ip, name, id, dev_type, dev_model, width, height, state, hz) "
                       "VALUES ('127.0.0.61', 'Out', 100, 2, 53, 1920, 1080, 1, 60)"));
    // The stack is filled when the page is constructed, so the matrix added above needs a new
    // page. The old one is deleted here, and a fresh spy is required for its successor.
    page.reset(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
    QSignalSpy matrixModes(page.get(), &PageWidget::signalGetAudioModeData);
    page->slotOnWallChange(0, 3);
    QCOMPARE(matrixModes.takeLast().first().toInt(), 0);
    emit page->signalAudioModeChange(1);
    QCOMPARE(m_db->value("SELECT audio_mode FROM dp_matrix_outputs WHERE ip = '127.0.0.61'"), QStringLiteral("1"));
    page->slotOnWallChange(1, 1);
    page->slotOnWallChange(0, 3);
    QCOMPARE(matrixModes.takeLast().first().toInt(), 1);
}

// Each command is sent once and the whole log is compared, so a missing, doubled or reordered
// delivery fails. Most signals carry no wall; the 1 9 in those log entries is the shown wall's
// identity, supplied on the way.
void TstWallElements::pageCommandsReachTheShownWall()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec));
    // Two rectangles and one mark, because the recorder logs their counts: "grid 1 9 2 1".
    // Different sizes make a mix-up of the two lists visible.
    QVector<QRect> rects{QRect(0, 0, 4, 4), QRect(4, 0, 4, 4)};
    QVector<MarkInfo> marks(1);
    emit page->signalSetMatrixDiv(2, 2);
    emit page->signalSetMatrixNext(1);
    emit page->signalCleanScreen();
    emit page->signalToTop(1);
    emit page->signalCleanAllScreen();
    emit page->signalOpenFullScreen();
    emit page->signalHideAllScreen();
    emit page->signalSetWallGrid(GridSettingData(), rects, marks);
    emit page->signalOpenAudio();
    emit page->signalAudioChange(1, 30);
    emit page->signalAudioModeChange(1);
    emit page->signalFreeOpenModeChange(1);
    emit page->signalOpenOverlayModeChange(1);
    emit page->signalOpenWindowKvmModeChange(0);
    emit page->signalAddWindow(0, 0, 0, 960, 540);
    emit page->signalSetBackground(1, 9, "127.0.0.9", "a.png", "b.png");
    emit page->signalClearBackground(1, 9, "127.0.0.9");
    emit page->signalCallScene(1, 9, 1);
    emit page->signalStopPollScenes(1, 9);
    emit page->signalApplyScene(1, 9, 2);
    emit page->signalSaveScene(1, 9, 3);
    emit page->signalDeleteScene(1, 9, 4);
    emit page->signalApplyPlan(1, 9, 5);
    emit page->signalCallPreLayout();
    emit page->signalPreLayoutSelect(2);
    QCOMPARE(rec->log, (QStringList{"matrixdiv 1 9 2 2", "matrixnext 1 9 1", "clean self", "totop self 1",
                                    "cleanall self", "openall self", "hideall self", "grid 1 9 2 1",
                                    "openaudio 1 9", "audio 1 9 1 30", "audiomode 1 9 1", "freeopen 1 9 1",
                                    "overlay 1 9 1", "kvm 1 9 0", "addwindow 1 9 0 0 0 960 540",
                                    "background 1 9 127.0.0.9 a.png b.png", "clearbackground 1 9 127.0.0.9",
                                    "callscene 1 9 1", "stoppoll 1 9", "applyscene 1 9 2", "savescene 1 9 3",
                                    "deletescene 1 9 4", "applyplan 1 9 5", "calllayout 1 9",
                                    "layoutselect 1 9 2"}));
    // The shown wall's reports reach the page; the audio mode goes on to
    // the page's audio elements.
    QSignalSpy audioMode(page.get(), &PageWidget::signalGetAudioModeData);
    // The recorder sends its whole set of reports, and the audio mode must arrive exactly once,
    // which also rules out a doubled connection.
    rec->reportAll(1, 1);
    QCOMPARE(audioMode.size(), 1);
    // The page takes its pre-layout mode from the stack's report; allFullRefusedInPreLayoutMode()
    // relies on this state to block a command.
    emit stackOf(*page)->signalGetPreLayoutData(1, 9, 2);
    QCOMPARE(page->preLayoutMode(), 2);
}

// The text in "keys" is spliced into the middle of the element object, so every non-empty value
// ends with its own comma.
void TstWallElements::wallButtonGroup_data()
{
    QTest::addColumn<int>("walls");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("pageCount");
    // Width 400: (400 - 2 x (5 + turn)) / n - 1; 5 a page unless told.
    QTest::newRow("one wall hides the list") << 1 << QByteArray() << true << 65 << 1;
    QTest::newRow("two walls, one a page") << 2 << QByteArray(R"("show_item_num": 1,)") << false << 329 << 2;
    // 400 - 2 x (5 + 40) = 310, halved 155, less 1 gives 154. Both walls fit on one page.
    QTest::newRow("turn size 40, two a page")
        << 2 << QByteArray(R"("show_item_num": 2, "page_turn_height": 40,)") << false << 154 << 1;
    QTest::newRow("below 1 gives 5 and 30")
        << 3 << QByteArray(R"("show_item_num": 0, "page_turn_height": -4,)") << false << 65 << 1;
    // Numbers written as text are not converted: taking "1" as a number would give three pages
    // here instead of one.
    QTest::newRow("text values give 5 and 30")
        << 3 << QByteArray(R"("show_item_num": "1", "page_turn_height": "9",)") << false << 65 << 1;
}

void TstWallElements::wallButtonGroup()
{
    QFETCH(int, walls);
    QFETCH(QByteArray, keys);
    QFETCH(bool, hidden);
    QFETCH(int, itemWidth);
    QFETCH(int, pageCount);
    for (int i = 1; i <= walls; ++i)
        addWall(i, i);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "Screenbuttongroup", "name": "walls", "ref": "r1",
        "x": 0, "y": 108, "w": 400, "h": 60, "fontsize": 0, )" + keys + R"( "normalBkColor": "#123456",
        "item_normalBkColor": "#abcdef", "item_pressBkColor": "#409eff"})"));
    auto *list = qobject_cast<ScreenButtonListFrame *>(page->getWidgetByType(int(ElementType::Screenbuttongroup)));
    QVERIFY(list);
    // The object name is fixed by the element; the name and ref of the JSON text are kept in the
    // page's element list, so look there to find it by name.
    QCOMPARE(list->objectName(), QStringLiteral("ScreenButtonListGroup"));
    QCOMPARE(page->elementList().first().name, QStringLiteral("walls"));
    QCOMPARE(page->elementList().first().ref, QStringLiteral("r1"));
    // Scaled by 1040 / 1080 and cut, not rounded: 108 becomes 104 and 60 becomes 57.78, thus 57.
    QCOMPARE(list->geometry(), QRect(0, 104, 400, 57));
    // isHidden() reads the list's own state. isVisible() would also depend on the page being on
    // screen.
    QCOMPARE(list->isHidden(), hidden);
    QCOMPARE(list->pageCount(), pageCount);
    QCOMPARE(list->itemWidth(), itemWidth);
    QCOMPARE(list->itemHeight(), 57);
    // The element's colour wins over the item colour for walls not chosen.
    if (walls > 1) {
        // Wall 1 is chosen after loading, so button 0 has the pressed colour and button 1 the
        // normal one. The font size 0 in the text means the application's default size.
        QCOMPARE(list->button(1)->currentBkColor(), QStringLiteral("#123456"));
        QCOMPARE(list->button(0)->currentBkColor(), QStringLiteral("#409eff"));
        QCOMPARE(list->button(1)->currentFontSize(), int(GlobalData::getInstance()->m_defaultFontSize));
    }
}

void TstWallElements::wallButtonGroupChoosesTheWall()
{
    addWall(1, 0);
    addWall(2, 1);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540},
        {"type": "Screenbuttongroup", "name": "walls", "x": 0, "y": 600, "w": 400, "h": 60, "show_item_num": 1})"));
    auto *list = qobject_cast<ScreenButtonListFrame *>(page->getWidgetByType(int(ElementType::Screenbuttongroup)));
    QSignalSpy changes(page.get(), &PageWidget::signalWallChange);
    // Paging shows the second wall.
    list->nextButton()->click();
    // Paging hides and shows rows of one list; all buttons exist throughout, which is why
    // button(1) is valid on either page.
    QVERIFY(list->listWidget()->isRowHidden(0));
    QVERIFY(!list->listWidget()->isRowHidden(1));
    list->button(1)->click();
    QCOMPARE(changes.size(), 1);
    // The arguments are type and id: clicking the second button asks for wall 2, and the stack
    // follows through the page's change signal.
    QCOMPARE(changes.first(), (QList<QVariant>{1, 2}));
    QCOMPARE(stackOf(*page)->shownPage()->m_wallID, 2);
    // The one chosen last again: nothing.
    list->button(1)->click();
    QCOMPARE(changes.size(), 1);
    // The first button counts as unpressed after loading.
    list->prevButton()->click();
    list->button(0)->click();
    QCOMPARE(changes.last(), (QList<QVariant>{1, 1}));

    // A turned screen: the list is placed and sized again.
    page->onAvailableGeometryChanged(QRect(0, 0, 1040, 1920));
    // Each axis has its own factor: 400 x 1040 / 1920 = 216.67, 600 x 1920 / 1080 = 1066.67 and 60
    // x 1920 / 1080 = 106.67, all cut to whole pixels. The item width follows from the cut 216:
    // 216 - 70 - 1 = 145.
    QCOMPARE(list->geometry(), QRect(0, 1066, 216, 106));
    QCOMPARE(list->itemWidth(), (216 - 2 * (5 + 30)) / 1 - 1);
    QCOMPARE(list->itemHeight(), 106);
}

// The rule behind the rows: a whole JSON number other than 0 asks to raise, and it is passed on as
// 1 whatever its value, so -3 gives 1. Missing, text and fractional values count as 0.
void TstWallElements::toTopFollowsTheButtonsValue_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("raise");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("0") << QByteArray(R"(, "to_top": 0)") << 0;
    QTest::newRow("-3") << QByteArray(R"(, "to_top": -3)") << 1;
    QTest::newRow("1") << QByteArray(R"(, "to_top": 1)") << 1;
    QTest::newRow("text") << QByteArray(R"(, "to_top": "1")") << 0;
    QTest::newRow("not whole") << QByteArray(R"(, "to_top": 1.5)") << 0;
}

void TstWallElements::toTopFollowsTheButtonsValue()
{
    QFETCH(QByteArray, key);
    QFETCH(int, raise);
    RecordingWallPage *rec = nullptr;
    // The key text brings its own leading comma and is placed just before the closing brace, so an
    // empty key leaves a valid object.
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, R"(, {"type": "ToTopButton", "name": "top", "text": "x", "w": 100, "h": 40)" + key + "}"));
    auto *button = qobject_cast<ToTopButton *>(page->getWidgetByType(int(ElementType::ToTopButton)));
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("top"));
    QSignalSpy toTop(page.get(), &PageWidget::signalToTop);
    button->click();
    QCOMPARE(toTop.size(), 1);
    QCOMPARE(toTop.first().first().toInt(), raise);
    QCOMPARE(rec->log, QStringList{QStringLiteral("totop self %1").arg(raise)});
    // Called directly, with no button behind it: nothing.
    page->slotOnToTopButtonClick();
    QCOMPARE(toTop.size(), 1);
}

void TstWallElements::allFullRefusedInPreLayoutMode()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec, R"(,
        {"type": "CleanButton", "name": "clean", "w": 100, "h": 40},
        {"type": "CleanAllMatrixButton", "name": "cleanall", "w": 100, "h": 40},
        {"type": "AllFullButton", "name": "full", "w": 100, "h": 40})"));
    auto *clean = qobject_cast<CleanButton *>(page->getWidgetByType(int(ElementType::CleanButton)));
    auto *cleanAll = qobject_cast<CleanAllMatrixButton *>(page->getWidgetByType(int(ElementType::CleanAllMatrixButton)));
    auto *full = qobject_cast<AllFullButton *>(page->getWidgetByType(int(ElementType::AllFullButton)));
    QVERIFY(clean && cleanAll && full);
    QSignalSpy ownSignal(full, &AllFullButton::signalOpenFullScreen);
    // Any value but 0 would do for a mode in force; the test uses 2 and later 0 to leave it.
    page->slotGetPreLayoutData(0, 0, 2);
    full->click();
    // Waits while events are processed, because the box may appear only after click() has
    // returned. The text says that pre-layout mode is active and must be left first.
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, QStringLiteral("当前处于预布局模式，请先退出先"));
    QVERIFY(rec->log.isEmpty());
    // Its own signal is the button's, not the page's answer.
    QCOMPARE(ownSignal.size(), 1);
    // Clearing is not blocked by pre-layout mode: both commands reach the wall while the mode is
    // still 2.
    clean->click();
    cleanAll->click();
    QCOMPARE(rec->log, (QStringList{"clean self", "cleanall self"}));
    page->slotGetPreLayoutData(0, 0, 0);
    full->click();
    QCOMPARE(rec->log.last(), QStringLiteral("openall self"));
    // Still the one box from the refusal, so the second click went through without a message.
    QCOMPARE(m_notifier->boxes.size(), 1);
}

void TstWallElements::cleanAllReachesTheNodes()
{
    // Must have joined the group before the button is clicked: a multicast datagram sent earlier
    // is lost to a late listener. The loopback interface keeps the traffic on this machine.
    FakeJsonDevice group(kGroup, WallCmd::kWallGroupPort);
    QString why;
    QVERIFY2(group.startInGroup(QNetworkInterface::interfaceFromName(QStringLiteral("lo")), &why), qPrintable(why));
    addWall(1, 0);
    // Binds nodes to the wall before the page is built; the command goes out on behalf of a real
    // wall here, not a recorder.
    QVERIFY(WallFixture::bindNodes(*m_db, 1));
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540},
        {"type": "CleanAllMatrixButton", "name": "cleanall", "w": 100, "h": 40})"));
    page->slotGetPreLayoutData(0, 0, 2);
    auto *cleanAll = qobject_cast<CleanAllMatrixButton *>(page->getWidgetByType(int(ElementType::CleanAllMatrixButton)));
    cleanAll->click();
    // The datagram arrives through the event loop, so the check polls instead of looking once.
    QTRY_VERIFY(group.commands().contains(QStringLiteral("clearwindows")));
}

void TstWallElements::windowSettingRefusals()
{
    // The matrix is the sole entry of the place, so it becomes the current wall when the page
    // loads.
    addMatrix(2);
    {
        std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
        QCOMPARE(page->currentWallType(), 0);
        // A source is chosen on purpose, so that the refusal can only come from the matrix and not
        // from a missing source.
        setField(UIData::getInstance()->m_selectedSource.id, "s1");
        page->slotOnSetWindow();
        QTRY_COMPARE(m_notifier->boxes.size(), 1);
        QCOMPARE(m_notifier->boxes.last().text, QStringLiteral("矩阵不支持"));
        QVERIFY(!page->setWindowFrame());
    }
    // Now the other way round: a spliced wall is current but neither source nor window is chosen,
    // which gives the second message.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec));
    page->slotOnSetWindow();
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    QCOMPARE(m_notifier->boxes.last().text, QStringLiteral("请选择信号源或者窗口"));
    QVERIFY(!page->setWindowFrame());
    // Before any wall is current, or without a wall view: silently nothing.
    std::unique_ptr<PageWidget> bare(makePage(R"({"type": "Label", "name": "probe"})"));
    setField(UIData::getInstance()->m_selectedSource.id, "s1");
    bare->slotOnSetWindow();
    // Sets a current wall on a page that has no wall element, so the next call covers the missing
    // view rather than the missing wall.
    bare->slotOnWallChange(1, 1);
    bare->slotOnSetWindow();
    QVERIFY(!bare->setWindowFrame());
    QCOMPARE(m_notifier->boxes.size(), 2);
}

void TstWallElements::windowSettingFrame()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec));
    setField(UIData::getInstance()->m_selectedSource.id, "s1");
    page->slotOnSetWindow();
    // A guarded pointer, since the frame is deleted during the test and its end is checked through
    // it.
    QPointer<SetWindowFrame> frame = page->setWindowFrame();
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), page.get());
    // The frame covers the whole page, whose 1920x1080 design is scaled to the available
    // 1920x1040.
    QCOMPARE(frame->geometry(), QRect(0, 0, 1920, 1040));
    QVERIFY(frame->isVisibleTo(page.get()));
    const QString cover = PageCover::problem(frame, page.get(), QPoint(2, 2));
    QVERIFY2(cover.isEmpty(), qPrintable(cover));
    QCOMPARE(frame->m_winWidth, 0);
    // A second open leaves the open frame as it is.
    frame->m_winLeft = 77;
    page->slotOnSetWindow();
    QCOMPARE(page->setWindowFrame(), frame.data());
    QCOMPARE(frame->m_winLeft, 77);
    QCOMPARE(page->findChildren<SetWindowFrame *>().size(), 1);
    QVERIFY(m_notifier->boxes.isEmpty());

    // The frame's request travels through the page to the shown wall, with the wall's type and id
    // put in front of the values.
    emit frame->signalAddWindow(0, 0, 0, 960, 540);
    QCOMPARE(rec->log, QStringList{"addwindow 1 9 0 0 0 960 540"});

    emit frame->signalExit();
    // The page forgets the frame at once, while the object itself may live until the event loop
    // deletes it. A new frame can therefore be opened without waiting.
    QVERIFY(!page->setWindowFrame());
    QTRY_VERIFY(frame.isNull());
    page->slotOnSetWindow();
    QVERIFY(page->setWindowFrame());
}

void TstWallElements::windowSettingTakesTheSelectedWindow()
{
    addWall(1, 0);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
    MyWallStackedWidget *stack = stackOf(*page);
    auto *screen = qobject_cast<Screen *>(stack->shownPage());
    QVERIFY(screen);
    // An id of -1 is how the stack says that no window is selected.
    QCOMPARE(stack->getCurrentWindowRect().id, -1);
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    setField(source.id, "cam");
    source.type = 5;
    source.width = 1920;
    source.height = 1080;
    SQLiteDB::WindowInfo row;
    // These are plain structs without initial values, so they are zeroed before the few fields
    // that matter are set.
    std::memset(&row, 0, sizeof row);
    row.id = 6;
    row.wall_id = 1;
    row.left = 100;
    row.top = 200;
    row.width = 960;
    row.height = 540;
    screen->createWindow(QStringLiteral("cam"), row, &source, 0);
    // Creating the window is kept apart from selecting it; the stack's answers below are about the
    // selected window with id 6.
    screen->selectWindow(6);
    const MyWallStackedWidget::WindowRect rect = stack->getCurrentWindowRect();
    QCOMPARE((QList<int>{rect.id, rect.left, rect.top, rect.width, rect.height}), (QList<int>{6, 100, 200, 960, 540}));
    QCOMPARE(QByteArray(stack->getCurrentSourceInfo().id), QByteArray("cam"));

    // No source chosen, a window selected: the frame opens on that window.
    page->slotOnSetWindow();
    SetWindowFrame *frame = page->setWindowFrame();
    QVERIFY(frame);
    // The fields are filled from the window's rectangle. In windowSettingFrame(), where a source
    // is chosen and the recorder is shown, the width starts at 0.
    QCOMPARE((QList<int>{frame->m_winLeft, frame->m_winTop, frame->m_winWidth, frame->m_winHeight}),
             (QList<int>{100, 200, 960, 540}));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstWallElements::teardownCutsTheWallElementOff()
{
    addWall(1, 0);
    RecordingWallPage *rec = nullptr;
    // A plain pointer, because deleting the page is itself part of the test and has to happen at a
    // chosen moment.
    PageWidget *page = pageWithRecorder(&rec, R"(,
        {"type": "Screenbuttongroup", "name": "walls", "w": 400, "h": 60},
        {"type": "CleanButton", "name": "clean", "w": 100, "h": 40},
        {"type": "ToTopButton", "name": "top", "w": 100, "h": 40})");
    MyWallStackedWidget *stack = stackOf(*page);
    QCOMPARE(pagesOf(stack), (QStringList{"w1", "w9"}));

    // What the page host undoes of the wall element cuts every one of the
    // connections both ways.
    const PageElementInfo entry = page->elementList().first();
    // Looks up the undo function registered for the element type and calls it with this page and
    // entry. The wall element must be the first entry for this, which pageWithRecorder() ensures.
    PageWidget::creators().disconnect(int(ElementType::VirWall))(*page, entry);
    QSignalSpy audioMode(page, &PageWidget::signalGetAudioModeData);
    QSignalSpy modeData(page, &PageWidget::signalGetModeData);
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    // Were the connection still there, the stack would now switch to wall 1 and the check that the
    // recorder is shown would fail.
    emit page->signalWallChange(1, 1);
    emit page->signalCleanScreen();
    emit page->signalOpenFullScreen();
    emit page->signalSetWallGrid(GridSettingData(), rects, marks);
    emit page->signalAddWindow(0, 0, 0, 64, 64);
    emit page->signalCallScene(1, 9, 1);
    emit page->signalPreLayoutSelect(1);
    QVERIFY2(rec->log.isEmpty(), qPrintable(rec->log.join(", ")));
    QCOMPARE(stack->shownPage(), rec);
    rec->reportAll(1, 1);
    rec->reportNode(QStringLiteral("127.0.0.8"), 7);
    emit stack->signalGetPreLayoutData(1, 9, 3);
    QCOMPARE(audioMode.size(), 0);
    QCOMPARE(modeData.size(), 0);
    // Still the 53 reported before the cut; the 7 sent above did not get through.
    QCOMPARE(page->currentNodeType(), 53);

    delete page;

    // Deleting a page while its wall pages report on their way out runs
    // nothing of the page that is going.
    RecordingWallPage *going = nullptr;
    page = pageWithRecorder(&going, R"(, {"type": "CleanButton", "name": "clean", "w": 100, "h": 40})");
    // Called while the page is being deleted. Nothing is compared afterwards: this part passes
    // when the late reports run into nothing that is already destroyed.
    going->onDestroy = [](RecordingWallPage &p) {
        p.reportAll(1, 1);
        p.reportNode(QStringLiteral("127.0.0.8"), 7);
    };
    delete page;
}

// Creates the widget application and runs the slots. The moc output has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstWallElements)
#include "tst_wallelements.moc"
