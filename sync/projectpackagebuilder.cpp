/*
 * Packs a database, the files of one folder or a whole folder tree into a single package file: a
 * header, then for each file a fixed-size head and its bytes. prepare() settles the list of files
 * and their sizes and writes the header; writeEntries() then appends the entries from that same
 * list, so it has to follow a prepare() that returned Ok. build() runs both. Databases are packed
 * from snapshot copies, which live from collect() until writeEntries() returns or prepare() fails.
 */
#include "sync/projectpackagebuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "db/databaseinstaller.h"
#include "sync/packageswap.h"
#include "sync/packprojectname.h"
#include "sync/projectpackagecodec.h"

namespace {

// What the program keeps beside its files while it works on them, or left
// by a crash: a database's backup copy, journals, files still arriving and
// staging folders. None of it belongs in a package, and the receiver would
// take a journal for a database of its own.
bool isTransient(const QString &relative)
{
    // Every level of the path is checked for installer names, while the suffixes below are matched
    // against the file name alone.
    if (PackageSwap::holdsInstallerName(relative))
        return true;
    const QString name = relative.section(QLatin1Char('/'), -1);
    static const char *const suffixes[] = {"-journal", "-wal", "-shm", ".tmp", ".swap", ".new"};
    for (const char *suffix : suffixes) {
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    }
    return name == QLatin1String("db_temp.db");
}
// What is copied between two looks at the stop flag.
const qint64 kCopyBlock = 1 << 20;
// Entry lengths and the packet size are signed 32-bit fields in the package, which sets this
// limit.
const qint64 kMaxI32 = 0x7fffffff;
} // namespace

ProjectPackageBuilder::ProjectPackageBuilder(int type, const QString &sourcePath)
    : m_type(type), m_source(sourcePath), m_dbPath(GlobalData::getDbPath())
{
}

// Covers a prepare() that was not followed by writeEntries(), which would leave its snapshots on
// disk.
ProjectPackageBuilder::~ProjectPackageBuilder()
{
    dropSnapshots();
}

void ProjectPackageBuilder::dropSnapshots()
{
    for (const QString &snapshot : qAsConst(m_snapshots))
        removeFile(snapshot);
    m_snapshots.clear();
}

ProjectPackageBuilder::Result ProjectPackageBuilder::build(const QString &packagePath)
{
    const Result r = prepare(packagePath);
    return r == Result::Ok ? writeEntries() : r;
}

qint64 ProjectPackageBuilder::packageSize() const
{
    // Only meaningful after prepare() returned Ok. One file of 100 bytes takes a 72-byte head and
    // its data, 172 bytes, and the 76-byte header makes it 248.
    return ProjectPackageCodec::kHeaderSize + m_packetSize;
}

// Points the item at a copy of the database and takes the copy's size, while the name stays that
// of the original. The later steps then read a file that the running program does not write to.
ProjectPackageBuilder::Result ProjectPackageBuilder::snapshotInto(Item *item)
{
    if (m_workFolder.isEmpty())
        return Result::SnapshotFailed;
    const QString copy = m_workFolder + QStringLiteral("/snapshot-") + QString::number(m_snapshots.size())
        + QStringLiteral(".db");
    // Noted before the attempt, so that dropSnapshots() also removes what a failed snapshot left
    // behind. The list's size numbers the copies from 0.
    m_snapshots.append(copy);
    QString why;
    if (!DatabaseInstaller::snapshot(item->path, copy, &why)) {
        qWarning().noquote() << "文件打开失败" << item->path << why;
        m_failedName = item->path;
        return Result::SnapshotFailed;
    }
    item->path = copy;
    item->size = QFileInfo(copy).size();
    return Result::Ok;
}

ProjectPackageBuilder::Result ProjectPackageBuilder::collect()
{
    const QFileInfo source(m_source);
    const QString mainDb = QFileInfo(m_dbPath).absoluteFilePath();
    switch (m_type) {
    case ProjectPackageCodec::kTypeDatabase: {
        m_headerName = source.fileName().toUtf8();
        // A missing source is not an error here: the list stays empty and prepare() turns that
        // into Result::Empty.
        if (!source.isFile())
            return Result::Ok;
        Item item;
        item.path = source.filePath();
        item.name = source.absoluteFilePath().toUtf8();
        // The limit is in UTF-8 bytes, not characters. A path that is too long falls back to the
        // bare file name instead of failing in check().
        if (item.name.size() > ProjectPackageCodec::kMaxNameBytes)
            item.name = source.fileName().toUtf8();
        const Result r = snapshotInto(&item);
        if (r != Result::Ok)
            return r;
        m_items.append(item);
        return Result::Ok;
    }
    case ProjectPackageCodec::kTypeConfig: {
        m_headerName = source.fileName().toUtf8();
        if (!source.isDir())
            return Result::Ok;
        // Only files directly in the folder are taken, without hidden ones; subfolders are not
        // entered.
        const QFileInfoList files = QDir(m_source).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files)
            m_items.append(Item{file.filePath(), file.fileName().toUtf8(), file.size()});
        return Result::Ok;
    }
    case ProjectPackageCodec::kTypePictures:
    case ProjectPackageCodec::kTypeData: {
        m_headerName.clear();
        if (!source.isDir())
            return Result::Ok;
        QList<QFileInfo> files;
        listFilesRecursive(m_source, files);
        const QString base = source.absoluteFilePath();
        for (const QFileInfo &file : qAsConst(files)) {
            const QString absolute = file.absoluteFilePath();
            const QString relative = relativeFilePath(base, file);
            if (isTransient(relative)) {
                qDebug().noquote() << "not packed (a backup, journal or temporary file):" << relative;
                continue;
            }
            Item item{file.filePath(), relative.toUtf8(), file.size()};
            // Copied directly, a database in use could be caught in the middle of a change. Only
            // the main database is recognised, by its absolute path; other files are packed as
            // they stand.
            if (absolute == mainDb) {
                const Result r = snapshotInto(&item);
                if (r != Result::Ok)
                    return r;
            }
            m_items.append(item);
        }
        return Result::Ok;
    }
    default:
        return Result::UnknownType;
    }
}

ProjectPackageBuilder::Result ProjectPackageBuilder::check() const
{
    if (m_headerName.size() > ProjectPackageCodec::kMaxNameBytes) {
        m_failedName = QString::fromUtf8(m_headerName);
        return Result::NameTooLong;
    }
    qint64 total = 0;
    for (const Item &item : m_items) {
        if (item.name.size() > ProjectPackageCodec::kMaxNameBytes) {
            m_failedName = QString::fromUtf8(item.name);
            return Result::NameTooLong;
        }
        if (item.size > kMaxI32) {
            m_failedName = QString::fromUtf8(item.name);
            return Result::FileTooLarge;
        }
        // The sum is 64-bit and is checked after each file. Two files of 1,200,000,000 bytes fit
        // one by one, but with their heads they make 2,400,000,144, over the limit of
        // 2,147,483,647.
        total += ProjectPackageCodec::kEntryHeadSize + item.size;
        if (total > kMaxI32)
            return Result::PackageTooLarge;
    }
    return Result::Ok;
}

namespace {

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the loop goes on from what was done, and it
        // repeats a call that a signal interrupted. A result of 0 counts as failure, as the loop
        // might otherwise not end.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Closes the descriptor when it goes.
struct Fd
{
    explicit Fd(int d) : fd(d) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Two copies would close the same descriptor twice, and by the second time its number may
    // belong to another file.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int fd;
};

} // namespace

ProjectPackageBuilder::Result ProjectPackageBuilder::prepare(const QString &packagePath)
{
    dropSnapshots();
    m_items.clear();
    m_packed = 0;
    m_packetSize = 0;
    m_failedName.clear();
    m_packagePath = packagePath;
    // A package from an earlier run is removed first, so it cannot be mistaken for the result of a
    // run that fails.
    removeFile(packagePath);
    Result r = collect();
    if (r == Result::Ok)
        r = m_items.isEmpty() ? Result::Empty : check();
    if (r != Result::Ok) {
        dropSnapshots();
        return r;
    }
    // A file that cannot be read is left out now, so that the header can
    // count what follows before it is written.
    for (int i = m_items.size() - 1; i >= 0; --i) {
        Fd file(::open(QFile::encodeName(m_items.at(i).path).constData(), O_RDONLY | O_CLOEXEC));
        if (file.fd < 0) {
            qWarning().noquote() << "file.open fail: " << QFileInfo(m_items.at(i).path).absoluteFilePath();
            // Going from the last item to the first keeps the indexes still to be visited valid
            // after a removal.
            m_items.removeAt(i);
        }
    }
    // Tells files that were found but could not be opened apart from a source without files, which
    // gives Result::Empty.
    if (m_items.isEmpty()) {
        dropSnapshots();
        return Result::NothingPacked;
    }
    for (const Item &item : qAsConst(m_items))
        m_packetSize += ProjectPackageCodec::kEntryHeadSize + item.size;
    m_packed = m_items.size();

    qWarning().noquote() << "dirName " << packagePath;
    Fd package(::open(QFile::encodeName(packagePath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (package.fd < 0) {
        qWarning().noquote() << "文件打开失败" << packagePath << std::strerror(errno);
        dropSnapshots();
        return Result::OpenFailed;
    }
    PackProjectName header;
    header.name = m_headerName;
    header.type = m_type;
    header.fileCount = m_packed;
    // The cast cannot overflow: check() has limited the total, and leaving out unreadable files
    // only made it smaller.
    header.packetSize = qint32(m_packetSize);
    if (!writeAll(package.fd, ProjectPackageCodec::encodeHeader(header))) {
        dropSnapshots();
        return Result::WriteFailed;
    }
    return Result::Ok;
}

ProjectPackageBuilder::Result ProjectPackageBuilder::writeEntries(const std::function<void(qint64)> &written)
{
    // Every return goes through here, so the snapshots are gone after the first call. Another
    // attempt needs a new prepare().
    const auto done = [this](Result r) {
        dropSnapshots();
        return r;
    };
    // Not O_APPEND: the kernel's copy between files refuses such a target.
    Fd package(::open(QFile::encodeName(m_packagePath).constData(), O_WRONLY | O_CLOEXEC));
    if (package.fd < 0) {
        qWarning().noquote() << "文件打开失败" << m_packagePath << std::strerror(errno);
        return done(Result::OpenFailed);
    }
    qint64 offset = ProjectPackageCodec::kHeaderSize;
    // Writing starts behind the header that prepare() wrote, which is why the file is opened
    // without O_TRUNC.
    if (::lseek(package.fd, offset, SEEK_SET) != offset)
        return done(Result::WriteFailed);
    for (const Item &item : qAsConst(m_items)) {
        Fd file(::open(QFile::encodeName(item.path).constData(), O_RDONLY | O_CLOEXEC));
        // The header already states the total, so a file whose size has changed since prepare()
        // ends the run instead of shifting everything after it.
        if (file.fd < 0 || QFileInfo(item.path).size() != item.size) {
            qWarning().noquote() << "the file changed while it was packed:" << item.path;
            m_failedName = QString::fromUtf8(item.name);
            return done(Result::ReadFailed);
        }
        if (!writeAll(package.fd, ProjectPackageCodec::encodeEntryHead(item.name, qint32(item.size))))
            return done(Result::WriteFailed);
        offset += ProjectPackageCodec::kEntryHeadSize;
        qint64 left = item.size;
        while (left > 0) {
            if (stopped())
                return done(Result::Stopped);
            const qint64 n = copyFileBytes(file.fd, package.fd, std::min(kCopyBlock, left));
            if (n < 0)
                return done(Result::WriteFailed);
            // The file became shorter after the size check. One that grows meanwhile is cut at the
            // length its head states.
            if (n == 0) {
                qWarning().noquote() << "the file changed while it was packed:" << item.path;
                m_failedName = QString::fromUtf8(item.name);
                return done(Result::ReadFailed);
            }
            left -= n;
            offset += n;
            // Reports how much of the package file is written, counted from its start and
            // including the header, so the last call equals packageSize().
            if (written)
                written(offset);
        }
        // An empty file makes no pass through the copy loop, so its head is reported here.
        if (written && item.size == 0)
            written(offset);
    }
    // Closed by hand because close() can report a write error that came late, which the destructor
    // would drop. Setting the member to -1 keeps the destructor from closing it again.
    const int fd = package.fd;
    package.fd = -1;
    return done(::close(fd) == 0 ? Result::Ok : Result::WriteFailed);
}
