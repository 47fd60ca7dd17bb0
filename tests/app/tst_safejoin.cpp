/*
 * Checks which relative paths safeJoin accepts below a base folder and which it answers with an
 * empty string. The rows of join_data feed join, which builds the same small tree on disk for each
 * row, so that links are met as real links and not only as text. A separate case takes a base that
 * is itself a link, and an empty base.
 */
#include <QtTest>

#include <QDir>
#include <QFile>

#include "app/safejoin.h"
#include "tests/support/testworkdir.h"

// The fixture: base/ with img/a.png, a link "out" to a folder beside the
// base, a link "img/pic" to a file beside it and a dangling link "gone".
class TstSafeJoin : public QObject
{
    Q_OBJECT
private slots:
    void join_data();
    void join();
    void linkedBaseIsAllowed();
};

void TstSafeJoin::join_data()
{
    QTest::addColumn<QString>("rel");
    QTest::addColumn<QString>("expected"); // relative to the base; empty: refused

    QTest::newRow("plain file") << "top.txt" << "top.txt";
    QTest::newRow("nested existing folder") << "img/a.png" << "img/a.png";
    QTest::newRow("nested new folders") << "new/deeper/x.bin" << "new/deeper/x.bin";
    QTest::newRow("hidden name is only a name") << ".hidden" << ".hidden";
    // Only a level that is exactly ".." counts as a step up; "a..b" and "c...d" merely contain
    // dots.
    QTest::newRow("dots inside a name") << "a..b/c...d" << "a..b/c...d";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("dot dot first") << "../x" << "";
    QTest::newRow("dot dot in the middle") << "img/../../x" << "";
    // This path would end on the base itself, without leaving it, and is still refused: a ".."
    // level is not resolved first.
    QTest::newRow("dot dot last") << "img/.." << "";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("dot level") << "img/./a.png" << "";
    QTest::newRow("absolute") << "/x" << "";
    QTest::newRow("absolute system file") << "/etc/passwd" << "";
    QTest::newRow("backslash") << "a\\b" << "";
    QTest::newRow("backslash dot dot") << "..\\x" << "";
    QTest::newRow("empty level") << "img//a.png" << "";
    QTest::newRow("trailing slash") << "img/" << "";
    QTest::newRow("through a folder link") << "out/x" << "";
    QTest::newRow("onto a folder link") << "out" << "";
    QTest::newRow("onto a file link") << "img/pic" << "";
    // An existence check follows the link and finds nothing, so "gone" could pass for a new file;
    // writing to it would then create "nowhere" beside the base.
    QTest::newRow("onto a dangling link") << "gone" << "";
}

void TstSafeJoin::join()
{
    QFETCH(QString, rel);
    QFETCH(QString, expected);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("base/img/a.png", "a"));
    QVERIFY(dir.writeFile("outside/secret", "s"));
    // The first argument is what the link points to, the second is the link that gets made.
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("base/out")));
    QVERIFY(QFile::link(dir.filePath("outside/secret"), dir.filePath("base/img/pic")));
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("base/gone")));

    const QString base = dir.filePath("base");
    const QString joined = safeJoin(base, rel);
    if (expected.isEmpty()) {
        QCOMPARE(joined, QString());
    } else {
        QCOMPARE(joined, base + QLatin1Char('/') + expected);
        QVERIFY(QDir::cleanPath(joined).startsWith(base + QLatin1Char('/')));
    }
}

void TstSafeJoin::linkedBaseIsAllowed()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("real/a.txt", "a"));
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("alias")));
    QCOMPARE(safeJoin(dir.filePath("alias"), "a.txt"), dir.filePath("alias/a.txt"));
    // The slash at the end of the base must not be doubled, and "b" need not exist.
    QCOMPARE(safeJoin(dir.filePath("alias") + "/", "b/c"), dir.filePath("alias/b/c"));
    QCOMPARE(safeJoin(QString(), "a.txt"), QString());
}

QTEST_GUILESS_MAIN(TstSafeJoin)
#include "tst_safejoin.moc"
