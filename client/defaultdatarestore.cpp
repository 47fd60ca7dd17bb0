/*
 * Replaces a folder with a copy of another so that a failed copy leaves the old one in place.
 * replaceTree first refuses overlapping trees, then has copyTree fill a staging folder, lets an
 * optional check judge it, and swaps it in by two renames. The old folder is moved aside and
 * deleted only once the new one stands.
 */
#include "client/defaultdatarestore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/filehelpers.h"

QString DefaultDataRestore::shippedRoot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/defaults");
}

QString DefaultDataRestore::dataFolder(const QString &root)
{
    return root + QStringLiteral("/Resources/data");
}

// A link is tested first so that the link itself goes and not what it points to; a dangling one
// would also fail exists() and be taken for absent. A missing path counts as success.
bool DefaultDataRestore::removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return removeDir(path);
}

// Calls itself for each subfolder and stops at the first failure, leaving the partial copy for the
// caller to remove. Links are skipped before the isDir test, which would follow them.
bool DefaultDataRestore::copyTree(const QString &fromDir, const QString &toDir, const FileCopier &copier)
{
    const QString target = QDir(toDir).absolutePath();
    if (!generateDirectorys(target)) {
        qDebug() << "generateDirectorys mkdir fail " << target;
        return false;
    }
    const QFileInfoList entries =
        QDir(fromDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                    QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            qWarning() << "restore: link left out" << entry.filePath();
            continue;
        }
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), to, copier))
                return false;
            continue;
        }
        bool ok = copier ? copier(entry.filePath(), to) : copyFile(entry.filePath(), to);
        // A copy may inherit read-only permissions from its source; the owner must be able to read
        // and rewrite it.
        if (ok)
            ok = QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
        qDebug() << (ok ? "copy file sucess " : "copy file fail ") << entry.filePath() << " fileInfo: "
                 << entry.fileName() << " targetDir: " << to;
        if (!ok)
            return false;
    }
    return true;
}

bool DefaultDataRestore::replaceTree(const QString &fromDir, const QString &toDir, const FileCopier &copier,
                                     const TreeCheck &check)
{
    const QFileInfo source(fromDir);
    if (!source.isDir() || source.isSymLink()) {
        qWarning() << "restore: no source folder" << fromDir;
        return false;
    }
    const QString target = QDir::cleanPath(QDir(toDir).absolutePath());
    if (overlapping(fromDir, target)) {
        qWarning() << "restore: source and target are one tree" << fromDir << target;
        return false;
    }
    const QString staging = stagingFolder(target);
    const QString retired = retiredFolder(target);
    if (!removePath(staging) || !removePath(retired)) {
        qWarning() << "restore: cannot clear" << staging << retired;
        return false;
    }
    if (!copyTree(fromDir, staging, copier)) {
        removePath(staging);
        return false;
    }
    if (check && !check(staging)) {
        qWarning() << "restore: the copied tree is not usable" << staging;
        removePath(staging);
        return false;
    }
    // exists() follows links, so a dangling link at the target needs its own test; it too must be
    // moved aside to free the name.
    const bool hadTarget = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (hadTarget && !QDir().rename(target, retired)) {
        qWarning() << "restore: cannot move the old folder aside" << target;
        removePath(staging);
        return false;
    }
    // The target name is vacant between the two renames. If this one fails, the old folder is
    // renamed back before the staging copy is dropped.
    if (!QDir().rename(staging, target)) {
        qWarning() << "restore: cannot put the copy in place" << target;
        if (hadTarget)
            QDir().rename(retired, target);
        removePath(staging);
        return false;
    }
    syncFolderToDisk(QFileInfo(target).absolutePath());
    // The new tree is already in place, so a leftover old folder is only logged and the result
    // stays true.
    if (hadTarget && !removePath(retired))
        qWarning() << "restore: the old folder stays as" << retired;
    return true;
}

bool DefaultDataRestore::overlapping(const QString &a, const QString &b)
{
    // The deepest existing level of each, with links resolved, and what lies
    // below it: a target that does not exist yet may still be inside the source.
    const auto resolved = [](const QString &path) {
        QString rest;
        QString level = QDir::cleanPath(QDir(path).absolutePath());
        // With only /a existing, /a/b/c first moves "/c" into rest, then "/b", ending with level
        // "/a" and rest "/b/c". Links in "/a" can then be resolved and the rest put back.
        while (!QFileInfo::exists(level) && level != QLatin1String("/")) {
            const int slash = level.lastIndexOf(QLatin1Char('/'));
            rest.prepend(level.mid(slash));
            level = slash > 0 ? level.left(slash) : QStringLiteral("/");
        }
        const QString canonical = QFileInfo(level).canonicalFilePath();
        return QDir::cleanPath((canonical.isEmpty() ? level : canonical) + rest);
    };
    const QString x = resolved(a);
    const QString y = resolved(b);
    const auto inside = [](const QString &inner, const QString &outer) {
        // The added slash keeps /data2 from counting as inside /data; the root already ends in
        // one.
        return inner == outer || inner.startsWith(outer == QLatin1String("/") ? outer : outer + QLatin1Char('/'));
    };
    return inside(x, y) || inside(y, x);
}
