/*
 * Qt Test suite for pop-up pages that open in a frame over a main page. A test writes page
 * descriptions as JSON files into a temporary project folder, builds an opener from main.json,
 * clicks a button on it and examines the frame and the page inside. Effects are then read from
 * signal spies on the opener, from a recording wall page, and from the notifier and sync manager
 * doubles installed before the test function. Singletons such as UIData and PageScreen outlive a
 * test, so init() and cleanup() set them, and the pop-up file has to exist before the button is
 * clicked.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/homebutton.h"
#include "app/searchwidget.h"
#include "app/totopbutton.h"
#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "overlays/newwallosdframe.h"
#include "panel/elements/allfullbutton.h"
#include "panel/elements/cleanbutton.h"
#include "panel/elements/cmdbutton.h"
#include "panel/elements/cmdstatusbutton.h"
#include "panel/elements/kvmbutton.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/osdbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/pageturnwidgetbutton.h"
#include "panel/elements/ptzbutton.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "panel/page/poppagerules.h"
#include "panel/page/poppagewidget.h"
#include "panel/page/poppagewidgetframe.h"
#include "scenes/scenelistframe.h"
#include "sources/onvifclient.h"
#include "sources/onvifptzrequest.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/videoclientmanager.h"
#include "walleditor/kvmpreviewframe.h"
#include "walleditor/gridsettingbutton.h"
#include "walleditor/screen.h"
#include "wallnodes/audiovolume.h"
#include "wallnodes/wallaudioswitchbutton.h"

namespace {

constexpr int kPlace = 5;
// Compared with the notifier's texts, so it must match the program's message character for
// character. It is kept as UTF-8 bytes and read through QString::fromUtf8.
const char kPrelayoutRefusal[] = "当前处于预布局模式，请先退出先";
// The target is given without its extension: "pop" leads to pop.json, the file the tests write. At
// y 1000 the button lies below the 960 x 540 wall element that some openers add.
const QByteArray kOpenButton =
    R"({"type": "PageButton", "name": "open", "func_type": 1, "goto": "pop", "x": 0, "y": 1000, "w": 90, "h": 40})";

// The Page entry with the design size comes first, then the controls. The controls must be JSON
// objects already separated by commas, with none at the end; an empty argument leaves the Page
// entry alone. For example (800, 400, "") gives {"Control": [{"type": "Page", "w": 800, "h":
// 400}]}.
QByteArray pageText(int w, int h, const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": " + QByteArray::number(w) + ", \"h\": " +
           QByteArray::number(h) + "}" + (controls.isEmpty() ? QByteArray() : ", " + controls) + "]}";
}

// A wall page whose stored audio state the test sets.
class AudioStateScreen : public Screen
{
public:
    // Value-initialised, so a field the test does not set is read as zero.
    SQLiteDB::AudioStateInfo state{};
    void getAudioState(SQLiteDB::AudioStateInfo *out) override { *out = state; }
};

// Runs queued slot calls and the work they post in turn. It only handles what is pending and does
// not wait, so checks that may need longer use the QTRY macros instead.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Clears the whole struct first, so fields without an argument here are zero. qstrncpy cuts a text
// that is too long and still terminates it.
SourceInfo sourceOf(const char *id, int type, const char *ip, const char *url)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    qstrncpy(s.id, id, sizeof s.id);
    qstrncpy(s.ip, ip, sizeof s.ip);
    qstrncpy(s.media_url, url, sizeof s.media_url);
    s.type = type;
    return s;
}

// Gives the source id inside a recorded PTZ request, or an empty string if the message has another
// type or its payload is not exactly one OnvifPtzRequest. The size check must come before the
// copy, which reads the full struct from the payload.
QString ptzSourceOf(const ReqMsg &msg)
{
    OnvifPtzRequest r;
    if (msg.type != OnvifClient::Ptz || msg.data.size() != int(sizeof r))
        return QString();
    std::memcpy(&r, msg.data.constData(), sizeof r);
    // strnlen stops at the end of the array, so an id that fills it without a terminator is still
    // read within bounds.
    return QString::fromUtf8(r.sourceId, int(strnlen(r.sourceId, sizeof r.sourceId)));
}

// A set, so comparisons ignore the order of registration, and two elements with the same name
// count once.
QSet<QString> registeredNames(const PageWidget &page)
{
    QSet<QString> names;
    for (const PageElementInfo &entry : page.elementList())
        names.insert(entry.name);
    return names;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and again for each data row. A
// function ending in _data supplies the rows of the function with the same name before it.
class TstPopPageWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeAndScaling_data();
    void sizeAndScaling();
    void pressesOverTheWholeFrame();
    void buildsThePopupTypesOnly();
    void forwardsToTheOpener();
    void reopeningKeepsTheFrameAndTakesTheState();
    void commandButtons();
    void allFullGoesThroughTheOpenersCheck();
    void targetsOutsideTheFolderOpenNothing_data();
    void targetsOutsideTheFolderOpenNothing();
    void scenesGridsAndSearchActThroughTheOpener();
    void deletingTheOpenerWhileShown();
    void ptzUsesTheHandedOverSource();
    void kvmThroughTheOpener();

private:
    QString writeFile(const QString &name, const QByteArray &text);
    // A page of the given target size with the pop-up button and `more`.
    PageWidget *makeOpener(const QSize &target, const QByteArray &more = QByteArray());
    // The opener with a recording wall page as its current wall (1, 9) on
    // a node that carries overlays.
    PageWidget *openerWithWall(RecordingWallPage **recorder, const QByteArray &more = QByteArray());
    PopPageWidgetFrame *open(PageWidget &opener, const QString &button = QStringLiteral("open"));

    // Created in this order by init() and released in the reverse order by cleanup(), so the
    // database is there for as long as the two doubles are.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<RecordingSyncManager> m_sync;
};

void TstPopPageWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Gives the test function a fresh database folder, notifier and sync manager, so counts of texts,
// boxes and commands start from new objects. A failed check here keeps the test function from
// running.
void TstPopPageWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_sync.reset(new RecordingSyncManager);
    m_sync->install();
    // UIData lives as long as the process, so values left by an earlier test are overwritten. Call
    // mode 0 is the one in which the scene test expects a scene to be called at once.
    UIData::getInstance()->m_languageIndex = 2;
    UIData::getInstance()->m_sceneCallMode = 0;
    // A default only: makeOpener() replaces it with the size its caller asks for.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
}

// An opener held in a local unique_ptr is already destroyed when this runs, even after a failed
// check, because QVERIFY returns from the test function. Its destructor therefore still finds the
// database and the doubles in place.
void TstPopPageWidget::cleanup()
{
    PageScreen::instance()->setAvailableGeometry(QRect());
    m_sync.reset();
    m_notifier.reset();
    m_db.reset();
}

// The name may contain a sub folder, as in "a/b.json". Returns the absolute path of the file, or
// an empty string when it could not be written.
QString TstPopPageWidget::writeFile(const QString &name, const QByteArray &text)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/") + name;
    if (!m_db->dir().writeFile(relative, text))
        return QString();
    return QFileInfo(m_db->dir().filePath(relative)).absoluteFilePath();
}

// The opener's design is fixed at 1920 x 1080, so the target size alone decides the scale: 3840 x
// 2160 gives a factor of 2. The page has no parent and belongs to the caller.
PageWidget *TstPopPageWidget::makeOpener(const QSize &target, const QByteArray &more)
{
    // Set before the page is built, and to the same size the page gets below, so that screen and
    // opener agree on the scale.
    PageScreen::instance()->setAvailableGeometry(QRect(QPoint(0, 0), target));
    const QString path =
        writeFile(QStringLiteral("main.json"), pageText(1920, 1080, kOpenButton + (more.isEmpty() ? "" : ", " + more)));
    auto *page = new PageWidget(kPlace, 1, path);
    // Not maximized: the test's screen is smaller than the page.
    page->setWindowState(Qt::WindowNoState);
    page->setGeometry(QRect(QPoint(0, 0), target));
    return page;
}

// The wall page is added to the stack before the opener is switched to wall (1, 9), and the node
// is reported last, when that wall is already current. The recorder is handed back so that a test
// can read in its log what reached the wall.
PageWidget *TstPopPageWidget::openerWithWall(RecordingWallPage **recorder, const QByteArray &more)
{
    PageWidget *page = makeOpener(
        QSize(1920, 1080), R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540})" +
                               (more.isEmpty() ? QByteArray() : ", " + more));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    auto *rec = new RecordingWallPage(1, 9);
    stack->addWallPage(rec, QString());
    page->slotOnWallChange(1, 9);
    rec->reportNode(QStringLiteral("127.0.0.9"), 53);
    *recorder = rec;
    return page;
}

// Clicks the named button and returns the frame that is then shown, or null if the button is
// missing or no frame came up. Reopening goes through here too, so callers compare the result with
// the earlier frame to prove it was reused.
PopPageWidgetFrame *TstPopPageWidget::open(PageWidget &opener, const QString &button)
{
    // Direct children only, so a button of the same name inside a pop-up page, which lies deeper
    // in the tree, is not taken for the opener's.
    auto *pageButton = opener.findChild<PageButton *>(button, Qt::FindDirectChildrenOnly);
    if (!pageButton)
        return nullptr;
    const int before = opener.popFrames().size();
    // No mouse event is involved, so this also works on an opener that was never shown on the
    // screen.
    pageButton->click();
    settle();
    const QVector<PopPageWidgetFrame *> frames = opener.popFrames();
    for (PopPageWidgetFrame *frame : frames) {
        // isVisibleTo() asks whether the frame would be visible if the opener were; isVisible()
        // would be false for the openers that are never shown.
        if (frame->isVisibleTo(&opener) && frames.size() >= before)
            return frame;
    }
    return nullptr;
}

// Expected geometry for different opener sizes; the page is relative to the frame, the element to
// the page. In the first row the width factor is 1920/1920 and the height factor 1040/1080, so 400
// becomes 385.2, cut to 385. Centring gives x (1920 - 800) / 2 = 560 and y (1040 - 385) / 2 =
// 327.5, cut to 327. The element's y of 40 becomes 38.5, cut to 38, and its height of 100 becomes
// 96.
void TstPopPageWidget::sizeAndScaling_data()
{
    QTest::addColumn<QSize>("opener");
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QRect>("page");
    QTest::addColumn<QRect>("element");
    // The element is at 100, 40 and 200 x 100 design units.
    QTest::newRow("truncated height") << QSize(1920, 1040) << QSize(800, 400) << QRect(560, 327, 800, 385)
                                      << QRect(100, 38, 200, 96);
    // Both factors are 2: 960 x 540 becomes 1920 x 1080, and the remaining 1920 and 1080 pixels
    // are halved into the offsets 960 and 540.
    QTest::newRow("doubled") << QSize(3840, 2160) << QSize(960, 540) << QRect(960, 540, 1920, 1080)
                             << QRect(200, 80, 400, 200);
    // The factor follows the opener's size and not the pop-up's, so a small design is centred at
    // its own size: (1920 - 600) / 2 = 660 and (1080 - 300) / 2 = 390.
    QTest::newRow("small design, unscaled") << QSize(1920, 1080) << QSize(600, 300) << QRect(660, 390, 600, 300)
                                            << QRect(100, 40, 200, 100);
    // A design larger than the opener is not shrunk. Centring makes the offsets negative: (1920 -
    // 2400) / 2 = -240 and (1080 - 1200) / 2 = -60.
    QTest::newRow("larger than the frame") << QSize(1920, 1080) << QSize(2400, 1200) << QRect(-240, -60, 2400, 1200)
                                           << QRect(100, 40, 200, 100);
}

void TstPopPageWidget::sizeAndScaling()
{
    QFETCH(QSize, opener);
    QFETCH(QSize, design);
    QFETCH(QRect, page);
    QFETCH(QRect, element);
    writeFile(QStringLiteral("pop.json"),
              pageText(design.width(), design.height(),
                       R"({"type": "Label", "name": "l", "text": "x", "x": 100, "y": 40, "w": 200, "h": 100})"));
    std::unique_ptr<PageWidget> main(makeOpener(opener));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    // The frame covers the whole opener; only the page inside it has the scaled and centred
    // geometry.
    QCOMPARE(frame->size(), opener);
    QCOMPARE(frame->pos(), QPoint(0, 0));
    PopPageWidget *pop = frame->page();
    QCOMPARE(pop->objectName(), QStringLiteral("widget"));
    QCOMPARE(pop->geometry(), page);
    auto *label = pop->findChild<QWidget *>(QStringLiteral("l"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), element);
    QVERIFY(!label->isHidden());
    // value(0) yields a default entry if the list is empty, so a missing element fails the
    // comparison instead of reading past the end.
    QCOMPARE(pop->elementList().value(0).pageName, QStringLiteral("widget"));
}

// A press beside the page closes the frame, while a press on the page keeps it open. The test
// walks along the pixels where one turns into the other.
void TstPopPageWidget::pressesOverTheWholeFrame()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(961, 540, R"({"type": "CleanButton", "name": "c", "x": 10, "y": 10, "w": 90, "h": 40})"));
    std::unique_ptr<PageWidget> main(makeOpener(QSize(1920, 1080)));
    // The opener must really be shown here: windowHandle() is null until there is a native window,
    // and the presses go through that window.
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    // The odd width tests the rounding: (1920 - 961) / 2 = 479.5 is cut to 479. The page thus
    // covers x 479 to 1439 and y 270 to 809, and 1440 and 810 are the first pixels outside it.
    QCOMPARE(frame->page()->geometry(), QRect(479, 270, 961, 540));
    QWindow *window = main->windowHandle();
    QVERIFY(window);
    // Watches the opener for a clean request, which must not come from any press in the table: the
    // button starts 10 pixels inside the page, so the page corner at 479, 270 misses it.
    QSignalSpy cleans(main.get(), &PageWidget::signalCleanScreen);

    // Through the window, as the desktop delivers them: the frame, not the
    // page under it, takes every press, up to its corner pixels.
    struct Press
    {
        QPoint pos;
        bool keepsOpen;
    };
    // (QTest takes the point 0, 0 for the window's centre: its neighbours
    // stand for the corner.)
    const Press presses[] = {{{1439, 500}, true},   {{700, 809}, true},  {{479, 270}, true}, {{1440, 500}, false},
                             {{700, 810}, false},   {{1, 0}, false},     {{0, 1}, false},    {{1919, 1079}, false},
                             {{1919, 0}, false},    {{0, 1079}, false}};
    for (const Press &press : presses) {
        // The previous press may have closed the frame. Opening it again must bring back the same
        // object, or the checks below would look at the wrong frame.
        if (!frame->isVisible())
            QCOMPARE(open(*main), frame);
        QVERIFY(frame->isVisible());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, press.pos);
        settle();
        QVERIFY2(frame->isVisible() == press.keepsOpen,
                 qPrintable(QStringLiteral("%1,%2").arg(press.pos.x()).arg(press.pos.y())));
    }
    // All the reopenings together have left a single frame with the opener.
    QCOMPARE(main->popFrames().size(), 1);
    QCOMPARE(cleans.count(), 0);

    // A press on an element goes to the element.
    if (!frame->isVisible())
        QCOMPARE(open(*main), frame);
    // Window coordinates of the point 20, 20 in the page, which is inside the button at 10, 10
    // with 90 x 40.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(479 + 20, 270 + 20));
    settle();
    QCOMPARE(cleans.count(), 1);
    QVERIFY(frame->isVisible());
}

// Puts one element of every named type into a pop-up and checks which ones it creates. The names
// carry the type code, so code 7 would be "e7" at x 84, and with steps of 12 and a width of 10 no
// two elements overlap.
void TstPopPageWidget::buildsThePopupTypesOnly()
{
    QByteArray controls;
    QSet<QString> expected;
    for (int code = 1; code <= kElementTypeMaxCode; ++code) {
        const QString name = elementTypeName(code);
        // Codes without a name are gaps in the numbering and cannot be written to a file.
        if (name.isEmpty())
            continue;
        if (!controls.isEmpty())
            controls += ", ";
        controls += QStringLiteral(R"({"type": "%1", "name": "e%2", "x": %3, "y": 10, "w": 10, "h": 10})")
                        .arg(name)
                        .arg(code)
                        .arg(code * 12)
                        .toUtf8();
        if (PopPageRules::builds(code))
            expected.insert(QStringLiteral("e%1").arg(code));
    }
    // The expected set comes from the same rule the page may use, so the fixed number guards the
    // rule itself: allowing or dropping a type in PopPageRules::builds() fails here until the
    // number is changed too.
    QCOMPARE(expected.size(), 37);
    writeFile(QStringLiteral("pop.json"), pageText(1920, 1080, controls));
    std::unique_ptr<PageWidget> main(makeOpener(QSize(1920, 1080)));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();
    QCOMPARE(registeredNames(*pop), expected);
    // QObject::disconnect() returns false when there was no connection to remove. For the two
    // video-file types the negated call therefore proves that none of their signals leads to the
    // pop-up page.
    for (const PageElementInfo &entry : pop->elementList()) {
        QVERIFY(entry.widget);
        QVERIFY2(!entry.widget->isHidden(), qPrintable(entry.name));
        // The registered type is checked here, and SceneListContainer is accepted besides the
        // types that builds() allows.
        QVERIFY(PopPageRules::builds(entry.type) || entry.type == int(ElementType::SceneListContainer));
        // The video-file buttons reach none of the page's handlers.
        if (entry.type == int(ElementType::FilePageTurnButton) || entry.type == int(ElementType::VideoButton))
            QVERIFY2(!QObject::disconnect(entry.widget.data(), nullptr, pop, nullptr), qPrintable(entry.name));
    }
    // Written out by hand, so these types stay excluded whatever builds() answers. The code is
    // looked up from the name to get back to the element's "e" name.
    for (const char *absent : {"VirWall", "SourceTab", "TimeLabel", "AudioLabel", "CmdRelativeButton", "CmdProgress",
                               "Screenbuttongroup", "VideoProgress", "FeatureButton", "MouseKeyButton",
                               "VideoWidget"})
        QVERIFY2(!registeredNames(*pop).contains(QStringLiteral("e%1").arg(getElementType(absent))), absent);
}

// Clicks elements inside the pop-up and looks for the effect on the opener: its signals, its
// overlay frame and its wall page. Only the link to another page is refused.
void TstPopPageWidget::forwardsToTheOpener()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(1920, 1080,
                       R"({"type": "CleanButton", "name": "clean", "x": 0, "y": 0, "w": 90, "h": 40},
                          {"type": "ToTopButton", "name": "top", "to_top": 2, "x": 100, "y": 0, "w": 90, "h": 40},
                          {"type": "OSDButton", "name": "osd", "x": 200, "y": 0, "w": 90, "h": 40},
                          {"type": "PageButton", "name": "link", "goto": "pop", "x": 300, "y": 0, "w": 90, "h": 40},
                          {"type": "SourceTurnButton", "name": "turn", "index": 1, "x": 400, "y": 0, "w": 90, "h": 40},
                          {"type": "HomeButton", "name": "home", "x": 500, "y": 0, "w": 90, "h": 40})"));
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> main(openerWithWall(&rec));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();
    QSignalSpy toTop(main.get(), &PageWidget::signalToTop);
    QSignalSpy turns(main.get(), &PageWidget::signalPageTurn);
    QSignalSpy home(main.get(), &PageWidget::signalShowMainWindow);
    QSignalSpy switches(main.get(), &PageWidget::signalSwitchPage);

    pop->findChild<CleanButton *>(QStringLiteral("clean"))->click();
    settle();
    QVERIFY(rec->log.contains(QStringLiteral("clean self")));

    pop->findChild<ToTopButton *>(QStringLiteral("top"))->click();
    settle();
    QCOMPARE(toTop.count(), 1);
    // The value is "to_top" from the file, carried through to the opener's signal unchanged.
    QCOMPARE(toTop.first().first().toInt(), 2);

    // Shows that the frame found after the click was created by it. Its parent is the opener and
    // not the pop-up.
    QVERIFY(!main->wallOsdFrame());
    pop->findChild<OSDButton *>(QStringLiteral("osd"))->click();
    QTRY_VERIFY(main->wallOsdFrame());
    QCOMPARE(main->wallOsdFrame()->parent(), main.get());

    auto *link = pop->findChild<PageButton *>(QStringLiteral("link"));
    // Its own file, yet not shown selected; the click is refused.
    QCOMPARE(link->gotoPage(), QStringLiteral("pop.json"));
    QVERIFY(!link->isSelected());
    link->click();
    QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("弹窗不支持跳转")));
    // Checked only after the refusal text has arrived, so the click has been handled by the time
    // the absence of a page switch is tested.
    QCOMPARE(switches.count(), 0);

    pop->findChild<PageTurnWidgetButton *>(QStringLiteral("turn"))->click();
    // Compared without running the event loop, so the request must pass through the pop-up
    // directly and not through a queued call.
    QCOMPARE(turns.count(), 1);
    QCOMPARE(turns.first().first().toInt(), 1);

    // The home button is found under the object name "homebutton", not under the "name" given in
    // the file. The scene list behaves likewise with "scenewidget".
    pop->findChild<HomeButton *>(QStringLiteral("homebutton"))->click();
    QTRY_COMPARE(home.count(), 1);
    QVERIFY(frame->isVisibleTo(main.get()));
    QVERIFY(!main->isHidden() || !main->isVisible());
}

// Opens the same pop-up three times: first with the audio state of wall 7, then after that state
// has changed, and last after the opener has moved to wall 8. It separates what is refreshed on
// opening from what the kept widgets retain.
void TstPopPageWidget::reopeningKeepsTheFrameAndTakesTheState()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(960, 540,
                       R"({"type": "AudioVolumeWidget", "name": "vol", "min": 0, "max": 100, "x": 0, "y": 0, "w": 300, "h": 40},
                          {"type": "WallAudioSwitchWidget", "name": "sw", "x": 0, "y": 100, "w": 90, "h": 40},
                          {"type": "CmdButton", "name": "reopencmd", "self_locking": 1, "x": 0, "y": 200, "w": 90, "h": 40},
                          {"type": "SceneList", "name": "scenes", "x": 0, "y": 300, "w": 600, "h": 200})"));
    std::unique_ptr<PageWidget> main(makeOpener(
        QSize(1920, 1080), R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540})"));
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    auto *stack = qobject_cast<MyWallStackedWidget *>(main->getWidgetByType(int(ElementType::VirWall)));
    QVERIFY(stack);
    auto *screen = new AudioStateScreen;
    // Type 1 and id 7 are set before the page joins the stack, because the same pair is passed to
    // slotOnWallChange() below to make it current.
    screen->m_wallType = 1;
    screen->m_wallID = 7;
    screen->state.status = 1;
    screen->state.volume = 35;
    stack->addWallPage(screen, QString());
    main->slotOnWallChange(1, 7);
    // Emitted by the test itself, since this wall page is not a RecordingWallPage and has no
    // reportNode() to do it.
    emit stack->signalGetCurrentNode(QString(), 53);

    // The first opening already shows the wall's audio state.
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();
    auto *volume = pop->findChild<AudioVolume *>(QStringLiteral("vol"));
    auto *audio = pop->findChild<WallAudioSwitchButton *>(QStringLiteral("sw"));
    auto *cmd = pop->findChild<CmdButton *>(QStringLiteral("reopencmd"));
    auto *scenes = pop->findChild<SceneListFrame *>(QStringLiteral("scenewidget"));
    QVERIFY(volume && audio && cmd && scenes);
    QCOMPARE(volume->value(), 35);
    QVERIFY(audio->isChecked());
    QCOMPARE(scenes->wallId(), 7);
    QCOMPARE(scenes->wallType(), 1);
    QCOMPARE(pop->currentWallId(), 7);
    // A self-locking button stays selected after a click. That makes it a marker: if the pop-up
    // were rebuilt on reopening, the selection would be lost.
    cmd->click();
    QVERIFY(cmd->isSelected());

    // Closed by a press outside, the state changes, and the same frame
    // comes back with its elements as they were and the new audio state.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(1919, 1079));
    settle();
    QVERIFY(!frame->isVisibleTo(main.get()));
    // Changed while the frame is hidden and without any signal, so the new values can only appear
    // if opening the frame reads the state again.
    screen->state.status = 0;
    screen->state.volume = 60;
    QCOMPARE(open(*main), frame);
    QCOMPARE(main->popFrames().size(), 1);
    QCOMPARE(frame->page(), pop);
    QVERIFY(cmd->isSelected());
    QCOMPARE(volume->value(), 60);
    QVERIFY(!audio->isChecked());
    // Reopening adds no second set of elements to the page.
    QCOMPARE(pop->findChildren<CmdButton *>().size(), 1);

    // The opener turns to another wall: the pop-up takes it, its scene list
    // keeps the wall of the first opening.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(1919, 1079));
    settle();
    auto *other = new RecordingWallPage(1, 8);
    stack->addWallPage(other, QString());
    main->slotOnWallChange(1, 8);
    QCOMPARE(open(*main), frame);
    QCOMPARE(pop->currentWallId(), 8);
    QCOMPARE(scenes->wallId(), 7);
}

// Covers the selection of command buttons in a pop-up and what is stored of it. Stored values are
// looked up by page file name, group id and button name; a button without a group uses group 0.
void TstPopPageWidget::commandButtons()
{
    const QString self = QStringLiteral("popself");
    const QString stored = QStringLiteral("popstored");
    const QString on = QStringLiteral("popswitchon");
    const QString off = QStringLiteral("popswitchoff");
    UIData *ui = UIData::getInstance();
    // Stored as selected for a page of the same file name.
    ui->setThirdPartyData(QStringLiteral("pop.json"), 0, stored, 1);
    const QString values = GlobalData::getInstance()->getMidCtrlFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(values).absolutePath()));
    QFile file(values);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(R"({"%1": 1, "%2": 0})").arg(on, off).toUtf8());
    file.close();
    // The values must be loaded before the pop-up is opened, because the two status buttons are
    // checked straight after opening and have to show 1 as checked and 0 as unchecked.
    ThirdDataManager::getInstance()->loadFile();

    writeFile(QStringLiteral("pop.json"),
              pageText(1920, 1080,
                       QStringLiteral(
                           R"({"type": "CmdButton", "name": "%1", "self_locking": 1, "text": "a", "pressText": "A", "x": 0, "y": 0, "w": 90, "h": 40},
                              {"type": "CmdButton", "name": "%2", "x": 100, "y": 0, "w": 90, "h": 40},
                              {"type": "CmdButton", "name": "popg1", "m_group_id": 4, "x": 200, "y": 0, "w": 90, "h": 40},
                              {"type": "CmdButton", "name": "popg2", "m_group_id": 4, "x": 300, "y": 0, "w": 90, "h": 40},
                              {"type": "CmdStatusButton", "name": "%3", "x": 400, "y": 0, "w": 90, "h": 40},
                              {"type": "CmdStatusButton", "name": "%4", "x": 500, "y": 0, "w": 90, "h": 40})")
                           .arg(self, stored, on, off)
                           .toUtf8()));
    std::unique_ptr<PageWidget> main(makeOpener(QSize(1920, 1080)));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();
    auto *lock = pop->findChild<CmdButton *>(self);
    auto *fromStore = pop->findChild<CmdButton *>(stored);
    auto *g1 = pop->findChild<CmdButton *>(QStringLiteral("popg1"));
    auto *g2 = pop->findChild<CmdButton *>(QStringLiteral("popg2"));
    auto *switchOn = pop->findChild<CmdStatusButton *>(on);
    auto *switchOff = pop->findChild<CmdStatusButton *>(off);
    QVERIFY(lock && fromStore && g1 && g2 && switchOn && switchOff);
    // A 1 was stored for this button under the same file name, yet it starts unselected: the
    // pop-up does not take a command button's selection from the store.
    QVERIFY(!fromStore->isSelected());
    QVERIFY(switchOn->isChecked());
    QVERIFY(!switchOff->isChecked());

    lock->click();
    QVERIFY(lock->isSelected());
    QCOMPARE(lock->currentText(), QStringLiteral("A"));
    // The first click selects the button, shows "pressText" and stores 1; the second one takes it
    // back and stores 0.
    QCOMPARE(ui->getThirdPartyData(QStringLiteral("pop.json"), 0, self), 1);
    lock->click();
    QVERIFY(!lock->isSelected());
    QCOMPARE(ui->getThirdPartyData(QStringLiteral("pop.json"), 0, self), 0);

    // Taken as a baseline so that only commands caused by the two group clicks are counted.
    const int sent = m_sync->commands.size();
    g1->click();
    g2->click();
    // Both buttons have group id 4, so clicking the second releases the first. Unlike the
    // self-locking button, the selected one is not stored: its value stays 0.
    QVERIFY(!g1->isSelected());
    QVERIFY(g2->isSelected());
    QCOMPARE(ui->getThirdPartyData(QStringLiteral("pop.json"), 4, QStringLiteral("popg2")), 0);
    QCOMPARE(m_sync->commands.size(), sent);

    // A switch's change is stored under the pop-up's file name.
    QTest::mouseClick(switchOff, Qt::LeftButton);
    QTRY_COMPARE(ui->getThirdPartyData(QStringLiteral("pop.json"), 0, off), 1);

    // ThirdDataManager outlives this test, so the file is removed and loading is run once more
    // without it.
    QVERIFY(QFile::remove(values));
    ThirdDataManager::getInstance()->loadFile();
}

// The same button is clicked with the preset-layout mode on and then off. The last argument of
// slotGetPreLayoutData() switches the mode for wall (1, 9), and the opener decides, not the
// pop-up.
void TstPopPageWidget::allFullGoesThroughTheOpenersCheck()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(1920, 1080, R"({"type": "AllFullButton", "name": "full", "x": 0, "y": 0, "w": 90, "h": 40})"));
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> main(openerWithWall(&rec));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    auto *full = frame->page()->findChild<AllFullButton *>(QStringLiteral("full"));
    QVERIFY(full);
    QSignalSpy opens(main.get(), &PageWidget::signalOpenFullScreen);

    main->slotGetPreLayoutData(1, 9, 1);
    full->click();
    settle();
    // A refused click must stop before the opener's signal as well as before the wall page, hence
    // the check of both the spy and the log.
    QCOMPARE(opens.count(), 0);
    QVERIFY(m_notifier->texts().contains(QString::fromUtf8(kPrelayoutRefusal)));
    QVERIFY(!rec->log.contains(QStringLiteral("openall self")));

    main->slotGetPreLayoutData(1, 9, 0);
    full->click();
    settle();
    QCOMPARE(opens.count(), 1);
    QVERIFY(rec->log.contains(QStringLiteral("openall self")));
}

// Only a plain file name within the folder of the opener's page may open a pop-up, and the file
// must also state a usable size.
void TstPopPageWidget::targetsOutsideTheFolderOpenNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plain name") << "pop.json" << true;
    QTest::newRow("parent folder") << "../x.json" << false;
    QTest::newRow("sub folder") << "a/b.json" << false;
    // A marker which the test replaces by the real path: rows are built before init() has created
    // the folder that the path depends on.
    QTest::newRow("absolute") << "ABSOLUTE" << false;
    QTest::newRow("no size") << "nosize.json" << false;
}

void TstPopPageWidget::targetsOutsideTheFolderOpenNothing()
{
    QFETCH(QString, target);
    QFETCH(bool, opens);
    const QByteArray popup = pageText(800, 400, QByteArray());
    // Valid pop-ups are written to all the refused places as well, so those rows fail to open
    // because of the target's form and not because the file is missing. For example "../x.json"
    // leads from config/en to the existing config/x.json.
    const QString inside = writeFile(QStringLiteral("pop.json"), popup);
    writeFile(QStringLiteral("a/b.json"), popup);
    QVERIFY(m_db->dir().writeFile(QStringLiteral("Resources/data/Project/config/x.json"), popup));
    // A page with a width of 0 is readable JSON, but opens no frame.
    writeFile(QStringLiteral("nosize.json"), R"({"Control": [{"type": "Page", "w": 0, "h": 400}]})");
    if (target == QLatin1String("ABSOLUTE"))
        target = inside;
    // Built as a JSON object and not as text, so that an absolute path is escaped correctly.
    QJsonObject button{{"type", "PageButton"}, {"name", "p"}, {"func_type", 2}, {"goto", target},
                       {"x", 0},            {"y", 0},        {"w", 90},         {"h", 40}};
    std::unique_ptr<PageWidget> main(
        makeOpener(QSize(1920, 1080), QJsonDocument(button).toJson(QJsonDocument::Compact)));
    auto *p = main->findChild<PageButton *>(QStringLiteral("p"));
    QVERIFY(p);
    p->click();
    settle();
    // Counts the frames that exist, shown or not, so a refused target must not leave a hidden one
    // behind.
    QCOMPARE(main->popFrames().size(), opens ? 1 : 0);
    // Holds for all rows: a refused target raises no message box.
    QVERIFY(m_notifier->boxes.isEmpty());
}

// Three kinds of pop-up element that need the opener to do their work: scene calls and grids end
// at its wall page, and a search ends as its own signal.
void TstPopPageWidget::scenesGridsAndSearchActThroughTheOpener()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(1920, 1080,
                       R"({"type": "SceneList", "name": "scenes", "x": 0, "y": 300, "w": 600, "h": 200},
                          {"type": "GridSettingButton", "name": "grid", "grid_row": 2, "grid_col": 2,
                           "mark_list": [{"text": "m", "x": 1, "y": 1, "w": 10, "h": 10}],
                           "x": 0, "y": 0, "w": 90, "h": 40},
                          {"type": "SearchWidget", "name": "search", "x": 100, "y": 0, "w": 300, "h": 40})"));
    RecordingWallPage *rec = nullptr;
    std::unique_ptr<PageWidget> main(openerWithWall(&rec));
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();

    // The opener's scene path: called at once in the default call mode, on
    // the opener's current wall.
    auto *scenes = pop->findChild<SceneListFrame *>(QStringLiteral("scenewidget"));
    QVERIFY(scenes);
    QCOMPARE(scenes->wallId(), 9);
    // Emitting the signal stands for a choice in the list. The log entry then gives wall type 1,
    // wall id 9 and scene 4.
    emit scenes->signalScenePrevewShow(9, 4);
    QTRY_VERIFY(rec->log.contains(QStringLiteral("callscene 1 9 4")));
    // ...and refused in preset-layout mode, as on the page.
    main->slotGetPreLayoutData(1, 9, 1);
    emit scenes->signalScenePrevewShow(9, 5);
    QTRY_VERIFY(m_notifier->texts().contains(QString::fromUtf8(kPrelayoutRefusal)));
    // Checked after the refusal text has arrived, so the request for scene 5 has been dealt with
    // and cannot reach the log later.
    QVERIFY(!rec->log.contains(QStringLiteral("callscene 1 9 5")));
    main->slotGetPreLayoutData(1, 9, 0);

    // The grid reaches the wall without marks.
    auto *grid = pop->findChild<GridSettingButton *>(QStringLiteral("grid"));
    QVERIFY(grid);
    QVERIFY(!grid->isHidden());
    grid->click();
    settle();
    QStringList grids = rec->log.filter(QStringLiteral("grid "));
    QCOMPARE(grids.size(), 1);
    // The file gives this button one mark, but the logged grid ends in 0, which is how the
    // recorder shows that no marks came along.
    QVERIFY2(grids.first().endsWith(QLatin1String(" 0")), qPrintable(grids.first()));

    // The search box searches the opener's source lists.
    QSignalSpy searches(main.get(), &PageWidget::signalSourceSearch);
    auto *search = pop->findChild<SearchWidget *>();
    QVERIFY(search);
    // The input field and the button are found by type alone, so this relies on the search
    // widget's first child of each type being the right one.
    search->findChild<QLineEdit *>()->setText(QStringLiteral("cam"));
    search->findChild<QPushButton *>()->click();
    QCOMPARE(searches.count(), 1);
    QCOMPARE(searches.first().first().toString(), QStringLiteral("cam"));
}

// Destroys the opener while its pop-up is visible, with a click still queued and signals arriving
// halfway through the destruction. Nothing may be run on an object that is already gone.
void TstPopPageWidget::deletingTheOpenerWhileShown()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(1920, 1080,
                       R"({"type": "OSDButton", "name": "osd", "x": 0, "y": 0, "w": 90, "h": 40},
                          {"type": "CleanButton", "name": "clean", "x": 100, "y": 0, "w": 90, "h": 40},
                          {"type": "AudioVolumeWidget", "name": "vol", "x": 200, "y": 0, "w": 300, "h": 40})"));
    RecordingWallPage *rec = nullptr;
    // A plain pointer, because the test deletes the opener itself in the middle of the function.
    PageWidget *main = openerWithWall(&rec);
    main->show();
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    PopPageWidget *pop = frame->page();
    // Copied now, since the page no longer exists when the log line is compared at the end.
    const QString path = pop->pageFilePath();
    QVERIFY(path.endsWith(QLatin1String("/pop.json")));
    QPointer<PopPageWidget> watch(pop);
    LogCapture log;
    // A queued click is pending, and the pop-up's signals fire while the
    // opener's children go (its wall element goes before the frame).
    pop->findChild<OSDButton *>(QStringLiteral("osd"))->click();
    QObject *wall = main->getWidgetByType(int(ElementType::VirWall));
    QVERIFY(wall);
    int fired = 0;
    // The pop-up is the context object, so the lambda is called only while it is alive. One call
    // therefore proves that the wall element is destroyed before the pop-up, and that the slots
    // and the signal run with that element already gone.
    connect(wall, &QObject::destroyed, pop, [pop, &fired] {
        pop->slotOnOSDButtonClick();
        pop->slotOnAllFullButtonClick();
        emit pop->signalAudioChange(1, 20);
        ++fired;
    });
    delete main;
    // Gives the queued OSD click its chance to run after the deletion; it must have vanished
    // together with its receiver.
    settle();
    QVERIFY(!watch);
    QCOMPARE(fired, 1);
    QVERIFY(log.lines().contains(QStringLiteral("PopPageWidget::~PopPageWidget() ") + path));
}

// Checks which camera a PTZ button addresses: by default the window that was selected when the
// pop-up opened, and with another "ctrl_classify" the source last clicked in a list.
void TstPopPageWidget::ptzUsesTheHandedOverSource()
{
    QList<ReqMsg> posted;
    // The poster is shared by all pages. The lambda replaces it and collects the requests in the
    // local list.
    PageWidget::setPtzPoster([&posted](const ReqMsg &msg) { posted << msg; });
    writeFile(QStringLiteral("pop.json"),
              pageText(960, 540,
                       R"({"type": "PtzButton", "name": "up", "control": 1, "speed": 5, "x": 0, "y": 0, "w": 90, "h": 40},
                          {"type": "PtzButton", "name": "clicked", "control": 1, "ctrl_classify": 1,
                           "x": 100, "y": 0, "w": 90, "h": 40})"));
    SourceInfo window = sourceOf("cam1", 2, "127.0.0.45", "rtsp://127.0.0.45/main");
    bool hasWall = true;
    std::unique_ptr<PageWidget> main(makeOpener(QSize(1920, 1080)));
    // The lookup reads the local variable by reference, so assigning to "window" later acts like a
    // new selection on the opener.
    main->setCurrentSourceLookup([&](SourceInfo *source) {
        *source = window;
        return hasWall;
    });
    main->slotOnWallChange(1, 9);
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    auto *up = frame->page()->findChild<PtzButton *>(QStringLiteral("up"));
    auto *clicked = frame->page()->findChild<PtzButton *>(QStringLiteral("clicked"));
    QVERIFY(up && clicked);

    // The window of the opening, even after the opener's selection moved;
    // direct, without waiting for the event loop.
    window = sourceOf("cam2", 2, "127.0.0.46", "rtsp://127.0.0.46/main");
    QTest::mousePress(up, Qt::LeftButton);
    // Pressing posts one request and releasing another, both for cam1, although the opener's
    // selection has already moved to cam2.
    QCOMPARE(posted.size(), 1);
    QCOMPARE(ptzSourceOf(posted.at(0)), QStringLiteral("cam1"));
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(posted.size(), 2);
    QCOMPARE(ptzSourceOf(posted.at(1)), QStringLiteral("cam1"));

    // Any other choice takes the source last clicked in a source list.
    UIData::getInstance()->m_selectedSource = sourceOf("cam3", 2, "127.0.0.47", "rtsp://127.0.0.47/main");
    QTest::mouseClick(clicked, Qt::LeftButton);
    // A click is a press and a release and adds two requests, so the first of them is at index 2.
    QCOMPARE(posted.size(), 4);
    QCOMPARE(ptzSourceOf(posted.at(2)), QStringLiteral("cam3"));
    // UIData keeps this source beyond the test and init() does not clear it. The KVM test needs it
    // empty for the button that uses the last clicked source.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));

    // Opened from a page that shows no wall: refused, and nothing to stop.
    writeFile(QStringLiteral("other.json"), pageText(960, 540,
                                                     R"({"type": "PtzButton", "name": "up", "control": 1,
                                                         "x": 0, "y": 0, "w": 90, "h": 40})"));
    // This opener gets neither a wall change nor a source lookup, so it has no wall to pass on to
    // its pop-up.
    std::unique_ptr<PageWidget> bare(makeOpener(
        QSize(1920, 1080),
        R"({"type": "PageButton", "name": "other", "func_type": 1, "goto": "other", "x": 100, "y": 1000, "w": 90, "h": 40})"));
    PopPageWidgetFrame *noWall = open(*bare, QStringLiteral("other"));
    QVERIFY(noWall);
    auto *lonely = noWall->page()->findChild<PtzButton *>(QStringLiteral("up"));
    QVERIFY(lonely);
    QTest::mouseClick(lonely, Qt::LeftButton);
    settle();
    // Comparing the whole list shows that press and release together raise a single notice. The
    // unchanged count of 4 shows that the release after a refused press sends nothing either.
    QCOMPARE(m_notifier->texts(), QStringList{QStringLiteral("大屏不存在")});
    QCOMPARE(posted.size(), 4);
    // The lambda refers to the local list, so it is taken out before that list goes out of scope.
    PageWidget::setPtzPoster(nullptr);
}

// Unlike the PTZ buttons, a KVM button asks for the opener's selected window at the moment of the
// click, not at the opening of the pop-up.
void TstPopPageWidget::kvmThroughTheOpener()
{
    writeFile(QStringLiteral("pop.json"),
              pageText(960, 540, R"({"type": "KvmButton", "name": "kvm", "x": 0, "y": 0, "w": 90, "h": 40},
                                    {"type": "KvmButton", "name": "kvm2", "ctrl_classify": 2, "x": 100, "y": 0, "w": 90, "h": 40})"));
    // An empty id and type 0 stand for an opener on which no window is selected.
    SourceInfo window = sourceOf("", 0, "", "");
    std::unique_ptr<PageWidget> main(makeOpener(QSize(1920, 1080)));
    main->setCurrentSourceLookup([&](SourceInfo *source) {
        *source = window;
        return true;
    });
    PopPageWidgetFrame *frame = open(*main);
    QVERIFY(frame);
    auto *kvm = frame->page()->findChild<KvmButton *>(QStringLiteral("kvm"));
    auto *kvm2 = frame->page()->findChild<KvmButton *>(QStringLiteral("kvm2"));
    QVERIFY(kvm && kvm2);

    // The opener's checks: no window selected there, no preview.
    kvm->click();
    settle();
    QVERIFY(!main->sourcePreviewFrame());
    // The refused click raises one notice; the count is carried on at the end of the test.
    QCOMPARE(m_notifier->texts().size(), 1);
    // The opener's selected window now, not the one of the opening.
    window = sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1");
    kvm->click();
    settle();
    // Held in a QPointer, which turns null by itself if the frame is deleted. After signalHide()
    // the opener must no longer report a preview.
    QPointer<KvmPreviewFrame> preview = main->sourcePreviewFrame();
    QVERIFY(preview);
    // The preview belongs to the opener, not to the pop-up. The cast gives both sides the same
    // pointer type, which QCOMPARE needs.
    QCOMPARE(preview->parentWidget(), static_cast<QWidget *>(main.get()));
    emit preview->signalHide();
    settle();
    QVERIFY(!main->sourcePreviewFrame());

    // Another target choice: the source last clicked, here none.
    kvm2->click();
    settle();
    QVERIFY(!main->sourcePreviewFrame());
    // One more than before, so the second refusal raised a notice while the successful preview in
    // between raised none.
    QCOMPARE(m_notifier->texts().size(), 2);
    // The manager is a singleton that outlives the pages, so it is shut down here and has to
    // report success.
    QVERIFY(VideoClientManager::getInstance()->shutdown());
}

// The test class has Q_OBJECT but is defined in a source file, so the generated moc code must be
// included below, after the class is complete.
QTEST_MAIN(TstPopPageWidget)
#include "tst_poppagewidget.moc"
