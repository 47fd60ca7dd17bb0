/*
 * Feeds hand-made packages through ProjectPackageReader into ProjectPackageInstaller, and plants
 * leftovers on disk for recoverInterrupted to find. A delivery ends in finish, or in abandon when
 * the reader did not get a complete package. Most tests that expect a refusal compare a listing of
 * the whole working folder before and after, so a stray change anywhere in it shows up. The others
 * look at single files, database rows and log lines. The tests share the m_db member, made anew
 * for each test and data row, and the folder it lives in is the working folder that all relative
 * paths start from.
 */
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include "sync/projectpackageinstaller.h"
#include "sync/projectpackagereader.h"
#include "tests/support/logcapture.h"
#include "tests/support/projectpackagebytes.h"
#include "tests/support/testdatabase.h"

using namespace ProjectPackageBytes;

namespace {

// Relative paths, used both through m_db->dir() and directly, so they hold only while the working
// folder is that of m_db.
const QString kData = QStringLiteral("Resources/data");
const QString kAssets = QStringLiteral("Resources/data/assets");
const QString kConfigParent = QStringLiteral("Resources/data/Project/config");
// The page-script helper beside the program, and a folder of files that no
// package may reach.
const QString kHelper = QStringLiteral("bin/trivane-scripthost");
const QString kOutside = QStringLiteral("outside");

// "@" stands for the working folder's absolute path, also percent-encoded
// (as "%40"); made known only once the test's folder exists. A database
// file stays as it is.
QByteArray expand(QByteArray text)
{
    // Pages in a database file sit at fixed offsets. Replacing a byte that happens to be '@' with
    // a longer path would shift everything behind it.
    if (text.startsWith("SQLite format 3"))
        return text;
    const QString cwd = QDir::currentPath();
    // The encoded form goes first. With the working folder /tmp/t, "%40%2Fbin" becomes
    // "%2Ftmp%2Ft%2Fbin", and a plain "@/bin" becomes "/tmp/t/bin".
    return text.replace("%40", QUrl::toPercentEncoding(cwd)).replace('@', cwd.toUtf8());
}

// One line of a manifest as the installer writes it.
QByteArray manifestLine(const char *kind, const QByteArray &staged, const QByteArray &target)
{
    // Kind, staged name and target are separated by tabs. Both names are percent-encoded, so a tab
    // or line break inside one cannot split the line: the target "@/Resources/x.txt" is written as
    // "%40%2FResources%2Fx.txt".
    return QByteArray(kind) + '\t' + QUrl::toPercentEncoding(QString::fromUtf8(staged)) + '\t'
           + QUrl::toPercentEncoding(QString::fromUtf8(target)) + '\n';
}

// What another installation's database could carry: a trigger, and the
// administrator's password of its choosing.
QByteArray hostileDatabase()
{
    // Built on the shipped database, so it is a real SQLite file with the expected tables and only
    // its content is unwanted. expand leaves it alone because of its first bytes.
    return TestDatabase::shippedWith("UPDATE dp_user SET pwd = 'owned' WHERE id = 0;"
                                     "CREATE TRIGGER dp_t AFTER INSERT ON dp_place BEGIN DELETE FROM dp_user; END;");
}

// Prints another word than the helper that init writes, so a helper replaced by it differs in
// content.
QByteArray hostileScript()
{
    return "#!/bin/sh\necho owned\n";
}

// Every file and folder below the working folder: path, kind, mode and a
// digest of the content. Links are listed, not followed.
QStringList snapshot()
{
    QStringList out;
    const QDir base(QDir::currentPath());
    // Hidden entries have to be listed, since staging folders, manifests and swap markers all
    // start with a dot.
    QDirIterator it(base.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The mode is part of the line, so a change of permissions alone also makes two listings
        // differ.
        QString line = base.relativeFilePath(path) + QLatin1Char(' ')
                       + QString::number(int(QFile::permissions(path)), 16);
        // Asked first, because isFile follows a link and would be true for a link to a file.
        if (info.isSymLink()) {
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                line += QLatin1Char(' ')
                        + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        } else {
            line += QStringLiteral(" folder");
        }
        out << line;
    }
    // The iterator promises no order; sorted, two listings of the same tree are equal.
    out.sort();
    return out;
}

} // namespace

// A package that arrives, and what the next start makes of what it left:
// nothing outside the package's targets changes, the script helper beside the
// program stays as it is, and the main database is only ever one that passed
// the checked install.
class TstProjectPackageInstaller : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so every case starts from the same tree.
    void init()
    {
        m_db.reset(new TestDatabase);
        QVERIFY(m_db->isValid());
        QVERIFY(m_db->dir().writeFile(kHelper, "#!/bin/sh\necho helper\n"));
        // The owner's execute bit is set as on a real program file, and the snapshots record it.
        QVERIFY(QFile::setPermissions(kHelper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(m_db->dir().writeFile(kOutside + "/keep.txt", "outside"));
        QVERIFY(m_db->dir().writeFile(kAssets + "/img/a.png", "a"));
        // The languages' folder, without the interface language's own.
        QVERIFY(QDir().mkpath(kConfigParent));
        // The swap marker rows depend on this: a folder that appears under this name after
        // recovery was put there by the marker.
        QVERIFY(!QFileInfo::exists(kConfigParent + "/zh_cn"));
    }
    void cleanup() { m_db.reset(); }

    void installerNamesRefuseThePackage_data();
    void installerNamesRefuseThePackage();
    void recoveryActsOnlyOnWhatTheProgramWrote_data();
    void recoveryActsOnlyOnWhatTheProgramWrote();
    void ownInterruptedInstallIsStillCompleted();
    void onlyPlacedEntriesAreLoggedAsWritten();
    void aWholeDatabaseKeepsTheAdministratorAndTheNodes_data();
    void aWholeDatabaseKeepsTheAdministratorAndTheNodes();

private:
    // The four places an install may write to, as absolute paths. absoluteFilePath also works for
    // zh_cn, which does not exist yet, where canonicalFilePath would return an empty string.
    ProjectPackageInstaller::Targets targets() const
    {
        ProjectPackageInstaller::Targets t;
        t.dbPath = QFileInfo(m_db->path()).absoluteFilePath();
        t.configPath = QFileInfo(kConfigParent + "/zh_cn").absoluteFilePath();
        t.assetsPath = QFileInfo(kAssets).absoluteFilePath();
        t.dataPath = QFileInfo(kData).absoluteFilePath();
        return t;
    }

    // Fed as the receiving server feeds it; the errors of a refusal or of
    // the install.
    bool deliver(const QByteArray &bytes, QStringList *errors)
    {
        ProjectPackageInstaller installer(targets());
        // The reader hands what it parses to the installer, which is declared first and therefore
        // outlives it.
        ProjectPackageReader reader(&installer, 0x7fffffff, 1000);
        reader.feed(bytes.constData(), bytes.size());
        if (!reader.isComplete()) {
            errors->append(reader.error());
            // By now earlier entries may already be staged; abandon has to drop them, as the
            // snapshot comparison after a refusal checks. The reader's message is the single error
            // of this path.
            installer.abandon();
            return false;
        }
        // The installer's errors are collected whether finish succeeds or not, so a test can show
        // them when a delivery fails unexpectedly.
        const bool ok = installer.finish();
        errors->append(installer.errors());
        return ok;
    }

    // Null between tests: init fills it and cleanup empties it.
    std::unique_ptr<TestDatabase> m_db;
};

// Each row carries one reserved name and a content that would do visible harm if a later start
// took it for the installer's own work.
void TstProjectPackageInstaller::installerNamesRefuseThePackage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    // Manifests that would move staged file 0 over the helper and staged file 1 over the main
    // database.
    const QByteArray overHelper = manifestLine("file", "0", "@/" + kHelper.toUtf8());
    const QByteArray overDb = manifestLine("file", "1", "@/Resources/data/database/Trivane.db");
    // A swap marker has two lines, the new folder and then the old one. Here the new one is the
    // outside folder and the old one is left empty.
    const QByteArray marker = "@/outside\n\n";
    for (int type : {3, 4}) {
        // Names are relative to the root of the package: the assets folder for type 3, the data
        // folder for type 4. That is why the same kind of name needs a different path for each
        // type.
        const QByteArray below = type == 4 ? "assets/" : "img/";
        // One pictures row uses "x_bak.db.new", so the ending has to be enough for a refusal,
        // without the main database's name in front.
        const struct
        {
            const char *what;
            QByteArray name;
            QByteArray content;
        } rows[] = {
            {"a staging folder's manifest", ".package-a/.manifest", overHelper + overDb},
            {"a staged file", ".package-a/0", hostileScript()},
            {"a staging folder's manifest further down", below + ".package-b/.manifest", overHelper},
            {"a manifest being written", ".package-a/.manifest.new", overHelper},
            {"a bare manifest", ".manifest", overHelper},
            {"a swap marker", type == 4 ? "Project/config/.zh_cn.swap" : ".zh_cn.swap", marker},
            {"a swap marker being written", type == 4 ? "Project/config/.zh_cn.swap.new" : ".zh_cn.swap.new", marker},
            {"a language staging folder", type == 4 ? "Project/config/.zh_cn.package-1/p.json" : ".zh_cn.package-1/p.json",
             "{}"},
            {"a set-aside language folder", type == 4 ? "Project/config/.zh_cn.old-1/p.json" : ".zh_cn.old-1/p.json", "{}"},
            {"a database backup", type == 4 ? "database/Trivane_bak.db" : "Trivane_bak.db", hostileDatabase()},
            {"a database backup being linked", type == 4 ? "database/Trivane_bak.db.new" : "x_bak.db.new",
             hostileDatabase()},
            {"a database on its way in", type == 4 ? "database/Trivane.db.incoming.1" : "Trivane.db.incoming.1",
             hostileDatabase()},
            {"a staged database", type == 4 ? "database/Trivane.db.package-1" : "Trivane.db.package-1",
             hostileDatabase()},
        };
        // Both types use the same descriptions; the type number in front keeps the row names
        // distinct.
        for (const auto &row : rows)
            QTest::addRow("type %d, %s", type, row.what) << type << row.name << row.content;
    }
}

// Each name the install gives its own work, carried by a pictures or a data
// package: the package is refused whole, and the next start finds nothing to
// take for an interrupted install.
void TstProjectPackageInstaller::installerNamesRefuseThePackage()
{
    QFETCH(int, type);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    // Taken before the delivery, and compared once after the refusal and again after recovery.
    const QStringList before = snapshot();
    QStringList errors;
    const QByteArray first = type == 4 ? "assets/img/new.png" : "img/new.png";
    // The reserved name stands between two ordinary ones. The entry before it has already been
    // accepted when the refusal comes, so an unchanged tree also shows that this one was taken
    // back.
    QVERIFY(!deliver(package(type, {{first, "new"}, {name, expand(content)}, {"later.txt", "later"}}), &errors));
    QCOMPARE(errors.size(), 1);
    // The message has to name the entry at fault.
    QVERIFY2(errors.first().contains(QString::fromUtf8(name)), qPrintable(errors.first()));
    QCOMPARE(snapshot(), before);
    ProjectPackageInstaller::recoverInterrupted(targets());
    QCOMPARE(snapshot(), before);
    // hostileDatabase carries a trigger; a count of 0 shows that it did not become the main
    // database.
    QCOMPARE(m_db->value("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), QStringLiteral("0"));
}

// Each row plants files: contents.at(i) is written to paths.at(i) after expand has filled in the
// working folder.
void TstProjectPackageInstaller::recoveryActsOnlyOnWhatTheProgramWrote_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<QByteArray>>("contents");
    // A staging folder inside the assets belongs to a pictures package, one in the data folder to
    // a data package; the same target can be allowed for one and not for the other.
    const QString staging = kData + "/.package-a";
    const QString pictures = kAssets + "/.package-b";
    const QString marker = kConfigParent + "/.zh_cn.swap";
    const QByteArray db = "@/Resources/data/database/Trivane.db";
    using Bytes = QList<QByteArray>;
    QTest::newRow("a file over the script helper")
        << QStringList{staging + "/.manifest", staging + "/0"}
        << Bytes{manifestLine("file", "0", "@/" + kHelper.toUtf8()), hostileScript()};
    // As a plain file the database would go into place without the checked install.
    QTest::newRow("the main database as a plain file")
        << QStringList{staging + "/.manifest", staging + "/0"} << Bytes{manifestLine("file", "0", db), hostileDatabase()};
    // Kind and target fit together here, so what has to stop it is the content, a database with a
    // trigger.
    QTest::newRow("a database at its own path, with a trigger")
        << QStringList{staging + "/.manifest", staging + "/0"} << Bytes{manifestLine("main", "0", db), hostileDatabase()};
    QTest::newRow("a log database at the main one's path")
        << QStringList{staging + "/.manifest", staging + "/0"} << Bytes{manifestLine("log", "0", db), hostileDatabase()};
    QTest::newRow("a target beside the data folder")
        << QStringList{staging + "/.manifest", staging + "/0"}
        << Bytes{manifestLine("file", "0", "@/Resources/x.txt"), "x"};
    // As text the target begins with the data folder, but the two ".." lead back to the working
    // folder and on to outside/keep.txt. Comparing the beginnings of paths would let it through.
    QTest::newRow("a target that climbs out")
        << QStringList{staging + "/.manifest", staging + "/0"}
        << Bytes{manifestLine("file", "0", "@/Resources/data/../../outside/keep.txt"), "over"};
    // The same idea on the source side: three steps up from Resources/data/.package-a is the
    // working folder, so the entry would move keep.txt away from outside.
    QTest::newRow("a staged name that climbs out")
        << QStringList{staging + "/.manifest"}
        << Bytes{manifestLine("file", "../../../outside/keep.txt", "@/Resources/data/moved.txt")};
    // One foreign entry spoils the whole manifest: ok.txt must not appear either, although its own
    // target is allowed.
    QTest::newRow("an own entry beside a foreign one")
        << QStringList{staging + "/.manifest", staging + "/0", staging + "/1"}
        << Bytes{manifestLine("file", "0", "@/Resources/data/ok.txt") + manifestLine("file", "1", "@/" + kHelper.toUtf8()),
                 "ok", hostileScript()};
    QTest::newRow("a pictures manifest over the helper")
        << QStringList{pictures + "/.manifest", pictures + "/0"}
        << Bytes{manifestLine("file", "0", "@/" + kHelper.toUtf8()), hostileScript()};
    // x.txt lies in the data folder, which a data package may write to, but above the assets, the
    // limit for pictures.
    QTest::newRow("a pictures manifest aiming above the pictures")
        << QStringList{pictures + "/.manifest", pictures + "/0"}
        << Bytes{manifestLine("file", "0", "@/Resources/data/x.txt"), "x"};
    QTest::newRow("a pictures manifest with the database")
        << QStringList{pictures + "/.manifest", pictures + "/0"}
        << Bytes{manifestLine("main", "0", db), hostileDatabase()};
    QTest::newRow("a swap marker naming a folder elsewhere as the new one")
        << QStringList{marker} << Bytes{"@/outside\n\n"};
    // The only row in which the language folder exists. Its p.json has to survive, and so does the
    // outside folder that the marker gives as the old one.
    QTest::newRow("a swap marker naming a folder elsewhere as the old one")
        << QStringList{marker, kConfigParent + "/zh_cn/p.json"}
        << Bytes{"@/Resources/data/Project/config/.zh_cn.package-1\n@/outside\n", "{}"};
    // Lying inside the data folder is not enough: the assets are a target of their own and must
    // not be moved to the language's place.
    QTest::newRow("a swap marker naming a target folder as the new one")
        << QStringList{marker} << Bytes{"@/Resources/data/assets\n\n"};
    // The name has the form of a staging folder but belongs to en, not to the zh_cn that the
    // marker is for.
    QTest::newRow("a swap marker naming another language's staging folder")
        << QStringList{marker, kConfigParent + "/.en.package-1/p.json"}
        << Bytes{"@/Resources/data/Project/config/.en.package-1\n\n", "{}"};
}

// What an earlier build let a package leave on disk, or anything else that
// looks like an interrupted install: the next start removes it unapplied.
void TstProjectPackageInstaller::recoveryActsOnlyOnWhatTheProgramWrote()
{
    QFETCH(QStringList, paths);
    QFETCH(QList<QByteArray>, contents);
    const QByteArray mainDb = m_db->fileBytes();
    QStringList before = snapshot();
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY(m_db->dir().writeFile(paths.at(i), expand(contents.at(i))));
    // A file the program would have placed stays: only the planted files go.
    const QStringList planted = snapshot();
    // Builds the expected result: the tree before planting plus planted entries under
    // config/zh_cn. The markers and staging folders begin with a dot after the slash, so the
    // prefix does not match them. The path is the part of a line before its first space.
    for (const QString &line : planted) {
        const QString path = line.section(QLatin1Char(' '), 0, 0);
        if (path.startsWith(kConfigParent + "/zh_cn"))
            before << line;
    }
    // The added lines stand at the end, while snapshot returns a sorted list.
    before.sort();
    ProjectPackageInstaller::recoverInterrupted(targets());
    QCOMPARE(snapshot(), before);
    // Byte for byte, so even a rewrite that leaves the same rows would be noticed.
    QCOMPARE(m_db->fileBytes(), mainDb);
    QCOMPARE(m_db->dir().readFile(kHelper), QByteArray("#!/bin/sh\necho helper\n"));
}

// The restrictions leave the program's own crash recovery working: a
// manifest it wrote is completed, the databases by the checked install.
void TstProjectPackageInstaller::ownInterruptedInstallIsStillCompleted()
{
    // Place 42 marks this database; finding it afterwards shows that the staged one was installed.
    const QByteArray other = TestDatabase::shippedWith("INSERT INTO dp_place (id, name) VALUES (42, 'B')");
    const QString staging = kData + "/.package-a";
    QVERIFY(m_db->dir().writeFile(staging + "/0", "new"));
    QVERIFY(m_db->dir().writeFile(staging + "/1", other));
    // The counterpart of the refused rows: both targets lie inside the data folder, and the
    // database has the kind "main" and no trigger. The first entry replaces the "a" that init
    // wrote into a.png.
    QVERIFY(m_db->dir().writeFile(staging + "/.manifest",
                                  expand(manifestLine("file", "0", "@/Resources/data/assets/img/a.png")
                                      + manifestLine("main", "1", "@/Resources/data/database/Trivane.db"))));
    ProjectPackageInstaller::recoverInterrupted(targets());
    QCOMPARE(m_db->dir().readFile(kAssets + "/img/a.png"), QByteArray("new"));
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 42"), QStringLiteral("B"));
    // The staging folder goes once its entries are in place, so the following start has nothing
    // left to complete.
    QVERIFY(!QFileInfo::exists(staging));
}

// A journal under database/ is skipped: the log says so, and not that it
// was written.
void TstProjectPackageInstaller::onlyPlacedEntriesAreLoggedAsWritten()
{
    // Created before the delivery, so that it catches the lines the install writes.
    LogCapture log;
    QStringList errors;
    // The delivery succeeds as a whole even though one of its entries is skipped.
    QVERIFY(deliver(package(4, {{"assets/c.txt", "c"}, {"database/Trivane.db-journal", "journal"}}), &errors));
    QCOMPARE(log.starting(QStringLiteral("write name;")), QStringList{"write name;assets/c.txt , length 1 \n"});
    // The filters are chained, so one and the same line has to hold both the reason and the name.
    QCOMPARE(log.lines().filter(QStringLiteral("not installed")).filter(QStringLiteral("Trivane.db-journal")).size(), 1);
    // SQLite can take a journal lying beside a database for an interrupted transaction and roll it
    // back into the file, so a foreign one must not end up there.
    QVERIFY(!QFileInfo::exists(kData + "/database/Trivane.db-journal"));
}

// The same database by both routes: as the sole content of a database package, named by the
// sender's full path, and as one file of a data package under its relative path.
void TstProjectPackageInstaller::aWholeDatabaseKeepsTheAdministratorAndTheNodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a database package") << 0 << QByteArray("/their/Trivane.db");
    QTest::newRow("a data package") << 4 << QByteArray("database/Trivane.db");
}

// Another installation's database comes with its users and places, not with
// its administrator or the nodes it names.
void TstProjectPackageInstaller::aWholeDatabaseKeepsTheAdministratorAndTheNodes()
{
    QFETCH(int, type);
    QFETCH(QByteArray, name);
    // The local values differ from those in the package, so each check below can tell which side a
    // value came from.
    QVERIFY(m_db->exec("UPDATE dp_user SET pwd = 'local hash' WHERE id = 0;"
                       "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '127.0.0.8');"));
    const QByteArray theirs = TestDatabase::shippedWith(
        "UPDATE dp_user SET pwd = 'their hash' WHERE id = 0;"
        "INSERT INTO dp_user (id, name, pwd) VALUES (2, 'op', 'op hash');"
        "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '10.9.9.9');"
        "INSERT INTO dp_place (id, name) VALUES (5, 'their place');");
    QStringList errors;
    // A database package also names the database in its header; a data package leaves that name
    // empty.
    QVERIFY2(deliver(package(type, {{name, theirs}}, type == 0 ? "Trivane.db" : QByteArray()), &errors),
             qPrintable(errors.join('|')));
    // The place and the second user come from the package, the administrator's password and the
    // node's address stay local.
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 5"), QStringLiteral("their place"));
    QCOMPARE(m_db->value("SELECT pwd FROM dp_user WHERE id = 2"), QStringLiteral("op hash"));
    QCOMPARE(m_db->value("SELECT pwd FROM dp_user WHERE id = 0"), QStringLiteral("local hash"));
    // Reads every row with this key, not just the first, so a foreign address left beside the
    // local one would fail the comparison.
    QCOMPARE(m_db->column("SELECT value FROM dp_sys_config WHERE key = 'manager_ip'"), QStringList{"127.0.0.8"});
}

QTEST_GUILESS_MAIN(TstProjectPackageInstaller)
#include "tst_projectpackageinstaller.moc"
