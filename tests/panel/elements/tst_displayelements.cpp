/*
 * Builds pages from small JSON files and checks the display widgets that come out: picture and
 * text labels, the clock, the audio label and the video window. makePage() writes the elements to
 * a temporary directory and constructs the page, which creates the widgets through the creators
 * that init() registered. The tests then drive the widgets through their slots, the page's
 * signals, a fake box on the network or the mouse cursor. The creator registry, the screen
 * geometry, the scale and the video manager are shared by the process, so cleanup() puts them back
 * once the page is gone.
 */
#include <QCursor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "app/globaldata.h"
#include "app/imglabel.h"
#include "app/myqlabel.h"
#include "db/uidata.h"
#include "panel/elements/displayelements.h"
#include "panel/elements/myaudiolabel.h"
#include "panel/elements/mytimelabel.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/fakecontrolbox.h"
#include "tests/support/logcapture.h"
#include "tests/support/paintcounter.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/videoclientmanager.h"
#include "video/videoitemwidget.h"

namespace {

// The widget as its own paint leaves it, over nothing.
QImage rendered(QWidget *w)
{
    // The format carries an alpha channel, which the clock test reads to tell a painted background
    // from none.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the palette's background away; otherwise the corners
    // would be opaque even for a widget that paints no background.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// The labels, the clock, the audio label and the video window as a page
// builds them from its file.
class TstDisplayElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imageLabelShowsNoText();
    void labelTextFollowsSelection();
    void boundLabelFollowsTheBox();
    void clockShowsTheTimeNotItsText();
    void clockBackgroundAndFont_data();
    void clockBackgroundAndFont();
    void clockRepaintsOnlyForANewSecond();
    void audioLabelCaptionAndStatus();
    void audioLabelDropBorder_data();
    void audioLabelDropBorder();
    void audioLabelDropOpensAudioOnTheShownWall();
    void videoWindowFromThePageFile();
    void samplePagesBuildTheirLabels_data();
    void samplePagesBuildTheirLabels();

private:
    // The page stays owned by m_page; the returned pointer is valid until the next makePage() call
    // or cleanup().
    PageWidget *makePage(const QJsonArray &elements);

    // Declared before m_page so that, if both are left to the destructor, the page goes before the
    // directory that its file lies in.
    std::unique_ptr<TestWorkDir> m_dir;
    std::unique_ptr<PageWidget> m_page;
};

void TstDisplayElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
}

void TstDisplayElements::init()
{
    // A fresh directory for each test, so no page file or copied project file is carried over.
    m_dir.reset(new TestWorkDir);
    QVERIFY(m_dir->isValid());
    // The feedback definitions and page script of the sample project, read
    // when the first label is attached.
    const QString config = GlobalData::getInstance()->getProjectConfigPath().mid(2) + QLatin1Char('/');
    // The relative path is the project's configuration path without its first two characters, with
    // a slash added. Both files have to be in place before makePage() runs.
    QVERIFY(m_dir->copyRunFile(config + QStringLiteral("mid_ctrl.dat")));
    QVERIFY(m_dir->copyRunFile(config + QStringLiteral("feedback.js")));
    // The same size as the Page entry that makePage() writes, so the geometry in the file reaches
    // the widgets unscaled: x 960 and width 960 stay 960 and 960.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    DisplayElements::install(PageWidget::creators());
    // Font sizes are multiplied by this scale; 1.0 keeps them as the page file gives them unless a
    // test sets another.
    GlobalData::getInstance()->m_scale = 1.0;
}

// The order matters: the page goes first, which ends the subscriptions of its video windows, then
// the video manager is shut down, and the directory is removed last.
void TstDisplayElements::cleanup()
{
    m_page.reset();
    // Empties the shared registry, including the wall creators that one of the tests adds to it.
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    GlobalData::getInstance()->m_scale = 1.0;
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    m_dir.reset();
}

// Puts a Page entry with the design size in front of the given elements and wraps them all in the
// "Control" array. Gives null when the file can't be written, which is why the callers check the
// pointer first. A second call within a test replaces the page and deletes the widgets of the one
// before.
PageWidget *TstDisplayElements::makePage(const QJsonArray &elements)
{
    QJsonArray control{QJsonObject{{"type", "Page"}, {"w", 1920}, {"h", 1080}}};
    for (const QJsonValue &e : elements)
        control.append(e);
    const QString relative = QStringLiteral("pages/main.json");
    if (!m_dir->writeFile(relative, QJsonDocument(QJsonObject{{"Control", control}}).toJson()))
        return nullptr;
    m_page.reset(new PageWidget(0, 1, m_dir->filePath(relative)));
    return m_page.get();
}

// Two labels of equal size and background, one of them with a text, a text colour and a font size,
// must render to the same pixels.
void TstDisplayElements::imageLabelShowsNoText()
{
    PageWidget *page = makePage({QJsonObject{{"type", "ImageLabel"}, {"name", "with"}, {"x", 0}, {"y", 0}, {"w", 200},
                                             {"h", 60}, {"text", "Hello"}, {"normalBkColor", "#336699"},
                                             {"normalColor", "#ffffff"}, {"fontsize", 30}},
                                 QJsonObject{{"type", "ImageLabel"}, {"name", "without"}, {"x", 0}, {"y", 100},
                                             {"w", 200}, {"h", 60}, {"normalBkColor", "#336699"}}});
    QVERIFY(page);
    // The Page entry that makePage() adds is not counted among the elements.
    QCOMPARE(page->elementList().size(), 2);
    auto *with = qobject_cast<ImgLabel *>(page->elementList().at(0).widget.data());
    auto *without = qobject_cast<ImgLabel *>(page->elementList().at(1).widget.data());
    QVERIFY(with && without);
    QCOMPARE(page->elementList().at(0).type, int(ElementType::ImageLabel));
    QCOMPARE(with->objectName(), QStringLiteral("with"));
    QCOMPARE(with->geometry(), QRect(0, 0, 200, 60));
    QCOMPARE(rendered(with), rendered(without));
}

void TstDisplayElements::labelTextFollowsSelection()
{
    // No "feedback": the label is built all the same, and attached.
    LogCapture log;
    // The page is built while the log is already being captured, because the message checked below
    // is written during the build.
    PageWidget *page = makePage({QJsonObject{{"type", "Label"}, {"name", "state"}, {"x", 10}, {"y", 20}, {"w", 300},
                                             {"h", 50}, {"text", "OFF"}, {"pressText", "ON"},
                                             {"normalColor", "#ffffff"}, {"pressColor", "#ffd54f"}}});
    QVERIFY(page);
    auto *label = qobject_cast<MyQLabel *>(page->getWidgetByType(int(ElementType::Label)));
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("state"));
    // Comparing the whole list proves that the message came exactly once.
    QCOMPARE(log.starting(QStringLiteral("startWork empty")), QStringList{QStringLiteral("startWork empty 0 0")});
    QCOMPARE(label->currentText(), QStringLiteral("OFF"));
    QCOMPARE(label->currentTextColor(), QStringLiteral("#ffffff"));
    // Selecting switches the text and the colour together, and deselecting brings the normal text
    // back.
    label->onSelect(true);
    QCOMPARE(label->currentText(), QStringLiteral("ON"));
    QCOMPARE(label->currentTextColor(), QStringLiteral("#ffd54f"));
    label->onSelect(false);
    QCOMPARE(label->currentText(), QStringLiteral("OFF"));
}

// Covers the whole way of a feedback value: the query goes out over UDP, the fake box answers, the
// script evaluates the answer, and the label changes its text with the result.
void TstDisplayElements::boundLabelFollowsTheBox()
{
    // Definition 3 of the sample asks 127.0.0.2:5000 "AA 01" every second;
    // the sample script's isOn reads byte 0 of the answer.
    FakeControlBox box;
    // The box listens and has its answer ready before the page exists, so that the first query
    // already finds it.
    QVERIFY(box.listenUdp(QStringLiteral("127.0.0.2"), 5000));
    box.setAnswer("\xAA\x01", QByteArray("\x01", 1));
    // The ids pick the definition in the copied mid_ctrl.dat, and the function name and argument
    // pick what the copied script does with the answer.
    const QJsonObject feedback{{"function_name", "isOn"}, {"function_args", "0"}, {"feedback_uuid", 3},
                               {"feedback_event_uuid", 12}, {"in_args_type", 0}, {"out_args_type", 0}};
    PageWidget *page = makePage({QJsonObject{{"type", "Label"}, {"name", "projector"}, {"x", 0}, {"y", 0},
                                             {"w", 300}, {"h", 50}, {"text", "OFF"}, {"pressText", "ON"},
                                             {"feedback", feedback}}});
    QVERIFY(page);
    auto *label = qobject_cast<MyQLabel *>(page->getWidgetByType(int(ElementType::Label)));
    QVERIFY(label);
    // With one query a second, five seconds leave room for several rounds before the test gives
    // up.
    QTRY_COMPARE_WITH_TIMEOUT(label->currentText(), QStringLiteral("ON"), 5000);
    // The explicit length is needed: built from the bare literal, the array would end at the zero
    // byte and be empty.
    box.setAnswer("\xAA\x01", QByteArray("\x00", 1));
    QTRY_COMPARE_WITH_TIMEOUT(label->currentText(), QStringLiteral("OFF"), 5000);
}

void TstDisplayElements::clockShowsTheTimeNotItsText()
{
    PageWidget *page = makePage({QJsonObject{{"type", "TimeLabel"}, {"name", "clock"}, {"x", 0}, {"y", 0},
                                             {"w", 400}, {"h", 60}, {"text", "Not the time"}}});
    QVERIFY(page);
    auto *clock = qobject_cast<MyTimeLabel *>(page->getWidgetByType(int(ElementType::TimeLabel)));
    QVERIFY(clock);
    QCOMPARE(clock->objectName(), QStringLiteral("clock"));
    // The page shows the local date and time as "2026-12-28 21:05:09", whatever the element's text.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    // The shape is checked separately from the parsing below, so that a failure tells a wrong
    // format from an impossible date.
    QVERIFY2(shape.match(clock->currentText()).hasMatch(), qPrintable(clock->currentText()));
    const QDateTime shown = QDateTime::fromString(clock->currentText(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY2(shown.isValid(), qPrintable(clock->currentText()));
    // Two seconds of tolerance, since the clock may have ticked between setting its text and this
    // comparison.
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 2);
}

// Qt Test calls a data function before init(), so the rows may use neither the work directory nor
// a page.
void TstDisplayElements::clockBackgroundAndFont_data()
{
    QTest::addColumn<QString>("bkColor");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("cornerAlpha");
    const int fallback = int(GlobalData::getInstance()->m_defaultFontSize);
    // The size in the file is scaled: 20 * 0.5 gives 10 painted pixels. Without a background
    // colour the corners stay fully transparent.
    QTest::newRow("no colour, no picture") << "" << 20 << 0.5 << 10 << 0;
    QTest::newRow("colour") << "#ff0000" << 20 << 1.0 << 20 << 255;
    // A font size of 0 selects the default size instead of drawing nothing.
    QTest::newRow("fontsize 0") << "" << 0 << 1.0 << fallback << 0;
}

void TstDisplayElements::clockBackgroundAndFont()
{
    QFETCH(QString, bkColor);
    QFETCH(int, fontSize);
    QFETCH(double, scale);
    QFETCH(int, pixelSize);
    QFETCH(int, cornerAlpha);
    // Set before the page is built, so that the clock is created under this scale; cleanup()
    // restores 1.0.
    GlobalData::getInstance()->m_scale = scale;
    QJsonObject element{{"type", "TimeLabel"}, {"name", "clock"}, {"x", 0},          {"y", 0},
                        {"w", 400},           {"h", 60},          {"fontsize", fontSize}, {"normalColor", "#00ff00"}};
    // Without a colour the key is left out of the element, not written as an empty string.
    if (!bkColor.isEmpty())
        element.insert(QStringLiteral("normalBkColor"), bkColor);
    PageWidget *page = makePage({element});
    QVERIFY(page);
    auto *clock = qobject_cast<MyTimeLabel *>(page->getWidgetByType(int(ElementType::TimeLabel)));
    QVERIFY(clock);
    QCOMPARE(clock->paintedPixelSize(), pixelSize);
    // Pixels (0, 0) and (399, 59) are opposite corners of the 400 x 60 label, far from the centred
    // text, so their alpha tells about the background alone.
    const QImage image = rendered(clock);
    QCOMPARE(qAlpha(image.pixel(0, 0)), cornerAlpha);
    QCOMPARE(qAlpha(image.pixel(399, 59)), cornerAlpha);
    // The time is drawn, centred.
    bool drawn = false;
    // Searches the middle row around the centre for a pixel of the green text. The limit on red
    // keeps the red background of the "colour" row from counting as text.
    for (int x = 150; x < 250 && !drawn; ++x)
        drawn = image.pixelColor(x, 30).green() > 100 && image.pixelColor(x, 30).red() < 100;
    QVERIFY(drawn);
}

// The timer ticks several times a second so that a new second shows up soon, yet a tick that
// leaves the text as it was must not cause a paint.
void TstDisplayElements::clockRepaintsOnlyForANewSecond()
{
    MyTimeLabel clock;
    clock.resize(300, 40);
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QVERIFY(clock.timer()->isActive());
    QVERIFY(clock.timer()->interval() <= MyTimeLabel::kTickMs);
    // From the first new second on, two more: about eight ticks, two new texts.
    const QString first = clock.currentText();
    // Waiting for the first change lines the test up with the start of a second and leaves the
    // paints of the first showing out of the count.
    QTRY_VERIFY_WITH_TIMEOUT(clock.currentText() != first, 5000);
    PaintCounter paints(&clock);
    const QString second = clock.currentText();
    QTRY_VERIFY_WITH_TIMEOUT(clock.currentText() != second, 5000);
    // The text is taken again after each change, so the next wait ends only at a further second:
    // the counter sees two new texts, and with one expose at most three paints.
    const QString third = clock.currentText();
    QTRY_VERIFY_WITH_TIMEOUT(clock.currentText() != third, 5000);
    // Each new second painted once, with room for one expose.
    QVERIFY2(paints.count <= 3, qPrintable(QString::number(paints.count)));
    const QDateTime shown = QDateTime::fromString(clock.currentText(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY2(shown.isValid(), qPrintable(clock.currentText()));
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 2);
}

void TstDisplayElements::audioLabelCaptionAndStatus()
{
    PageWidget *page = makePage({QJsonObject{{"type", "AudioLabel"}, {"name", "audio"}, {"x", 0}, {"y", 0},
                                             {"w", 300}, {"h", 40}, {"text", "Volume"}}});
    QVERIFY(page);
    auto *label = qobject_cast<MyAudioLabel *>(page->getWidgetByType(int(ElementType::AudioLabel)));
    QVERIFY(label);
    QCOMPARE(label->shownText(), QStringLiteral("Volume"));
    // The first argument switches the status on or off. With 1 the text follows the caption after
    // a colon; with 0 the caption stands alone and the "y" sent along is dropped.
    emit page->signalGetAudioStatusData(1, QStringLiteral("x"));
    QCOMPARE(label->shownText(), QStringLiteral("Volume: x"));
    emit page->signalGetAudioStatusData(0, QStringLiteral("y"));
    QCOMPARE(label->shownText(), QStringLiteral("Volume"));
}

// The label is 300 x 40, and a drop counts only strictly inside it: offset 0 lies on the border
// and is refused, offset 1 is taken, and offsets 300 and 40 are already past the right and lower
// edges.
void TstDisplayElements::audioLabelDropBorder_data()
{
    QTest::addColumn<QPoint>("offset"); // from the label's top-left corner
    QTest::addColumn<bool>("opens");
    QTest::newRow("left border") << QPoint(0, 20) << false;
    QTest::newRow("top border") << QPoint(150, 0) << false;
    QTest::newRow("one pixel inside") << QPoint(1, 1) << true;
    QTest::newRow("middle") << QPoint(150, 20) << true;
    QTest::newRow("right of it") << QPoint(300, 20) << false;
    QTest::newRow("below it") << QPoint(150, 40) << false;
}

void TstDisplayElements::audioLabelDropBorder()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, opens);
    PageWidget *page = makePage({QJsonObject{{"type", "AudioLabel"}, {"name", "audio"}, {"x", 100}, {"y", 200},
                                             {"w", 300}, {"h", 40}, {"text", "Volume"}}});
    QVERIFY(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto *label = qobject_cast<MyAudioLabel *>(page->getWidgetByType(int(ElementType::AudioLabel)));
    QVERIFY(label);
    // Computed from the label's real place on the screen, since the window system decides where
    // the page window lands.
    const QPoint global = label->mapToGlobal(QPoint(0, 0)) + offset;
    // Asked directly before the cursor is needed, so the border rule is tested even on platforms
    // where the rest is skipped.
    QCOMPARE(label->acceptsDropAt(global), opens);
    // The end of a drag reaches the label through the page, and a request
    // leaves as the page's own signal.
    QCursor::setPos(global);
    if (QCursor::pos() != global)
        QSKIP("this platform does not move the cursor");
    // The signal below carries an empty rectangle and no widget, so the place of the drop can come
    // only from the cursor that was moved just before.
    QSignalSpy open(page, &PageWidget::signalOpenAudio);
    emit page->signalSignalDragEnd(QRect(), nullptr, 0);
    QCOMPARE(open.count(), opens ? 1 : 0);
}

// Follows a drop all the way: from the page's drag signal to the label, and from there to the wall
// page on show, which logs the request.
void TstDisplayElements::audioLabelDropOpensAudioOnTheShownWall()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Adds the wall creators to the display creators of init(); without them the page could not
    // build its VirWall element.
    WallElementCreators::install(PageWidget::creators());
    PageWidget *page = makePage({QJsonObject{{"type", "VirWall"}, {"name", "wall"}, {"x", 0}, {"y", 0}, {"w", 960},
                                             {"h", 540}},
                                 QJsonObject{{"type", "AudioLabel"}, {"name", "audio"}, {"x", 1000}, {"y", 600},
                                             {"w", 300}, {"h", 40}, {"text", "Volume"}}});
    QVERIFY(page);
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    auto *label = qobject_cast<MyAudioLabel *>(page->getWidgetByType(int(ElementType::AudioLabel)));
    QVERIFY(stack && label);
    auto *wall = new RecordingWallPage(1, 9);
    stack->addWallPage(wall, QString());
    // Makes wall 9 of type 1 the page's current wall, the one that the request has to name.
    page->slotOnWallChange(1, 9);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // First the corner on the border, which must open nothing, then one pixel further in, which
    // must open the audio exactly once.
    QCursor::setPos(label->mapToGlobal(QPoint(0, 0)));
    emit page->signalSignalDragEnd(QRect(), nullptr, 0);
    QVERIFY(!wall->log.contains(QStringLiteral("openaudio 1 9")));
    QCursor::setPos(label->mapToGlobal(QPoint(1, 1)));
    emit page->signalSignalDragEnd(QRect(), nullptr, 0);
    QCOMPARE(wall->log.count(QStringLiteral("openaudio 1 9")), 1);
    // The page has to go here, while the local database still exists; left to cleanup(), it would
    // outlive it.
    m_page.reset();
}

// One window has a usable stream address, the other a number where a string belongs. Both are
// built, but only the first subscribes, so the manager counts one client.
void TstDisplayElements::videoWindowFromThePageFile()
{
    PageWidget *page = makePage({QJsonObject{{"type", "VideoWidget"}, {"name", "cam"}, {"x", 960}, {"y", 0},
                                             {"w", 960}, {"h", 540}, {"url", "rtsp://127.0.0.2/cam"},
                                             {"title", "Camera"}, {"normalBkColor", "#ff0000"}},
                                 QJsonObject{{"type", "VideoWidget"}, {"name", "bad"}, {"x", 0}, {"y", 0},
                                             {"w", 100}, {"h", 100}, {"url", 42}}});
    QVERIFY(page);
    QCOMPARE(page->elementList().size(), 2);
    auto *cam = qobject_cast<VideoItemWidget *>(page->elementList().at(0).widget.data());
    auto *bad = qobject_cast<VideoItemWidget *>(page->elementList().at(1).widget.data());
    QVERIFY(cam && bad);
    QCOMPARE(page->elementList().at(0).type, int(ElementType::VideoWidget));
    QCOMPARE(cam->objectName(), QStringLiteral("cam"));
    QCOMPARE(cam->geometry(), QRect(960, 0, 960, 540));
    QCOMPARE(cam->caption(), QStringLiteral("Camera"));
    QVERIFY(cam->isSubscribed());
    QCOMPARE(cam->host(), QStringLiteral("127.0.0.2"));
    QVERIFY(!bad->isSubscribed());
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 1);
    // Deleting the page must release the client without an explicit call to the manager.
    m_page.reset();
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 0);
}

void TstDisplayElements::samplePagesBuildTheirLabels_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"zh_cn", "zh_tw", "en", "ru"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// Loads the second page of the sample project in each language directly from the data directory,
// past makePage(), so a translation that drops, renames or reorders an element is noticed.
void TstDisplayElements::samplePagesBuildTheirLabels()
{
    QFETCH(QString, language);
    const QString file =
        QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/Project/config/%1/second.json").arg(language);
    // The screen area and the page get the same size, smaller than the one that init() sets.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 780, 440));
    PageWidget page(0, 0, file);
    page.resize(780, 440);
    QStringList built;
    for (const PageElementInfo &e : page.elementList())
        built << e.name;
    // Compares names and order together. The camera has to be last, because the check below takes
    // the last element.
    QCOMPARE(built, (QStringList{"title", "clock", "logo", "status", "volume", "camera"}));
    auto *camera = qobject_cast<VideoItemWidget *>(page.elementList().last().widget.data());
    QVERIFY(camera);
    // The sample's camera must not open a stream, yet it still shows a caption.
    QVERIFY(!camera->isSubscribed());
    QVERIFY(!camera->caption().isEmpty());
}

QTEST_MAIN(TstDisplayElements)
#include "tst_displayelements.moc"
