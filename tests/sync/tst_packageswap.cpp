/*
 * Builds half-finished package installs on disk by hand, runs PackageSwap over them and compares
 * the folders with the expected outcome. Each test writes "old" files as the installed state and
 * "new" ones as the staged state, then makes the same renames an install would make up to some
 * point. Recovery is then called through one helper with the same arguments each time. Paths are
 * relative, and the tests reach the same files both through QFile and through the fixture's
 * folder, so the current directory has to be that folder while a test runs.
 */
#include <QtTest>

#include <QDir>
#include <QFile>

#include "sync/packageswap.h"
#include "tests/support/testdatabase.h"

using PackageSwap::Entry;
using PackageSwap::Kind;

namespace {

const QString kData = QStringLiteral("Resources/data");
const QString kConfigParent = QStringLiteral("Resources/data/Project/config");

QString abs(const QString &relative)
{
    return QFileInfo(relative).absoluteFilePath();
}

QStringList entriesIn(const QString &folder)
{
    // Hidden is needed because staging folders and swap markers start with a dot; without it a
    // leftover would go unnoticed. Sorting by name lets callers compare with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The crash cases: what a kill at each point of an install leaves is put
// right at the next start, to the old files or to the new ones, never a mix.
class TstPackageSwap : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db.reset(new TestDatabase);
        QVERIFY(m_db->isValid());
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(m_db->dir().writeFile(kData + "/" + name, "old"));
    }
    // Runs after each test and each data row, so the old fixture is gone before init() constructs
    // the next one.
    void cleanup() { m_db.reset(); }

    void killedBeforeTheManifestKeepsTheOldFiles()
    {
        stage(false);
        recover();
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(contents(), (QStringList{"old", "old", "old"}));
        QVERIFY(!QFileInfo::exists(kData + "/.package-1"));
    }

    void killedWhilePlacingCompletesTheNewFiles()
    {
        stage(true);
        // The first file was placed, its old one set aside, then the kill.
        const QString staging = kData + "/.package-1";
        QVERIFY(QFile::rename(kData + "/a.txt", staging + "/0.old"));
        QVERIFY(QFile::rename(staging + "/0", kData + "/a.txt"));
        // The second one's old file was set aside, the new one not yet placed.
        QVERIFY(QFile::rename(kData + "/b.txt", staging + "/1.old"));
        // Recovery meets all three states at once: a.txt is done, b.txt is missing with its new
        // content still in "1", and c.txt is untouched with "2" waiting.
        recover();
        QCOMPARE(contents(), (QStringList{"new", "new", "new"}));
        QVERIFY(!QFileInfo::exists(staging));
    }

    void aFailureWhilePlacingPutsBackWhatWasPlaced()
    {
        stage(true);
        // A folder where the last file goes.
        QVERIFY(QFile::remove(kData + "/c.txt"));
        QVERIFY(QDir().mkpath(kData + "/c.txt/inside"));
        QStringList failed;
        // Called directly instead of through recover(), so that the result and the list of failed
        // targets can be checked.
        QVERIFY(!PackageSwap::apply(abs(kData + "/.package-1"), PackageSwap::Databases{}, true, &failed));
        QCOMPARE(failed, QStringList{abs(kData + "/c.txt")});
        QCOMPARE(m_db->dir().readFile(kData + "/a.txt"), QByteArray("old"));
        QCOMPARE(m_db->dir().readFile(kData + "/b.txt"), QByteArray("old"));
        QVERIFY(QFileInfo(kData + "/c.txt/inside").isDir());
    }

    // The language folder's two renames.
    void interruptedFolderSwap_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<bool>("stagingThere");
        QTest::addColumn<QString>("result");
        QTest::newRow("before the first rename") << true << true << "old";
        QTest::newRow("between the renames") << false << true << "new";
        QTest::newRow("after both renames") << true << false << "new";
    }

    void interruptedFolderSwap()
    {
        QFETCH(bool, folderThere);
        QFETCH(bool, stagingThere);
        QFETCH(QString, result);
        const QString folder = kConfigParent + "/zh_cn";
        const QString staging = kConfigParent + "/.zh_cn.package-1";
        const QString old = kConfigParent + "/.zh_cn.old-1";
        QVERIFY(m_db->dir().writeFile(folder + "/page.json", "old"));
        QVERIFY(m_db->dir().writeFile(staging + "/page.json", "new"));
        // The set-aside folder exists, still empty, before the first rename. The marker written
        // next names the staged folder on its first line and this one on its second.
        QVERIFY(QDir().mkpath(old));
        QVERIFY(m_db->dir().writeFile(kConfigParent + "/.zh_cn.swap", (abs(staging) + "\n" + abs(old) + "\n").toUtf8()));
        if (!folderThere) {
            // QFile::rename does not overwrite, so the empty folder has to make way first. A row
            // with both flags false would fail at the second rmdir, since the set-aside folder
            // would then hold page.json.
            QVERIFY(QDir().rmdir(old));
            QVERIFY(QFile::rename(folder, old));
        }
        if (!stagingThere) {
            QVERIFY(QDir().rmdir(old));
            QVERIFY(QFile::rename(folder, old));
            QVERIFY(QFile::rename(staging, folder));
        }
        recover();
        QCOMPARE(QString::fromUtf8(m_db->dir().readFile(folder + "/page.json")), result);
        QCOMPARE(entriesIn(kConfigParent), QStringList{"zh_cn"});
    }

    void leftOversAreRemoved()
    {
        QVERIFY(m_db->dir().writeFile(kConfigParent + "/.en.package-9/x.json", "x"));
        // A kill while the swap's marker was being written: the marker's
        // first copy, the staged folder and the fresh folder for the old one.
        QVERIFY(m_db->dir().writeFile(kConfigParent + "/.zh_cn.swap.new", abs(kConfigParent).toUtf8()));
        QVERIFY(m_db->dir().writeFile(kConfigParent + "/.zh_cn.package-3/p.json", "new"));
        QVERIFY(QDir().mkpath(kConfigParent + "/.zh_cn.old-3"));
        QVERIFY(m_db->dir().writeFile(kConfigParent + "/en/keep.json", "keep"));
        for (const char *name : {"Trivane.db.package-ab12", "Trivane.db.incoming.cd34", "db_temp.db", "Trivane_bak.db.new"})
            QVERIFY(m_db->dir().writeFile(kData + "/database/" + name, "half"));
        const QByteArray db = m_db->fileBytes();
        recover();
        // No zh_cn appears: with only ".zh_cn.swap.new" present, the staged folder is deleted, not
        // moved into place.
        QCOMPARE(entriesIn(kConfigParent), QStringList{"en"});
        QCOMPARE(m_db->dir().readFile(kConfigParent + "/en/keep.json"), QByteArray("keep"));
        QCOMPARE(entriesIn(kData + "/database"), (QStringList{"Trivane.db", "Trivane_Log.db"}));
        QCOMPARE(m_db->fileBytes(), db);
    }

private:
    // Files staged in ".package-1" under the data folder, manifest or not.
    void stage(bool withManifest)
    {
        const QString staging = kData + "/.package-1";
        QVector<Entry> entries;
        int i = 0;
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            // Staged files are named by index, and the entry ties that name to its target: "1"
            // goes to b.txt. A QVERIFY that fails here leaves only this helper, and the calling
            // test carries on, marked as failed.
            QVERIFY(m_db->dir().writeFile(staging + "/" + QString::number(i), "new"));
            entries.append(Entry{Kind::File, QString::number(i), abs(kData + "/" + name)});
            ++i;
        }
        if (withManifest)
            QVERIFY(PackageSwap::commit(abs(staging), entries, nullptr));
    }

    QStringList contents()
    {
        QStringList out;
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            out << QString::fromUtf8(m_db->dir().readFile(kData + "/" + name));
        return out;
    }

    void recover()
    {
        // Absolute paths, in the same form as those stage() puts in the manifest and
        // interruptedFolderSwap() in the marker.
        PackageSwap::recover({abs(kData)}, abs(kConfigParent), PackageSwap::Databases{abs(kData + "/database/Trivane.db"), QString()});
    }

    std::unique_ptr<TestDatabase> m_db;
};

QTEST_GUILESS_MAIN(TstPackageSwap)
#include "tst_packageswap.moc"
