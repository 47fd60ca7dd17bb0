/*
 * Drives the client's main window: the list of places and its paging, opening a place's pages and
 * coming back, the configuration dialog and the exit button. init() gives each test a new database
 * and puts the shared singletons into a known state. Tests that need places or a project store
 * them before they build the MainWindow, which reads both while it is constructed. cleanup() ends
 * what is still running and drops the database last. Message boxes go to a recording notifier,
 * where the tests look them up.
 */
#include <memory>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/globaldata.h"
#include "app/imglabel.h"
#include "app/mylistitemwidget.h"
#include "db/uidata.h"
#include "client/configdlg.h"
#include "client/mainwindow.h"
#include "net/devsmantain.h"
#include "panel/page/pagewidget.h"
#include "panel/stackpage.h"
#include "scenes/pollmanager.h"
#include "sources/sourcesconfigpages.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Only the first two entries become pages. The third has a number where a file name belongs, and
// the file named by the fourth is not written by writeProject(), so both are left out.
const QByteArray kProject =
    R"({"Page":[{"File":"p1.json","MainPage":1,"PlaceId":2},{"File":"p2.json","PageType":1},)"
    R"({"File":5},{"File":"missing.json"}]})";

QStringList pageFiles(const QVector<PageInfo> &pages)
{
    QStringList out;
    for (const PageInfo &page : pages)
        out << QFileInfo(QString::fromUtf8(page.pageFile)).fileName();
    return out;
}

// Widget of the tile in a row. Rows of other pages are hidden but still in the list, so row counts
// from the first place of all, not from the first on view.
MyListItemWidget *tile(MainWindow &window, int row)
{
    QListWidget *list = window.placeListWidget();
    return qobject_cast<MyListItemWidget *>(list->itemWidget(list->item(row)));
}

QStringList placeNames(MainWindow &window)
{
    QStringList out;
    for (int i = 0; i < window.placeListWidget()->count(); ++i)
        out << tile(window, i)->findChild<QLabel *>("placeLabel")->text();
    return out;
}

// The window of the open place's pages, as the program makes it.
StackPage *stackOf(const MainWindow &window)
{
    return qobject_cast<StackPage *>(window.stackPage());
}
} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot it is
// named after. The helpers stand under plain private, so they are not run as tests.
class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagesOfTheProject();
    void brokenProjectGivesNoPages();
    void paging();
    void tilesAndNames_data();
    void tilesAndNames();
    void longNamesEndInAnEllipsis();
    void openingAndLeavingAPlace();
    void configurationButton();
    void exitPausesThePolling();
    void thirdPartyNumber_data();
    void thirdPartyNumber();

private:
    // Places 1..n for the administrator, named "name_<id>" unless given.
    void addPlaces(int n, const QStringList &names = QStringList());
    void writeProject(const QByteArray &json);

    // Both are made anew by init() and dropped by cleanup(), so no test sees the rows or message
    // boxes of the one before.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstMainWindow::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
    StackPage::installAsPageHost();
    SourcesConfigPages::install();
}

void TstMainWindow::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    for (const char *file : {"language_cn.qm", "language_en.qm"})
        QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + QString::fromLatin1(file)));
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData *uiData = UIData::getInstance();
    // These singletons live as long as the process, so what one test changes would reach the next.
    // User 0 is the one addPlaces() links places to, and the pixel sizes in the tests are those
    // for a scale of 1.0.
    uiData->m_currentUserId = 0;
    uiData->m_managerIp.clear();
    uiData->setLanguage(0);
    GlobalData *global = GlobalData::getInstance();
    global->m_scale = 1.0;
    global->m_screenWidth = 800;
    global->m_screenHeight = 600;
    global->m_pageOpen = 0;
    StackPage::setScreenArea(QRect(0, 0, 1024, 700));
}

void TstMainWindow::cleanup()
{
    SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
    PollManager::getInstance()->endAllWallPlan();
    m_notifier.reset();
    // Objects handed to deleteLater() would otherwise wait for an event loop. They are deleted
    // here, while the database is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UIData::getInstance()->setLanguage(0);
    m_db.reset();
}

void TstMainWindow::addPlaces(int n, const QStringList &names)
{
    QList<QVariantList> places;
    QList<QVariantList> links;
    // Ids count from 1 while names counts from 0. value() falls back to name_<id> where names is
    // too short, so a test may pass none. The sort value equals the id, which puts place 1 in row
    // 0.
    for (int id = 1; id <= n; ++id) {
        places << QVariantList{id, names.value(id - 1, QStringLiteral("name_%1").arg(id)), id};
        links << QVariantList{0, id};
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_place (id, name, sort) VALUES (?1, ?2, ?3)", places));
    QVERIFY(m_db->execEach("INSERT INTO dp_user_place (user_id, place_id) VALUES (?1, ?2)", links));
}

// Call it before building the window. p1.json and p2.json are written whatever the project says,
// so when one of them is not listed, the reason lies in the project and not in an absent file.
void TstMainWindow::writeProject(const QByteArray &json)
{
    const QString folder = GlobalData::getInstance()->getProjectConfigPath();
    QVERIFY(m_db->dir().writeFile(folder + "/project.projectui", json));
    QVERIFY(m_db->dir().writeFile(folder + "/p1.json", "{}"));
    QVERIFY(m_db->dir().writeFile(folder + "/p2.json", "{}"));
}

void TstMainWindow::pagesOfTheProject()
{
    addPlaces(2);
    writeProject(kProject);
    MainWindow window;
    QCOMPARE(pageFiles(window.pageList()), QStringList({"p1.json", "p2.json"}));
    window.show();
    // Place 2 is the one page p1.json belongs to; p2.json is no place page.
    tile(window, 1)->signalItemPressed();
    QVERIFY(stackOf(window));
    QCOMPARE(stackOf(window)->placeId(), 2);
    QCOMPARE(pageFiles(stackOf(window)->pages()), QStringList({"p1.json"}));
    QCOMPARE(stackOf(window)->pageList().count(), 1);
    QCOMPARE(stackOf(window)->size(), QSize(1024, 700));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstMainWindow::brokenProjectGivesNoPages()
{
    addPlaces(1);
    // The closing ]} is missing, so the text is not valid JSON. p1.json exists and is named before
    // the break, yet no page may come of it.
    writeProject(R"({"Page":[{"File":"p1.json"})");
    MainWindow window;
    QVERIFY(window.pageList().isEmpty());
    window.show();
    tile(window, 0)->signalItemPressed();
    QVERIFY(!stackOf(window));
    QVERIFY(window.isVisible());
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes[0].title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes[0].text, QStringLiteral("相应的找不到页面配置文件"));
    QCOMPARE(m_notifier->boxes[0].buttons, int(Notifier::Ok));
}

void TstMainWindow::paging()
{
    addPlaces(7);
    MainWindow window;
    // Seven places at three a page make three pages: rows 0 to 2, rows 3 to 5, and row 6 alone.
    // initPlaceList() rebuilds the list with the new limit.
    window.setMaxPlacesPerPage(3);
    window.initPlaceList();
    window.show();
    auto *prev = window.findChild<QPushButton *>("prevBtn");
    auto *next = window.findChild<QPushButton *>("nextBtn");
    QCOMPARE(window.paging().pageCount(), 3);
    QVERIFY(prev->isVisible() && next->isVisible());
    QListWidget *list = window.placeListWidget();
    // Paging hides the rows of the other pages, so the rows not hidden are the page on view.
    auto shownRows = [list] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i) {
            if (!list->isRowHidden(i))
                rows << i;
        }
        return rows;
    };
    QCOMPARE(shownRows(), QList<int>({0, 1, 2}));
    // Going back on the first page or forward on the last changes nothing; page numbers run from 0
    // to 2.
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(window.paging().currentPage(), 0);
    QCOMPARE(shownRows(), QList<int>({0, 1, 2}));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(shownRows(), QList<int>({6}));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.paging().currentPage(), 2);
    QCOMPARE(shownRows(), QList<int>({6}));
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(shownRows(), QList<int>({3, 4, 5}));
    // The list shows exactly one page of tiles.
    QCOMPARE(list->size(), QSize(20 * 4 + 3 * 400 + 3, 255 + 40 + 2));
    // ...side by side, each whole in view.
    auto inView = [list](int row) { return list->viewport()->rect().contains(list->visualItemRect(list->item(row))); };
    // The layout may settle the item positions later, so the check is repeated for a while. If it
    // still fails, the three rectangles and the viewport are printed.
    QTRY_VERIFY2(inView(3) && inView(4) && inView(5),
                 qPrintable(QStringLiteral("%1 %2 %3 in %4").arg(QString(QTest::toString(list->visualItemRect(list->item(3)))),
                     QString(QTest::toString(list->visualItemRect(list->item(4)))), QString(QTest::toString(list->visualItemRect(list->item(5)))),
                     QString(QTest::toString(list->viewport()->rect())))));
    QCOMPARE(list->visualItemRect(list->item(3)).top(), list->visualItemRect(list->item(5)).top());

    // All on one page: no page buttons; no places: none either.
    window.setMaxPlacesPerPage(7);
    window.initPlaceList();
    QVERIFY(!prev->isVisible() && !next->isVisible());
    // Only the links go; the seven places stay in dp_place. The list is empty all the same, as it
    // shows the places linked to the user.
    QVERIFY(m_db->exec("DELETE FROM dp_user_place"));
    window.setMaxPlacesPerPage(3);
    window.initPlaceList();
    QCOMPARE(list->count(), 0);
    QVERIFY(!prev->isVisible() && !next->isVisible());
}

void TstMainWindow::tilesAndNames_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown");
    // Language 2 is English and 0 Chinese. The name 场所_1 is translated only when it belongs to the
    // sole place and the language is English; next to Hall it stays as stored.
    QTest::newRow("the lone default place, in English") << 2 << QStringList{"场所_1"} << QStringList{"Place_1"};
    QTest::newRow("the lone default place, in Chinese") << 0 << QStringList{"场所_1"} << QStringList{"场所_1"};
    QTest::newRow("the default place among others, in English")
        << 2 << QStringList{"场所_1", "Hall"} << QStringList{"场所_1", "Hall"};
}

void TstMainWindow::tilesAndNames()
{
    QFETCH(int, language);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    UIData::getInstance()->setLanguage(language);
    addPlaces(stored.size(), stored);
    MainWindow window;
    QCOMPARE(placeNames(window), shown);
    QCOMPARE(tile(window, 0)->m_value1, 1);
    auto *label = tile(window, 0)->findChild<QLabel *>("placeLabel");
    QCOMPARE(label->height(), 30);
    QCOMPARE(label->font().pixelSize(), 20);
    QVERIFY(label->wordWrap());
}

// A name wider than its tile is cut with "…" on the tile's one line and
// shown whole as the tool tip; one that fits is shown as it is.
void TstMainWindow::longNamesEndInAnEllipsis()
{
    const QString longLatin = QStringLiteral("Main control room of the north building, second floor");
    const QString longChinese = QString(40, QChar(0x4F1A));
    addPlaces(3, {longLatin, QStringLiteral("Hall"), longChinese});
    MainWindow window;
    window.show();
    // The cut depends on the width of the label, which is reliable only once the window is laid
    // out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int row : {0, 2}) {
        auto *label = tile(window, row)->findChild<QLabel *>("placeLabel");
        const QString full = row == 0 ? longLatin : longChinese;
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(full.startsWith(label->text().chopped(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), full);
    }
    auto *hall = tile(window, 1)->findChild<QLabel *>("placeLabel");
    QCOMPARE(hall->text(), QStringLiteral("Hall"));
    QVERIFY(hall->toolTip().isEmpty());
}

void TstMainWindow::openingAndLeavingAPlace()
{
    addPlaces(33);
    // Neither page names place 1: one has no PlaceId, the other has -1. Both are expected to show
    // for it.
    writeProject(R"({"Page":[{"File":"p1.json"},{"File":"p2.json","PlaceId":-1}]})");
    MainWindow window;
    // The 33rd tile shows the first picture again.
    auto picture = [&](int row) { return tile(window, row)->findChild<ImgLabel *>("placePicture")->currentImagePath(); };
    QCOMPARE(picture(0), QStringLiteral("./Resources/data/assets/img/room_1.png"));
    QCOMPARE(picture(31), QStringLiteral("./Resources/data/assets/img/room_32.png"));
    QCOMPARE(picture(32), QStringLiteral("./Resources/data/assets/img/room_1.png"));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A plan running on a wall while the pages are shown.
    PollManager::getInstance()->startWallPlan(1, 4, 1, {{1, 60, "one"}, {2, 60, "two"}});
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, 4), 1);

    QTest::mouseClick(tile(window, 0), Qt::LeftButton);
    // QPointer turns null when the window is deleted, which is how the test notices its end
    // further down.
    QPointer<StackPage> host = stackOf(window);
    QVERIFY(host);
    QCOMPARE(host->placeId(), 1);
    QCOMPARE(pageFiles(host->pages()), QStringList({"p1.json", "p2.json"}));
    QVERIFY(host->isVisible());
    QVERIFY(host->windowState() & Qt::WindowMaximized);
    QVERIFY(!window.isVisible());
    QCOMPARE(GlobalData::getInstance()->m_pageOpen, 1);

    // A second press while the pages are up changes nothing.
    tile(window, 2)->signalItemPressed();
    QCOMPARE(stackOf(window), host.data());
    QCOMPARE(host->placeId(), 1);

    // The spy is in place before the pages are left, so it catches the end of the plan that
    // leaving brings about, expected exactly once.
    QSignalSpy ended(PollManager::getInstance(), &PollManager::signalEndWallPlan);
    // A page's home button asks for the main window.
    QCOMPARE(host->pageList().size(), 2);
    emit host->pageList().first()->signalShowMainWindow();
    QVERIFY(!stackOf(window));
    QVERIFY(window.isVisible());
    QCOMPARE(GlobalData::getInstance()->m_pageOpen, 0);
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, 4), 0);
    QCOMPARE(ended.count(), 1);
    // stackPage() is cleared at once, but the window itself may be freed later from the event
    // loop, so this waits.
    QTRY_VERIFY(!host);

    // A new visit gets a new host.
    QTest::mouseClick(tile(window, 1), Qt::LeftButton);
    QVERIFY(stackOf(window));
    QCOMPARE(stackOf(window)->placeId(), 2);
}

void TstMainWindow::configurationButton()
{
    addPlaces(1);
    MainWindow window;
    DevsMantain *poller = DevsMantain::getInstance();
    QVERIFY(window.isPolling());
    // Between rounds the timer is active and during a round the cycle is, so either one shows that
    // polling is under way.
    QTRY_VERIFY(poller->isOnlineTimerActive() || poller->isOnlineCycleRunning());
    window.show();
    UIData::getInstance()->m_managerIp = QStringLiteral("127.0.0.9");
    // A place added while the dialog is open shows when it closes.
    bool seen = withModal<ConfigDlg>([&] { window.findChild<QPushButton *>("configBtn")->click(); },
                                     [&](ConfigDlg *dlg) {
                                         // Nine tenths of the 800 by 600 screen from init(): 800 *
                                         // 0.9 = 720 and 600 * 0.9 = 540.
                                         QCOMPARE(dlg->size(), QSize(720, 540));
                                         QVERIFY(!dlg->parent());
                                         // Polling rests while the dialog is open, with both
                                         // timers stopped and the output states emptied. It must
                                         // be running again after the dialog closes.
                                         QVERIFY(!window.isPolling());
                                         QVERIFY(!poller->isOnlineTimerActive());
                                         QVERIFY(!poller->isEncoderTimerActive());
                                         QVERIFY(poller->outputStates().isEmpty());
                                         QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (2, 'Two');"
                                                            "INSERT INTO dp_user_place VALUES (0, 2);"));
                                     });
    QVERIFY(seen);
    QVERIFY(window.isPolling());
    QTRY_VERIFY(poller->isOnlineTimerActive() || poller->isOnlineCycleRunning());
    QTRY_VERIFY(poller->isEncoderTimerActive() || poller->isEncoderCycleRunning());
    QVERIFY(SyncTcpJsonDataProcManager::getInstance()->hasHost("127.0.0.9"));
    QCOMPARE(placeNames(window), QStringList({"name_1", "Two"}));
}

void TstMainWindow::exitPausesThePolling()
{
    MainWindow window;
    window.show();
    DevsMantain *poller = DevsMantain::getInstance();
    // Polling has to be seen running first; otherwise the stopped timers below would prove
    // nothing.
    QTRY_VERIFY(poller->isOnlineTimerActive() || poller->isOnlineCycleRunning());
    window.findChild<QPushButton *>("exitBtn")->click();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.isPolling());
    QVERIFY(!poller->isOnlineTimerActive());
    QVERIFY(!poller->isEncoderTimerActive());
}

void TstMainWindow::thirdPartyNumber_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("len");
    QTest::addColumn<qint64>("number");
    // The array sizes are given because the zero byte would otherwise end the data. Index 1 and
    // length 2 take the bytes 1 and 2: 1 * 256 + 2 = 258.
    QTest::newRow("two bytes big-endian") << QByteArray("\x00\x01\x02\x03", 4) << 1 << 2 << qint64(0x0102);
    // Bytes count as unsigned, so 0xff is 255 and cannot be mistaken for the -1 that marks bad
    // input.
    QTest::newRow("one byte") << QByteArray("\xff", 1) << 0 << 1 << qint64(255);
    // Index 1 plus length 2 is 3, more than the 2 bytes there are.
    QTest::newRow("past the end") << QByteArray("\x01\x02", 2) << 1 << 2 << qint64(-1);
    QTest::newRow("negative index") << QByteArray("\x01\x02", 2) << -1 << 1 << qint64(-1);
    QTest::newRow("no bytes") << QByteArray("\x01", 1) << 0 << 0 << qint64(-1);
    QTest::newRow("more than 8 bytes") << QByteArray(9, '\x01') << 0 << 9 << qint64(-1);
}

void TstMainWindow::thirdPartyNumber()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    QFETCH(int, len);
    QFETCH(qint64, number);
    QCOMPARE(MainWindow::thirdPartyNumber(bytes, index, len), number);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
