#include "client/defaultdatarestore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/filehelpers.h"

QString DefaultDataRestore::dataFolder(const QString &root)
{
    return root + QStringLiteral("/Resources/data");
}

bool DefaultDataRestore::removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return removeDir(path);
}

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
        const bool ok = copier ? copier(entry.filePath(), to) : copyFile(entry.filePath(), to);
        qDebug() << (ok ? "copy file sucess " : "copy file fail ") << entry.filePath() << " fileInfo: "
                 << entry.fileName() << " targetDir: " << to;
        if (!ok)
            return false;
    }
    return true;
}

bool DefaultDataRestore::replaceTree(const QString &fromDir, const QString &toDir, const FileCopier &copier)
{
    const QFileInfo source(fromDir);
    if (!source.isDir() || source.isSymLink()) {
        qWarning() << "restore: no source folder" << fromDir;
        return false;
    }
    const QString target = QDir::cleanPath(QDir(toDir).absolutePath());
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
    const bool hadTarget = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
    if (hadTarget && !QDir().rename(target, retired)) {
        qWarning() << "restore: cannot move the old folder aside" << target;
        removePath(staging);
        return false;
    }
    if (!QDir().rename(staging, target)) {
        qWarning() << "restore: cannot put the copy in place" << target;
        if (hadTarget)
            QDir().rename(retired, target);
        removePath(staging);
        return false;
    }
    syncFolderToDisk(QFileInfo(target).absolutePath());
    if (hadTarget && !removePath(retired))
        qWarning() << "restore: the old folder stays as" << retired;
    return true;
}
