// The program side of the kill -9 runs (kill9.sh): in a working folder of
// its own it prepares an installation, runs one kind of write in an endless
// loop until it is killed, and afterwards checks what the kill left after
// the program's start-up recovery: both databases pass PRAGMA
// integrity_check and every set of files and rows is the old one or the new
// one, never a mix.
//
// While it runs, it reports every write in "<dir>/writes": "b" when a write
// begins, "e" when it has ended and what it wrote reads back as the new
// version. A write that fails, or reads back as anything else, ends the
// program with status 3, so a kill that finds "b" last came in the middle of
// a write that works.
//
//   crash_workload prepare <dir> <run dir>
//   crash_workload run <dir> project|scene|user|peerdb
//   crash_workload check <dir> project|scene|user|peerdb
//
// Two more kinds show that the runs and the checks can fail; kill9.sh uses
// them in its self-check:
//   crash_workload run <dir> idle             writes nothing (no kill counts)
//   crash_workload run <dir> peerdb-inplace   copies the peer database over
//                                             the main file in place, page by
//                                             page, as an install must not
//   crash_workload tear <dir> <per mille>     such a copy cut off at that point
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/dbpaths.h"
#include "app/passwordhash.h"
#include "client/useraccounts.h"
#include "client/userrightsmodel.h"
#include "db/databaseinstaller.h"
#include "db/userrightstable.h"
#include "db/usertable.h"
#include "sync/packfileentry.h"
#include "sync/packprojectname.h"
#include "sync/projectpackagecodec.h"
#include "sync/projectpackageinstaller.h"
#include "sync/synctcpjsondataprocmanager.h"

namespace {

const char kDb[] = "Resources/data/database/Trivane.db";
const char kLogDb[] = "Resources/data/database/Trivane_Log.db";
const char kData[] = "Resources/data";
const char kAssets[] = "Resources/data/assets";
const char kConfig[] = "Resources/data/Project/config/zh_cn";
const int kFiles = 10;
const int kPages = 5;
// Places the peer databases fill, each row a different length in A and in
// B, so that no page of the one lines up with a page of the other: a file
// that is part A and part B fails the check.
const int kPeerPlaces = 3000;
const int kPeerPlaceBase = 1000;

int fail(const char *what)
{
    std::fprintf(stderr, "crash_workload: %s\n", what);
    return 1;
}

// "<dir>/writes", appended to one byte pair at a time: what the kernel has
// when the kill comes is what the script reads.
int g_writes = -1;

void mark(const char *what)
{
    if (g_writes >= 0 && ::write(g_writes, what, 2) != 2)
        std::_Exit(4);
}

// Called when a write has returned: reports its end, then reads back what it
// wrote and ends the run unless that is the new version. A workload whose
// writes fail would pass every check while testing nothing.
void wrote(bool ok, const QString &why, const std::function<char(QString *)> &version, char expected)
{
    mark("e\n");
    QString problem = why;
    if (ok && version(&problem) == expected)
        return;
    std::fprintf(stderr, "crash_workload: a write of %c failed: %s\n", expected,
                 qPrintable(problem.isEmpty() ? QStringLiteral("no reason given") : problem));
    std::_Exit(3);
}

ProjectPackageInstaller::Targets targets()
{
    ProjectPackageInstaller::Targets t;
    t.dbPath = QString::fromLatin1(kDb);
    t.configPath = QString::fromLatin1(kConfig);
    t.assetsPath = QString::fromLatin1(kAssets);
    t.dataPath = QString::fromLatin1(kData);
    return t;
}

bool exec(const char *path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "crash_workload: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// Every row of the query, columns joined by "|". Opened for writing, as the
// program opens it: a journal a kill left is rolled back first.
QStringList rows(const char *path, const char *sql)
{
    QStringList out;
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            out << columns.join(QLatin1Char('|'));
        }
    } else {
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The content every file of a version holds.
QByteArray content(char version, int index)
{
    return QByteArray(1000 + 97 * index, version);
}

// A package fed to the installer the way the receiving server feeds it.
bool installPackage(int type, const QList<QPair<QByteArray, QByteArray>> &entries, const QByteArray &name)
{
    ProjectPackageInstaller installer(targets());
    PackProjectName header;
    header.type = type;
    header.name = name;
    header.fileCount = entries.size();
    qint64 size = 0;
    for (const auto &e : entries)
        size += e.second.size() + 72;
    header.packetSize = qint32(size);
    QString error;
    if (!installer.packageHeader(header, &error))
        return false;
    for (int i = 0; i < entries.size(); ++i) {
        PackFileEntry entry;
        entry.name = entries.at(i).first;
        entry.length = entries.at(i).second.size();
        if (!installer.entryBegin(i, entry, &error))
            return false;
        const QByteArray &data = entries.at(i).second;
        installer.entryData(data.constData(), data.size(), &error);
        installer.entryEnd(&error);
    }
    return installer.finish();
}

void receive(const QJsonObject &cmd)
{
    SyncTcpJsonDataProcManager::getInstance()->processJsonReqData(
        QString(), QJsonDocument(cmd).toJson(QJsonDocument::Compact).constData());
}

QJsonObject wallCommand(const char *name)
{
    return QJsonObject{{"cmd", name}, {"wallid", 2}, {"walltype", 1}};
}

// --- what the files hold ---

// One version for every file of the set: 'A' or 'B', or 0 and the reason.
char fileSetVersion(const QString &folder, const char *pattern, int count, QString *problem)
{
    char version = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = readFile(QStringLiteral("%1/%2%3.%4")
                                              .arg(folder, QLatin1String(pattern))
                                              .arg(i)
                                              .arg(QLatin1String(pattern[0] == 'f' ? "bin" : "json")));
        const char v = bytes.isEmpty() ? 0 : bytes.at(0);
        if (bytes != content(v, i)) {
            *problem = QStringLiteral("%1%2 is neither version").arg(QLatin1String(pattern)).arg(i);
            return 0;
        }
        if (version && v != version) {
            *problem = QStringLiteral("%1%2 is %3, the others %4").arg(QLatin1String(pattern)).arg(i).arg(v).arg(version);
            return 0;
        }
        version = v;
    }
    return version;
}

char assetsVersion(QString *problem)
{
    return fileSetVersion(QString::fromLatin1(kAssets), "f", kFiles, problem);
}

char pagesVersion(QString *problem)
{
    return fileSetVersion(QString::fromLatin1(kConfig), "p", kPages, problem);
}

// Scene 5 holds as many saved windows as the wall had when it was saved:
// 2 for "A", 3 for "B".
char sceneVersion(QString *problem)
{
    const QStringList scene = rows(kDb, "SELECT name, (SELECT count(*) FROM dp_wall_scene_window WHERE "
                                        "wall_id = 2 AND scene_id = 5) FROM dp_wall_scene WHERE id = 5");
    if (scene == QStringList{QStringLiteral("A|2")})
        return 'A';
    if (scene == QStringList{QStringLiteral("B|3")})
        return 'B';
    *problem = QStringLiteral("scene 5 is ") + scene.join(QStringLiteral("; "));
    return 0;
}

// The account is "userA" with the password "pwA", or "userB" with "pwB".
char accountVersion(QString *problem)
{
    const QStringList user = rows(kDb, "SELECT name, pwd FROM dp_user WHERE name LIKE 'user%'");
    if (user.size() == 1) {
        const QStringList fields = user.first().split(QLatin1Char('|'));
        for (const char v : {'A', 'B'}) {
            if (fields.first() == QStringLiteral("user") + QLatin1Char(v)
                && PasswordHash::verify(QStringLiteral("pw") + QLatin1Char(v), fields.last().toUtf8())
                       == PasswordHash::Match::Yes)
                return v;
        }
    }
    *problem = QStringLiteral("the account is ") + user.join(QStringLiteral("; "));
    return 0;
}

// Place 43 with its two walls for "B", nothing for "A".
char rightsVersion(QString *problem)
{
    const QStringList held = rows(kDb, "SELECT 'place ' || place_id FROM dp_user_place p JOIN dp_user u ON "
                                       "u.id = p.user_id WHERE u.name LIKE 'user%' UNION ALL SELECT 'wall ' || "
                                       "wall_id FROM dp_user_wall w JOIN dp_user u ON u.id = w.user_id WHERE "
                                       "u.name LIKE 'user%' ORDER BY 1");
    if (held.isEmpty())
        return 'A';
    if (held == QStringList{QStringLiteral("place 43"), QStringLiteral("wall 3"), QStringLiteral("wall 4")})
        return 'B';
    *problem = QStringLiteral("the account holds ") + held.join(QStringLiteral(", "));
    return 0;
}

// Every place a peer database fills is of one version and all are there.
char peerVersion(QString *problem)
{
    const QStringList found = rows(kDb, "SELECT substr(name, 1, 1), count(*), sum(length(name)) FROM dp_place "
                                        "WHERE id >= 1000 GROUP BY 1");
    for (const char v : {'A', 'B'}) {
        qint64 length = 0;
        for (int i = 0; i < kPeerPlaces; ++i)
            length += (v == 'A' ? 20 + i % 300 : 320 - i % 290);
        if (found == QStringList{QStringLiteral("%1|%2|%3").arg(v).arg(kPeerPlaces).arg(length)})
            return v;
    }
    *problem = QStringLiteral("the peer's places are ") + found.join(QStringLiteral("; "));
    return 0;
}

// --- prepare ---

QByteArray peerPlaces(char v)
{
    QByteArray sql = "DELETE FROM dp_place WHERE id >= 1000; INSERT INTO dp_place (id, name, sort, gen_time, "
                     "update_time) VALUES ";
    for (int i = 0; i < kPeerPlaces; ++i) {
        const int length = v == 'A' ? 20 + i % 300 : 320 - i % 290;
        sql += QStringLiteral("%1(%2, '%3', %4, 0, 0)")
                   .arg(i ? "," : "")
                   .arg(kPeerPlaceBase + i)
                   .arg(QString(length, QLatin1Char(v)))
                   .arg(i)
                   .toLatin1();
    }
    return sql + ';';
}

int prepare(const QString &dir, const QString &runDir)
{
    QDir().mkpath(dir + "/Resources/data/database");
    for (const char *db : {kDb, kLogDb}) {
        const QString from = runDir + QLatin1Char('/') + QLatin1String(db);
        const QString to = dir + QLatin1Char('/') + QLatin1String(db);
        QFile::remove(to);
        if (!QFile::copy(from, to) || !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner))
            return fail("the shipped databases cannot be copied");
    }
    if (::chdir(QFile::encodeName(dir).constData()) != 0)
        return fail("no working folder");
    for (int i = 0; i < kFiles; ++i)
        writeFile(QStringLiteral("%1/f%2.bin").arg(kAssets).arg(i), content('A', i));
    for (int i = 0; i < kPages; ++i)
        writeFile(QStringLiteral("%1/p%2.json").arg(kConfig).arg(i), content('A', i));
    const bool ok =
        exec(kDb, "INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (42, 'A', 1, 0, 0), "
                  "(43, 'B', 2, 0, 0);"
                  "INSERT INTO dp_wall (id, name, place_id) VALUES (2, 'w2', 42), (3, 'w3', 43), (4, 'w4', 43);"
                  // The users page offers the places the administrator holds.
                  "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 42), (0, 43);"
                  "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height) VALUES "
                  "(1, 2, 0, 0, 0, 10, 10), (2, 2, 0, 10, 0, 10, 10);"
                  "INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 2, 1, 'A');"
                  "INSERT INTO dp_wall_scene_window (id, wall_id, scene_id, user_id) VALUES (1, 2, 5, 0), (2, 2, 5, 0);");
    initDbPaths(QStringLiteral("."));
    QList<SQLiteDB::UserInfo> users;
    SQLiteDB::UserTable().getList(users);
    if (!ok || !UserAccounts::add(QStringLiteral("userA"), QStringLiteral("pwA"), &users).ok)
        return fail("the fixture cannot be stored");
    // The two databases a peer installs in turn.
    for (char v : {'A', 'B'}) {
        const QString name = QStringLiteral("peer%1.db").arg(v);
        QFile::remove(name);
        if (!QFile::copy(QString::fromLatin1(kDb), name)
            || !exec(QFile::encodeName(name).constData(), peerPlaces(v) + "VACUUM;"))
            return fail("the peer databases cannot be made");
    }
    // The main database starts as peer A's, so every kind starts at "A".
    if (!DatabaseInstaller::install(QStringLiteral("peerA.db"), QString::fromLatin1(kDb)))
        return fail("peer A's database cannot be installed");
    return 0;
}

// --- run ---

void runProject(char v)
{
    QList<QPair<QByteArray, QByteArray>> files;
    for (int i = 0; i < kFiles; ++i)
        files.append({QStringLiteral("assets/f%1.bin").arg(i).toUtf8(), content(v, i)});
    mark("b\n");
    const bool data = installPackage(ProjectPackageCodec::kTypeData, files, QByteArray());
    wrote(data, QString(), assetsVersion, v);
    QList<QPair<QByteArray, QByteArray>> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append({QStringLiteral("p%1.json").arg(i).toUtf8(), content(v, i)});
    mark("b\n");
    const bool config = installPackage(ProjectPackageCodec::kTypeConfig, pages, "zh_cn");
    wrote(config, QString(), pagesVersion, v);
}

// Saved by "savescene" and by a push in turn.
void runScene(char v, int round)
{
    // The live windows the scene is saved from (not a write the check looks at).
    if (v == 'A')
        exec(kDb, "DELETE FROM dp_wall_window WHERE id = 3");
    else
        exec(kDb, "DELETE FROM dp_wall_window WHERE id = 3;"
                  "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height) VALUES "
                  "(3, 2, 0, 20, 0, 10, 10)");
    const QString name = QString(QLatin1Char(v));
    mark("b\n");
    if (round % 2 == 0) {
        QJsonObject save = wallCommand("savescene");
        save.insert("id", 5);
        save.insert("name", name);
        receive(save);
    } else {
        receive(wallCommand("clearscenes"));
        QJsonObject scene = wallCommand("syncscene");
        scene.insert("id", 5);
        scene.insert("name", name);
        receive(scene);
        for (int id = 1; id <= (v == 'A' ? 2 : 3); ++id) {
            QJsonObject video = wallCommand("syncscenevideo");
            const QJsonObject fields{{"id", id},          {"sceneid", 5},  {"x", 0},       {"y", 0},
                                     {"width", 10},       {"height", 10},  {"type", 0},    {"stream", 0},
                                     {"protocol", 0},     {"devid", 0},    {"url", "rtsp://s"}, {"suburl", ""}};
            for (auto it = fields.begin(); it != fields.end(); ++it)
                video.insert(it.key(), it.value());
            receive(video);
        }
        receive(wallCommand("syncscenefinish"));
    }
    wrote(true, QString(), sceneVersion, v);
}

// What the users page does: the account renamed with a new password, then
// the rights to a place and its two walls given or taken with one tick.
void runUser(char v)
{
    QList<SQLiteDB::UserInfo> users;
    SQLiteDB::UserTable().getList(users);
    int id = -1;
    for (const SQLiteDB::UserInfo &user : users) {
        if (QByteArray(user.name).startsWith("user"))
            id = user.id;
    }
    mark("b\n");
    const UserAccounts::Outcome renamed = UserAccounts::modify(id, QStringLiteral("user") + QLatin1Char(v),
                                                               QStringLiteral("pw") + QLatin1Char(v), &users);
    wrote(renamed.ok, renamed.message, accountVersion, v);

    SQLiteDB::UserRightsTree tree;
    int adminId = -1;
    SQLiteDB::UserTable().getUserID(UserAccounts::kAdminName, &adminId);
    SQLiteDB::UserRightsTable().readTree(adminId, tree);
    UserRightsModel model;
    model.load(tree.groups, tree.sources, tree.places, tree.matrices, tree.walls);
    model.showRights(id, false, UserRightsModel::readRights(id));
    int place = -1;
    for (int i = 0; i < model.nodeCount(); ++i) {
        if (model.node(i).kind == UserRightsModel::Place && model.node(i).id == 43)
            place = i;
    }
    mark("b\n");
    const UserRightsModel::Outcome ticked =
        model.setCheck(place, v == 'B' ? UserRightsModel::kChecked : UserRightsModel::kUnchecked);
    wrote(ticked.ok, QString(), rightsVersion, v);
}

void runPeerDb(char v)
{
    QString error;
    mark("b\n");
    const bool ok = DatabaseInstaller::install(QStringLiteral("peer%1.db").arg(v), QString::fromLatin1(kDb), &error);
    wrote(ok, error, peerVersion, v);
}

// How an install must not go: the new file copied over the old one in
// place, a page at a time, each page synced. Cut off at `perMille` of the
// file when that is not negative.
bool copyInPlace(const QByteArray &bytes, int perMille)
{
    const int fd = ::open(kDb, O_WRONLY);
    if (fd < 0)
        return false;
    const qint64 end = perMille < 0 ? bytes.size() : bytes.size() * perMille / 1000 / 4096 * 4096;
    bool ok = true;
    for (qint64 at = 0; ok && at < end; at += 4096) {
        const qint64 n = qMin<qint64>(4096, end - at);
        ok = ::pwrite(fd, bytes.constData() + at, size_t(n), off_t(at)) == n && (perMille >= 0 || ::fdatasync(fd) == 0);
    }
    if (perMille < 0 && ok)
        ok = ::ftruncate(fd, off_t(bytes.size())) == 0;
    ::close(fd);
    return ok;
}

void runPeerDbInPlace(char v)
{
    const QByteArray bytes = readFile(QStringLiteral("peer%1.db").arg(v));
    mark("b\n");
    const bool ok = copyInPlace(bytes, -1);
    wrote(ok, QString(), peerVersion, v);
}

int run(const QString &kind)
{
    initDbPaths(QStringLiteral("."));
    g_writes = ::open("writes", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (g_writes < 0)
        return fail("no report file");
    for (int round = 0;; ++round) {
        const char v = round % 2 == 0 ? 'B' : 'A';
        if (kind == QLatin1String("project"))
            runProject(v);
        else if (kind == QLatin1String("scene"))
            runScene(v, round / 2);
        else if (kind == QLatin1String("user"))
            runUser(v);
        else if (kind == QLatin1String("peerdb"))
            runPeerDb(v);
        else if (kind == QLatin1String("peerdb-inplace"))
            runPeerDbInPlace(v);
        else if (kind == QLatin1String("idle"))
            ::usleep(1000000);
        else
            return fail("unknown kind");
    }
}

// --- check ---

int check(const QString &kind)
{
    // What the program does first when it starts.
    ProjectPackageInstaller::recoverInterrupted(targets());
    for (const char *db : {kDb, kLogDb}) {
        const QStringList result = rows(db, "PRAGMA integrity_check");
        if (result != QStringList{QStringLiteral("ok")}) {
            std::fprintf(stderr, "crash_workload: %s: %s\n", db, qPrintable(result.join(' ')));
            return 1;
        }
    }
    QString problem;
    if (kind == QLatin1String("project")) {
        if (assetsVersion(&problem) && pagesVersion(&problem)) {
            const QStringList left = QDir(QString::fromLatin1(kData))
                                         .entryList({QStringLiteral(".package-*")}, QDir::Dirs | QDir::Hidden);
            if (!left.isEmpty())
                problem = QStringLiteral("a staging folder is left: ") + left.join(' ');
        }
    } else if (kind == QLatin1String("scene")) {
        sceneVersion(&problem);
    } else if (kind == QLatin1String("user")) {
        if (accountVersion(&problem))
            rightsVersion(&problem);
    } else if (kind.startsWith(QLatin1String("peerdb"))) {
        peerVersion(&problem);
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "crash_workload: %s: %s\n", qPrintable(kind), qPrintable(problem));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail("usage: prepare|run|check|tear <dir> ...");
    const QString mode = args.at(1);
    const QString dir = QFileInfo(args.at(2)).absoluteFilePath();
    if (mode == QLatin1String("prepare"))
        return args.size() < 4 ? fail("no run folder") : prepare(dir, QFileInfo(args.at(3)).absoluteFilePath());
    if (::chdir(QFile::encodeName(dir).constData()) != 0)
        return fail("no working folder");
    if (args.size() < 4)
        return fail("no kind");
    if (mode == QLatin1String("run"))
        return run(args.at(3));
    if (mode == QLatin1String("check"))
        return check(args.at(3));
    if (mode == QLatin1String("tear")) {
        initDbPaths(QStringLiteral("."));
        return copyInPlace(readFile(QStringLiteral("peerB.db")), args.at(3).toInt()) ? 0 : fail("the copy failed");
    }
    return fail("unknown mode");
}
