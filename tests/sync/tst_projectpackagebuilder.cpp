/*
 * Builds packages from small folder trees and databases, then reads them back through
 * ProjectPackageReader into a recording sink, so names, contents and header are checked as a
 * receiver would get them. Cases that must fail are checked by their result code and by what is
 * left on disk. Most tests call build once; the last one calls prepare and writeEntries separately
 * to change files between the two. A database path, work folder or running flag is set on the
 * builder before packing starts. Each test has its own folder, so the tests share no files.
 */
#include <QtTest>

#include <QDir>
#include <QFile>

#include "db/databaseinstaller.h"
#include "sync/projectpackagebuilder.h"
#include "sync/projectpackagecodec.h"
#include "sync/projectpackagereader.h"
#include "tests/support/recordingpackagesink.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testworkdir.h"

using R = ProjectPackageBuilder::Result;
// Makes the enum usable as a column of the test table, in addColumn and QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ProjectPackageBuilder::Result)

namespace {

// Reads a package file back; false when it does not read whole.
bool readPackage(const QString &path, RecordingPackageSink *sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    ProjectPackageReader reader(sink, 0x7fffffff, 100000);
    // feed returns how many bytes it took: fewer than given means a refusal or bytes left over.
    // isComplete then rules out a package that ends too early.
    return reader.feed(bytes.constData(), bytes.size()) == bytes.size() && reader.isComplete();
}

} // namespace

class TstProjectPackageBuilder : public QObject
{
    Q_OBJECT
private slots:
    void picturesTree();
    void configFolderWithoutSubFolders();
    void databaseSnapshot();
    void dataFolderPacksTheDatabaseAsASnapshot();
    void refused_data();
    void refused();
    void stopEndsPacking();
    void fileChangedAfterListing();
};

// Checks the order of the entries, that names starting with a dot stay out, and the sizes in the
// header.
void TstProjectPackageBuilder::picturesTree()
{
    TestWorkDir dir;
    // One 256 x 144 picture with 4:2:0 planes: 36864 bytes of brightness and half as much colour,
    // 55296 in all.
    const QByteArray yuv(256 * 144 * 3 / 2, char(0x10));
    QVERIFY(dir.writeFile("assets/img/yuv/noinput.yuv", yuv));
    QVERIFY(dir.writeFile("assets/img/B.png", "BB"));
    QVERIFY(dir.writeFile("assets/img/a.png", "a"));
    QVERIFY(dir.writeFile("assets/top.txt", "top\n"));
    QVERIFY(dir.writeFile("assets/.hidden", "secret"));
    QVERIFY(dir.writeFile("assets/.git/config", "x"));

    ProjectPackageBuilder builder(ProjectPackageCodec::kTypePictures, dir.filePath("assets"));
    const QString package = dir.filePath("picture.bin");
    QCOMPARE(builder.build(package), R::Ok);
    RecordingPackageSink sink;
    QVERIFY(readPackage(package, &sink));
    // A folder's subfolders come before its own files, so img/yuv precedes img/a.png and top.txt
    // is last. Case is ignored in sorting: a.png stands before B.png.
    QCOMPARE(sink.plainNames, (QStringList{"img/yuv/noinput.yuv", "img/a.png", "img/B.png", "top.txt"}));
    QCOMPARE(sink.data, (QList<QByteArray>{yuv, "a", "BB", "top\n"}));
    // A literal instead of the constant, so a changed type number is noticed here.
    QCOMPARE(sink.header.type, 3);
    QCOMPARE(sink.header.fileCount, 4);
    QCOMPARE(sink.header.name, QByteArray());
    // Each entry costs a head of 72 bytes besides its content: 288 + 55296 + 7 = 55591. The
    // package file adds the 76 bytes of its own header, 55667 in all.
    QCOMPARE(qint64(sink.header.packetSize), qint64(4 * 72 + yuv.size() + 1 + 2 + 4));
    QCOMPARE(QFileInfo(package).size(), qint64(76 + sink.header.packetSize));
    QCOMPARE(builder.packedCount(), 4);
}

// A config package takes the files directly in the folder, so sub/c.json is left out, and its
// header carries the folder's last name, zh_cn.
void TstProjectPackageBuilder::configFolderWithoutSubFolders()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("config/zh_cn/b.json", "{}"));
    QVERIFY(dir.writeFile("config/zh_cn/A.json", "[]"));
    QVERIFY(dir.writeFile("config/zh_cn/sub/c.json", "c"));
    ProjectPackageBuilder builder(ProjectPackageCodec::kTypeConfig, dir.filePath("config/zh_cn"));
    QCOMPARE(builder.build(dir.filePath("config.bin")), R::Ok);
    RecordingPackageSink sink;
    QVERIFY(readPackage(dir.filePath("config.bin"), &sink));
    QCOMPARE(sink.plainNames, (QStringList{"A.json", "b.json"}));
    QCOMPARE(sink.header.name, QByteArray("zh_cn"));
    QCOMPARE(sink.header.type, 2);
}

// The database is packed from a snapshot made in the work folder, which has to be empty again
// afterwards.
void TstProjectPackageBuilder::databaseSnapshot()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (7, 'hall', 1, 0, 0)"));
    QVERIFY(QDir().mkpath(db.dir().filePath("work")));
    ProjectPackageBuilder builder(ProjectPackageCodec::kTypeDatabase, db.path());
    builder.setDatabasePath(db.path());
    builder.setWorkFolder(db.dir().filePath("work"));
    const QString package = db.dir().filePath("db.bin");
    QCOMPARE(builder.build(package), R::Ok);
    RecordingPackageSink sink;
    QVERIFY(readPackage(package, &sink));
    QCOMPARE(sink.header.name, QByteArray("Trivane.db"));
    QCOMPARE(sink.header.fileCount, 1);
    // The limit of 63 counts UTF-8 bytes, and the length of the temporary folder's path depends on
    // the machine, so either outcome can be the right one.
    const QString absolute = QFileInfo(db.path()).absoluteFilePath();
    // The sender's path when it fits, else the file's name.
    QCOMPARE(sink.plainNames.first(), absolute.toUtf8().size() <= 63 ? absolute : QStringLiteral("Trivane.db"));
    // The snapshot is a database of its own holding the row, and is gone.
    QVERIFY(QDir(db.dir().filePath("work")).isEmpty());
    // The recorded bytes are written out as a file of their own and put through the installer's
    // check, which shows that the snapshot arrived as a usable database.
    QVERIFY(db.dir().writeFile("copy.db", sink.data.first()));
    QVERIFY(DatabaseInstaller::check(db.dir().filePath("copy.db")));

    // No database: nothing to pack.
    ProjectPackageBuilder none(ProjectPackageCodec::kTypeDatabase, db.dir().filePath("missing.db"));
    none.setWorkFolder(db.dir().filePath("work"));
    QCOMPARE(none.build(db.dir().filePath("none.bin")), R::Empty);
    QVERIFY(!QFile::exists(db.dir().filePath("none.bin")));
}

// A data package walks the whole data folder, leaves out working files by their names, and takes
// in the main database under its relative name.
void TstProjectPackageBuilder::dataFolderPacksTheDatabaseAsASnapshot()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // What the program keeps beside its files, or a crash left: not packed.
    const QStringList transient = {"database/Trivane.db-journal", "database/Trivane_bak.db",
                                   "database/Trivane_Log.db-wal", "database/db_temp.db",
                                   "database/Trivane.db.incoming.x1", "database/Trivane.db.package-x2",
                                   "assets/.package-x3/0", "Project/config/.zh_cn.package-x4/a.json",
                                   "Project/config/.zh_cn.old-x5/a.json", "Project/config/.zh_cn.swap"};
    for (const QString &name : transient)
        QVERIFY(db.dir().writeFile("Resources/data/" + name, QByteArray()));
    QVERIFY(db.dir().writeFile("Resources/data/assets/a.txt", "a"));
    // A name close to the excluded ones that has to be kept: "backup" in a file name is no reason
    // to skip it.
    QVERIFY(db.dir().writeFile("Resources/data/assets/backup-notes.txt", "kept"));
    QVERIFY(QDir().mkpath(db.dir().filePath("work")));
    ProjectPackageBuilder builder(ProjectPackageCodec::kTypeData, db.dir().filePath("Resources/data"));
    builder.setDatabasePath(db.path());
    builder.setWorkFolder(db.dir().filePath("work"));
    QCOMPARE(builder.build(db.dir().filePath("all.bin")), R::Ok);
    RecordingPackageSink sink;
    QVERIFY(readPackage(db.dir().filePath("all.bin"), &sink));
    QVERIFY(sink.plainNames.contains("assets/a.txt"));
    QVERIFY(sink.plainNames.contains("assets/backup-notes.txt"));
    QVERIFY(sink.plainNames.contains("database/Trivane_Log.db"));
    for (const QString &name : transient)
        QVERIFY2(!sink.plainNames.contains(name), qPrintable(name));
    // Names and contents are recorded in step, so the index of the name also finds the bytes. It
    // is -1 when the name is missing, hence the check before it is used.
    const int at = sink.plainNames.indexOf("database/Trivane.db");
    QVERIFY(at >= 0);
    QVERIFY(db.dir().writeFile("copy.db", sink.data.at(at)));
    QVERIFY(DatabaseInstaller::check(db.dir().filePath("copy.db")));
}

// The rows come in pairs around each limit, one that just fits and one that just fails.
void TstProjectPackageBuilder::refused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ProjectPackageBuilder::Result>("result");

    const QString n63(63, QLatin1Char('n'));
    const QString n64(64, QLatin1Char('n'));
    QTest::newRow("name of 63 bytes fits") << 3 << "assets" << n63 << qint64(3) << R::Ok;
    QTest::newRow("name of 64 bytes") << 3 << "assets" << n64 << qint64(3) << R::NameTooLong;
    // The folder counts as part of the name: "img/" and 60 letters make 64 bytes.
    QTest::newRow("nested name over 63 bytes") << 3 << "assets" << "img/" + QString(60, 'x') << qint64(3) << R::NameTooLong;
    // Each of these characters takes three bytes in UTF-8, so 21 of them make exactly 63.
    QTest::newRow("21 CJK characters fit") << 3 << "assets" << QString(21, QChar(0x56fe)) << qint64(3) << R::Ok;
    QTest::newRow("22 CJK characters are 66 bytes") << 3 << "assets" << QString(22, QChar(0x56fe)) << qint64(3) << R::NameTooLong;
    QTest::newRow("folder name over 63 bytes") << 2 << n64 << "a.json" << qint64(3) << R::NameTooLong;
    // 2147483648 is one more than a signed 32-bit number holds.
    QTest::newRow("file of 2 GiB") << 3 << "assets" << "big.bin" << (qint64(1) << 31) << R::FileTooLarge;
    // The file alone still fits at 2147483647 bytes; its 72-byte head brings the sum to
    // 2147483719, so the package is refused and not the file.
    QTest::newRow("file of 2 GiB - 1 with its head is over the package size")
        << 3 << "assets" << "big.bin" << ((qint64(1) << 31) - 1) << R::PackageTooLarge;
    QTest::newRow("empty folder") << 3 << "assets" << QString() << qint64(0) << R::Empty;
    QTest::newRow("missing folder") << 3 << "nothing" << QString() << qint64(0) << R::Empty;
    // The file exists and is small, so the type is the only reason left for a refusal.
    QTest::newRow("type 1") << 1 << "assets" << "a" << qint64(1) << R::UnknownType;
}

void TstProjectPackageBuilder::refused()
{
    QFETCH(int, type);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(ProjectPackageBuilder::Result, result);
    TestWorkDir dir;
    // Made for every row, so "empty folder" finds a folder without files while "nothing" does not
    // exist at all.
    QVERIFY(QDir().mkpath(dir.filePath("assets")));
    if (!file.isEmpty()) {
        QVERIFY(dir.writeFile(folder + "/" + file, QByteArray()));
        // Sparse: nothing of it is written to disk.
        QFile f(dir.filePath(folder + "/" + file));
        QVERIFY(f.resize(size));
    }
    ProjectPackageBuilder builder(type, dir.filePath(folder));
    const QString package = dir.filePath("p.bin");
    QCOMPARE(builder.build(package), result);
    if (result == R::Ok)
        return;
    QVERIFY(!QFile::exists(package));
    // These two results concern one particular name, so the builder has to say which.
    if (result == R::NameTooLong || result == R::FileTooLarge)
        QVERIFY(!builder.failedName().isEmpty());
}

// The flag is false before build starts, so packing ends with Stopped. The builder is given its
// address, so the flag is declared first and outlives it.
void TstProjectPackageBuilder::stopEndsPacking()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("assets/a.bin", QByteArray(300000, 'a')));
    std::atomic<bool> running{false};
    ProjectPackageBuilder builder(ProjectPackageCodec::kTypePictures, dir.filePath("assets"));
    builder.setRunningFlag(&running);
    QCOMPARE(builder.build(dir.filePath("p.bin")), R::Stopped);
}

// The header is written from the listing, so a file that shrinks or goes
// before its bytes are copied fails the package rather than cut it.
void TstProjectPackageBuilder::fileChangedAfterListing()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("assets/a.txt", "aaaa"));
    QVERIFY(dir.writeFile("assets/b.txt", "bbbbbbbb"));
    ProjectPackageBuilder builder(ProjectPackageCodec::kTypePictures, dir.filePath("assets"));
    const QString package = dir.filePath("p.bin");
    // prepare lists the files and writes just the header. The size announced is already the full
    // 232 bytes, while the file on disk holds 76.
    QCOMPARE(builder.prepare(package), R::Ok);
    QCOMPARE(builder.packageSize(), qint64(76 + 72 + 4 + 72 + 8));
    QCOMPARE(QFileInfo(package).size(), qint64(76));
    // The listing recorded 8 bytes for b.txt; now there are 2.
    QVERIFY(dir.writeFile("assets/b.txt", "bb"));
    QList<qint64> progress;
    QCOMPARE(builder.writeEntries([&progress](qint64 written) { progress << written; }), R::ReadFailed);
    QCOMPARE(builder.failedName(), QStringLiteral("b.txt"));
    // One report, after a.txt is complete: 76 + 72 + 4 = 152. The entry that failed is not
    // reported.
    QCOMPARE(progress, QList<qint64>{76 + 72 + 4});

    // The same path is used again, over what the failed package left there. This time the first
    // entry disappears after the listing, so a.txt is the one named.
    ProjectPackageBuilder again(ProjectPackageCodec::kTypePictures, dir.filePath("assets"));
    QCOMPARE(again.prepare(package), R::Ok);
    QVERIFY(QFile::remove(dir.filePath("assets/a.txt")));
    QCOMPARE(again.writeEntries(), R::ReadFailed);
    QCOMPARE(again.failedName(), QStringLiteral("a.txt"));
}

QTEST_GUILESS_MAIN(TstProjectPackageBuilder)
#include "tst_projectpackagebuilder.moc"
