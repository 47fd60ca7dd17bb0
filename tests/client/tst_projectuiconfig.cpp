/*
 * Checks how a project folder's .projectui file is turned into a list of pages.
 * ProjectUiConfig::load() is given a folder, findFile() tells which file in it counts, and parse()
 * takes JSON text together with the folder that its page paths are relative to. The cases feed in
 * malformed, mistyped and outward-pointing entries and compare what is left; bad input shows as a
 * shorter or empty list. Every case and data row works in its own temporary folder, which init()
 * fills with three page files.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "client/projectuiconfig.h"

namespace {
// Creates missing parent folders first, because QFile does not. The result is true only when the
// whole of bytes was accepted; a short write counts as failure. The file is closed as it goes out
// of scope, so a caller can read it back at once.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reduces the absolute page paths to bare file names, since the temporary folder has another name
// on each run. The order is kept, so comparisons also check the order of the pages.
QStringList names(const QVector<PageInfo> &pages)
{
    QStringList out;
    for (const PageInfo &page : pages)
        out << QFileInfo(QString::fromUtf8(page.pageFile)).fileName();
    return out;
}
} // namespace

class TstProjectUiConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesOfAFile_data();
    void pagesOfAFile();
    void fieldsOfAPage();
    void noFolderOrNoFile();
    void onlyTheFirstFileIsRead();
    void pathsStayInTheFolder();

private:
    QTemporaryDir *m_dir = nullptr;
};

void TstProjectUiConfig::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Entries naming a file that is not there are dropped, so the pages that the tests expect to
    // see need real files. An empty object is content enough.
    for (const char *name : {"p1.json", "p2.json", "p3.json"})
        QVERIFY(write(m_dir->filePath(QString::fromLatin1(name)), "{}"));
}

void TstProjectUiConfig::cleanup()
{
    // Deleting the QTemporaryDir also removes the folder from disk, so no .projectui file of one
    // row is left for the next to find.
    delete m_dir;
    m_dir = nullptr;
}

void TstProjectUiConfig::pagesOfAFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("files");
    // A bad entry costs only itself: the number and the missing file go, the two good pages stay.
    QTest::newRow("pages, a numeric file and a missing file")
        << QByteArray(R"({"Page":[{"File":"p1.json","MainPage":1,"PlaceId":2},{"File":"p2.json","PageType":1},)"
                      R"({"File":5},{"File":"missing.json"}]})")
        << QStringList{"p1.json", "p2.json"};
    QTest::newRow("only numeric files") << QByteArray(R"({"Page":[{"File":5},{"File":6}]})") << QStringList();
    QTest::newRow("entries that are no objects or lack File")
        << QByteArray(R"({"Page":[1,"p1.json",[],{"MainPage":1},{"File":"p3.json"}]})") << QStringList{"p3.json"};
    // The closing brackets are missing. Nothing is salvaged from text that does not parse, not
    // even the complete first entry.
    QTest::newRow("broken JSON") << QByteArray(R"({"Page":[{"File":"p1.json"})") << QStringList();
    QTest::newRow("root is an array") << QByteArray(R"([{"File":"p1.json"}])") << QStringList();
    QTest::newRow("Page is an object") << QByteArray(R"({"Page":{"File":"p1.json"}})") << QStringList();
    QTest::newRow("no Page") << QByteArray(R"({"Pages":[{"File":"p1.json"}]})") << QStringList();
    // The earlier value names a missing file, so getting p2.json shows that the later one replaced
    // it. A second Page array is treated differently: it empties the whole result rather than
    // replacing the first.
    QTest::newRow("repeated plain key: the last value counts")
        << QByteArray(R"({"Page":[{"File":"missing.json","MainPage":1,"File":"p2.json"}]})") << QStringList{"p2.json"};
    QTest::newRow("repeated array refused") << QByteArray(R"({"Page":[{"File":"p1.json"}],"Page":[]})")
                                          << QStringList();
    QTest::newRow("empty text") << QByteArray() << QStringList();
}

void TstProjectUiConfig::pagesOfAFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, files);
    QVERIFY(write(m_dir->filePath("project.projectui"), json));
    QCOMPARE(names(ProjectUiConfig::load(m_dir->path())), files);
}

void TstProjectUiConfig::fieldsOfAPage()
{
    const QVector<PageInfo> pages = ProjectUiConfig::parse(
        R"({"Page":[{"File":"p1.json","MainPage":1,"PlaceId":2},{"File":"p2.json","PageType":1,"MainPage":2},)"
        R"({"File":"p3.json","PlaceId":"7","PageType":"1","MainPage":"1"},)"
        R"({"File":"p1.json","PlaceId":1e300,"PageType":2.5,"MainPage":1.0}]})",
        m_dir->path());
    // Stops the test here if entries were dropped, as the lines below index up to pages[3]. It
    // also shows that p1.json, named twice, gives two pages.
    QCOMPARE(pages.size(), 4);
    QCOMPARE(QString::fromUtf8(pages[0].pageFile), QDir(m_dir->path()).absoluteFilePath("p1.json"));
    QCOMPARE(pages[0].mainPage, 1);
    QCOMPARE(pages[0].placeId, 2);
    QCOMPARE(pages[0].pageType, 0);
    // This page has MainPage 2, and it comes out as 0 instead of being passed on.
    QCOMPARE(pages[1].mainPage, 0);
    QCOMPARE(pages[1].placeId, 0);
    QCOMPARE(pages[1].pageType, 1);
    // Keys of another type count as absent.
    QCOMPARE(pages[2].mainPage, 0);
    QCOMPARE(pages[2].placeId, 0);
    QCOMPARE(pages[2].pageType, 0);
    // Numbers that are no whole int count as absent too.
    QCOMPARE(pages[3].mainPage, 1);
    QCOMPARE(pages[3].placeId, 0);
    QCOMPARE(pages[3].pageType, 0);
}

void TstProjectUiConfig::noFolderOrNoFile()
{
    QVERIFY(ProjectUiConfig::load(QString()).isEmpty());
    QVERIFY(ProjectUiConfig::load(m_dir->filePath("nowhere")).isEmpty());
    // Page files there, but no project UI file.
    QVERIFY(ProjectUiConfig::load(m_dir->path()).isEmpty());
    QVERIFY(ProjectUiConfig::findFile(m_dir->path()).isEmpty());
}

void TstProjectUiConfig::onlyTheFirstFileIsRead()
{
    // One file with pages, one broken; whichever the folder lists first is
    // the one read, and the other is not looked at.
    QVERIFY(write(m_dir->filePath("a.projectui"), R"({"Page":[{"File":"p1.json"}]})"));
    QVERIFY(write(m_dir->filePath("b.projectui"), "not json"));
    // The folder is listed unsorted, so which of the two comes first depends on the file system.
    // The test repeats the listing itself and compares, instead of assuming that a comes before b.
    const QString first = ProjectUiConfig::findFile(m_dir->path());
    QVERIFY(first.endsWith(".projectui"));
    QString listedFirst;
    for (const QFileInfo &info : QDir(m_dir->path()).entryInfoList(QDir::Files, QDir::Unsorted)) {
        if (info.suffix() == "projectui") {
            listedFirst = info.absoluteFilePath();
            break;
        }
    }
    QCOMPARE(first, listedFirst);
    // If the broken file is first the result is empty: there is no falling back to the good one.
    const QStringList expected = first.endsWith("a.projectui") ? QStringList{"p1.json"} : QStringList();
    QCOMPARE(names(ProjectUiConfig::load(m_dir->path())), expected);
}

void TstProjectUiConfig::pathsStayInTheFolder()
{
    QTemporaryDir outside;
    QVERIFY(write(outside.filePath("secret.json"), "{}"));
    // The link's own path lies in the folder, but what it leads to does not, so a comparison of
    // path text alone would accept link/secret.json.
    QVERIFY(QFile::link(outside.path(), m_dir->filePath("link")));
    // In order: an absolute path, a climb into the neighbouring temporary folder, a way through
    // the link, a detour with .. that would come back to p1.json, a plain ./ path and an empty
    // name. Only the ./ path is kept; the detour is refused although its cleaned-up form is
    // inside. Both names go through one arg() call, so a percent sign in the first path cannot be
    // taken for the second placeholder.
    const QByteArray json = QStringLiteral(R"({"Page":[{"File":"%1"},{"File":"../%2/secret.json"},)"
                                           R"({"File":"link/secret.json"},{"File":"sub/../p1.json"},{"File":"./p2.json"},{"File":""}]})")
                                .arg(outside.filePath("secret.json"), QFileInfo(outside.path()).fileName())
                                .toUtf8();
    QCOMPARE(names(ProjectUiConfig::parse(json, m_dir->path())), QStringList{"p2.json"});
}

QTEST_GUILESS_MAIN(TstProjectUiConfig)
#include "tst_projectuiconfig.moc"
