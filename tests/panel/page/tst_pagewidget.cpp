/*
 * Builds real PageWidget objects from small JSON pages and checks which elements appear, where
 * they land, what is painted, what is sent over UDP and what teardown does. The page file is
 * written into a temporary work folder, and the constructor reads it and calls the creators
 * registered for the element types. The creator registry, the exit function and the PageScreen
 * area are shared by the whole process, so init sets the area and the creators before each test
 * and cleanup resets all three. Changes to that state must be made before the page that depends on
 * them is built, except where a test changes the area to watch an open page follow.
 */
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/testworkdir.h"

namespace {

// Stands in for the element creators of the element folders: a label at
// the element's scaled place, registered like every element.
void createStandIn(PageWidget &page, const QJsonObject &element)
{
    // Comes back already scaled to the target, so the creator does no arithmetic of its own.
    const CommonKeys keys = page.readCommonKeys(element);
    // The page is the parent and deletes the label with itself; the tests never free elements.
    auto *label = new QLabel(keys.text, &page);
    page.placeElement(label, ElementType(getElementType(element.value("type").toString())), keys);
}

// Gives the widget the object name homebutton, which is separate from the element's name in the
// JSON. buttonsTakeTheCommonStyle checks both.
void createButton(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *button = new MyQButton(&page);
    PageWidget::applyButtonStyle(button, keys);
    page.placeElement(button, ElementType::HomeButton, keys, QString(), QStringLiteral("homebutton"));
}

// Takes the objects as a comma-separated list without the brackets. An empty argument gives an
// empty Control array, which is a readable page without elements, not a broken one.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [" + controls + "]}";
}

// PNG is lossless, so a test can compare a pixel with the exact colour passed in, and one solid
// colour makes it irrelevant which pixel is read.
QByteArray png(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the order of registration, which the factory test compares with the order in the file.
QStringList names(const PageWidget &page)
{
    QStringList out;
    for (const PageElementInfo &entry : page.elementList())
        out << entry.name;
    return out;
}

// The braces zero the fields not set here. The address is a loopback one that the tests bind their
// receiving sockets to, so the datagrams stay on this machine. Type 1 is the kind that gets key
// packets; type 2 is used to show that another kind gets none.
SourceInfo encoder(int type)
{
    SourceInfo source{};
    source.type = type;
    qstrcpy(source.ip, "127.0.0.2");
    return source;
}

} // namespace

class TstPageWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void factoryBuildsOnlyTypesWithCreators();
    void elementsLandAtTheirScaledPlace_data();
    void elementsLandAtTheirScaledPlace();
    void background_data();
    void background();
    void colourPaintedWhenThePictureIsMissing();
    void brokenFileNamesItselfAndLeadsHome();
    void turnsAndAreaChangesScaleFromDesignUnits();
    void keyCombinationToAnEncoder();
    void keyCombinationsThatSendNothing();
    void jsonToNode();
    void preLayoutModeAndExit();
    void teardownRunsTheDisconnectHooks();
    void buttonsTakeTheCommonStyle();

private:
    PageWidget *makePage(const QByteArray &controls, const QString &name = QStringLiteral("main.json"));

    // Lives from init to cleanup. Pages are held by the test functions and are gone before cleanup
    // deletes the folder.
    TestWorkDir *m_dir = nullptr;
};

// Qt Test calls this before every test function, and before every row of a table, so each starts
// with an empty folder.
void TstPageWidget::init()
{
    m_dir = new TestWorkDir;
    QVERIFY(m_dir->isValid());
    // Makes 1920 x 1040 the target for the pages built afterwards. It is lower than the common
    // 1080 design, so vertical scaling shows in the results.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // Only the stand-ins: the element folders' own creators would build the
    // types these tests expect to find without one.
    PageWidget::creators().clear();
    // HomeButton is left out on purpose: the factory test expects it to be skipped, and the button
    // test registers its own creator.
    for (ElementType type : {ElementType::Label, ElementType::ImageLabel, ElementType::VirWall,
                             ElementType::CmdButton, ElementType::SceneList})
        QVERIFY(PageWidget::creators().setCreator(type, createStandIn));
}

void TstPageWidget::cleanup()
{
    PageWidget::creators().clear();
    // One test installs a function that refers to a list on its own stack, so it must not stay
    // installed after that test.
    PageWidget::setExitFunction(nullptr);
    PageScreen::instance()->setAvailableGeometry(QRect());
    delete m_dir;
    m_dir = nullptr;
}

// The caller owns the page and puts it in a scoped pointer or deletes it. Returns null when the
// file cannot be written. The 5 is the place id that the factory test reads back, and the folder
// is the one in which the background tests put their pictures.
PageWidget *TstPageWidget::makePage(const QByteArray &controls, const QString &name)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/") + name;
    if (!m_dir->writeFile(relative, pageText(controls)))
        return nullptr;
    return new PageWidget(5, 1, m_dir->filePath(relative));
}

void TstPageWidget::factoryBuildsOnlyTypesWithCreators()
{
    // Types no page builds keep no creator even when one is offered.
    QVERIFY(!PageWidget::creators().setCreator(ElementType::Button, createStandIn));
    QVERIFY(!PageWidget::creators().setCreator(ElementType::SourceList, createStandIn));
    QVERIFY(!PageWidget::creators().setCreator(ElementType::Matrix, createStandIn));
    // Of these ten elements only three may be built. The others have a type that refuses a
    // creator, a type without one, an unknown type or no type at all, and they are skipped without
    // stopping the ones after them.
    QScopedPointer<PageWidget> page(makePage(R"(
        {"type": "Button", "name": "button"}, {"type": "SourceList", "name": "list"},
        {"type": "Matrix", "name": "matrix", "x": 5}, {"type": "Foo", "name": "foo"}, {"name": "typeless"},
        {"type": "Page Button", "name": "blank"}, {"type": "HomeButton", "name": "no creator yet"},
        {"type": "virwall", "name": "wall1"}, {"type": "LABEL", "name": "label"}, {"type": "VirWall", "name": "wall2"})"));
    // Type names match regardless of case, and the elements keep the order of the file.
    QCOMPARE(names(*page), QStringList({"wall1", "label", "wall2"}));
    // Two walls exist; the lookup by type returns the first one registered.
    QCOMPARE(page->getWidgetByType(int(ElementType::VirWall))->objectName(), QStringLiteral("wall1"));
    QCOMPARE(page->getWidgetByType(int(ElementType::Label))->parentWidget(), page.data());
    QVERIFY(!page->getWidgetByType(int(ElementType::Matrix)));
    QVERIFY(!page->getWidgetByType(int(ElementType::Button)));
    // Counts the real child widgets, so a label created for a skipped element, or an error
    // message, would be noticed too.
    QCOMPARE(page->findChildren<QLabel *>().size(), 3);
    for (const PageElementInfo &entry : page->elementList())
        QCOMPARE(entry.pageName, QStringLiteral("PageWidget"));
    QCOMPARE(page->objectName(), QStringLiteral("PageWidget"));
    QCOMPARE(page->pageFileName(), QStringLiteral("main.json"));
    QCOMPARE(page->placeId(), 5);
}

void TstPageWidget::elementsLandAtTheirScaledPlace_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<QRect>("geometry");
    // The target is 1920 x 1040 throughout.
    QTest::newRow("1920 x 1080 design: y 1079 lands at 1039")
        << QByteArray(R"({"type": "Page", "w": 1920, "h": 1080}, {"type": "Label", "x": 300, "y": 1079, "w": 200, "h": 54})")
        << QRect(300, 1039, 200, 52);
    // This size is not accepted as a design, so the target takes its place and the factor is 1.
    QTest::newRow("640 x 320 fall back to the target")
        << QByteArray(R"({"type": "Page", "w": 640, "h": 320}, {"type": "Label", "x": 300, "y": 1039, "w": 200, "h": 54})")
        << QRect(300, 1039, 200, 54);
    // Each side falls back by itself. The width given as text is replaced by 1920, so x stays 300,
    // but the height 2080 is used: 1040 * 1040 / 2080 is 520 and 54 becomes 27.
    QTest::newRow("width as text falls back")
        << QByteArray(R"({"type": "Page", "w": "960", "h": 2080}, {"type": "Label", "x": 300, "y": 1040, "w": 200, "h": 54})")
        << QRect(300, 520, 200, 27);
    QTest::newRow("x 10.5 reads 0")
        << QByteArray(R"({"type": "Label", "x": 10.5, "y": 7, "w": 200, "h": 54})") << QRect(0, 7, 200, 54);
    QTest::newRow("omitted geometry reads 0") << QByteArray(R"({"type": "Label"})") << QRect(0, 0, 0, 0);
    // The Page element has to be found before any element is created. With the design of 3840 x
    // 2160, x 960 halves to 480 and y 540 * 1040 / 2160 gives 260.
    QTest::newRow("a Page element placed last still sets the design size")
        << QByteArray(R"({"type": "Label", "x": 960, "y": 540, "w": 96, "h": 54}, {"type": "Page", "w": 3840, "h": 2160})")
        << QRect(480, 260, 48, 26);
    // If the last Page element won, the design would equal the target and the label would stay at
    // 960, 540.
    QTest::newRow("only the first Page element counts")
        << QByteArray(R"({"type": "Page", "w": 3840, "h": 2160}, {"type": "Label", "x": 960, "y": 540, "w": 96, "h": 54},
            {"type": "Page", "w": 1920, "h": 1040})")
        << QRect(480, 260, 48, 26);
}

void TstPageWidget::elementsLandAtTheirScaledPlace()
{
    QFETCH(QByteArray, controls);
    QFETCH(QRect, geometry);
    QScopedPointer<PageWidget> page(makePage(controls));
    // The lookup gives null when nothing was built, so this check must precede the next line,
    // which uses the pointer.
    QVERIFY(page->getWidgetByType(int(ElementType::Label)));
    QCOMPARE(page->getWidgetByType(int(ElementType::Label))->geometry(), geometry);
    QCOMPARE(page->targetSize(), QSize(1920, 1040));
}

// The picture column is not always a file: "default" stands for the stock background and an empty
// text for no background at all.
void TstPageWidget::background_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("picture");
    QTest::newRow("windows path") << QByteArray(R"({"type": "Page", "normal_image_path": "C:\\img\\bg.png"})")
                                  << "bg.png";
    QTest::newRow("relative path") << QByteArray(R"({"type": "Page", "normal_image_path": "./pics/bg.png"})")
                                   << "bg.png";
    QTest::newRow("bare name") << QByteArray(R"({"type": "Page", "normal_image_path": "bg.png"})") << "bg.png";
    // A key that is present but resolves to no file name does not bring in the default picture.
    // That one is only for a Page element with neither colour nor picture, as in the next row.
    QTest::newRow("parent loads nothing") << QByteArray(R"({"type": "Page", "normal_image_path": ".."})") << "";
    QTest::newRow("neither colour nor picture: the default") << QByteArray(R"({"type": "Page"})") << "default";
    QTest::newRow("no Page element: nothing") << QByteArray(R"({"type": "Label"})") << "";
}

void TstPageWidget::background()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, picture);
    // The colours tell which file was loaded: red lies beside the page and is the right one, and
    // green is the default. The blue ones are decoys, in the pics folder that the relative path
    // names and two folders above the page.
    QVERIFY(m_dir->writeFile(QStringLiteral("Resources/data/Project/config/en/bg.png"), png(Qt::red)));
    QVERIFY(m_dir->writeFile(QStringLiteral("Resources/data/Project/config/en/pics/bg.png"), png(Qt::blue)));
    QVERIFY(m_dir->writeFile(QStringLiteral("Resources/data/Project/bg.png"), png(Qt::blue)));
    // PNG bytes under a .jpg name: Qt recognises the format from the content. A real JPEG could
    // shift the colour and break the exact comparison.
    QVERIFY(m_dir->writeFile(QStringLiteral("Resources/data/assets/img/main_bg.jpg"), png(Qt::green)));
    QScopedPointer<PageWidget> host(makePage(page));
    if (picture.isEmpty()) {
        QVERIFY(host->backgroundPixmap().isNull());
        QVERIFY(host->backgroundImagePath().isEmpty());
        return;
    }
    QVERIFY(!host->backgroundPixmap().isNull());
    const QColor expected = picture == QLatin1String("default") ? QColor(Qt::green) : QColor(Qt::red);
    QCOMPARE(host->backgroundPixmap().toImage().pixelColor(0, 0), expected);
    if (picture != QLatin1String("default"))
        QCOMPARE(host->backgroundImagePath(), m_dir->filePath("Resources/data/Project/config/en/bg.png"));
}

// A named picture that cannot be loaded leaves the pixmap empty, and the colour must then fill the
// page. The second pixel checked is the last one of 64 x 48, so the fill has to reach the far
// corner.
void TstPageWidget::colourPaintedWhenThePictureIsMissing()
{
    QScopedPointer<PageWidget> page(
        makePage(R"({"type": "Page", "normalBkColor": "#336699", "normal_image_path": "none.png"})"));
    QVERIFY(page->backgroundPixmap().isNull());
    page->resize(64, 48);
    const QImage shot = page->grab().toImage();
    QCOMPARE(shot.pixelColor(10, 10), QColor("#336699"));
    QCOMPARE(shot.pixelColor(63, 47), QColor("#336699"));
}

void TstPageWidget::brokenFileNamesItselfAndLeadsHome()
{
    // The default picture is available here, so an empty pixmap further down means that a broken
    // page does not use it.
    QVERIFY(m_dir->writeFile(QStringLiteral("Resources/data/assets/img/main_bg.jpg"), png(Qt::green)));
    // The text breaks off after a complete Page element. Nothing of that first element may be
    // used: a file counts as a whole or not at all.
    QVERIFY(m_dir->writeFile(QStringLiteral("broken.json"), R"({"Control": [{"type": "Page"}, {"type": "Label")"));
    PageWidget broken(0, 0, m_dir->filePath(QStringLiteral("broken.json")));
    PageWidget missing(0, 0, m_dir->filePath(QStringLiteral("missing.json")));
    for (PageWidget *page : {&broken, &missing}) {
        QVERIFY(page->elementList().isEmpty());
        QVERIFY(page->backgroundPixmap().isNull());
        // With no design size to read, the target size stands in.
        QCOMPARE(page->designSize(), QSize(1920, 1040));
        // Not a blank screen: the file is named, and the way back stays.
        auto *message = page->findChild<QLabel *>(QStringLiteral("pageFileError"));
        QVERIFY(message);
        QVERIFY2(message->text().contains(QDir::toNativeSeparators(page->pageFilePath())),
                 qPrintable(message->text()));
        QVERIFY(!message->geometry().isEmpty());
        auto *home = page->findChild<QPushButton *>(QStringLiteral("homebutton"));
        QVERIFY(home);
        QVERIFY(QRect(0, 0, 1920, 1040).contains(home->geometry()));
        QVERIFY(!home->geometry().intersects(message->geometry()));
        // Shown first, because a widget that was never shown counts as hidden and the last check
        // of this loop would then prove nothing.
        page->show();
        QSignalSpy back(page, &PageWidget::signalShowMainWindow);
        home->click();
        // Runs the event loop while waiting, so the signal may arrive after click has returned.
        QTRY_COMPARE(back.size(), 1);
        QVERIFY(page->isHidden());
    }
    QCOMPARE(missing.pageFileName(), QStringLiteral("missing.json"));
    QCOMPARE(missing.pageDir(), QStringLiteral("./"));

    // A page that reads has neither.
    QScopedPointer<PageWidget> good(makePage(R"({"type": "Page"})"));
    QVERIFY(!good->findChild<QLabel *>(QStringLiteral("pageFileError")));
    QVERIFY(!good->findChild<QPushButton *>(QStringLiteral("homebutton")));
}

void TstPageWidget::turnsAndAreaChangesScaleFromDesignUnits()
{
    // No Page element, so the design size is the target at build time, 1920 x 1040, and it must
    // stay so through the area changes below.
    QScopedPointer<PageWidget> page(makePage(R"({"type": "Label", "name": "half", "x": 0, "y": 0, "w": 960, "h": 520},
        {"type": "Label", "name": "at100", "x": 100, "y": 100, "w": 10, "h": 10})"));
    auto widget = [&](int i) { return page->elementList().at(i).widget.data(); };
    page->resize(1920, 1040);
    QCOMPARE(widget(0)->geometry(), QRect(0, 0, 960, 520));

    // The upright area scales each axis by its own factor. For the second label, 100 * 1040 / 1920
    // gives 54 and 100 * 1920 / 1040 gives 184; the sizes truncate to 5 and 18.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1040, 1920));
    QCOMPARE(widget(0)->geometry(), QRect(0, 0, 520, 960));
    QCOMPARE(widget(1)->geometry(), QRect(54, 184, 5, 18));
    QCOMPARE(page->size(), QSize(1040, 1920));
    QCOMPARE(page->targetSize(), QSize(1040, 1920));
    QCOMPARE(page->designSize(), QSize(1920, 1040));

    // The exact return to 100 shows that positions are computed from the design units each time.
    // Scaling back from the 54 on screen would give 99.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    QCOMPARE(widget(0)->geometry(), QRect(0, 0, 960, 520));
    QCOMPARE(widget(1)->geometry(), QRect(100, 100, 10, 10));

    // Only the free area shrinks: heights scale, nothing swaps.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 40, 1920, 1000));
    // Heights follow 1000 / 1040: 520 becomes 500, 100 becomes 96 and 10 becomes 9. The area's top
    // of 40 does not move elements, as their places are relative to the page.
    QCOMPARE(widget(0)->geometry(), QRect(0, 0, 960, 500));
    QCOMPARE(widget(1)->geometry(), QRect(100, 96, 10, 9));
    QCOMPARE(page->size(), QSize(1920, 1000));

    // A widget placed without design units scales from where it is.
    auto *loose = new QLabel(page.data());
    loose->setGeometry(100, 100, 40, 40);
    // Registered directly and not through placeElement, so the entry holds no design units. The
    // area grows from 1000 to 2000 in height, so y 100 becomes 200 and the height 40 becomes 80.
    PageElementInfo info;
    info.widget = loose;
    info.type = int(ElementType::ImageLabel);
    page->registerElement(info);
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 2000));
    QCOMPARE(loose->geometry(), QRect(100, 200, 40, 80));
}

void TstPageWidget::keyCombinationToAnEncoder()
{
    // This address is expected back in every packet, at offset 52.
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("127.0.0.1");
    QUdpSocket device;
    // Bound before anything is sent, since a datagram to a port without a listener is lost.
    QVERIFY(device.bind(QHostAddress(QStringLiteral("127.0.0.2")), 6001));
    QScopedPointer<PageWidget> page(makePage(""));
    page->sendKeyCombination(encoder(1), {"KEY_LEFTCTRL", "KEY_C"});
    QTRY_VERIFY(device.hasPendingDatagrams());
    const QByteArray d = device.receiveDatagram().data();
    // One datagram carries four packets of 111 bytes: both keys pressed, then both released in the
    // same order, not reversed.
    QCOMPARE(d.size(), 444);
    const int codes[] = {29, 46, 29, 46};
    const int states[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Integers are read as little-endian whatever the machine. The two addresses are read up
        // to their zero byte, and the key code and its state, 1 for down and 0 for up, are single
        // bytes.
        const char *packet = d.constData() + i * 111;
        QCOMPARE(qFromLittleEndian<quint32>(packet + 4), quint32(0x8104));
        QCOMPARE(qFromLittleEndian<quint32>(packet + 12), quint32(91));
        QCOMPARE(QByteArray(packet + 20), QByteArray("127.0.0.2"));
        QCOMPARE(QByteArray(packet + 52), QByteArray("127.0.0.1"));
        QCOMPARE(int(uchar(packet[96])), codes[i]);
        QCOMPARE(int(uchar(packet[97])), states[i]);
    }
    QVERIFY(!device.hasPendingDatagrams());
}

void TstPageWidget::keyCombinationsThatSendNothing()
{
    QUdpSocket device;
    QVERIFY(device.bind(QHostAddress(QStringLiteral("127.0.0.2")), 6001));
    QScopedPointer<PageWidget> page(makePage(""));
    // Three reasons to send nothing: a source of another type, an empty list, and names that are
    // not known keys.
    page->sendKeyCombination(encoder(2), {"KEY_LEFTCTRL", "KEY_C"});
    page->sendKeyCombination(encoder(1), {});
    page->sendKeyCombination(encoder(1), {"ctrl", "key_c"});
    // A datagram sent last on loopback arrives last: when it is the first
    // to arrive, none of the above was sent.
    page->sendKeyCombination(encoder(1), {"KEY_A"});
    QTRY_VERIFY(device.hasPendingDatagrams());
    const QByteArray d = device.receiveDatagram().data();
    // Two packets of 111 bytes, press and release of the single key.
    QCOMPARE(d.size(), 222);
    QCOMPARE(int(uchar(d.at(96))), 30);
}

void TstPageWidget::jsonToNode()
{
    QUdpSocket node;
    QVERIFY(node.bind(QHostAddress(QStringLiteral("127.0.0.2")), 6004));
    QScopedPointer<PageWidget> page(makePage(""));
    const QJsonObject json{{"cmd", "x"}, {"a", 1}};
    // The first three calls must send nothing: no address, port 0, and a port of 71540. Cut to 16
    // bits, that last number would be 6004 again and reach this very socket. The final call is the
    // marker that must arrive first.
    page->sendJsonToNode(QString(), 6004, json);
    page->sendJsonToNode(QStringLiteral("127.0.0.2"), 0, json);
    page->sendJsonToNode(QStringLiteral("127.0.0.2"), 6004 + 65536, json);
    page->sendJsonToNode(QStringLiteral("127.0.0.2"), 6004, QJsonObject{{"last", true}});
    QTRY_VERIFY(node.hasPendingDatagrams());
    QCOMPARE(node.receiveDatagram().data(), QByteArray(R"({"last":true})"));
}

void TstPageWidget::preLayoutModeAndExit()
{
    QScopedPointer<PageWidget> page(makePage(""));
    QSignalSpy mode(page.data(), &PageWidget::signalGetModeData);
    // The third argument is the mode: the page stores it and passes it on in the signal.
    page->slotGetPreLayoutData(5, 7, 1);
    QCOMPARE(page->preLayoutMode(), 1);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toInt(), 1);

    QList<int> exits;
    // Replaces the real exit, so that slotExit only records its code and the test program keeps
    // running.
    PageWidget::setExitFunction([&](int code) { exits << code; });
    page->slotExit();
    QCOMPARE(exits, QList<int>({0}));

    // The page's signals as the walls and elements connect to them.
    const QMetaObject *meta = page->metaObject();
    QStringList signalNames;
    // Starting at methodOffset leaves out what QWidget and its bases declare.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(meta->method(i).name());
    }
    // Adding or removing a signal in PageWidget means changing this number. The first and last
    // names also tie down the declaration order, which the meta object follows.
    QCOMPARE(signalNames.size(), 49);
    QCOMPARE(signalNames.first(), QStringLiteral("signalShowMainWindow"));
    QCOMPARE(signalNames.last(), QStringLiteral("signalPreLayoutSelect"));
}

void TstPageWidget::teardownRunsTheDisconnectHooks()
{
    QStringList undone;
    // Only labels get a hook, so the wall between them must not appear in the list. The list is
    // declared before the page and outlives its destruction, when the hook runs.
    PageWidget::creators().setDisconnect(int(ElementType::Label),
                                         [&](PageWidget &, const PageElementInfo &e) { undone << e.name; });
    PageWidget *page = makePage(R"({"type": "Label", "name": "a"}, {"type": "VirWall", "name": "w"},
        {"type": "Label", "name": "b"})");
    // A guarded pointer turns null when its widget is deleted, which makes the last check possible
    // without touching freed memory.
    QPointer<QWidget> label = page->getWidgetByType(int(ElementType::Label));
    delete page;
    QCOMPARE(undone, QStringList({"a", "b"}));
    QVERIFY(!label);
}

void TstPageWidget::buttonsTakeTheCommonStyle()
{
    // Has to precede makePage, since the constructor is what calls the creators.
    PageWidget::creators().setCreator(ElementType::HomeButton, createButton);
    QScopedPointer<PageWidget> page(makePage(R"({"type": "HomeButton", "name": "h", "text": "Home", "x": 1, "y": 2,
        "w": 30, "h": 20, "normalBkColor": "#101010", "pressBkColor": "#202020", "normalColor": "#303030",
        "pressColor": "#404040"})"));
    auto *button = qobject_cast<MyQButton *>(page->getWidgetByType(int(ElementType::HomeButton)));
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("homebutton"));
    QCOMPARE(page->elementList().first().name, QStringLiteral("h"));
    QCOMPARE(button->geometry(), QRect(1, 2, 30, 20));
    QCOMPARE(button->currentText(), QStringLiteral("Home"));
    QCOMPARE(button->currentBkColor(), QStringLiteral("#101010"));
    QCOMPARE(button->currentTextColor(), QStringLiteral("#303030"));
    // Selecting switches background and text together to the press colours.
    button->onSelect(true);
    QCOMPARE(button->currentBkColor(), QStringLiteral("#202020"));
    QCOMPARE(button->currentTextColor(), QStringLiteral("#404040"));
}

// Widgets need a QApplication, which the GUI-less variant of this macro does not create.
QTEST_MAIN(TstPageWidget)
#include "tst_pagewidget.moc"

