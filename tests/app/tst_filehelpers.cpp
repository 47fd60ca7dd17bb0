#include <QtTest>

#include <QDir>
#include <QFile>

#include "app/filehelpers.h"
#include "tests/support/testworkdir.h"

class TstFileHelpers : public QObject
{
    Q_OBJECT
private slots:
    void copyFile();
    void copyFileFailures();
    void generateDirectorys();
    void removeAndClearDir();
    void removeDirLeavesLinkedFolder();
    void listFilesRecursive();
    void relativeFilePath();
    void safeJoin_data();
    void safeJoin();
};

void TstFileHelpers::copyFile()
{
    TestWorkDir dir;
    QByteArray content;
    for (int i = 0; i < 3000; ++i)
        content.append(char(i * 7));
    QVERIFY(dir.writeFile("src.bin", content));
    QVERIFY(dir.writeFile("dest.bin", QByteArray(5000, 'x')));
    QVERIFY(::copyFile(dir.filePath("src.bin"), dir.filePath("dest.bin")));
    // The longer old destination is truncated, not overlaid.
    QCOMPARE(dir.readFile("dest.bin"), content);
    QVERIFY(dir.writeFile("empty.bin", QByteArray()));
    QVERIFY(::copyFile(dir.filePath("empty.bin"), dir.filePath("dest.bin")));
    QCOMPARE(dir.readFile("dest.bin"), QByteArray());
}

void TstFileHelpers::copyFileFailures()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("src.bin", "data"));
    QVERIFY(!::copyFile(dir.filePath("missing.bin"), dir.filePath("dest.bin")));
    QVERIFY(!QFile::exists(dir.filePath("dest.bin")));
    QVERIFY(!::copyFile(dir.filePath("src.bin"), dir.filePath("no/such/folder/dest.bin")));
    // Copying a file onto itself must not empty it.
    QVERIFY(!::copyFile(dir.filePath("src.bin"), dir.filePath("./src.bin")));
    QCOMPARE(dir.readFile("src.bin"), QByteArray("data"));
    // A full device: the failed write is reported.
    if (QFile::exists("/dev/full"))
        QVERIFY(!::copyFile(dir.filePath("src.bin"), "/dev/full"));
}

void TstFileHelpers::generateDirectorys()
{
    TestWorkDir dir;
    QVERIFY(::generateDirectorys("a/b/c"));
    QVERIFY(QDir(dir.filePath("a/b/c")).exists());
    QVERIFY(::generateDirectorys(dir.filePath("x//y/z")));
    QVERIFY(QDir(dir.filePath("x/y/z")).exists());
    QVERIFY(::generateDirectorys("a/b/c"));
    QVERIFY(dir.writeFile("file", "x"));
    QVERIFY(!::generateDirectorys("file/sub"));
}

void TstFileHelpers::removeAndClearDir()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("t/a.txt", "a"));
    QVERIFY(dir.writeFile("t/.hidden", "h"));
    QVERIFY(dir.writeFile("t/sub/deep/b.txt", "b"));
    QVERIFY(QDir().mkpath(dir.filePath("t/emptysub")));
    QVERIFY(::clearDir("t"));
    QVERIFY(QDir(dir.filePath("t")).exists());
    QVERIFY(QDir(dir.filePath("t")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(dir.writeFile("t/sub/c.txt", "c"));
    QVERIFY(::removeDir("t"));
    QVERIFY(!QFileInfo::exists(dir.filePath("t")));
    QVERIFY(!::removeDir("t"));
    QVERIFY(!::clearDir("t"));
    QVERIFY(::removeFile("missing"));
    QVERIFY(dir.writeFile("f", "x"));
    QVERIFY(::removeFile("f"));
    QVERIFY(!QFileInfo::exists(dir.filePath("f")));
}

void TstFileHelpers::removeDirLeavesLinkedFolder()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("keep/precious.txt", "p"));
    QVERIFY(dir.writeFile("t/a.txt", "a"));
    QVERIFY(QFile::link(dir.filePath("keep"), dir.filePath("t/link")));
    QVERIFY(QFile::link(dir.filePath("keep/precious.txt"), dir.filePath("t/filelink")));
    QVERIFY(::removeDir("t"));
    QVERIFY(!QFileInfo::exists(dir.filePath("t")));
    QCOMPARE(dir.readFile("keep/precious.txt"), QByteArray("p"));
}

void TstFileHelpers::listFilesRecursive()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("l/top.txt", "1"));
    QVERIFY(dir.writeFile("l/s1/one.txt", "1"));
    QVERIFY(dir.writeFile("l/s1/s2/two.txt", "1"));
    // A link back up would recurse for ever if it were followed.
    QVERIFY(QFile::link(dir.filePath("l"), dir.filePath("l/s1/loop")));
    QList<QFileInfo> files;
    ::listFilesRecursive(dir.filePath("l"), files);
    QStringList names;
    for (const QFileInfo &f : files)
        names << f.fileName();
    // Sub-folders first, deepest first, then the folder's own files.
    QCOMPARE(names, QStringList({"two.txt", "one.txt", "top.txt"}));
}

void TstFileHelpers::relativeFilePath()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("pkg/img/a.png", "x"));
    const QFileInfo file(dir.filePath("pkg/img/a.png"));
    QCOMPARE(::relativeFilePath(dir.filePath("pkg"), file), QString("img/a.png"));
    QCOMPARE(::relativeFilePath(QString(), file), QString("a.png"));
    QCOMPARE(::relativeFilePath("/elsewhere", file), QString("a.png"));
}

void TstFileHelpers::safeJoin_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("joined");
    const QString base = QStringLiteral("/home/u/Documents/Trivane");
    QTest::newRow("a file in a sub-folder") << base << "pic/wall1.jpg" << base + "/pic/wall1.jpg";
    QTest::newRow("a dot and a doubled separator") << base << "./pic//a.jpg" << base + "/pic/a.jpg";
    QTest::newRow("base with a trailing separator") << base + "/" << "a.jpg" << base + "/a.jpg";
    QTest::newRow("empty") << base << "" << "";
    QTest::newRow("absolute") << base << "/etc/passwd" << "";
    QTest::newRow("drive letter") << base << "C:/Windows/win.ini" << "";
    QTest::newRow("back-slash root") << base << "\\\\host\\share" << "";
    QTest::newRow("climbing out") << base << "../other/a.jpg" << "";
    QTest::newRow("climbing inside still refused") << base << "pic/../a.jpg" << "";
    QTest::newRow("climbing with back-slashes") << base << "pic\\..\\..\\a.jpg" << "";
    QTest::newRow("no base") << "" << "a.jpg" << "";
}

void TstFileHelpers::safeJoin()
{
    QFETCH(QString, base);
    QFETCH(QString, relative);
    QFETCH(QString, joined);
    QCOMPARE(::safeJoin(base, relative), joined);
}

QTEST_GUILESS_MAIN(TstFileHelpers)
#include "tst_filehelpers.moc"
