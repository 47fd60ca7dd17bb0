/*
 * Puts a received package in place by renames whose progress can be read back from the disk after
 * a crash. commit() writes the entry list as a manifest into the staging folder; apply() reads it
 * back, checks the entries and places those whose staged file is still there. swapFolder()
 * replaces a whole folder by two renames, with a marker beside it while they run. recover() does
 * the start-up work, through apply() for manifests and finishSwap() for markers. Nothing is kept
 * in memory between calls: the manifest, staged files, .old files and markers are the whole state.
 */
#include "sync/packageswap.h"

#include <algorithm>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "app/filehelpers.h"
#include "db/databaseinstaller.h"

namespace PackageSwap {

namespace {

// These names tie several functions together: isInstallerName() refuses them in packages and
// recover() searches for them. recover() spells some of its patterns out as literals, so a name
// changed here has to be changed there too.
const char kManifest[] = ".manifest";
const char kOldSuffix[] = ".old";
const char kStagingPrefix[] = ".package-";
// A folder swap's marker, and the mark of the folder it sets aside.
const char kSwapSuffix[] = ".swap";
const char kSetAsideMark[] = ".old-";

// These words are the manifest's format on disk and kindOf() has to know each of them. A manifest
// with a word it does not know is refused, and recover() then removes its staging folder.
QString kindWord(Kind kind)
{
    switch (kind) {
    case Kind::MainDb: return QStringLiteral("main");
    case Kind::LogDb: return QStringLiteral("log");
    case Kind::File: break;
    }
    return QStringLiteral("file");
}

bool kindOf(const QByteArray &word, Kind *kind)
{
    if (word == "file")
        *kind = Kind::File;
    else if (word == "main")
        *kind = Kind::MainDb;
    else if (word == "log")
        *kind = Kind::LogDb;
    else
        return false;
    return true;
}

// In a running program apply() stops at the first failure, so with the files first a file that
// cannot be placed ends the install before a database is touched.
int order(Kind kind)
{
    return kind == Kind::File ? 0 : kind == Kind::LogDb ? 1 : 2;
}

// Written beside, synced, renamed into place and the folder synced: the
// file is there whole or not at all.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // The new bytes are written in the same folder because a rename is atomic only within one file
    // system.
    const QString next = path + QStringLiteral(".new");
    QFile file(next);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        file.close();
        removeFile(next);
        return false;
    }
    file.close();
    // The content has to reach the disk before the rename does. Otherwise a power cut could leave
    // the final name on an empty or short file.
    if (!syncFileToDisk(next) || !replaceFile(next, path)) {
        removeFile(next);
        return false;
    }
    syncFolderToDisk(QFileInfo(path).absolutePath());
    return true;
}

// Meant for the two database kinds only: Kind::File would fall through to the log database's path,
// so callers branch on it first.
QString databaseOf(const Databases &databases, Kind kind)
{
    if (kind == Kind::MainDb)
        return databases.mainDb;
    if (!databases.logDb.isEmpty())
        return databases.logDb;
    return QFileInfo(databases.mainDb).absolutePath() + QStringLiteral("/Trivane_Log.db");
}

// A manifest is a few lines per file of a package: one far larger was not
// written here.
const qint64 kMaxManifestBytes = 16 * 1024 * 1024;
// The same for a swap marker: two paths.
const qint64 kMaxMarkerBytes = 64 * 1024;

// Makes paths comparable as text: "/p/a/../b" becomes "/p/b". Symbolic links are not resolved.
QString normalized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// isFile() follows links, so a link to a file has to be ruled out separately.
bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool readSmallFile(const QString &path, qint64 limit, QByteArray *bytes)
{
    if (!isRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    *bytes = file.read(limit + 1);
    // One byte more than the limit is asked for, so a file that grew after the size check is seen
    // as too long instead of being cut silently.
    return bytes->size() <= limit;
}

// Nine digits at most fit a 32-bit int. Digits alone also mean that the name holds no slash or
// dot, so it stays directly inside the staging folder.
bool isNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// An entry as apply() lets the installer write it: the staged name is the
// entry's number inside the staging folder; a file's target lies inside the
// folder that holds the staging folder, below no link and outside the
// database folder; a database's target is that database's path.
bool isOwnEntry(const Entry &e, const QString &folder, const Databases &databases, QString *why)
{
    if (!isNumber(e.staged)) {
        *why = QStringLiteral("a staged name this program does not give");
        return false;
    }
    const QString target = QDir::cleanPath(e.target);
    if (e.kind != Kind::File) {
        // Without a main database path no database entry is accepted, not even one for a log
        // database that is set.
        if (databases.mainDb.isEmpty() || target != normalized(databaseOf(databases, e.kind))) {
            *why = QStringLiteral("a database target that is not the database");
            return false;
        }
        return true;
    }
    // The slash at the end of the prefix matters. With the folder /p, the target /p/a.txt gives
    // "a.txt", while /p2/a.txt and /p itself give an empty string and are refused.
    const QString prefix = folder + QLatin1Char('/');
    const QString relative = target.startsWith(prefix) ? target.mid(prefix.size()) : QString();
    if (relative.isEmpty() || holdsInstallerName(relative) || safeJoin(folder, relative) != target) {
        *why = QStringLiteral("a target outside the package's folder");
        return false;
    }
    // A database named as a plain file would be renamed into place without DatabaseInstaller, so
    // file entries are kept out of the whole database folder.
    if (!databases.mainDb.isEmpty()) {
        const QString dbFolder = normalized(QFileInfo(databases.mainDb).absolutePath()) + QLatin1Char('/');
        if (target.startsWith(dbFolder)) {
            *why = QStringLiteral("a plain file in the database folder");
            return false;
        }
    }
    return true;
}

// One bad entry refuses the whole manifest, and as this runs before anything is placed, a refused
// package changes no target. On false, `entries` may already hold the lines before the bad one and
// must not be used.
bool readManifest(const QString &staging, const Databases &databases, QVector<Entry> *entries, QString *why)
{
    QByteArray text;
    if (!readSmallFile(staging + QLatin1Char('/') + QLatin1String(kManifest), kMaxManifestBytes, &text)) {
        *why = QStringLiteral("the package's manifest cannot be read");
        return false;
    }
    const QString folder = normalized(QFileInfo(staging).absolutePath());
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        // commit() ends every line with a newline, so split() gives an empty last piece.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        Entry e;
        if (fields.size() != 3 || !kindOf(fields.at(0), &e.kind)) {
            *why = QStringLiteral("the package's manifest is not one this program writes");
            return false;
        }
        // Decoding has to come after both splits: commit() encodes a tab or newline in a file
        // name, which would otherwise break the line apart.
        e.staged = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(1)));
        e.target = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(2)));
        if (!isOwnEntry(e, folder, databases, why))
            return false;
        entries->append(e);
    }
    return true;
}

DatabaseInstaller::Kind installKind(Kind kind)
{
    return kind == Kind::LogDb ? DatabaseInstaller::Kind::Log : DatabaseInstaller::Kind::Main;
}

// QFileInfo::exists() follows links and is false for a dangling one, although that link still
// occupies the name.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Puts back one placed entry (a running program's failure).
void undo(const QString &staging, const Entry &e, const Databases &databases)
{
    // The .old file tells the two cases apart: with "3.old" there, entry 3 replaced a file and
    // that file goes back; without it the target was new and is deleted. The package's own file is
    // not returned to the staging folder.
    const QString old = staging + QLatin1Char('/') + e.staged + QLatin1String(kOldSuffix);
    if (e.kind == Kind::File) {
        if (exists(old))
            replaceFile(old, e.target);
        else
            removeFile(e.target);
        return;
    }
    // The install kept the replaced database as its backup copy.
    const QString db = databaseOf(databases, e.kind);
    QString why;
    if (!DatabaseInstaller::install(DatabaseInstaller::backupPathFor(db), db, &why, installKind(e.kind)))
        qWarning().noquote() << "project package: the database" << db << "could not be put back:" << why;
}

// Takes two renames: the target becomes "7.old", then the staged "7" becomes the target. After a
// stop between them "7" and "7.old" are there but no target; the next apply() still finds "7",
// leaves "7.old" alone and does the second rename.
bool placeFile(const QString &staging, const Entry &e, QString *why)
{
    const QString staged = staging + QLatin1Char('/') + e.staged;
    const QString old = staged + QLatin1String(kOldSuffix);
    const QFileInfo target(e.target);
    if (target.isDir() && !target.isSymLink()) {
        *why = QStringLiteral("a folder stands where the file goes");
        return false;
    }
    if (!generateDirectorys(target.absolutePath())) {
        *why = QStringLiteral("its folder cannot be made");
        return false;
    }
    // An .old file that is already there holds what stood before the install began, so a repeated
    // run must not overwrite it. The mode is set before the rename so that the file appears under
    // its final name with the right one.
    if (exists(e.target) && !exists(old)) {
        // The new file keeps the mode of the one it replaces.
        if (!target.isSymLink())
            QFile::setPermissions(staged, QFile::permissions(e.target));
        if (!replaceFile(e.target, old)) {
            *why = QStringLiteral("the old file cannot be set aside");
            return false;
        }
    }
    if (!replaceFile(staged, e.target)) {
        *why = QStringLiteral("the file cannot be renamed into place");
        // This entry is not in apply()'s `placed` list yet, so undo() will not see it and its old
        // file has to go back here.
        if (exists(old))
            replaceFile(old, e.target);
        return false;
    }
    return true;
}

// Modes of the folder tree that is replaced, given to the new one.
void keepModes(const QString &staging, const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    // This works only before the renames, while `folder` still names the old tree.
    QFile::setPermissions(staging, QFile::permissions(folder));
    QDirIterator it(staging, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(staging);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString before = folder + QLatin1Char('/') + base.relativeFilePath(path);
        const QFileInfo info(before);
        // The kinds have to match: a plain file's mode, without execute bits, would make a folder
        // of the same name impossible to enter.
        if (info.exists() && !info.isSymLink() && info.isDir() == QFileInfo(path).isDir())
            QFile::setPermissions(path, info.permissions());
    }
}

// A link to a folder is removed as a link, so what it points to is left alone.
void removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        removeDir(path);
    else
        removeFile(path);
}

// For /a/lang this gives /a/.lang.swap. finishSwap() takes the folder's name back out of it by
// cutting the leading dot and the suffix, so the two have to agree.
QString markerFor(const QString &folder)
{
    const QFileInfo info(folder);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(kSwapSuffix);
}

// The staging or old folder a marker of `folder` may name: a sibling that
// swapFolder makes, ".<name>.package-*" or ".<name>.old-*".
bool isSwapSibling(const QString &path, const QString &parent, const QString &name, const char *kind)
{
    // For the folder /a/lang and the staging mark the prefix is "/a/.lang.package-".
    // "/a/.lang.package-x1" passes; the bare prefix, anything with a further slash and any
    // relative path fail.
    const QString prefix = parent + QStringLiteral("/.") + name + QLatin1String(kind);
    const QString clean = normalized(path);
    return clean == QDir::cleanPath(path) && clean.startsWith(prefix) && clean.size() > prefix.size()
           && !clean.mid(prefix.size()).contains(QLatin1Char('/'));
}

// A marker found at start-up: the new folder there is complete; put it in
// place when the swap stopped between its renames, else undo nothing. A
// marker that names anything but the two siblings swapFolder makes was not
// written here: it is removed and nothing else is touched.
void finishSwap(const QString &marker)
{
    const QFileInfo info(marker);
    const QString parent = normalized(info.absolutePath());
    QString name = info.fileName().mid(1);
    name.chop(int(qstrlen(kSwapSuffix)));
    QByteArray text;
    QStringList paths;
    if (readSmallFile(marker, kMaxMarkerBytes, &text))
        paths = QString::fromUtf8(text).split(QLatin1Char('\n'));
    const QString staging = paths.value(0);
    const QString old = paths.value(1);
    // swapFolder() ends both paths with a newline, so a whole marker splits into three parts with
    // the last one empty. The second part is empty when there was no folder to replace. A marker
    // that was cut short does not have this form.
    const bool own = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
                     && paths.size() == 3 && paths.at(2).isEmpty() && isSwapSibling(staging, parent, name, kStagingPrefix)
                     && (old.isEmpty() || isSwapSibling(old, parent, name, kSetAsideMark));
    if (!own) {
        qWarning().noquote() << "project package: a swap marker this program did not write was removed:" << marker;
        removeFile(marker);
        return;
    }
    const QString folder = parent + QLatin1Char('/') + name;
    // A missing folder means that the swap stopped between its two renames, or before the only one
    // when there was no old folder. The new folder is tried first, the old one if that fails.
    if (!exists(folder)) {
        if (QFileInfo(staging).isDir() && replaceFile(staging, folder))
            qWarning().noquote() << "project package: an interrupted swap of" << folder << "was completed";
        else if (!old.isEmpty() && exists(old) && replaceFile(old, folder))
            qWarning().noquote() << "project package: an interrupted swap of" << folder << "was undone";
    }
    // With the folder there, either no rename happened or both did. In the first case `old` is
    // still the empty folder that reserved the name, and the staged one is dropped; in the second
    // `old` holds the replaced content.
    if (exists(folder)) {
        if (!old.isEmpty() && exists(old))
            removeTree(old);
        if (exists(staging))
            removeTree(staging);
    }
    // The renames are synced before the marker goes, so that another crash in between still finds
    // it.
    syncFolderToDisk(parent);
    removeFile(marker);
}

} // namespace

// Some names count wherever the mark stands, such as "main.db.package-3"; the swap names count
// only with a leading dot, so ".lang.swap" matches and "notes.swap" does not. A ".new" at the end
// is cut first, so ".manifest.new" matches and "notes.new" does not.
bool isInstallerName(const QString &level)
{
    if (level.contains(QLatin1String(kStagingPrefix)) || level.contains(QLatin1String(".incoming.")))
        return true;
    // What writeWhole and the database's backup link write first.
    const QString name = level.endsWith(QLatin1String(".new")) ? level.chopped(4) : level;
    if (name == QLatin1String(kManifest) || name.endsWith(QLatin1String("_bak.db")))
        return true;
    return name.startsWith(QLatin1Char('.'))
           && (name.endsWith(QLatin1String(kSwapSuffix)) || name.contains(QLatin1String(kSetAsideMark)));
}

bool holdsInstallerName(const QString &relative)
{
    const QStringList levels = relative.split(QLatin1Char('/'));
    for (const QString &level : levels) {
        if (isInstallerName(level))
            return true;
    }
    return false;
}

bool commit(const QString &staging, QVector<Entry> entries, QString *error)
{
    // The sort is stable, so entries of one kind keep the caller's order. apply() follows the
    // order of the lines and does not sort again.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return order(a.kind) < order(b.kind); });
    QByteArray text;
    for (const Entry &e : qAsConst(entries)) {
        // A file entry becomes three fields parted by tabs: "file", "0" and "%2Fp%2Fa.txt" for the
        // target /p/a.txt.
        text += kindWord(e.kind).toLatin1() + '\t' + QUrl::toPercentEncoding(e.staged) + '\t'
                + QUrl::toPercentEncoding(e.target) + '\n';
    }
    if (!writeWhole(staging + QLatin1Char('/') + QLatin1String(kManifest), text)) {
        if (error)
            *error = QStringLiteral("the package's manifest cannot be written");
        return false;
    }
    return true;
}

bool apply(const QString &staging, const Databases &databases, bool undoOnFailure, QStringList *errors)
{
    QVector<Entry> entries;
    QString refused;
    if (!readManifest(staging, databases, &entries, &refused)) {
        // Here the list gets the reason for the refusal; further down it gets the targets that
        // failed.
        if (errors)
            errors->append(refused);
        return false;
    }
    QVector<Entry> placed;
    bool ok = true;
    for (const Entry &e : qAsConst(entries)) {
        const QString staged = staging + QLatin1Char('/') + e.staged;
        // Placed before an interruption: nothing more to do for it.
        if (!QFileInfo::exists(staged))
            continue;
        QString why;
        bool done = false;
        if (e.kind == Kind::File) {
            done = placeFile(staging, e, &why);
        } else {
            done = DatabaseInstaller::install(staged, databaseOf(databases, e.kind), &why, installKind(e.kind));
            // A missing staged file is the record that its entry was placed, so the staged
            // database may go only after its install has succeeded.
            if (done)
                removeFile(staged);
        }
        if (done) {
            placed.append(e);
            continue;
        }
        ok = false;
        qWarning().noquote() << "project package:" << e.target << "not placed:" << why;
        if (errors)
            errors->append(e.target);
        // The newest entry is undone first, so databases go back before files. Entries skipped
        // above were placed by an earlier call and stay.
        if (undoOnFailure) {
            for (int i = placed.size() - 1; i >= 0; --i)
                undo(staging, placed.at(i), databases);
            break;
        }
    }
    syncFolderToDisk(staging);
    return ok;
}

// On failure `error` gets the folder's path, not a reason, and the staging folder is left to the
// caller.
bool swapFolder(const QString &staging, const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    const QString marker = markerFor(folder);
    keepModes(staging, folder);
    // Without an old folder there are no modes to take over, so the new one gets 755: writable by
    // its owner, readable by others.
    if (!QFileInfo(folder).isDir())
        QFile::setPermissions(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QString old;
    if (exists(folder)) {
        // Renaming a folder over an empty one replaces it: the old folder
        // takes a fresh name and is removed once the new one is in place.
        QTemporaryDir oldDir(parent + QStringLiteral("/.") + info.fileName() + QLatin1String(kSetAsideMark) + QStringLiteral("XXXXXX"));
        if (!oldDir.isValid()) {
            if (error)
                *error = folder;
            return false;
        }
        // Only the unique name is wanted. With auto-removal on, the folder would be deleted at the
        // end of this block, and its name would no longer be reserved for the rename below.
        oldDir.setAutoRemove(false);
        old = oldDir.path();
    }
    // The marker vouches for a complete staging folder, so that folder is synced first. Nothing
    // has been renamed yet, so a failure here has only the empty reserved folder to remove.
    if (!syncFolderToDisk(staging) || !writeWhole(marker, (staging + QLatin1Char('\n') + old + QLatin1Char('\n')).toUtf8())) {
        if (!old.isEmpty())
            QDir().rmdir(old);
        if (error)
            *error = folder;
        return false;
    }
    if (!old.isEmpty() && !replaceFile(folder, old)) {
        QDir().rmdir(old);
        removeFile(marker);
        if (error)
            *error = folder;
        return false;
    }
    // Between the rename above and this one no folder stands under the live name; the marker
    // covers that gap. If this rename fails the old folder is renamed back.
    if (!replaceFile(staging, folder)) {
        if (!old.isEmpty())
            replaceFile(old, folder);
        removeFile(marker);
        if (error)
            *error = folder;
        return false;
    }
    // The first sync makes the renames durable before the marker is removed, the second makes that
    // removal durable before the old tree is deleted. A crash during the deletion leaves only a
    // set-aside folder, which recover() removes.
    syncFolderToDisk(parent);
    removeFile(marker);
    syncFolderToDisk(parent);
    if (!old.isEmpty())
        removeTree(old);
    qWarning().noquote() << "project package: the folder" << folder << "was replaced";
    return true;
}

// Belongs before any package is received: a staging folder without a manifest counts as unfinished
// and is removed, even if something is still writing to it.
void recover(const QStringList &packageFolders, const QString &swapParent, const Databases &databases)
{
    for (const QString &folder : packageFolders) {
        const QFileInfoList stagings =
            QDir(folder).entryInfoList({QLatin1String(kStagingPrefix) + QLatin1Char('*')},
                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo &s : stagings) {
            QVector<Entry> entries;
            QString refused;
            if (!QFileInfo::exists(s.filePath() + QLatin1Char('/') + QLatin1String(kManifest))) {
                qWarning().noquote() << "project package: an unfinished staging folder was removed:" << s.filePath();
            } else if (!readManifest(s.filePath(), databases, &entries, &refused)) {
                qWarning().noquote() << "project package: a staging folder this program did not write was removed:"
                                     << s.filePath() << "(" << refused << ")";
            } else {
                QStringList errors;
                apply(s.filePath(), databases, false, &errors);
                qWarning().noquote() << "project package: an interrupted install in" << s.filePath()
                                     << (errors.isEmpty() ? "was completed" : "was completed in part:")
                                     << errors.join(QStringLiteral("; "));
            }
            // The staging folder goes whatever the outcome, and the .old files in it go too.
            // Entries that could not be placed are therefore not tried again at a later start.
            removeDir(s.filePath());
        }
    }
    if (!swapParent.isEmpty()) {
        const QDir parent(swapParent);
        const QFileInfoList markers = parent.entryInfoList({QStringLiteral(".*.swap")}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &m : markers)
            finishSwap(m.filePath());
        // This has to follow the markers: the folders they name match these patterns too, and
        // finishSwap() needs them for its renames.
        const QFileInfoList leftovers = parent.entryInfoList(
            {QStringLiteral(".*.package-*"), QStringLiteral(".*.old-*"), QStringLiteral(".*.swap.new")},
            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo &l : leftovers) {
            qWarning().noquote() << "project package: a left-over of a folder swap was removed:" << l.filePath();
            removeTree(l.filePath());
        }
    }
    if (!databases.mainDb.isEmpty()) {
        const QFileInfo main(databases.mainDb);
        const QDir folder(main.absolutePath());
        // For a main database app.db the first pattern finds files such as app.db.package-1. This
        // comes after the staged packages, whose installs write to the same database.
        const QFileInfoList halfReceived = folder.entryInfoList(
            {main.fileName() + QStringLiteral(".package-*"), QStringLiteral("*.incoming.*"),
             QStringLiteral("db_temp.db"), QFileInfo(DatabaseInstaller::backupPathFor(databases.mainDb)).fileName()
                                               + QStringLiteral(".new")},
            QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &f : halfReceived) {
            qWarning().noquote() << "project package: a half-received database was removed:" << f.filePath();
            removeFile(f.filePath());
        }
    }
}

} // namespace PackageSwap
