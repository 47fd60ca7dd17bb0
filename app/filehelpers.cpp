/*
 * Copies, syncs, renames, lists and deletes files and folders, using Qt's classes for the plain
 * work and system calls for syncing, linking and replacing. Nothing is rolled back on failure: a
 * copy or a delete that stops half way leaves what it has done so far. removeDir and removeEntries
 * call each other to work down a tree. The helpers that take descriptors leave opening and closing
 * to the caller.
 */
#include "app/filehelpers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace {
const qint64 kCopyBlock = 65536;

// Hidden and System bring in dot files, sockets and broken links. Left out, they would stay behind
// and make the final rmdir fail.
const QDir::Filters kAllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Empties the folder; the first entry that cannot go ends it with false.
bool removeEntries(const QString &path)
{
    const QFileInfoList entries = QDir(path).entryInfoList(kAllEntries, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        bool removed = false;
        // A link to a folder is removed as a link. Followed, it would cost the target its
        // contents.
        if (entry.isDir() && !entry.isSymLink())
            removed = removeDir(entry.absoluteFilePath());
        else
            removed = QFile::remove(entry.absoluteFilePath());
        if (!removed) {
            qDebug() << "remove dir fail: " << entry.absoluteFilePath();
            return false;
        }
    }
    return true;
}
} // namespace

bool copyFile(const QString &source, const QString &destination)
{
    QFile src(source);
    if (!src.open(QIODevice::ReadOnly)) {
        qDebug() << "src file open failed " << source << src.errorString();
        return false;
    }
    const QFileInfo srcInfo(source);
    const QFileInfo destInfo(destination);
    // Must come before the open below, whose Truncate would empty the source if both names lead to
    // one file. Canonical paths have links resolved.
    if (destInfo.exists() && srcInfo.canonicalFilePath() == destInfo.canonicalFilePath()) {
        qDebug() << "dest file open failed" << destination << "is the source file";
        return false;
    }
    QFile dest(destination);
    if (!dest.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "dest file open failed" << destination << dest.errorString();
        return false;
    }
    QByteArray buffer(int(kCopyBlock), Qt::Uninitialized);
    char *block = buffer.data();
    for (;;) {
        const qint64 n = src.read(block, kCopyBlock);
        if (n < 0) {
            qDebug() << "src file read failed " << source << src.errorString();
            return false;
        }
        if (n == 0)
            break;
        // A short write counts as a failure too.
        if (dest.write(block, n) != n) {
            qDebug() << "dest file write failed" << destination << dest.errorString();
            return false;
        }
    }
    // Pushes QFile's own buffer to the system, so that a late error such as a full disk is still
    // reported; the destructor could not return it. This does not force the data onto the disk.
    if (!dest.flush()) {
        qDebug() << "dest file write failed" << destination << dest.errorString();
        return false;
    }
    return true;
}

namespace {
// fsync needs just a descriptor, so opening read-only is enough for files and folders alike. errno
// is read before close, which may change it.
bool syncPath(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        qDebug() << "sync: cannot open" << path << std::strerror(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        qDebug() << "sync failed" << path << std::strerror(errno);
    ::close(fd);
    return ok;
}
} // namespace

bool syncFileToDisk(const QString &path)
{
    return syncPath(path, O_RDONLY);
}

// A file's own sync does not cover its name: after creating or renaming a file, the folder holding
// the entry has to be synced as well. O_DIRECTORY makes the open fail on anything but a folder.
bool syncFolderToDisk(const QString &folder)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

// Starts writing the range's changed pages without waiting for them, which spreads the work of a
// later sync. It gives no durability by itself, and outside Linux it does nothing.
void startWriteBack(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd)
    Q_UNUSED(offset)
    Q_UNUSED(length)
#endif
}

// Copies from and to the current offsets of both descriptors and advances them. Returns the number
// of bytes copied, which is below length when the source ends early, or -1 on an error.
qint64 copyFileBytes(int fromFd, int toFd, qint64 length)
{
    qint64 copied = 0;
#ifdef Q_OS_LINUX
    while (copied < length) {
        // Null offsets make the kernel move the descriptors' own positions, so the buffer loop
        // below can carry on from wherever this one stopped.
        const ssize_t n = ::copy_file_range(fromFd, nullptr, toFd, nullptr, size_t(length - copied), 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0)
            return copied;
        if (errno == EINTR)
            continue;
        // Not between these files (other file systems, old kernels): the
        // buffer below does it.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return -1;
        break;
    }
#endif
    QByteArray buffer(int(kCopyBlock), Qt::Uninitialized);
    while (copied < length) {
        // The last block is cut to what is left: a length of 100000 is read as 65536 and then
        // 34464 bytes, if no read comes up short.
        const ssize_t n = ::read(fromFd, buffer.data(), size_t(qMin(kCopyBlock, length - copied)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return copied;
        ssize_t written = 0;
        // write may take fewer bytes than offered, so the rest is offered again; copied grows once
        // the whole block is out.
        while (written < n) {
            const ssize_t w = ::write(toFd, buffer.constData() + written, size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return -1;
            written += w;
        }
        copied += n;
    }
    return copied;
}

// Makes a second name for the same file data. It fails when newName already exists or lies on
// another file system, so nothing is overwritten.
bool linkFile(const QString &existing, const QString &newName)
{
    const QByteArray from = QFile::encodeName(existing);
    const QByteArray to = QFile::encodeName(newName);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    qDebug() << "link failed" << existing << newName << std::strerror(errno);
    return false;
}

// rename replaces an existing destination in one step, where QFile::rename would refuse. Both
// paths must be on the same file system.
bool replaceFile(const QString &source, const QString &destination)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    qDebug() << "rename failed" << source << destination << std::strerror(errno);
    return false;
}

bool generateDirectorys(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    const QStringList levels = path.split(QLatin1Char('/'));
    QString sofar;
    // Grows the path level by level: "/data/x" splits into "", "data" and "x", giving "", "/data"
    // and "/data/x". The empty first level is what keeps the path absolute.
    for (int i = 0; i < levels.size(); ++i) {
        if (i > 0)
            sofar += QLatin1Char('/');
        sofar += levels.at(i);
        // "" (before a leading "/") and doubled slashes name no new level.
        if (levels.at(i).isEmpty())
            continue;
        const QString absolute = QFileInfo(sofar).absoluteFilePath();
        if (QDir(absolute).exists())
            continue;
        if (!QDir().mkdir(absolute)) {
            qDebug() << "generateDirectorys fail: " << sofar << absolute;
            return false;
        }
    }
    return true;
}

bool removeDir(const QString &path)
{
    QDir dir(path);
    if (!dir.exists()) {
        qDebug() << "dir is not exist: " << path;
        return false;
    }
    // rmdir takes empty folders only, so the contents go first. If one entry cannot be removed,
    // the folder stays with whatever is left in it.
    if (!removeEntries(path))
        return false;
    if (!QDir().rmdir(dir.absolutePath())) {
        qDebug() << "remove dir fail: " << path;
        return false;
    }
    return true;
}

bool clearDir(const QString &path)
{
    if (!QDir(path).exists()) {
        qDebug() << "dir is not exist: " << path;
        return false;
    }
    return removeEntries(path);
}

bool removeFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, hence the second test.
    if (info.exists() || info.isSymLink())
        QFile::remove(path);
    return true;
}

// Appends to files without clearing it, the files of subfolders ahead of the folder's own. Linked
// folders are skipped, so a link back up the tree cannot cause endless recursion; hidden entries
// are not listed.
void listFilesRecursive(const QString &folder, QList<QFileInfo> &files)
{
    QDir dir(folder);
    const QFileInfoList subdirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &sub : subdirs) {
        qDebug() << "dir:" << sub.filePath();
        listFilesRecursive(sub.filePath(), files);
    }
    const QFileInfoList own = dir.entryInfoList(QDir::Files);
    for (const QFileInfo &file : own) {
        qDebug() << "fileInfo" << file;
        files.append(file);
    }
}

QString relativeFilePath(const QString &base, const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    const int at = base.isEmpty() ? -1 : path.indexOf(base);
    if (at < 0)
        return file.fileName();
    // The extra 1 skips the separator, so base comes without a trailing slash: "/a/b" and
    // "/a/b/c/d.txt" give "c/d.txt".
    return path.mid(at + base.size() + 1);
}

// Joins the two paths, or returns an empty string when the result would not lie below base. The
// text of the path is checked first, then the levels that exist on disk.
QString safeJoin(const QString &base, const QString &relative)
{
    if (base.isEmpty() || relative.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/'))
        || relative.startsWith(QLatin1Char('\\')) || (relative.size() >= 2 && relative.at(1) == QLatin1Char(':')))
        return QString();
    // No level of either separator may be "..".
    int start = 0;
    // Runs one step past the end so that the last level is tested too: in "a/.." the check at i =
    // 4 with start = 2 finds the two dots. A level such as "..." passes.
    for (int i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && relative.at(i) != QLatin1Char('/') && relative.at(i) != QLatin1Char('\\'))
            continue;
        if (i - start == 2 && relative.at(start) == QLatin1Char('.') && relative.at(start + 1) == QLatin1Char('.'))
            return QString();
        start = i + 1;
    }
    const QString root = QDir::cleanPath(base);
    const QString joined = QDir::cleanPath(root + QLatin1Char('/') + relative);
    // The closing slash keeps "/data/app2" from passing as below "/data/app", and also turns down
    // a relative path of ".", which names the base itself.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!joined.startsWith(prefix))
        return QString();
    // Nothing below the base may be a link (the last level included): what
    // is written through the result stays inside the base.
    QString level = prefix;
    const QStringList levels = joined.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < levels.size(); ++i) {
        level += (i > 0 ? QStringLiteral("/") : QString()) + levels.at(i);
        const QFileInfo info(level);
        // Tested before exists(), which is false for a broken link and would end the loop with the
        // link accepted. Past a missing level there is nothing left to check.
        if (info.isSymLink())
            return QString();
        if (!info.exists())
            break;
    }
    return joined;
}
