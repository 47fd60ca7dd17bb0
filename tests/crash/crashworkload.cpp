// The program side of the kill -9 runs (kill9.sh): in a working folder of
// its own it prepares an installation, runs one kind of write in an endless
// loop until it is killed, and afterwards checks what the kill left after
// the program's start-up recovery: both databases pass PRAGMA
// integrity_check and every set of files and rows is the old one or the new
// one, never a mix.
//
//   crash_workload prepare <dir> <run dir>
//   crash_workload run <dir> project|scene|user|peerdb
//   crash_workload check <dir> project|scene|user|peerdb
#include <cstdio>

#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/dbpaths.h"
#include "db/databaseinstaller.h"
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

int fail(const char *what)
{
    std::fprintf(stderr, "crash_workload: %s\n", what);
    return 1;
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

// --- prepare ---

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
        exec(kDb, "INSERT INTO dp_wall (id, name) VALUES (2, 'w2');"
                  "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height) VALUES "
                  "(1, 2, 0, 0, 0, 10, 10), (2, 2, 0, 10, 0, 10, 10);"
                  "INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 2, 1, 'A');"
                  "INSERT INTO dp_wall_scene_window (id, wall_id, scene_id, user_id) VALUES (1, 2, 5, 0), (2, 2, 5, 0);"
                  "INSERT INTO dp_place (id, name, sort, gen_time, update_time) VALUES (42, 'A', 1, 0, 0);");
    SQLiteDB::UserInfo user{};
    qstrncpy(user.name, "userA", sizeof user.name);
    qstrncpy(user.pwd, "pwA", sizeof user.pwd);
    initDbPaths(QStringLiteral("."));
    if (!ok || SQLiteDB::UserTable().insertOne(&user) != 0)
        return fail("the fixture cannot be stored");
    // The two databases a peer installs in turn.
    for (char v : {'A', 'B'}) {
        const QString name = QStringLiteral("peer%1.db").arg(v);
        QFile::remove(name);
        if (!QFile::copy(QString::fromLatin1(kDb), name)
            || !exec(QFile::encodeName(name).constData(),
                     QByteArray("UPDATE dp_place SET name = '") + v + "' WHERE id = 42"))
            return fail("the peer databases cannot be made");
    }
    return 0;
}

// --- run ---

void runProject(char v)
{
    QList<QPair<QByteArray, QByteArray>> files;
    for (int i = 0; i < kFiles; ++i)
        files.append({QStringLiteral("assets/f%1.bin").arg(i).toUtf8(), content(v, i)});
    installPackage(ProjectPackageCodec::kTypeData, files, QByteArray());
    QList<QPair<QByteArray, QByteArray>> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append({QStringLiteral("p%1.json").arg(i).toUtf8(), content(v, i)});
    installPackage(ProjectPackageCodec::kTypeConfig, pages, "zh_cn");
}

// The scene's saved windows are as many as the live windows when it was
// saved: 2 for "A", 3 for "B". Saved by "savescene" and by a push in turn.
void runScene(char v, int round)
{
    if (v == 'A')
        exec(kDb, "DELETE FROM dp_wall_window WHERE id = 3");
    else
        exec(kDb, "DELETE FROM dp_wall_window WHERE id = 3;"
                  "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height) VALUES "
                  "(3, 2, 0, 20, 0, 10, 10)");
    const QString name = QString(QLatin1Char(v));
    if (round % 2 == 0) {
        QJsonObject save = wallCommand("savescene");
        save.insert("id", 5);
        save.insert("name", name);
        receive(save);
        return;
    }
    receive(wallCommand("clearscenes"));
    QJsonObject scene = wallCommand("syncscene");
    scene.insert("id", 5);
    scene.insert("name", name);
    receive(scene);
    for (int id = 1; id <= (v == 'A' ? 2 : 3); ++id) {
        QJsonObject video = wallCommand("syncscenevideo");
        const QJsonObject fields{{"id", id},   {"sceneid", 5}, {"x", 0},        {"y", 0},      {"width", 10},
                                 {"height", 10}, {"type", 0},  {"stream", 0},   {"protocol", 0}, {"devid", 0},
                                 {"url", "rtsp://s"}, {"suburl", ""}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            video.insert(it.key(), it.value());
        receive(video);
    }
    receive(wallCommand("syncscenefinish"));
}

void runUser(char v)
{
    SQLiteDB::UserInfo user{};
    int id = -1;
    SQLiteDB::UserTable users;
    if (users.getUserID(v == 'A' ? "userB" : "userA", &id) != 0)
        users.getUserID(v == 'A' ? "userA" : "userB", &id);
    qstrncpy(user.name, v == 'A' ? "userA" : "userB", sizeof user.name);
    qstrncpy(user.pwd, v == 'A' ? "pwA" : "pwB", sizeof user.pwd);
    users.modifyOne(id, &user);
}

void runPeerDb(char v)
{
    DatabaseInstaller::install(QStringLiteral("peer%1.db").arg(v), QString::fromLatin1(kDb));
}

int run(const QString &kind)
{
    initDbPaths(QStringLiteral("."));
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
        else
            return fail("unknown kind");
    }
}

// --- check ---

// One version for every file of the set, or the reason there is not.
QString oneVersion(const QString &folder, const char *pattern, int count)
{
    char version = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = readFile(QStringLiteral("%1/%2%3.%4")
                                              .arg(folder, QLatin1String(pattern))
                                              .arg(i)
                                              .arg(QLatin1String(pattern[0] == 'f' ? "bin" : "json")));
        const char v = bytes.isEmpty() ? 0 : bytes.at(0);
        if (bytes != content(v, i))
            return QStringLiteral("%1%2 is neither version").arg(QLatin1String(pattern)).arg(i);
        if (version && v != version)
            return QStringLiteral("%1%2 is %3, the others %4").arg(QLatin1String(pattern)).arg(i).arg(v).arg(version);
        version = v;
    }
    return QString();
}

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
        problem = oneVersion(QString::fromLatin1(kAssets), "f", kFiles);
        if (problem.isEmpty())
            problem = oneVersion(QString::fromLatin1(kConfig), "p", kPages);
        const QStringList left = QDir(QString::fromLatin1(kData))
                                     .entryList({QStringLiteral(".package-*")}, QDir::Dirs | QDir::Hidden);
        if (problem.isEmpty() && !left.isEmpty())
            problem = QStringLiteral("a staging folder is left: ") + left.join(' ');
    } else if (kind == QLatin1String("scene")) {
        const QStringList scene = rows(kDb, "SELECT name, (SELECT count(*) FROM dp_wall_scene_window WHERE "
                                            "wall_id = 2 AND scene_id = 5) FROM dp_wall_scene WHERE id = 5");
        if (scene != QStringList{QStringLiteral("A|2")} && scene != QStringList{QStringLiteral("B|3")})
            problem = QStringLiteral("scene 5 is ") + scene.join(QStringLiteral("; "));
    } else if (kind == QLatin1String("user")) {
        const QStringList user = rows(kDb, "SELECT name||'/'||pwd FROM dp_user WHERE name LIKE 'user%'");
        if (user != QStringList{QStringLiteral("userA/pwA")} && user != QStringList{QStringLiteral("userB/pwB")})
            problem = QStringLiteral("the user is ") + user.join(QStringLiteral("; "));
    } else if (kind == QLatin1String("peerdb")) {
        const QStringList place = rows(kDb, "SELECT name FROM dp_place WHERE id = 42");
        if (place != QStringList{QStringLiteral("A")} && place != QStringList{QStringLiteral("B")})
            problem = QStringLiteral("the database is ") + place.join(QStringLiteral("; "));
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
        return fail("usage: prepare|run|check <dir> ...");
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
    return fail("unknown mode");
}
