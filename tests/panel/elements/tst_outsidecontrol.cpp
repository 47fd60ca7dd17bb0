/*
 * Drives the elements of a page the way outsiders do and then reads the widgets' state back.
 * Commands are emitted on ThirdDataManager's signals, in one test sent as real UDP datagrams, and
 * peers' states on SyncTcpJsonDataProcManager's signals. The tests build their pages through
 * makePage, which writes a JSON page file and loads it as a PageWidget. The tables of creators and
 * controls are shared by the whole process, so init fills them before a page is built and cleanup
 * empties them once the pages are deleted. Most checks follow directly after an emit, so they
 * count on the handlers running inside it.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

#include "app/hexhelpers.h"
#include "app/imglabel.h"
#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "app/myswitchbutton.h"
#include "app/mystatusbutton.h"
#include "app/pixmapslider.h"
#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "panel/elements/displayelements.h"
#include "panel/elements/elementcontrols.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/videoclientmanager.h"
#include "video/videoitemwidget.h"

namespace {

// The command elements are not built here: their widgets, with the keys
// outside control reads, stand in.
void createButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new MyQButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    // Peer values are matched by group id as well as by name, so the button has to carry its
    // element's id: peerValues tells buttons of one name apart by groups 3 and 4.
    int group = 0;
    PageKeyReader::readNumber(element, QStringLiteral("m_group_id"), &group);
    button->setGroupId(group);
    // One creator serves three element types, so the type is read back from the JSON instead of
    // being fixed here. otherTypesIgnoreTexts depends on it, as a PageButton and a CmdButton are
    // the same widget class and differ only in this type.
    page.placeElement(button, ElementType(getElementType(element.value("type").toString())), keys);
}

void createStatusButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new MyStatusButton(&page);
    // Starting at 0 makes the first ele_select of the test a real change to 1.
    button->setStatus(0);
    page.placeElement(button, ElementType(getElementType(element.value("type").toString())), keys);
}

void createSwitch(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    page.placeElement(new MySwitchButton(&page), ElementType::CmdStatusButton, keys);
}

// Does nothing on release, so the slider takes part in the test through its value alone, which
// peerValues sets from outside and reads through the base class.
class StandInSlider : public PixmapSlider
{
public:
    using PixmapSlider::PixmapSlider;

protected:
    void onSliderReleased() override {}
};

void createSlider(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *slider = new StandInSlider(&page);
    page.placeElement(slider, ElementType::CmdProgress, keys);
}

// Describes one element. Position and size are the same for each, so a page's elements overlap and
// tests tell them apart by name, group and order. The text "21°C" is the starting value that a
// refused or ignored text command must leave in place.
QJsonObject element(const char *type, const char *name, int group = 0)
{
    return QJsonObject{{"type", type}, {"name", name}, {"x", 0},           {"y", 0},
                       {"w", 200},     {"h", 50},      {"text", "21°C"}, {"m_group_id", group}};
}

// One command is one JSON object in one datagram.
QByteArray datagram(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// What outside controllers (the control server's commands) and peers (their
// command elements' states) do to the elements of a page.
class TstOutsideControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void throughTheControlServer();
    void onlyTheFirstNamesakeReacts();
    void hideOnAHiddenPageLasts();
    void selectSetsTwoStateButtonsQuietly();
    void texts_data();
    void texts();
    void textsStayCapped();
    void otherTypesIgnoreTexts();
    void videoSourceChange();
    void peerValues();
    void peerSwitchStates();

private:
    PageWidget *makePage(const QJsonArray &elements, const QString &fileName = QStringLiteral("main.json"));
    // Returns the widget of the nth element called name, counting from 0 in the page's element
    // order. The result is null when there are too few such elements or when the widget is not a
    // T.
    template <typename T>
    T *widget(PageWidget *page, const QString &name, int nth = 0) const
    {
        for (const PageElementInfo &e : page->elementList()) {
            // The countdown runs only for elements whose name fits, because && skips its right
            // side otherwise. With nth 1 and two twins, the first compares 1 with 0 and leaves 0,
            // and the second then matches.
            if (e.name == name && nth-- == 0)
                return qobject_cast<T *>(e.widget.data());
        }
        return nullptr;
    }
    // Hands a command straight to the signal, without the socket, so the tests need no waiting.
    // The signal gets a local copy, which leaves the caller's const object alone.
    void command(const QJsonObject &o)
    {
        QJsonObject copy = o;
        emit ThirdDataManager::getInstance()->signalThirdSetWidgetProcess(copy);
    }

    // Folder of the page files. It is made once and kept for the whole run, so each test's
    // main.json goes to the same path.
    std::unique_ptr<TestWorkDir> m_dir;
    // Pages made by makePage. cleanup deletes them, so a test must not.
    QVector<PageWidget *> m_pages;
};

void TstOutsideControl::initTestCase()
{
    // Comes before anything that could touch the network: the tests send datagrams and hand stream
    // addresses to the video clients.
    TRIVANE_REQUIRE_NETNS();
    m_dir.reset(new TestWorkDir);
    QVERIFY(m_dir->isValid());
    // The result is not needed; the instance is asked for here, once the work folder exists and
    // before the first page is built.
    UIData::getInstance();
}

void TstOutsideControl::init()
{
    // The same size as the Page entry that makePage writes.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    PageCreatorTable &creators = PageWidget::creators();
    DisplayElements::install(creators);
    for (ElementType type : {ElementType::HomeButton, ElementType::CmdButton, ElementType::PageButton})
        QVERIFY(creators.setCreator(type, createButton));
    for (ElementType type : {ElementType::AudioButton, ElementType::VideoButton})
        QVERIFY(creators.setCreator(type, createStatusButton));
    QVERIFY(creators.setCreator(ElementType::CmdProgress, createSlider));
    QVERIFY(creators.setCreator(ElementType::CmdStatusButton, createSwitch));
    // The reactions to commands and peer values live in a table of their own, which cleanup clears
    // along with the creators.
    ElementControls::install(PageWidget::controls());
}

void TstOutsideControl::cleanup()
{
    // The pages go first, while the tables and the screen geometry they were built with are still
    // in place.
    qDeleteAll(m_pages);
    m_pages.clear();
    PageWidget::creators().clear();
    PageWidget::controls().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    // Comes last, when the pages and their video widgets are gone and none of them can still hold
    // a stream.
    QVERIFY(VideoClientManager::getInstance()->shutdown());
}

// Writes the elements behind a Page entry of 1920 by 1080 and loads the file. Commands address the
// page by fileName, with or without the extension. Returns null when the file can't be written,
// which callers catch with QVERIFY.
PageWidget *TstOutsideControl::makePage(const QJsonArray &elements, const QString &fileName)
{
    QJsonArray control{QJsonObject{{"type", "Page"}, {"w", 1920}, {"h", 1080}}};
    for (const QJsonValue &e : elements)
        control.append(e);
    const QString relative = QStringLiteral("pages/") + fileName;
    if (!m_dir->writeFile(relative, QJsonDocument(QJsonObject{{"Control", control}}).toJson()))
        return nullptr;
    m_pages.append(new PageWidget(0, 1, m_dir->filePath(relative)));
    return m_pages.last();
}

// The one test that goes through the socket. Both pages have a btn1, so it also shows that the
// page named in the command decides which of them reacts.
void TstOutsideControl::throughTheControlServer()
{
    PageWidget *main = makePage({element("HomeButton", "btn1"), element("Label", "marker")});
    PageWidget *other = makePage({element("HomeButton", "btn1")}, QStringLiteral("other.json"));
    QVERIFY(main && other);
    ThirdDataManager::getInstance()->startUdpServer();
    QUdpSocket client;
    // Port 0 lets the system pick a free port; the client only sends.
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    auto send = [&](const char *cmd, const char *name, const char *page) {
        client.writeDatagram(datagram(QJsonObject{{"cmd", cmd}, {"name", name}, {"page", page}}),
                             QHostAddress::LocalHost, ThirdDataManager::kPort);
    };
    auto *marker = widget<MyQLabel>(main, "marker");
    QVERIFY(marker);
    // Until the server listens, datagrams are lost; the marker tells.
    for (int i = 0; i < 100 && !marker->isSelected(); ++i) {
        send("ele_select", "marker", "main");
        // Keeps the event loop running between the sends. A hundred rounds of 50 ms bound the wait
        // to about five seconds.
        QTest::qWait(50);
    }
    QVERIFY(marker->isSelected());

    // Wrong letter case of the page, or of its extension, reaches no page;
    // the marker's state afterwards shows they were all handled.
    send("ele_select", "btn1", "Main");
    send("ele_select", "btn1", "main.JSON");
    send("ele_unselect", "marker", "main.json");
    // The unselect was sent last, so once it shows, the two sends before it have had their turn.
    // Checking btn1 without this wait would pass before anything had arrived.
    QTRY_VERIFY(!marker->isSelected());
    QVERIFY(!widget<MyQButton>(main, "btn1")->isSelected());

    send("ele_select", "btn1", "main");
    QTRY_VERIFY(widget<MyQButton>(main, "btn1")->isSelected());
    QVERIFY(!widget<MyQButton>(other, "btn1")->isSelected());
    ThirdDataManager::getInstance()->stopUdpServer();
}

// A command goes to one element, the first of its name in the page's order. The two commands also
// cover both spellings of the page, "main" and "main.json".
void TstOutsideControl::onlyTheFirstNamesakeReacts()
{
    PageWidget *page = makePage({element("Label", "twin"), element("Label", "twin")});
    QVERIFY(page);
    command({{"cmd", "ele_select"}, {"name", "twin"}, {"page", "main"}});
    QVERIFY(widget<MyQLabel>(page, "twin", 0)->isSelected());
    QVERIFY(!widget<MyQLabel>(page, "twin", 1)->isSelected());
    command({{"cmd", "ele_hide"}, {"name", "twin"}, {"page", "main.json"}});
    QVERIFY(widget<MyQLabel>(page, "twin", 0)->isHidden());
    QVERIFY(!widget<MyQLabel>(page, "twin", 1)->isHidden());
}

void TstOutsideControl::hideOnAHiddenPageLasts()
{
    PageWidget *page = makePage({element("ImageLabel", "logo")});
    QVERIFY(page);
    // On a page not yet shown a child is never visible, so the command has to leave an explicit
    // hidden mark on the logo. Qt shows the children that lack this mark together with their
    // parent, and the logo would appear with the page.
    QVERIFY(!page->isVisible());
    command({{"cmd", "ele_hide"}, {"name", "logo"}, {"page", "main"}});
    page->show();
    // isVisible is true for a child only while its ancestors are shown as well, so the checks on
    // the logo mean nothing before this point.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QWidget *logo = widget<ImgLabel>(page, "logo");
    QVERIFY(!logo->isVisible());
    command({{"cmd", "ele_show"}, {"name", "logo"}, {"page", "main"}});
    QVERIFY(logo->isVisible());
    command({{"cmd", "ele_select"}, {"name", "logo"}, {"page", "main"}});
    QVERIFY(widget<ImgLabel>(page, "logo")->isSelected());
}

void TstOutsideControl::selectSetsTwoStateButtonsQuietly()
{
    PageWidget *page = makePage({element("AudioButton", "audio"), element("VideoButton", "video")});
    QVERIFY(page);
    for (const char *name : {"audio", "video"}) {
        auto *button = widget<MyStatusButton>(page, name);
        QVERIFY(button);
        // Watches for the button's own report of a change. A state set from outside must be shown
        // without being announced as if someone had pressed the button.
        QSignalSpy changes(button, &MyStatusButton::signalStatusChange);
        command({{"cmd", "ele_select"}, {"name", name}, {"page", "main"}});
        QCOMPARE(button->status(), 1);
        command({{"cmd", "ele_unselect"}, {"name", name}, {"page", "main"}});
        QCOMPARE(button->status(), 0);
        QCOMPARE(changes.count(), 0);
    }
}

// Each row is a list of commands run in order on an element whose text starts as "21°C", once for
// a label and once for a button.
void TstOutsideControl::texts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonArray>("commands"); // [cmd, text] pairs; text null: no key
    QTest::addColumn<QString>("expected");
    const QJsonValue none = QJsonValue::Null;
    for (const char *type : {"Label", "CmdButton"}) {
        const QString t = QString::fromLatin1(type);
        // text_delete removes its text only from the end: "21°C" without "°C" leaves "21". In the
        // next row "°C!" ends in another character and stays whole.
        QTest::addRow("%s set, delete unit", type)
            << t << QJsonArray{QJsonArray{"text_set", "21°C"}, QJsonArray{"text_delete", "°C"}} << "21";
        QTest::addRow("%s delete not at the end", type)
            << t << QJsonArray{QJsonArray{"text_set", "°C!"}, QJsonArray{"text_delete", "°C"}} << "°C!";
        // A set whose text is absent, or is a number as in the next row, changes nothing; it does
        // not empty the element. Emptying is the job of text_clear, which needs no text.
        QTest::addRow("%s set without text", type) << t << QJsonArray{QJsonArray{"text_set", none}} << "21°C";
        QTest::addRow("%s set with a number", type) << t << QJsonArray{QJsonArray{"text_set", 5}} << "21°C";
        QTest::addRow("%s append", type) << t << QJsonArray{QJsonArray{"text_append", "!"}} << "21°C!";
        QTest::addRow("%s clear", type) << t << QJsonArray{QJsonArray{"text_clear", none}} << "";
        QTest::addRow("%s markup kept as text", type)
            << t << QJsonArray{QJsonArray{"text_set", "<b>x</b>"}} << "<b>x</b>";
        QTest::addRow("%s unknown command", type) << t << QJsonArray{QJsonArray{"text_replace", "x"}} << "21°C";
    }
}

void TstOutsideControl::texts()
{
    QFETCH(QString, type);
    QFETCH(QJsonArray, commands);
    QFETCH(QString, expected);
    // The temporary byte array lives until the end of this statement, long enough for element to
    // copy the characters into its JSON.
    PageWidget *page = makePage({element(type.toLatin1().constData(), "t")});
    QVERIFY(page);
    for (const QJsonValue &c : commands) {
        QJsonObject o{{"cmd", c.toArray().at(0)}, {"name", "t"}, {"page", "main"}};
        if (!c.toArray().at(1).isNull())
            o.insert(QStringLiteral("text"), c.toArray().at(1));
        command(o);
    }
    if (type == QLatin1String("Label"))
        QCOMPARE(widget<MyQLabel>(page, "t")->currentText(), expected);
    else {
        auto *button = widget<MyQButton>(page, "t");
        QCOMPARE(button->currentText(), expected);
        // A button holds a text for its normal look and one for its pressed look. A command has to
        // change both, or the old text would come back on a press.
        QCOMPARE(button->normalText(), expected);
        QCOMPARE(button->pressText(), expected);
    }
}

// Follows one text against the limit of 4096 characters. The set of 5000 is cut to 4096, the
// delete takes 10 and leaves 4086, and the appends offer 12 more. Two fit whole and make 4094, and
// the third gives only 2 of its 4 characters.
void TstOutsideControl::textsStayCapped()
{
    PageWidget *page = makePage({element("Label", "t"), element("CmdButton", "b")});
    QVERIFY(page);
    const QString huge(5000, QLatin1Char('x'));
    for (const char *name : {"t", "b"}) {
        command({{"cmd", "text_set"}, {"name", name}, {"page", "main"}, {"text", huge}});
        command({{"cmd", "text_delete"}, {"name", name}, {"page", "main"}, {"text", QString(10, QLatin1Char('x'))}});
        for (int i = 0; i < 3; ++i)
            command({{"cmd", "text_append"}, {"name", name}, {"page", "main"}, {"text", "yyyy"}});
    }
    const QString expected = QString(4086, QLatin1Char('x')) + QStringLiteral("yyyyyyyyyy");
    QCOMPARE(widget<MyQLabel>(page, "t")->currentText(), expected);
    QCOMPARE(widget<MyQButton>(page, "b")->normalText(), expected);
}

// Text commands work by element type and not by widget class: the PageButton is a MyQButton like
// the CmdButton that takes them in texts().
void TstOutsideControl::otherTypesIgnoreTexts()
{
    PageWidget *page = makePage({element("PageButton", "p"), element("AudioLabel", "a")});
    QVERIFY(page);
    for (const char *name : {"p", "a"}) {
        command({{"cmd", "text_set"}, {"name", name}, {"page", "main"}, {"text", "new"}});
        command({{"cmd", "text_clear"}, {"name", name}, {"page", "main"}});
    }
    QCOMPARE(widget<MyQButton>(page, "p")->currentText(), QStringLiteral("21°C"));
}

void TstOutsideControl::videoSourceChange()
{
    QJsonObject cam = element("VideoWidget", "cam");
    cam.insert(QStringLiteral("url"), QStringLiteral("rtsp://127.0.0.2/old"));
    cam.insert(QStringLiteral("title"), QStringLiteral("Hall"));
    PageWidget *page = makePage({cam, element("Label", "label")});
    QVERIFY(page);
    auto *video = widget<VideoItemWidget>(page, "cam");
    QVERIFY(video && video->isSubscribed());
    VideoClientManager *clients = VideoClientManager::getInstance();
    // Has to be taken before the change, while the widget still holds the old stream.
    const QString oldKey = VideoClientManager::streamKey(video->streamId(), 1);
    auto change = [](const QJsonObject &o) {
        QJsonObject copy = o;
        emit ThirdDataManager::getInstance()->signalThirdChangeVideoProcess(copy);
    };
    // Carries no title, so the caption "Hall" must survive the change of address.
    change({{"cmd", "video_change_source"}, {"name", "cam"}, {"page", "main"}, {"url", "rtmp://127.0.0.3/new"}});
    QCOMPARE(clients->sinkCount(oldKey), 0);
    QCOMPARE(video->host(), QStringLiteral("127.0.0.3"));
    // The key is built here from the md5 of the new address instead of being read from the widget,
    // so it shows independently which stream has gained the one sink.
    QCOMPARE(clients->sinkCount(VideoClientManager::streamKey(md5Hex(QStringLiteral("rtmp://127.0.0.3/new")), 1)),
             1);
    QCOMPARE(video->caption(), QStringLiteral("Hall"));
    change({{"cmd", "video_change_source"}, {"name", "cam"}, {"page", "main"}, {"url", "file:///x"},
            {"title", "Lobby"}});
    // A file address is no stream to subscribe to, so the widget lets go of the old one and no
    // client remains. The title sent along is applied all the same.
    QVERIFY(!video->isSubscribed());
    QCOMPARE(clients->clientCount(), 0);
    QCOMPARE(video->caption(), QStringLiteral("Lobby"));
    // To a label, or another command, nothing.
    change({{"cmd", "video_change_source"}, {"name", "label"}, {"page", "main"}, {"url", "rtsp://127.0.0.2/a"}});
    change({{"cmd", "ele_select"}, {"name", "cam"}, {"page", "main"}, {"url", "rtsp://127.0.0.2/a"}});
    // The count was 0 before these two commands, so either of them taking effect would show as a
    // client.
    QCOMPARE(clients->clientCount(), 0);
    QCOMPARE(widget<MyQLabel>(page, "label")->currentText(), QStringLiteral("21°C"));
}

// Values from peers are matched by full page file name, group id and element name, and unlike a
// command they reach every element that fits.
void TstOutsideControl::peerValues()
{
    PageWidget *page = makePage({element("CmdProgress", "vol"), element("CmdButton", "cmd", 3),
                                 element("CmdButton", "cmd", 3), element("CmdButton", "cmd", 4)});
    QVERIFY(page);
    auto *slider = widget<PixmapSlider>(page, "vol");
    QVERIFY(slider);
    // Stays empty to the end: a peer's value moves the slider but is not reported as a move made
    // here.
    QSignalSpy moved(slider, &PixmapSlider::valueChanged);
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), 0, QStringLiteral("vol"), 40);
    QCOMPARE(slider->value(), 40);
    // Beyond the slider's range, so it ends at 100.
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), 0, QStringLiteral("vol"), 500);
    QCOMPARE(slider->value(), 100);
    // Each of the three emits misses in one point: the group, the page, or the kind of data, a
    // string instead of a number. Any one of them getting through would move the slider from 100
    // to 10.
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), 1, QStringLiteral("vol"), 10);
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("other.json"), 0, QStringLiteral("vol"), 10);
    emit sync->signalThirdStringDataChangeProcess(QStringLiteral("main.json"), 0, QStringLiteral("vol"),
                                                  QStringLiteral("10"));
    QCOMPARE(slider->value(), 100);
    QCOMPARE(moved.count(), 0);

    // The first two buttons are in group 3 and light together, while the third has the same name
    // but group 4 and stays off.
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), 3, QStringLiteral("cmd"), 1);
    QVERIFY(widget<MyQButton>(page, "cmd", 0)->isSelected());
    QVERIFY(widget<MyQButton>(page, "cmd", 1)->isSelected());
    QVERIFY(!widget<MyQButton>(page, "cmd", 2)->isSelected());
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), 3, QStringLiteral("cmd"), 0);
    QVERIFY(!widget<MyQButton>(page, "cmd", 0)->isSelected());
    // Group and name fit the third button here, but the page lacks its extension. Commands accept
    // that short form, peer values do not.
    emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main"), 4, QStringLiteral("cmd"), 1);
    QVERIFY(!widget<MyQButton>(page, "cmd", 2)->isSelected());
}

void TstOutsideControl::peerSwitchStates()
{
    PageWidget *page = makePage({element("CmdStatusButton", "power"), element("CmdStatusButton", "power")});
    QVERIFY(page);
    auto *first = widget<MySwitchButton>(page, "power", 0);
    auto *second = widget<MySwitchButton>(page, "power", 1);
    QVERIFY(first && second);
    QSignalSpy reported(first, &MySwitchButton::statusChanged);
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    // One peer value and the state both switches must show after it.
    struct Step
    {
        int group;
        const char *name;
        int value;
        bool on;
    };
    // Every switch of the name follows; a group id or another name changes nothing.
    const Step steps[] = {{0, "power", 3, true}, {0, "power", 0, false}, {0, "power", 1, true},
                          {0, "power", -1, false}, {2, "power", 1, false}, {0, "other", 1, false}};
    // The steps build on each other. Values above 0 switch on, 0 and -1 switch off. The step with
    // -1 leaves both off, so the last two, which send 1 to a wrong group and a wrong name, would
    // show at once if they were taken.
    for (const Step &s : steps) {
        emit sync->signalThirdIntDataChangeProcess(QStringLiteral("main.json"), s.group,
                                                   QString::fromLatin1(s.name), s.value);
        QCOMPARE(first->isChecked(), s.on);
        QCOMPARE(second->isChecked(), s.on);
    }
    // The right page, group and name, but sent as a string, which a switch ignores.
    emit sync->signalThirdStringDataChangeProcess(QStringLiteral("main.json"), 0, QStringLiteral("power"),
                                                  QStringLiteral("1"));
    QVERIFY(!first->isChecked());
    QCOMPARE(reported.count(), 0);
}

// Widgets need the application object that this macro creates. The moc output is included below it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstOutsideControl)
#include "tst_outsidecontrol.moc"
