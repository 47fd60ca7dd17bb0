/*
 * Loads pages with the panel's buttons, clicks them and checks what reaches the page, the wall,
 * the launcher and the operator. init puts recorders in place of the notifier, the sync manager
 * and the program launcher, so that nothing really starts and each message can be counted. Tests
 * that need a wall use pageWithRecorder, which shows a RecordingWallPage whose log holds the
 * commands it was given. The other direction is covered as well: states reported by a wall must
 * set the buttons without being sent back. The creators, feature actions and exit function are
 * shared by the process, so cleanup resets them after each test.
 */
#include <QtTest>

#include <QLabel>
#include <QSettings>

#include <cstring>
#include <memory>

#include "app/featurebutton.h"
#include "app/globaldata.h"
#include "app/homebutton.h"
#include "client/pageinfo.h"
#include "db/uidata.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/openprocessbutton.h"
#include "panel/elements/openurlbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/pageturnwidgetbutton.h"
#include "panel/elements/panelbuttoncreators.h"
#include "panel/elements/programlauncher.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "panel/stackpage.h"
#include "scenes/callprelayoutbutton.h"
#include "sources/sourcestackedwidget.h"
#include "scenes/prelayoutmodebutton.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/wallfixture.h"
#include "tests/support/recordingwallsender.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "walleditor/screen.h"
#include "wallnodes/audiovolume.h"
#include "wallnodes/wallaudiobutton.h"
#include "wallnodes/wallaudiomodebutton.h"
#include "wallnodes/wallaudiomutebutton.h"
#include "wallnodes/wallaudioswitchbutton.h"

namespace {

// The place given to the pages, to the StackPage entries and to the wall added to the database;
// they have to agree.
constexpr int kPlace = 5;
// The exact message expected when an action is refused while preset layout is on. It is UTF-8 and
// is converted with fromUtf8 for the comparison.
const char kPrelayoutRefusal[] = "当前处于预布局模式，请先退出先";

// Puts the elements behind a Page entry. The comma is added only when there are elements, since a
// trailing one would make the JSON invalid.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}" +
           (controls.isEmpty() ? QByteArray() : ", " + controls) + "]}";
}

// Writes down what would be opened or started. The bars between the arguments show where each one
// ends: "b c" passed as one argument gives "tool|--a|b c", passed as two it would give
// "tool|--a|b|c".
class RecordingLauncher : public ProgramLauncher
{
public:
    QStringList log;
    void openUrl(const QUrl &url) override { log << QStringLiteral("url ") + url.toString(); }
    void startDetached(const QString &program, const QStringList &arguments) override
    {
        log << QStringLiteral("start ") + program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
    }
};

// A wall page whose stored audio state the test sets.
class AudioStateScreen : public Screen
{
public:
    // The braces zero the state, so its text fields are empty strings until a test fills them.
    SQLiteDB::AudioStateInfo state{};
    void getAudioState(SQLiteDB::AudioStateInfo *out) override { *out = state; }
};

// Looks at the page's direct children only, so buttons inside nested widgets don't count. Tests
// pick from the result by position and expect the order of the page file.
template <typename T>
QList<T *> buttonsOf(const PageWidget &page)
{
    return page.findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
}

// Turns a row of buttons into "on" and "off" words, so one comparison covers them all and a
// failure prints the whole row.
QStringList selection(const QList<MyQButton *> &buttons)
{
    QStringList out;
    for (MyQButton *b : buttons)
        out << (b->isSelected() ? QStringLiteral("on") : QStringLiteral("off"));
    return out;
}

// A list of T pointers does not convert to a list of MyQButton pointers, even though each pointer
// does.
template <typename T>
QList<MyQButton *> asButtons(const QList<T *> &list)
{
    QList<MyQButton *> out;
    for (T *b : list)
        out << b;
    return out;
}

// Handles waiting events in two rounds, so that an event posted while the first one runs gets its
// turn too. Checks that something did not happen need this first, or they would pass too early.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstPanelButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageLinksThroughTheStack();
    void homeGoesBackToTheMainWindow();
    void webAddresses_data();
    void webAddresses();
    void programsStartOnlyOnceAllowed();
    void sourceTurn_data();
    void sourceTurn();
    void popupTargetsStayInTheConfigFolder();
    void audioModeButtons();
    void audioReportsSetTheElementsSilently();
    void audioClicksReachTheWall();
    void audioLabelText_data();
    void audioLabelText();
    void featureTable_data();
    void featureTable();
    void featureGroupsAndPreLayoutModes();
    void modeFeedsLightTheFeatureButtons();
    void callPreLayoutNeedsAWall();

private:
    QString writePage(const QString &name, const QByteArray &controls);
    PageWidget *makePage(const QByteArray &controls, const QString &name = QStringLiteral("main.json"));
    PageWidget *pageWithRecorder(RecordingWallPage **recorder, const QByteArray &more);

    // These three are made anew by init for each test and released by cleanup in reverse order,
    // the database with its folder last.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<RecordingSyncManager> m_sync;
    // Belongs to the test object and stays for the whole run, so init empties its log.
    RecordingLauncher m_launcher;
};

void TstPanelButtons::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPanelButtons::init()
{
    // Made first, as the page files and config.ini lie in this database's folder.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_sync.reset(new RecordingSyncManager);
    m_sync->install();
    m_launcher.log.clear();
    ProgramLauncher::setInstance(&m_launcher);
    UIData::getInstance()->m_languageIndex = 2;
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // Clears the shared table before installing, so each test starts from the same set of
    // creators.
    PageWidget::creators().clear();
    WallElementCreators::install(PageWidget::creators());
    PanelButtonCreators::install(PageWidget::creators());
}

void TstPanelButtons::cleanup()
{
    // Undoes what init and the tests have set for the whole process.
    PageWidget::creators().clear();
    // These are the types featureTable gives an action to. The actions, like the exit function
    // below, refer to local variables of a test that has ended by now, so they must not be called
    // again.
    for (int type : {5, 6, 8, 9, 10, 14, 15, 16, 17})
        PageWidget::setFeatureAction(type, nullptr);
    PageWidget::setExitFunction(nullptr);
    // The recording launcher is only lent to ProgramLauncher, so the pointer is taken back.
    ProgramLauncher::setInstance(nullptr);
    PageScreen::instance()->setAvailableGeometry(QRect());
    m_sync.reset();
    m_notifier.reset();
    m_db.reset();
}

// Writes a page file into the project's config folder and returns its full path, or an empty
// string when the write fails.
QString TstPanelButtons::writePage(const QString &name, const QByteArray &controls)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/") + name;
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return QString();
    return m_db->dir().filePath(relative);
}

// The page gets no parent, so the caller owns it; the tests hold it in a unique_ptr.
PageWidget *TstPanelButtons::makePage(const QByteArray &controls, const QString &name)
{
    return new PageWidget(kPlace, 1, writePage(name, controls));
}

// Builds a page with a wall element and puts a recorder for wall type 1, id 9 on it. The wall's
// JSON ends in a comma, so more has to hold at least one element. Callers get the recorder through
// the pointer and don't delete it. Setting up can itself leave entries in its log, so tests that
// compare the whole log clear it first.
PageWidget *TstPanelButtons::pageWithRecorder(RecordingWallPage **recorder, const QByteArray &more)
{
    PageWidget *page = makePage(R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540}, )" + more);
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    auto *rec = new RecordingWallPage(1, 9);
    stack->addWallPage(rec, QString());
    // The recorder has to be in the stack before the page is told to change to its wall. The node
    // is reported after that.
    page->slotOnWallChange(1, 9);
    rec->reportNode(QString(), 53);
    *recorder = rec;
    return page;
}

void TstPanelButtons::pageLinksThroughTheStack()
{
    const QString main = writePage(QStringLiteral("main.json"),
                                   R"({"type": "PageButton", "name": "self", "goto": "main", "x": 0, "y": 0, "w": 90, "h": 40},
                                      {"type": "PageButton", "name": "next", "goto": "second", "x": 100, "y": 0, "w": 90, "h": 40})");
    const QString second = writePage(QStringLiteral("second.json"),
                                     R"({"type": "PageButton", "name": "nowhere", "goto": "", "x": 0, "y": 0, "w": 90, "h": 40})");
    // Describes one page for the stack; mainPage is 1 for the page that is to come up first.
    auto entry = [](const QString &path, int mainPage) {
        PageInfo info;
        const QByteArray utf8 = path.toUtf8();
        std::memcpy(info.pageFile, utf8.constData(), size_t(utf8.size()));
        info.placeId = kPlace;
        info.mainPage = mainPage;
        return info;
    };
    StackPage stack;
    stack.loadPages(kPlace, {entry(main, 1), entry(second, 0)});
    stack.show();
    QVERIFY(!stack.pageList().isEmpty());
    PageWidget *mainPage = stack.pageList().first();
    QCOMPARE(mainPage->pageFileName(), QStringLiteral("main.json"));
    auto *self = mainPage->findChild<PageButton *>(QStringLiteral("self"));
    auto *next = mainPage->findChild<PageButton *>(QStringLiteral("next"));
    QVERIFY(self && next);
    // The file says "second"; the button has added the extension, as links do.
    QCOMPARE(next->gotoPage(), QStringLiteral("second.json"));
    // The link to the page itself shows its pressed look from the start and
    // leads nowhere.
    QVERIFY(self->isSelected());
    QVERIFY(!next->isSelected());
    QSignalSpy switches(mainPage, &PageWidget::signalSwitchPage);
    self->click();
    // Gives a wrongly requested switch time to arrive before the count is checked.
    settle();
    QCOMPARE(switches.count(), 0);
    QVERIFY(mainPage->isVisible());

    next->click();
    // The switch may come through the event loop, so this waits instead of checking once.
    QTRY_COMPARE(switches.count(), 1);
    PageWidget *secondPage = nullptr;
    // Finds the page by its file name, so the test does not depend on its position in the stack's
    // list.
    for (PageWidget *p : stack.pageList()) {
        if (p->pageFileName() == QLatin1String("second.json"))
            secondPage = p;
    }
    QVERIFY(secondPage);
    QTRY_VERIFY(secondPage->isVisible());
    QVERIFY(!mainPage->isVisible());

    // An empty target is refused by the stack and the asking page stays.
    auto *nowhere = secondPage->findChild<PageButton *>(QStringLiteral("nowhere"));
    QVERIFY(nowhere);
    nowhere->click();
    QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("跳转页不能为空!")));
    QVERIFY(secondPage->isVisible());
}

void TstPanelButtons::homeGoesBackToTheMainWindow()
{
    const QString main = writePage(QStringLiteral("main.json"),
                                   R"({"type": "HomeButton", "name": "h", "x": 0, "y": 0, "w": 90, "h": 40})");
    PageInfo info;
    std::memcpy(info.pageFile, main.toUtf8().constData(), size_t(main.toUtf8().size()));
    info.placeId = kPlace;
    info.mainPage = 1;
    StackPage stack;
    stack.loadPages(kPlace, {info});
    stack.show();
    PageWidget *page = stack.pageList().value(0);
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
    // This button is found under a fixed object name; the "h" in the page file is not used for it.
    auto *home = page->findChild<HomeButton *>(QStringLiteral("homebutton"));
    QVERIFY(home);
    QSignalSpy back(&stack, &StackPage::signalShowMainWindow);
    home->click();
    // Going home has two effects, the signal of the stack and the hiding of the page, and both are
    // checked.
    QTRY_COMPARE(back.count(), 1);
    QVERIFY(!page->isVisible());
}

// The first column is a piece of JSON with its own trailing comma, so an empty one leaves the url
// key out of the element altogether. That case opens nothing but is no reason for a warning
// either, unlike an address that is refused.
void TstPanelButtons::webAddresses_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("warned");
    QTest::newRow("web address") << QByteArray(R"("url": "http://127.0.0.1:1/x",)")
                                 << QStringList{"url http://127.0.0.1:1/x"} << false;
    QTest::newRow("file") << QByteArray(R"("url": "file:///x",)") << QStringList{} << true;
    QTest::newRow("script") << QByteArray(R"("url": "javascript:x",)") << QStringList{} << true;
    QTest::newRow("share") << QByteArray(R"("url": "smb://h/s",)") << QStringList{} << true;
    QTest::newRow("no url") << QByteArray() << QStringList{} << false;
}

void TstPanelButtons::webAddresses()
{
    QFETCH(QByteArray, url);
    QFETCH(QStringList, opened);
    QFETCH(bool, warned);
    std::unique_ptr<PageWidget> page(
        makePage(R"({"type": "OpenUrlButton", "name": "u", )" + url + R"( "x": 0, "y": 0, "w": 90, "h": 40})"));
    auto *button = page->findChild<OpenUrlButton *>(QStringLiteral("openurlbutton"));
    QVERIFY(button);
    int warnings = 0;
    // A message handler is a plain function, so the lambda can't capture the count and reaches it
    // through this static pointer.
    static int *counter = nullptr;
    counter = &warnings;
    // Counts the button's refusals and swallows every other message while it is installed.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtWarningMsg && msg.contains(QLatin1String("not a web address")))
            ++*counter;
    });
    button->click();
    settle();
    // Put back before the comparisons: QCOMPARE leaves the function on a failure, and the handler
    // would then stay and point at a count that no longer exists.
    qInstallMessageHandler(previous);
    QCOMPARE(m_launcher.log, opened);
    QCOMPARE(warnings > 0, warned);
}

// A command has to be approved once by its exact text before it starts. The number of boxes shows
// how often the operator was asked, the launcher's log how often something started.
void TstPanelButtons::programsStartOnlyOnceAllowed()
{
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "OpenProcessButton", "name": "a", "process": "tool --a \"b c\"", "x": 0, "y": 0, "w": 90, "h": 40},
           {"type": "OpenProcessButton", "name": "b", "process": "tool --a \"b d\"", "x": 100, "y": 0, "w": 90, "h": 40},
           {"type": "OpenProcessButton", "name": "c", "x": 200, "y": 0, "w": 90, "h": 40})"));
    const auto buttons = buttonsOf<OpenProcessButton>(*page);
    QCOMPARE(buttons.size(), 3);
    // Declined: nothing starts, nothing is kept, and it asks again.
    m_notifier->answerNext(Notifier::No);
    buttons[0]->click();
    settle();
    // The click asked once. The box has to quote the whole command, since that is what the
    // operator decides on.
    QCOMPARE(m_notifier->boxes.size(), 1);
    QVERIFY(m_notifier->boxes.first().text.contains(QStringLiteral("tool --a \"b c\"")));
    QVERIFY(m_launcher.log.isEmpty());

    m_notifier->answerNext(Notifier::Yes);
    buttons[0]->click();
    settle();
    QCOMPARE(m_notifier->boxes.size(), 2);
    // The quotes have done their work: "b c" arrives as a single argument.
    QCOMPARE(m_launcher.log, QStringList{"start tool|--a|b c"});
    // Allowed once, it starts without asking.
    buttons[0]->click();
    settle();
    // Still two boxes, but now two starts.
    QCOMPARE(m_notifier->boxes.size(), 2);
    QCOMPARE(m_launcher.log.size(), 2);
    // The approval is local and names the exact command.
    const QSettings settings(m_db->dir().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("panel/allowed_commands")).toStringList(),
             QStringList{"tool --a \"b c\""});
    // Another command asks again; an empty one asks nothing.
    m_notifier->answerNext(Notifier::No);
    buttons[1]->click();
    buttons[2]->click();
    settle();
    // The second command differs from the approved one in a single letter and brings the third
    // box, which is declined. The third button has no process key and adds no box, so the starts
    // stay at two.
    QCOMPARE(m_notifier->boxes.size(), 3);
    QCOMPARE(m_launcher.log.size(), 2);
}

// Without an index key the button turns to 0.
void TstPanelButtons::sourceTurn_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<int>("turnedTo");
    QTest::newRow("index 1") << QByteArray(R"("index": 1,)") << 1;
    QTest::newRow("no index") << QByteArray() << 0;
}

void TstPanelButtons::sourceTurn()
{
    QFETCH(QByteArray, index);
    QFETCH(int, turnedTo);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "SourceTurnButton", "name": "t", "ref": "tab", )" + index +
                                              R"( "x": 0, "y": 0, "w": 90, "h": 40})"));
    auto *button = page->findChild<PageTurnWidgetButton *>(QStringLiteral("t"));
    QVERIFY(button);
    // The ref key is kept in the page's entry for the element, where it is read here.
    QCOMPARE(page->elementList().last().ref, QStringLiteral("tab"));
    // The source tab's stack, as the tab element connects it: the list at
    // 0, the tree at 1; it starts on the tree so that 0 shows a turn too.
    SourceStackedWidget tab;
    auto *list = new QWidget;
    auto *tree = new QWidget;
    tab.addWidget(list);
    tab.addWidget(tree);
    tab.setCurrentIndex(turnedTo == 0 ? 1 : 0);
    connect(page.get(), &PageWidget::signalPageTurn, &tab, &SourceStackedWidget::onChnageIndex);
    QSignalSpy turns(page.get(), &PageWidget::signalPageTurn);
    button->click();
    // One click, one turn; the number sent is then checked against the widget the tab really
    // shows.
    QCOMPARE(turns.count(), 1);
    QCOMPARE(turns.first().first().toInt(), turnedTo);
    QCOMPARE(tab.currentWidget(), turnedTo == 1 ? tree : list);
}

void TstPanelButtons::popupTargetsStayInTheConfigFolder()
{
    // A pop-up target inside the folder opens its frame; one outside it is
    // not read, and nothing switches pages.
    QVERIFY(m_db->dir().writeFile(QStringLiteral("Resources/data/Project/config/en/help.json"),
                                  pageText(QByteArray()).replace("1920", "800").replace("1080", "400")));
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "PageButton", "name": "p1", "func_type": 1, "goto": "help", "x": 0, "y": 0, "w": 90, "h": 40},
           {"type": "PageButton", "name": "p2", "func_type": 2, "goto": "../en/help.json", "x": 0, "y": 0, "w": 90, "h": 40})"));
    auto *p1 = page->findChild<PageButton *>(QStringLiteral("p1"));
    auto *p2 = page->findChild<PageButton *>(QStringLiteral("p2"));
    QVERIFY(p1 && p2);
    // Type 1 has added the extension to its target, type 2 keeps the target as written.
    QCOMPARE(p1->gotoPage(), QStringLiteral("help.json"));
    QCOMPARE(p2->gotoPage(), QStringLiteral("../en/help.json"));
    QSignalSpy switches(page.get(), &PageWidget::signalSwitchPage);
    p1->click();
    p2->click();
    settle();
    // Pop-ups don't go through the page switch, whether they open or not.
    QCOMPARE(switches.count(), 0);
    QVERIFY(m_notifier->boxes.isEmpty());
    // The one frame belongs to p1; p2 opened none and raised no box.
    QCOMPARE(page->popFrames().size(), 1);
}

// Covers both ways a mode button lights up: a click works within the button's group, a report from
// the wall goes by mode alone.
void TstPanelButtons::audioModeButtons()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec,
        R"({"type": "AudioModeButton", "name": "a", "audio_mode": 1, "x": 0, "y": 600, "w": 90, "h": 40},
           {"type": "AudioModeButton", "name": "b", "audio_mode": 1, "m_group_id": 3, "x": 100, "y": 600, "w": 90, "h": 40},
           {"type": "AudioModeButton", "name": "c", "audio_mode": 5, "x": 200, "y": 600, "w": 90, "h": 40})"));
    const auto modes = buttonsOf<WallAudioModeButton>(*page);
    QCOMPARE(modes.size(), 3);
    // The "name" key is not the widget's name here.
    QCOMPARE(modes[0]->objectName(), QStringLiteral("MyQButton"));
    QSignalSpy changes(page.get(), &PageWidget::signalAudioModeChange);
    // The file gives this button mode 5, which is outside the known modes and is sent as 0.
    // takeFirst empties the spy again, so the next click can be read the same way.
    modes[2]->click();
    QCOMPARE(changes.takeFirst().first().toInt(), 0);
    modes[0]->click();
    QCOMPARE(changes.takeFirst().first().toInt(), 1);
    // a and c are in the same group, so clicking a releases c. b has mode 1 like a but is in group
    // 3, so the click leaves it off.
    QCOMPARE(selection(asButtons(modes)), (QStringList{"on", "off", "off"}));
    // The entry reads wall type 1, id 9, mode 1.
    QVERIFY(rec->log.contains(QStringLiteral("audiomode 1 9 1")));
    // A report lights every button of the reported mode.
    page->slotAudioModeData(1, 9, 1);
    QCOMPARE(selection(asButtons(modes)), (QStringList{"on", "on", "off"}));
}

// A report from the wall sets the audio elements, and none of them may pass it on as if the
// operator had acted, or the wall would be sent its own state as a command.
void TstPanelButtons::audioReportsSetTheElementsSilently()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec,
        R"({"type": "AudioButton", "name": "ab", "text": "开", "off_text": "关", "x": 0, "y": 600, "w": 90, "h": 40},
           {"type": "WallAudioSwitchWidget", "name": "sw", "x": 100, "y": 600, "w": 90, "h": 40},
           {"type": "WallAudioMuteWidget", "name": "m1", "x": 200, "y": 600, "w": 40, "h": 40},
           {"type": "WallAudioMuteWidget", "name": "m2", "x": 250, "y": 600, "w": 40, "h": 40},
           {"type": "AudioVolumeWidget", "name": "vol", "x": 300, "y": 600, "w": 300, "h": 40})"));
    auto *audio = buttonsOf<WallAudioButton>(*page).value(0);
    auto *sw = page->findChild<WallAudioSwitchButton *>(QStringLiteral("sw"));
    const auto mutes = buttonsOf<WallAudioMuteButton>(*page);
    auto *volume = page->findChild<AudioVolume *>(QStringLiteral("vol"));
    QVERIFY(audio && sw && volume);
    // Two mute buttons, to show that a report reaches each of them and not just the first.
    QCOMPARE(mutes.size(), 2);
    QCOMPARE(audio->status(), 0);
    QCOMPARE(volume->m_minimum, 0);
    QCOMPARE(volume->m_maximum, 100);
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    // Drops what loading the page and showing the wall have logged, so only the effects of the
    // report remain.
    rec->log.clear();
    QSignalSpy events(page.get(), &PageWidget::signalAudioChange);
    emit stack->signalGetAudioData(1, 9, 1, 1, 40, QString());
    // The wall reports sound on, so the button and the switch go to 1 while the mute buttons go to
    // the opposite, 0.
    QCOMPARE(audio->status(), 1);
    QVERIFY(sw->isChecked());
    for (WallAudioMuteButton *m : mutes)
        QCOMPARE(m->status(), 0);
    QCOMPARE(volume->value(), 40);
    settle();
    // Checked after settle, so an event sent with a delay would be seen as well.
    QCOMPARE(events.count(), 0);
    // The space after "audio" matters: without it the filter would also catch "audiomode" entries.
    QVERIFY(rec->log.filter(QStringLiteral("audio ")).isEmpty());
    // A volume beyond the range is clamped.
    emit stack->signalGetAudioData(1, 9, 0, 0, 140, QString());
    // The 140 reported ends at 100, the maximum checked above.
    QCOMPARE(volume->value(), 100);
    QCOMPARE(audio->status(), 0);
    QVERIFY(!sw->isChecked());
    // With the sound off the mute button shows 1.
    QCOMPARE(mutes[0]->status(), 1);
    QCOMPARE(events.count(), 0);
}

// Follows each audio element to the wall's log, whose entries read wall type, wall id, action and
// value. The switch and the audio button send action 0, the volume 1 and the mute button 2.
void TstPanelButtons::audioClicksReachTheWall()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec,
        R"({"type": "WallAudioSwitchWidget", "name": "sw", "x": 100, "y": 600, "w": 90, "h": 40},
           {"type": "WallAudioMuteWidget", "name": "m1", "x": 200, "y": 600, "w": 40, "h": 40},
           {"type": "AudioButton", "name": "ab", "x": 0, "y": 600, "w": 90, "h": 40},
           {"type": "AudioVolumeWidget", "name": "vol", "x": 300, "y": 600, "w": 300, "h": 40})"));
    auto *mute = buttonsOf<WallAudioMuteButton>(*page).value(0);
    auto *sw = page->findChild<WallAudioSwitchButton *>(QStringLiteral("sw"));
    auto *audio = buttonsOf<WallAudioButton>(*page).value(0);
    auto *volume = page->findChild<AudioVolume *>(QStringLiteral("vol"));
    QVERIFY(mute && sw && audio && volume);
    rec->log.clear();
    // No report has come yet, so this is the button's starting state; the click then sends the
    // value 1.
    QCOMPARE(mute->status(), 1);
    mute->click();
    QCOMPARE(rec->log, QStringList{"audio 1 9 2 1"});
    rec->log.clear();
    // The switch's signal is emitted directly instead of clicking it, so this checks the way from
    // the signal to the wall.
    emit sw->statusChanged(true);
    QCOMPARE(rec->log, QStringList{"audio 1 9 0 1"});
    rec->log.clear();
    audio->click();
    QCOMPARE(rec->log, QStringList{"audio 1 9 0 1"});
    rec->log.clear();
    // Only the first number, the volume, reaches the wall; the second does not appear in the
    // entry.
    emit volume->valueChanged(35, 5);
    QCOMPARE(rec->log, QStringList{"audio 1 9 1 35"});
}

// The label shows the name of the sound's source. When the name is empty or "N/A", the address
// takes its place.
void TstPanelButtons::audioLabelText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("named") << QByteArray("Hall") << "Hall";
    QTest::newRow("no name") << QByteArray() << "rtsp://127.0.0.40/a";
    QTest::newRow("N/A") << QByteArray("N/A") << "rtsp://127.0.0.40/a";
}

void TstPanelButtons::audioLabelText()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    std::unique_ptr<PageWidget> page(
        makePage(R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540})"));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    QVERIFY(stack);
    // A real Screen with a fixed stored state takes the recorder's place here, because the label's
    // text comes from that state.
    auto *screen = new AudioStateScreen;
    // Type and id are set before the page joins the stack, since the change to wall 1, 7 below has
    // to find it by them.
    screen->m_wallType = 1;
    screen->m_wallID = 7;
    screen->state.status = 1;
    std::strcpy(screen->state.source_name, name.constData());
    std::strcpy(screen->state.source_url, "rtsp://127.0.0.40/a");
    stack->addWallPage(screen, QString());
    page->slotOnWallChange(1, 7);
    emit stack->signalGetCurrentNode(QString(), 53);
    // Both tests of the text below need the page to have this stack as its current wall, so that
    // is made sure of first.
    QCOMPARE(page->currentWallView(), stack);
    QSignalSpy labels(page.get(), &PageWidget::signalGetAudioStatusData);
    // The report carries the on state and the volume but not the source; the text expected in the
    // signal is the one stored in the screen.
    emit stack->signalGetAudioData(1, 7, 1, 0, 20, QString());
    QCOMPARE(labels.count(), 1);
    QCOMPARE(labels.first().at(0).toInt(), 1);
    QCOMPARE(labels.first().at(1).toString(), text);
    // The second way to the label, a change of the status alone, has to give the same text.
    page->slotOnAudioStatusChange(1);
    QCOMPARE(labels.count(), 2);
    QCOMPARE(labels.last().at(1).toString(), text);
}

// Gives for each feature number the one log entry its click must leave, or none.
void TstPanelButtons::featureTable_data()
{
    QTest::addColumn<int>("feature");
    QTest::addColumn<QStringList>("expected");
    // Besides the known numbers 1 to 17 and 128 to 136, the table has the values right beside
    // them, 0, 18, 127 and 137, and -1, which must do nothing. Mind the order of the values: 128
    // and 129 send 0 and 1, whereas the pairs from 130 on send 1 first and then 0.
    const QVector<QPair<int, QString>> rows{
        {1, "home"},          {2, "none"},           {3, "totop 1"},         {4, "totop 0"},
        {5, "action 5"},      {6, "action 6"},       {7, "stoppoll 1 9"},    {8, "action 8"},
        {9, "action 9"},      {10, "action 10"},     {11, "clean"},          {12, "cleanall"},
        {13, "full"},         {14, "action 14"},     {15, "action 15"},      {16, "action 16"},
        {17, "action 17"},    {128, "audiomode 0"},  {129, "audiomode 1"},   {130, "freeopen 1"},
        {131, "freeopen 0"},  {132, "overlay 1"},    {133, "overlay 0"},     {134, "kvm 1"},
        {135, "kvm 0"},       {136, "exit 0"},       {0, "none"},            {18, "none"},
        {127, "none"},        {137, "none"},         {-1, "none"},
    };
    for (const auto &row : rows) {
        // Window setting (2) on a wall without a selected source or window
        // asks for one and emits nothing.
        QTest::newRow(qPrintable(QString::number(row.first)))
            << row.first << (row.second == QLatin1String("none") ? QStringList{} : QStringList{row.second});
    }
}

// Connects everything a feature button can set off to one log and clicks once. The log is compared
// as a whole, so a second effect fails the test just like a missing one.
void TstPanelButtons::featureTable()
{
    QFETCH(int, feature);
    QFETCH(QStringList, expected);
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(
        &rec, QByteArray(R"({"type": "FeatureButton", "name": "f", "x": 0, "y": 600, "w": 90, "h": 40, "feature_type": )") +
                  QByteArray::number(feature) + "}"));
    auto *button = page->findChild<FeatureButton *>(QStringLiteral("f"));
    QVERIFY(button);
    QStringList log;
    // The type is captured by value, so each action logs its own number, while the log is shared
    // by reference.
    for (int type : {5, 6, 8, 9, 10, 14, 15, 16, 17})
        PageWidget::setFeatureAction(type, [&log, type](PageWidget &) { log << QStringLiteral("action %1").arg(type); });
    // Replaces the exit, so that feature 136 is logged and the test program goes on.
    PageWidget::setExitFunction([&log](int code) { log << QStringLiteral("exit %1").arg(code); });
    PageWidget *p = page.get();
    connect(p, &PageWidget::signalShowMainWindow, [&log] { log << "home"; });
    connect(p, &PageWidget::signalToTop, [&log](int v) { log << QStringLiteral("totop %1").arg(v); });
    connect(p, &PageWidget::signalStopPollScenes,
            [&log](int t, int i) { log << QStringLiteral("stoppoll %1 %2").arg(t).arg(i); });
    connect(p, &PageWidget::signalCleanScreen, [&log] { log << "clean"; });
    connect(p, &PageWidget::signalCleanAllScreen, [&log] { log << "cleanall"; });
    connect(p, &PageWidget::signalOpenFullScreen, [&log] { log << "full"; });
    connect(p, &PageWidget::signalAudioModeChange, [&log](int v) { log << QStringLiteral("audiomode %1").arg(v); });
    connect(p, &PageWidget::signalFreeOpenModeChange, [&log](int v) { log << QStringLiteral("freeopen %1").arg(v); });
    connect(p, &PageWidget::signalOpenOverlayModeChange,
            [&log](int v) { log << QStringLiteral("overlay %1").arg(v); });
    connect(p, &PageWidget::signalOpenWindowKvmModeChange, [&log](int v) { log << QStringLiteral("kvm %1").arg(v); });
    // No row expects this signal or the two after it. They are connected so that a feature setting
    // one of them off by mistake shows up in the log.
    connect(p, &PageWidget::signalSwitchPage, [&log](QString) { log << "switch"; });
    connect(p, &PageWidget::signalCallPreLayout, [&log] { log << "calllayout"; });
    connect(p, &PageWidget::signalAddWindow, [&log] { log << "addwindow"; });
    // The page has to be visible first, or the check that feature 1 hides it would prove nothing.
    page->show();
    button->click();
    settle();
    QCOMPARE(log, expected);
    if (feature == 1)
        QVERIFY(!page->isVisible());
    if (feature == 2)
        QCOMPARE(m_notifier->texts(), QStringList{"请选择信号源或者窗口"});
}

// Covers how a click marks feature and mode buttons, and how the preset layout mode chosen with
// one kind limits what the other may do.
void TstPanelButtons::featureGroupsAndPreLayoutModes()
{
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> page(pageWithRecorder(&rec,
        R"({"type": "FeatureButton", "name": "f1", "m_group_id": 1, "feature_type": 0, "x": 0, "y": 600, "w": 90, "h": 40},
           {"type": "FeatureButton", "name": "f2", "m_group_id": 1, "feature_type": 0, "x": 100, "y": 600, "w": 90, "h": 40},
           {"type": "FeatureButton", "name": "f3", "m_group_id": 1, "feature_type": 13, "x": 200, "y": 600, "w": 90, "h": 40},
           {"type": "FeatureButton", "name": "f4", "m_group_id": 0, "feature_type": 0, "x": 300, "y": 600, "w": 90, "h": 40},
           {"type": "PreLayoutModeButton", "name": "p0", "mode": 0, "m_group_id": 1, "x": 0, "y": 700, "w": 90, "h": 40},
           {"type": "PreLayoutModeButton", "name": "p2", "mode": 2, "m_group_id": 2, "x": 100, "y": 700, "w": 90, "h": 40})"));
    const auto features = buttonsOf<FeatureButton>(*page);
    QCOMPARE(features.size(), 4);
    features[1]->click();
    settle();
    QCOMPARE(selection(asButtons(features)), (QStringList{"off", "on", "off", "off"}));
    // f1 and f2 share group 1, so one going on turns the other off.
    features[0]->click();
    settle();
    QCOMPARE(selection(asButtons(features)), (QStringList{"on", "off", "off", "off"}));
    features[3]->click();
    settle();
    // f4 is in group 0: its click neither lights it nor touches the choice made in group 1.
    QCOMPARE(selection(asButtons(features)), (QStringList{"on", "off", "off", "off"}));

    const auto modes = buttonsOf<PreLayoutModeButton>(*page);
    QCOMPARE(modes.size(), 2);
    rec->log.clear();
    modes[1]->click();
    QCOMPARE(page->preLayoutMode(), 2);
    // The two mode buttons are in different groups, yet only one may be lit, so the mode decides
    // here and not the group.
    QCOMPARE(selection(asButtons(modes)), (QStringList{"off", "on"}));
    // The choice is passed on to the wall shown, type 1 and id 9, as mode 2.
    QVERIFY(rec->log.contains(QStringLiteral("layoutselect 1 9 2")));
    // Mode 2 refuses all-full from the feature button.
    rec->log.clear();
    features[2]->click();
    settle();
    QCOMPARE(m_notifier->texts(), QStringList{QString::fromUtf8(kPrelayoutRefusal)});
    QVERIFY(rec->log.filter(QStringLiteral("full")).isEmpty());
    modes[0]->click();
    QCOMPARE(page->preLayoutMode(), 0);
    QCOMPARE(selection(asButtons(modes)), (QStringList{"on", "off"}));
    QSignalSpy full(page.get(), &PageWidget::signalOpenFullScreen);
    // The same button as in the refused click above; with the mode back at 0 it now sends its
    // signal.
    features[2]->click();
    settle();
    QCOMPARE(full.count(), 1);
    // Still the one message from before, so this click was not refused.
    QCOMPARE(m_notifier->texts().size(), 1);
    // The feed of a mode lights the button of that mode.
    page->slotGetPreLayoutData(1, 9, 2);
    QCOMPARE(selection(asButtons(modes)), (QStringList{"off", "on"}));
}

// The buttons stand in pairs: positions 0 and 1 for audio mode 0 and 1, then 2 and 3 for free
// opening, 4 and 5 for overlay, 6 and 7 for kvm, each of these three with 1 before 0. The last
// button, type 11, is an action and has no mode to show.
void TstPanelButtons::modeFeedsLightTheFeatureButtons()
{
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "FeatureButton", "name": "f128", "feature_type": 128, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f129", "feature_type": 129, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f130", "feature_type": 130, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f131", "feature_type": 131, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f132", "feature_type": 132, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f133", "feature_type": 133, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f134", "feature_type": 134, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f135", "feature_type": 135, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f11", "feature_type": 11, "x": 0, "y": 0, "w": 40, "h": 40})"));
    const auto buttons = asButtons(buttonsOf<FeatureButton>(*page));
    QCOMPARE(buttons.size(), 9);
    // Before the first feed no mode is known, so no button is lit, not even those that stand for
    // 0.
    const QStringList none{"off", "off", "off", "off", "off", "off", "off", "off", "off"};
    QCOMPARE(selection(buttons), none);
    page->slotFreeOpenModeData(1, 9, 1);
    QCOMPARE(selection(buttons), (QStringList{"off", "off", "on", "off", "off", "off", "off", "off", "off"}));
    // Another wall type and id than before, and still taken: this page has no wall of its own to
    // compare them with.
    page->slotFreeOpenModeData(0, 2, 0);
    QCOMPARE(selection(buttons), (QStringList{"off", "off", "off", "on", "off", "off", "off", "off", "off"}));
    page->slotOpenOverlayModeData(1, 9, 1);
    // Looks only at the overlay pair, positions 4 and 5.
    QCOMPARE(selection(buttons).mid(4, 2), (QStringList{"on", "off"}));
    page->slotOpenOverlayModeData(1, 9, 0);
    QCOMPARE(selection(buttons).mid(4, 2), (QStringList{"off", "on"}));
    page->slotOpenWindowKvmModeData(1, 9, 1);
    QCOMPARE(selection(buttons).mid(6, 2), (QStringList{"on", "off"}));
    page->slotAudioModeData(1, 9, 0);
    QCOMPARE(selection(buttons).mid(0, 2), (QStringList{"on", "off"}));
    page->slotAudioModeData(1, 9, 1);
    QCOMPARE(selection(buttons).mid(0, 2), (QStringList{"off", "on"}));
    // After all the feeds the action button is still off.
    QCOMPARE(selection(buttons).last(), QStringLiteral("off"));
}

// Goes through the call of a preset layout in three settings: with a recorder as the wall, with a
// real Screen loaded from the database, and without a wall.
void TstPanelButtons::callPreLayoutNeedsAWall()
{
    {
        RecordingWallPage *rec = nullptr;
        std::unique_ptr<PageWidget> page(pageWithRecorder(
            &rec, R"({"type": "CallPreLayoutButton", "name": "c", "x": 0, "y": 600, "w": 90, "h": 40})"));
        auto *button = page->findChild<CallPreLayoutButton *>(QStringLiteral("c"));
        QVERIFY(button);
        rec->log.clear();
        button->click();
        // The click does reach the wall page shown, with its type and id; the message checked next
        // is the answer to the call.
        QCOMPARE(rec->log, QStringList{"calllayout 1 9"});
        // The wall view answers a call with nothing: the operator is told,
        // once, and no node gets a command.
        QTRY_COMPARE(m_notifier->texts(), QStringList{"此屏组不支持调用预布局"});
        QVERIFY(m_sync->commands.isEmpty());
    }
    // The same with a real wall shown.
    {
        // The notifier still holds the message of the first block, so only what comes after this
        // count is compared.
        const int before = m_notifier->texts().size();
        // The wall has to be in the database before the page is made, as the page's wall element
        // takes its Screen from there.
        QVERIFY(WallFixture::addWall(*m_db, 1, 0, kPlace, UIData::getInstance()->m_currentUserId, 0));
        std::unique_ptr<PageWidget> page(makePage(
            R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540},
               {"type": "CallPreLayoutButton", "name": "c", "x": 0, "y": 600, "w": 90, "h": 40})"));
        auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
        QVERIFY(stack);
        auto *screen = qobject_cast<Screen *>(stack->shownPage());
        QVERIFY(screen);
        auto *sender = new RecordingWallSender;
        screen->setCommandSender(sender);
        // Lets the page finish loading before the commands are cleared, so that whatever is
        // recorded afterwards comes from the click.
        settle();
        m_sync->commands.clear();
        page->findChild<CallPreLayoutButton *>(QStringLiteral("c"))->click();
        settle();
        QTRY_COMPARE(m_notifier->texts().mid(before), QStringList{"此屏组不支持调用预布局"});
        QVERIFY2(sender->log.isEmpty(), sender->log.join(", ").constData());
        QVERIFY(m_sync->commands.isEmpty());
    }
    // Without a wall: no preset layout, no scene polling stopped, no grid
    // chooser.
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "CallPreLayoutButton", "name": "c", "x": 0, "y": 0, "w": 90, "h": 40},
           {"type": "FeatureButton", "name": "f7", "feature_type": 7, "x": 0, "y": 0, "w": 40, "h": 40},
           {"type": "FeatureButton", "name": "f14", "feature_type": 14, "x": 0, "y": 0, "w": 40, "h": 40})"));
    auto *button = page->findChild<CallPreLayoutButton *>(QStringLiteral("c"));
    QVERIFY(button);
    int chooser = 0;
    // Counts instead of opening the grid chooser.
    PageWidget::setFeatureAction(14, [&chooser](PageWidget &) { ++chooser; });
    QSignalSpy calls(page.get(), &PageWidget::signalCallPreLayout);
    QSignalSpy stops(page.get(), &PageWidget::signalStopPollScenes);
    button->click();
    page->findChild<FeatureButton *>(QStringLiteral("f7"))->click();
    page->findChild<FeatureButton *>(QStringLiteral("f14"))->click();
    settle();
    // featureTable shows that types 7 and 14 do act when a wall is shown, so the zeros here come
    // from its absence and not from buttons that do nothing.
    QCOMPARE(calls.count(), 0);
    QCOMPARE(stops.count(), 0);
    QCOMPARE(chooser, 0);
}

QTEST_MAIN(TstPanelButtons)
#include "tst_panelbuttons.moc"
