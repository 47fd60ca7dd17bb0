/*
 * Checks the rules in PopPageRules for pages that open on top of another page: their size and
 * place, which presses keep them open, which elements they build, which files they may open and
 * what an audio status shows. The rules are static functions that take plain values and return
 * plain values, so no widget is created. Most checks are tables whose rows sit on the edges where
 * truncation or an off-by-one would show.
 */
#include <QtTest>

#include "panel/page/elementtype.h"
#include "panel/page/poppagerules.h"
#include "tests/support/testworkdir.h"

class TstPopPageRules : public QObject
{
    Q_OBJECT
private slots:
    void displaySize_data();
    void displaySize();
    void placeInFrame_data();
    void placeInFrame();
    void pressesAtThePageEdge_data();
    void pressesAtThePageEdge();
    void builtTypes();
    void targetsStayInTheFolder_data();
    void targetsStayInTheFolder();
    void audioStatusText_data();
    void audioStatusText();
};

// A page is scaled by the opener's size against a reference of 1920 x 1080, each side by itself
// and truncated. For 400 high on an opener of 1040, 400 * 1040 / 1080 is 385.2 and gives 385.
void TstPopPageRules::displaySize_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("opener");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("truncated height") << QSize(800, 400) << QSize(1920, 1040) << QSize(800, 385);
    QTest::newRow("doubled") << QSize(960, 540) << QSize(3840, 2160) << QSize(1920, 1080);
    QTest::newRow("reference screen") << QSize(600, 300) << QSize(1920, 1080) << QSize(600, 300);
    // Multiplying first: dividing first would give 0 x 0.
    QTest::newRow("small opener") << QSize(100, 100) << QSize(960, 540) << QSize(50, 50);
    // The product is 10000000000, more than 32 bits hold, so the multiplication needs a wider
    // type. Dividing by 1920 and by 1080 gives the two numbers expected.
    QTest::newRow("no overflow") << QSize(100000, 100000) << QSize(100000, 100000) << QSize(5208333, 9259259);
}

void TstPopPageRules::displaySize()
{
    QFETCH(QSize, design);
    QFETCH(QSize, opener);
    QFETCH(QSize, expected);
    QCOMPARE(PopPageRules::displaySize(design.width(), design.height(), opener.width(), opener.height()), expected);
}

void TstPopPageRules::placeInFrame_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("expected");
    // The spare width is 1920 - 961 = 959, and half of it truncates to 479, so the extra pixel is
    // left on the right.
    QTest::newRow("odd width") << QSize(1920, 1080) << QSize(961, 540) << QRect(479, 270, 961, 540);
    QTest::newRow("fills") << QSize(1920, 1080) << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    // Truncating toward zero, not down: -81 / 2 is -40.
    QTest::newRow("larger") << QSize(1920, 1080) << QSize(2001, 1201) << QRect(-40, -60, 2001, 1201);
}

void TstPopPageRules::placeInFrame()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, page);
    QFETCH(QRect, expected);
    QCOMPARE(PopPageRules::placeInFrame(frame, page), expected);
}

void TstPopPageRules::pressesAtThePageEdge_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("keepsOpen");
    // The page of 961 x 540 centred in 1920 x 1080: columns 479..1439, rows
    // 270..809.
    QTest::newRow("first pixel") << QPoint(479, 270) << true;
    QTest::newRow("last column") << QPoint(1439, 500) << true;
    QTest::newRow("last row") << QPoint(700, 809) << true;
    QTest::newRow("last pixel") << QPoint(1439, 809) << true;
    // The first column outside: 479 + 961 is 1440, so the page's last column is 1439. The rows
    // here pair each edge with its nearest neighbour outside.
    QTest::newRow("right of it") << QPoint(1440, 500) << false;
    QTest::newRow("below it") << QPoint(700, 810) << false;
    QTest::newRow("left of it") << QPoint(478, 500) << false;
    QTest::newRow("above it") << QPoint(700, 269) << false;
    QTest::newRow("frame corner") << QPoint(0, 0) << false;
}

void TstPopPageRules::pressesAtThePageEdge()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, keepsOpen);
    // Taken from placeInFrame and not written out, so placing and hit testing are checked
    // together.
    const QRect page = PopPageRules::placeInFrame(QSize(1920, 1080), QSize(961, 540));
    QCOMPARE(PopPageRules::keepsOpen(page, pos), keepsOpen);
}

void TstPopPageRules::builtTypes()
{
    // Changes whenever a type is added to or taken from the list.
    QCOMPARE(PopPageRules::builtTypes().size(), 37);
    for (int code : PopPageRules::builtTypes()) {
        // The list must stay a subset of the types that have a builder at all.
        QVERIFY2(elementTypeHasBuilder(code), qPrintable(QString::number(code)));
        QVERIFY(PopPageRules::builds(code));
    }
    // Types a pop page leaves out, although some of them, such as VirWall, can have a creator on a
    // full page.
    const QStringList notBuilt{"VirWall",    "SourceTab",     "TimeLabel",         "AudioLabel",
                               "CmdRelativeButton", "CmdProgress", "Screenbuttongroup", "VideoProgress",
                               "FeatureButton", "MouseKeyButton", "VideoWidget", "Matrix", "Page"};
    for (const QString &name : notBuilt)
        QVERIFY2(!PopPageRules::builds(getElementType(name)), qPrintable(name));
    QVERIFY(!PopPageRules::builds(-1));
}

// A target has to be a bare file name. Anything with a separator, and the names for the folder
// itself or its parent, gives an empty path. The backslash is refused on every platform, also
// where it is legal in a file name.
void TstPopPageRules::targetsStayInTheFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plain name") << "help.json" << true;
    // The name is used as it stands: no extension is demanded or added.
    QTest::newRow("no extension") << "help" << true;
    QTest::newRow("parent") << "../x.json" << false;
    QTest::newRow("sub folder") << "a/b.json" << false;
    QTest::newRow("backslash") << "a\\b.json" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty") << "" << false;
}

void TstPopPageRules::targetsStayInTheFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, opens);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    // The test puts no file in this folder, so a path is returned for an accepted name whether or
    // not the page exists.
    const QString folder = dir.filePath(QStringLiteral("config"));
    const QString path = PopPageRules::pageFilePath(folder, target);
    QCOMPARE(!path.isEmpty(), opens);
    if (opens)
        QCOMPARE(path, folder + QLatin1Char('/') + target);
}

void TstPopPageRules::audioStatusText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << "camera 1" << "rtsp://127.0.0.2/a" << "camera 1";
    // An empty name and the literal text N/A both count as no name, and the address is shown
    // instead.
    QTest::newRow("no name") << "" << "rtsp://127.0.0.2/a" << "rtsp://127.0.0.2/a";
    QTest::newRow("N/A") << "N/A" << "rtsp://127.0.0.2/a" << "rtsp://127.0.0.2/a";
}

void TstPopPageRules::audioStatusText()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(PopPageRules::audioStatusText(name, url), expected);
}

QTEST_GUILESS_MAIN(TstPopPageRules)
#include "tst_poppagerules.moc"
