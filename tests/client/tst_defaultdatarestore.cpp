/*
 * Tests the replacement of a working data folder by the shipped one: either the whole shipped tree
 * arrives or the old tree stays as it was. init builds a small shipped tree in a fresh temporary
 * folder for each case, and tree() turns a folder into a sorted list of names and contents, so
 * that two states compare in one step. Failures are provoked through the copy function and the
 * check that replaceTree accepts. Several cases also make sure that the helper folders used on the
 * way are gone.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/filehelpers.h"
#include "client/defaultdatarestore.h"

namespace {
// Creates the parent folders first, so a case can name a deep path directly. It returns false when
// the file cannot be opened or not all bytes are written.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be read apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below the folder, relative, sorted, with its bytes.
QStringList tree(const QString &folder)
{
    QStringList out;
    QList<QFileInfo> files;
    listFilesRecursive(folder, files);
    // One entry looks like "database/Trivane.db=db". Relative names make trees under different
    // roots comparable, and sorting removes the order in which the folder was listed.
    for (const QFileInfo &file : files)
        out << QDir(folder).relativeFilePath(file.filePath()) + "=" + QString::fromUtf8(read(file.filePath()));
    out.sort();
    return out;
}
} // namespace

class TstDefaultDataRestore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copiesIntoAMissingTarget();
    void replacesAnExistingTargetWhole();
    void failedCopyKeepsTheOldTree_data();
    void failedCopyKeepsTheOldTree();
    void noSourceChangesNothing();
    void linksAreNotFollowed();
    void oneTreeIsRefused_data();
    void oneTreeIsRefused();
    void refusedCopyKeepsTheOldTree();
    void readOnlyShippedFilesArriveWritable();

private:
    // Created in init and deleted in cleanup, which Qt Test also runs after a failed case, so the
    // folder on disk goes away with it.
    QTemporaryDir *m_dir = nullptr;
    QString m_source;
    QString m_target;
};

void TstDefaultDataRestore::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_source = DefaultDataRestore::dataFolder(m_dir->filePath("shipped"));
    // Only a path so far: nothing is created below "work", so a case starts without a target
    // unless it writes one.
    m_target = DefaultDataRestore::dataFolder(m_dir->filePath("work"));
    QCOMPARE(m_source, m_dir->filePath("shipped") + "/Resources/data");
    QVERIFY(write(m_source + "/database/Trivane.db", "db"));
    QVERIFY(write(m_source + "/assets/qss/trivane.qss", "qss"));
    QVERIFY(write(m_source + "/Project/config/en/main.json", "page"));
    // Directory listings leave out dot files unless asked for them, so this one shows whether the
    // copy includes them.
    QVERIFY(write(m_source + "/.hidden", "h"));
}

void TstDefaultDataRestore::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TstDefaultDataRestore::copiesIntoAMissingTarget()
{
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target));
    QCOMPARE(tree(m_target), tree(m_source));
    // Read directly, because the comparison above would also pass if the listing skipped hidden
    // files on both sides.
    QVERIFY(read(m_target + "/.hidden") == "h");
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::stagingFolder(m_target)));
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::retiredFolder(m_target)));
}

void TstDefaultDataRestore::replacesAnExistingTargetWhole()
{
    QVERIFY(write(m_target + "/database/Trivane.db", "old db"));
    QVERIFY(write(m_target + "/mine/notes.txt", "not shipped"));
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target));
    // Same names are replaced, never merged; what was not shipped is gone.
    QCOMPARE(tree(m_target), tree(m_source));
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::retiredFolder(m_target)));
}

void TstDefaultDataRestore::failedCopyKeepsTheOldTree_data()
{
    // Counts copy calls from 1. init writes four files, so 4 fails on the last one, when
    // everything else has been copied already.
    QTest::addColumn<int>("failAt");
    QTest::newRow("first file") << 1;
    QTest::newRow("third file") << 3;
    QTest::newRow("last file") << 4;
}

void TstDefaultDataRestore::failedCopyKeepsTheOldTree()
{
    QFETCH(int, failAt);
    QVERIFY(write(m_target + "/database/Trivane.db", "old db"));
    QVERIFY(write(m_target + "/mine/notes.txt", "kept"));
    const QStringList before = tree(m_target);
    int n = 0;
    // Copies normally until call number failAt, which reports failure without copying. With 3,
    // calls 1 and 2 copy and the third returns false; n then stays at 3, which shows that no
    // further file was tried.
    const bool ok = DefaultDataRestore::replaceTree(m_source, m_target, [&](const QString &from, const QString &to) {
        return ++n != failAt && copyFile(from, to);
    });
    QVERIFY(!ok);
    QCOMPARE(n, failAt);
    QCOMPARE(tree(m_target), before);
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::stagingFolder(m_target)));
    // A missing target stays missing.
    removeDir(m_target);
    n = 0;
    QVERIFY(!DefaultDataRestore::replaceTree(m_source, m_target, [&](const QString &from, const QString &to) {
        return ++n != failAt && copyFile(from, to);
    }));
    QVERIFY(!QFileInfo::exists(m_target));
}

void TstDefaultDataRestore::noSourceChangesNothing()
{
    QVERIFY(write(m_target + "/database/Trivane.db", "old db"));
    // The source path does not exist. That has to be noticed before the old tree is touched, or
    // the working folder would be lost with nothing to replace it.
    QVERIFY(!DefaultDataRestore::replaceTree(m_dir->filePath("none/Resources/data"), m_target));
    QCOMPARE(read(m_target + "/database/Trivane.db"), QByteArray("old db"));
}

void TstDefaultDataRestore::linksAreNotFollowed()
{
    QTemporaryDir outside;
    QVERIFY(write(outside.filePath("private/key.txt"), "secret"));
    // One link to a folder and one to a file, since a recursive copy could follow either of them.
    QVERIFY(QFile::link(outside.filePath("private"), m_source + "/linkdir"));
    QVERIFY(QFile::link(outside.filePath("private/key.txt"), m_source + "/linkfile"));
    // The old target holds a link out of it: removing the old tree removes
    // the link, never what it points to.
    QVERIFY(write(m_target + "/database/Trivane.db", "old db"));
    QVERIFY(QFile::link(outside.filePath("private"), m_target + "/elsewhere"));
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target));
    // exists() looks at what a link points to and isSymLink at the link itself. Both are asked, so
    // that a dangling link would not pass as absent.
    QVERIFY(!QFileInfo(m_target + "/linkdir").exists() && !QFileInfo(m_target + "/linkdir").isSymLink());
    QVERIFY(!QFileInfo(m_target + "/linkfile").exists() && !QFileInfo(m_target + "/linkfile").isSymLink());
    QCOMPARE(read(outside.filePath("private/key.txt")), QByteArray("secret"));
    // A target that is itself a link is replaced as a link.
    removeDir(m_target);
    QVERIFY(QFile::link(outside.filePath("private"), m_target));
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target));
    QVERIFY(!QFileInfo(m_target).isSymLink());
    QCOMPARE(read(outside.filePath("private/key.txt")), QByteArray("secret"));
}

void TstDefaultDataRestore::oneTreeIsRefused_data()
{
    // Each row names one tree in another way, or one tree inside the other. Replacing would then
    // remove the very files it copies from.
    QTest::addColumn<QString>("target"); // relative to the temporary folder
    QTest::addColumn<bool>("viaLink");   // the target path is a link to the source
    QTest::newRow("the same folder") << "shipped/Resources/data" << false;
    // No folder "x" exists, so the path has to be cleaned up as text to "shipped/Resources/data"
    // before it is compared.
    QTest::newRow("the same folder spelt apart") << "shipped/Resources/./x/../data" << false;
    QTest::newRow("the same folder through a link") << "work" << true;
    QTest::newRow("target inside the source") << "shipped/Resources/data/Resources/data" << false;
    QTest::newRow("source inside the target") << "shipped" << false;
}

void TstDefaultDataRestore::oneTreeIsRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, viaLink);
    if (viaLink)
        QVERIFY(QFile::link(m_source, m_dir->filePath(target)));
    // Takes in the whole "shipped" folder and not just the data below it, because the last row's
    // target is that folder itself.
    const QStringList before = tree(m_dir->filePath("shipped"));
    QVERIFY(DefaultDataRestore::overlapping(m_source, m_dir->filePath(target)));
    QVERIFY(!DefaultDataRestore::replaceTree(m_source, m_dir->filePath(target)));
    QCOMPARE(tree(m_dir->filePath("shipped")), before);
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::stagingFolder(m_dir->filePath(target))));
    // Side by side is not overlapping, also with a shared beginning of the name.
    QVERIFY(!DefaultDataRestore::overlapping(m_source, m_source + "2"));
    // Left out for the link row: there "work" leads to the source, so m_target, which lies below
    // "work", really is inside the source.
    if (!viaLink)
        QVERIFY(!DefaultDataRestore::overlapping(m_source, m_target));
}

void TstDefaultDataRestore::refusedCopyKeepsTheOldTree()
{
    QVERIFY(write(m_target + "/database/Trivane.db", "old db"));
    const QStringList before = tree(m_target);
    QStringList checked;
    // An empty copier leaves the copying to replaceTree. The check receives the folder of the
    // finished copy, and its false must stop the exchange.
    QVERIFY(!DefaultDataRestore::replaceTree(m_source, m_target, DefaultDataRestore::FileCopier(),
                                             [&](const QString &copied) {
                                                 checked = tree(copied);
                                                 return false;
                                             }));
    // The check saw the complete copy; the old tree stays.
    QCOMPARE(checked, tree(m_source));
    QCOMPARE(tree(m_target), before);
    QVERIFY(!QFileInfo::exists(DefaultDataRestore::stagingFolder(m_target)));
    // Repeats the call with a check that agrees, which shows that the refusal left nothing behind
    // to block a later restore.
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target, DefaultDataRestore::FileCopier(),
                                            [](const QString &) { return true; }));
    QCOMPARE(tree(m_target), tree(m_source));
}

void TstDefaultDataRestore::readOnlyShippedFilesArriveWritable()
{
    const QString db = m_source + "/database/Trivane.db";
    // Nobody may write the shipped file. A copy that took over these permissions would leave the
    // program with a database it cannot change.
    QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(DefaultDataRestore::replaceTree(m_source, m_target));
    QVERIFY(QFile::permissions(m_target + "/database/Trivane.db") & QFile::WriteOwner);
    // Only the copy gains the write permission; the shipped file must keep its own.
    QCOMPARE(QFile::permissions(db) & QFile::WriteOwner, QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(TstDefaultDataRestore)
#include "tst_defaultdatarestore.moc"
