#include <unistd.h>

#include <vector>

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
    void copyFileBytes();
    void safeJoin_data();
    void safeJoin();
    void safeJoinRefusesLinks_data();
    void safeJoinRefusesLinks();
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

// Copies from the current positions and stops at the source's end, between
// files of one folder and into a pipe (where the kernel copy cannot go).
void TstFileHelpers::copyFileBytes()
{
    TestWorkDir dir;
    QByteArray content;
    for (int i = 0; i < 200000; ++i)
        content.append(char(i * 13));
    QVERIFY(dir.writeFile("src.bin", content));
    QFile src(dir.filePath("src.bin"));
    QFile dest(dir.filePath("dest.bin"));
    QVERIFY(src.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QVERIFY(dest.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(::lseek(src.handle(), 100, SEEK_SET) == 100);
    QVERIFY(dest.write("head", 4) == 4);
    QCOMPARE(::copyFileBytes(src.handle(), dest.handle(), 150000), qint64(150000));
    QCOMPARE(::copyFileBytes(src.handle(), dest.handle(), 150000), qint64(200000 - 100 - 150000));
    QCOMPARE(::copyFileBytes(src.handle(), dest.handle(), 10), qint64(0));
    dest.close();
    QCOMPARE(dir.readFile("dest.bin"), QByteArray("head") + content.mid(100));

    int fds[2];
    QVERIFY(::pipe(fds) == 0);
    QVERIFY(::lseek(src.handle(), 0, SEEK_SET) == 0);
    QCOMPARE(::copyFileBytes(src.handle(), fds[1], 1000), qint64(1000));
    // A plain buffer: GCC takes a QByteArray's data() for the 24-byte block
    // header in front of its bytes and warns of an overflow that is none.
    std::vector<char> piped(1000);
    QCOMPARE(::read(fds[0], piped.data(), piped.size()), ssize_t(1000));
    QCOMPARE(QByteArray(piped.data(), int(piped.size())), content.left(1000));
    ::close(fds[0]);
    ::close(fds[1]);
    QCOMPARE(::copyFileBytes(-1, dest.handle(), 10), qint64(-1));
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
    QTest::newRow("climbing at the end") << base << "pic/.." << "";
    QTest::newRow("climbing after a back-slash") << base << "pic\\.." << "";
    QTest::newRow("dots inside a name") << base << "a..b.jpg" << base + "/a..b.jpg";
    QTest::newRow("three dots are a name") << base << "pic/.../a.jpg" << base + "/pic/.../a.jpg";
    QTest::newRow("no base") << "" << "a.jpg" << "";
}

void TstFileHelpers::safeJoin()
{
    QFETCH(QString, base);
    QFETCH(QString, relative);
    QFETCH(QString, joined);
    QCOMPARE(::safeJoin(base, relative), joined);
}

// The fixture: base/ with img/a.png, a link "out" to a folder beside the
// base, a link "img/pic" to a file beside it and a dangling link "gone".
void TstFileHelpers::safeJoinRefusesLinks_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected"); // relative to the base; empty: refused
    QTest::newRow("plain file") << "top.txt" << "top.txt";
    QTest::newRow("nested existing folder") << "img/a.png" << "img/a.png";
    QTest::newRow("nested new folders") << "new/deeper/x.bin" << "new/deeper/x.bin";
    QTest::newRow("hidden name is only a name") << ".hidden" << ".hidden";
    QTest::newRow("dots inside a name") << "a..b/c...d" << "a..b/c...d";
    QTest::newRow("through a folder link") << "out/x" << "";
    QTest::newRow("onto a folder link") << "out" << "";
    QTest::newRow("onto a file link") << "img/pic" << "";
    QTest::newRow("onto a dangling link") << "gone" << "";
    QTest::newRow("below a dangling link") << "gone/x" << "";
}

void TstFileHelpers::safeJoinRefusesLinks()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("base/img/a.png", "a"));
    QVERIFY(dir.writeFile("outside/secret", "s"));
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("base/out")));
    QVERIFY(QFile::link(dir.filePath("outside/secret"), dir.filePath("base/img/pic")));
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("base/gone")));
    const QString base = dir.filePath("base");
    QCOMPARE(::safeJoin(base, relative), expected.isEmpty() ? QString() : base + QLatin1Char('/') + expected);

    // The base itself may be a link.
    QVERIFY(QFile::link(base, dir.filePath("alias")));
    QCOMPARE(::safeJoin(dir.filePath("alias"), "img/a.png"), dir.filePath("alias/img/a.png"));
}

QTEST_GUILESS_MAIN(TstFileHelpers)
#include "tst_filehelpers.moc"
