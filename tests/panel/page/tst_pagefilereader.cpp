/*
 * Checks how a page file is read: its design size, its background and its list of elements, and
 * what is left when the file is refused. Most tests give parse() a text directly, together with
 * the folder for pictures and the target size to fall back on. The refusal tests go through read()
 * with real files, since a missing file and the size cap matter there. readPageSize() is tested
 * apart because it reports the raw numbers without the fallbacks.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "panel/page/pagefilereader.h"
#include "tests/support/logcapture.h"

namespace {
// A short write counts as failure too. The file is closed when the function returns, so the caller
// can read it back at once.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray page(const QByteArray &controls)
{
    return "{\"Control\": [" + controls + "]}";
}
} // namespace

// Works without shared members: each test has its own text or temporary folder, so rows cannot
// affect one another.
class TstPageFileReader : public QObject
{
    Q_OBJECT
private slots:
    void designSize_data();
    void designSize();
    void background_data();
    void background();
    void elementsInFileOrder();
    void refusedFilesGiveAnEmptyPage_data();
    void refusedFilesGiveAnEmptyPage();
    void pageSizeOfAnotherFile();
};

void TstPageFileReader::designSize_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<QSize>("design");
    // Target 1920 x 1040 throughout.
    QTest::newRow("given") << QByteArray(R"({"type": "Page", "w": 1920, "h": 1080})") << QSize(1920, 1080);
    // Both limits are exclusive: 640 and 320 are replaced by the target size, 641 and 321 are
    // kept.
    QTest::newRow("640 x 320 fall back") << QByteArray(R"({"type": "Page", "w": 640, "h": 320})")
                                         << QSize(1920, 1040);
    QTest::newRow("641 x 321 are taken") << QByteArray(R"({"type": "Page", "w": 641, "h": 321})")
                                         << QSize(641, 321);
    // Width and height fall back separately: the bad width becomes 1920 while the height of 2000
    // stays.
    QTest::newRow("width as text falls back") << QByteArray(R"({"type": "Page", "w": "1920", "h": 2000})")
                                              << QSize(1920, 2000);
    QTest::newRow("not whole falls back") << QByteArray(R"({"type": "Page", "w": 1000.5, "h": 900})")
                                          << QSize(1920, 900);
    QTest::newRow("outside int falls back") << QByteArray(R"({"type": "Page", "w": 1e12, "h": 900})")
                                            << QSize(1920, 900);
    QTest::newRow("placed last still counts")
        << QByteArray(R"({"type": "Label", "x": 1}, {"type": "page", "w": 1000, "h": 500})") << QSize(1000, 500);
    // The type is matched in any letter case, so "PAGE" is the first page element and the later,
    // larger one is ignored.
    QTest::newRow("only the first counts")
        << QByteArray(R"({"type": "PAGE", "w": 1000, "h": 500}, {"type": "Page", "w": 3000, "h": 3000})")
        << QSize(1000, 500);
    QTest::newRow("none") << QByteArray(R"({"type": "Label"})") << QSize(1920, 1040);
    // The second w replaces the first, giving 1200, and the height of 500 is unaffected.
    QTest::newRow("a repeated plain key: the last value counts")
        << QByteArray(R"({"type": "Page", "w": 1000, "h": 500, "w": 1200, "type": "Page"})") << QSize(1200, 500);
    QTest::newRow("a page that is no object is skipped")
        << QByteArray(R"("Page", {"type": "Page", "w": 1000, "h": 500})") << QSize(1000, 500);
}

void TstPageFileReader::designSize()
{
    QFETCH(QByteArray, controls);
    QFETCH(QSize, design);
    const PageFile file = PageFileReader::parse(page(controls), QStringLiteral("/p"), 1920, 1040);
    // Loaded stays true even where no page element was found; that case is an ordinary page with
    // the target size, not a refused file.
    QVERIFY(file.loaded);
    QCOMPARE(QSize(file.pageWidth, file.pageHeight), design);
}

void TstPageFileReader::background_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("useDefault");
    QTest::newRow("neither: the default") << QByteArray(R"({"type": "Page"})") << "" << "" << true;
    QTest::newRow("empty texts: the default")
        << QByteArray(R"({"type": "Page", "normalBkColor": "", "normal_image_path": ""})") << "" << "" << true;
    QTest::newRow("colour only") << QByteArray(R"({"type": "Page", "normalBkColor": "#102030"})") << "#102030"
                                 << "" << false;
    // After JSON unescaping the path is C:\img\bg.png. Only the last part is kept and joined to
    // the page folder, giving /p/bg.png.
    QTest::newRow("windows picture path")
        << QByteArray(R"({"type": "Page", "normal_image_path": "C:\\img\\bg.png"})") << "" << "/p/bg.png" << false;
    // The path is given, so the default does not apply, but ".." names no file in the folder and
    // the picture stays empty.
    QTest::newRow("parent: nothing, no default")
        << QByteArray(R"({"type": "Page", "normal_image_path": ".."})") << "" << "" << false;
    // The default background belongs to a page element that names neither colour nor picture;
    // without such an element the flag stays false.
    QTest::newRow("no Page element: nothing") << QByteArray(R"({"type": "Label"})") << "" << "" << false;
}

void TstPageFileReader::background()
{
    QFETCH(QByteArray, controls);
    QFETCH(QString, color);
    QFETCH(QString, picture);
    QFETCH(bool, useDefault);
    const PageFile file = PageFileReader::parse(page(controls), QStringLiteral("/p"), 1920, 1040);
    QCOMPARE(file.bkColor, color);
    QCOMPARE(file.bkImagePath, picture);
    QCOMPARE(file.defaultBackground, useDefault);
}

void TstPageFileReader::elementsInFileOrder()
{
    const PageFile file = PageFileReader::parse(
        page(R"({"type": "Label", "name": "a"}, 5, "x", null, [1], {"type": "Page"}, {"name": "b"})"),
        QStringLiteral("/p"), 800, 600);
    // Of the seven entries only the three objects remain, in order. The page element itself is
    // among them, and so is the object without a type, so users of the list must expect both.
    QCOMPARE(file.elements.size(), 3);
    QCOMPARE(file.elements.at(0).value("name").toString(), QStringLiteral("a"));
    QCOMPARE(file.elements.at(1).value("type").toString(), QStringLiteral("Page"));
    QCOMPARE(file.elements.at(2).value("name").toString(), QStringLiteral("b"));
}

void TstPageFileReader::refusedFilesGiveAnEmptyPage_data()
{
    QTest::addColumn<QByteArray>("content");
    // Tells a missing file from an empty one, as both rows have the same content.
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("invalid") << QByteArray(R"({"Control": [)") << true;
    QTest::newRow("root array") << QByteArray(R"([{"Control": []}])") << true;
    QTest::newRow("Control is an object") << QByteArray(R"({"Control": {"type": "Page"}})") << true;
    QTest::newRow("no Control") << QByteArray(R"({"control": []})") << true;
    QTest::newRow("repeated array") << QByteArray(R"({"Control": [{"type": "Page"}], "Control": []})") << true;
    // The repeated key is nested inside an element and its second value is a plain number, yet the
    // whole file is refused because the first value is an object.
    QTest::newRow("repeated object in an element")
        << QByteArray(R"({"Control": [{"type": "Page", "attr": {}, "w": 1000, "attr": 1}]})") << true;
    QTest::newRow("2000 deep") << "{\"Control\": [" + QByteArray(2000, '[') + QByteArray(2000, ']') + "]}" << true;
    QByteArray big = page(R"({"type": "Page", "normalBkColor": "#fff"})");
    // Pads a valid page with blanks to exactly kMaxFileSize + 1 bytes. Trailing blanks are legal
    // JSON, so the size alone is the reason for the refusal.
    big.append(QByteArray(int(PageFileReader::kMaxFileSize) - big.size() + 1, ' '));
    QTest::newRow("over the cap") << big << true;
}

void TstPageFileReader::refusedFilesGiveAnEmptyPage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.json"));
    if (create)
        QVERIFY(write(path, content));
    // Starts before the read so that the message is caught; exactly one must come, and it must
    // name the path.
    LogCapture log;
    const PageFile file = PageFileReader::read(path, 1920, 1040);
    QVERIFY(!file.loaded);
    QVERIFY(file.elements.isEmpty());
    QVERIFY(file.bkColor.isEmpty());
    QVERIFY(file.bkImagePath.isEmpty());
    QVERIFY(!file.defaultBackground);
    // Even a refused file leaves a usable size, the target one, so a caller can lay out an empty
    // page.
    QCOMPARE(QSize(file.pageWidth, file.pageHeight), QSize(1920, 1040));
    QCOMPARE(log.starting(QStringLiteral("page file")).size(), 1);
    QVERIFY(log.starting(QStringLiteral("page file")).first().contains(path));
}

void TstPageFileReader::pageSizeOfAnotherFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pop.json"));
    QVERIFY(write(path, page(R"({"type": "Label"}, {"type": "Page", "w": 400, "h": "300"})")));
    // Starting from -1 makes an untouched output visible: the height given as text must leave it
    // as it was.
    int w = -1, h = -1;
    QVERIFY(PageFileReader::readPageSize(path, &w, &h));
    // As written: no fallback for the small width, the text height ignored.
    QCOMPARE(w, 400);
    QCOMPARE(h, -1);
    // Opening for writing truncates the file, so the page element from before is gone and the call
    // reports failure.
    QVERIFY(write(path, page(R"({"type": "Label"})")));
    QVERIFY(!PageFileReader::readPageSize(path, &w, &h));
    QVERIFY(!PageFileReader::readPageSize(dir.filePath(QStringLiteral("none.json")), &w, &h));
    // Neither failed call has overwritten the width from the successful one.
    QCOMPARE(w, 400);
}

QTEST_GUILESS_MAIN(TstPageFileReader)
#include "tst_pagefilereader.moc"
