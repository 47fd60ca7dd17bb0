/*
 * Moves log lines from the logging threads to a file through two buffers. append adds to m_pending
 * under the queue lock; the writer thread, or a caller of flush or setFolder, swaps that buffer
 * with m_writing and writes it under the file lock. Writing also checks that the open file is
 * still the one under its name, rotates it by size and then cleans the folder. The file lock is
 * taken before the queue lock, and append takes only the latter, so file work does not hold it up
 * unless the backlog is full.
 */
#include "app/logfilewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {
const char kCurrentFileName[] = "/Templog.log";
// Past this, the writer hands back the memory of an unusually large batch.
const std::size_t kKeptBufferCapacity = 256u << 10;

// Set once at the start of run, so it is true on the writer thread of any instance.
thread_local bool t_onWriterThread = false;

// rename() that fails instead of replacing an existing target: two rotations
// within one second must not overwrite the first rotated file.
bool renameNoReplace(const char *from, const char *to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean the flag or the call is not supported, so the plain way below is
    // tried. Other errors, such as a target that exists, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    struct stat st;
    if (::lstat(to, &st) == 0)
        return false;
    return ::rename(from, to) == 0;
}
} // namespace

LogFileWriter::LogFileWriter(const QString &folder)
{
    m_folder = folder;
    m_filePath = QFile::encodeName(folder + QLatin1String(kCurrentFileName)).toStdString();
    // Started last, because run uses the folder and the path set above.
    m_thread = std::thread([this]() { run(); });
}

LogFileWriter::~LogFileWriter()
{
    {
        // Set under the lock so that a waiting thread cannot test the flag, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_space.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // run returns on m_stop without writing, so what is still queued is written here, after the
    // join.
    flush();
    std::lock_guard<std::mutex> lock(m_fileMutex);
    closeFile();
}

bool LogFileWriter::onWriterThread()
{
    return t_onWriterThread;
}

void LogFileWriter::append(const char *line, std::size_t length)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // The bound is tested before the line is added, so the backlog can pass 4 MiB by the line that
    // follows. Once stopping, nobody waits.
    if (m_pending.bytes.size() >= kMaxPendingBytes && !m_stop) {
        ++m_spaceWaiters;
        m_space.wait(lock, [this]() { return m_stop || m_pending.bytes.size() < kMaxPendingBytes; });
        --m_spaceWaiters;
    }
    const std::size_t before = m_pending.bytes.size();
    m_pending.bytes.append(line, length);
    m_pending.lineLengths.push_back(uint32_t(length));
    // Wakes the writer only for the first line while it is idle, or when the batch size is
    // crossed: 65500 bytes plus a line of 100 passes 65536. Lines in between are picked up when
    // the batch delay ends.
    const bool wake = (m_writerIdle && before == 0) || (before < kBatchBytes && before + length >= kBatchBytes);
    lock.unlock();
    if (wake)
        m_wake.notify_one();
}

void LogFileWriter::flush()
{
    // Waiting for this lock also waits for a batch the writer thread has already taken, so earlier
    // lines are in the file before later ones.
    std::lock_guard<std::mutex> lock(m_fileMutex);
    takeAndWriteLocked();
}

void LogFileWriter::setFolder(const QString &folder)
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    takeAndWriteLocked();
    closeFile();
    // The failed name belonged to the old folder, so the new one may rotate at once.
    m_failedRotationSecond = -1;
    m_folder = folder;
    m_filePath = QFile::encodeName(folder + QLatin1String(kCurrentFileName)).toStdString();
}

QString LogFileWriter::folder() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_folder;
}

QString LogFileWriter::currentFilePath() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return currentPathLocked();
}

void LogFileWriter::removeOldLogs()
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    removeOldLogsLocked();
}

void LogFileWriter::setMaxFolderBytes(int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    m_maxFolderBytes = bytes;
}

void LogFileWriter::run()
{
    t_onWriterThread = true;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_writerIdle = true;
            m_wake.wait(lock, [this]() { return m_stop || !m_pending.lineLengths.empty(); });
            m_writerIdle = false;
            // Gather a little more first: a burst then costs one write per
            // batch rather than one wake-up per line.
            m_wake.wait_for(lock, kBatchDelay, [this]() { return m_stop || m_pending.bytes.size() >= kBatchBytes; });
            // Leaves the queue as it is; the destructor writes it.
            if (m_stop)
                return;
        }
        // The queue lock is released by now, as the lock order demands, since takeAndWriteLocked
        // takes it again inside this one.
        std::lock_guard<std::mutex> lock(m_fileMutex);
        takeAndWriteLocked();
    }
}

void LogFileWriter::takeAndWriteLocked()
{
    bool producersWaiting = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // m_writing was emptied by the previous call, so the swap hands producers an empty buffer
        // with its memory kept, and holds their lock only briefly.
        std::swap(m_writing, m_pending);
        producersWaiting = m_spaceWaiters > 0;
    }
    if (producersWaiting)
        m_space.notify_all();
    // The batch can be empty when flush took the lines between the writer's wake-up and its file
    // lock.
    if (!m_writing.lineLengths.empty())
        writeBatch(m_writing);
    m_writing.bytes.clear();
    m_writing.lineLengths.clear();
    if (m_writing.bytes.capacity() > kKeptBufferCapacity) {
        m_writing.bytes.shrink_to_fit();
        m_writing.lineLengths.shrink_to_fit();
    }
}

void LogFileWriter::writeBatch(const Batch &batch)
{
    // Lines that find no file to go to are lost, as a message is when its file
    // cannot be opened; the next batch tries again.
    if (!ensureOpen())
        return;
    const char *data = batch.bytes.data();
    std::size_t pos = 0;
    std::size_t chunk = 0;
    // Lines are only counted here; bytes from chunk to pos go out in one write at a rotation or at
    // the end. With 511900 bytes in the file and two lines of 60, the second brings it to 512020,
    // past 512000, so both are written and the file is then renamed.
    for (const uint32_t length : batch.lineLengths) {
        // A rotation earlier in this batch closed the file, so the next line opens a new one.
        if (m_fd < 0 && !ensureOpen())
            return;
        // The line that creates a file never rotates it.
        const bool existed = !m_created;
        m_created = false;
        pos += length;
        m_size += length;
        if (existed && m_size > kMaxLogFileSize && int64_t(std::time(nullptr)) != m_failedRotationSecond) {
            // Written before the rename and close, so the line that crosses the limit stays whole
            // in the rotated file.
            writeAll(data + chunk, pos - chunk);
            chunk = pos;
            if (rotate()) {
                closeFile();
                removeOldLogsLocked();
            }
        }
    }
    writeAll(data + chunk, pos - chunk);
}

// Makes m_fd refer to the file now under m_filePath and refreshes m_size from the disk, which also
// corrects the count after a failed write. Device and inode together tell whether the open file is
// still the one under that name.
bool LogFileWriter::ensureOpen()
{
    struct stat onDisk;
    const bool exists = ::stat(m_filePath.c_str(), &onDisk) == 0;
    if (m_fd >= 0) {
        struct stat open;
        if (exists && ::fstat(m_fd, &open) == 0 && open.st_ino == onDisk.st_ino && open.st_dev == onDisk.st_dev) {
            m_size = open.st_size;
            return true;
        }
        // Renamed or removed by someone else: start a file under the name again.
        closeFile();
    }
    m_fd = ::open(m_filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return false;
    struct stat opened;
    m_size = ::fstat(m_fd, &opened) == 0 ? opened.st_size : 0;
    // Uses the check made before open, since O_CREAT makes the file exist either way.
    m_created = !exists;
    return true;
}

void LogFileWriter::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// The stamp has one-second steps, so a second rotation within the same second finds its name
// taken. The failure is noted, and writeBatch goes on appending to the same file until the clock
// moves on.
bool LogFileWriter::rotate()
{
    const int64_t second = int64_t(std::time(nullptr));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QByteArray target = QFile::encodeName(m_folder + QLatin1Char('/') + stamp + QLatin1String(".log"));
    if (renameNoReplace(m_filePath.c_str(), target.constData()))
        return true;
    m_failedRotationSecond = second;
    return false;
}

void LogFileWriter::writeAll(const char *data, std::size_t length)
{
    while (length > 0 && m_fd >= 0) {
        const ssize_t n = ::write(m_fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Full disk or a lost file: these lines are lost, later ones retry.
            return;
        }
        // write may take only part of the data; the loop goes on with the rest.
        data += n;
        length -= std::size_t(n);
    }
}

void LogFileWriter::removeOldLogsLocked()
{
    if (!QFileInfo(m_folder).isDir())
        return;
    const QDate today = QDate::currentDate();
    QDirIterator it(m_folder, {QStringLiteral("*.log")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QVector<QFileInfo> kept;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        // Counts calendar days, not spans of 24 hours.
        if (info.lastModified().date().daysTo(today) >= kLogRetentionDays)
            QFile::remove(info.filePath());
        else
            kept.append(info);
    }
    // The newest first; past the bound, the older ones go. The file being
    // written is the newest.
    std::sort(kept.begin(), kept.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        // Files changed at the same moment are ordered by name, so the later time stamp counts as
        // newer.
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    const QString current = QFileInfo(currentPathLocked()).absoluteFilePath();
    int64_t total = 0;
    for (const QFileInfo &info : qAsConst(kept)) {
        // Removed files stay in the total, so everything older than the first file past the bound
        // goes too. With a bound of 100 and sizes 60, 50 and 10, the totals are 60, 110 and 120,
        // and the last two are removed.
        total += info.size();
        if (total > m_maxFolderBytes && info.absoluteFilePath() != current)
            QFile::remove(info.filePath());
    }
}

QString LogFileWriter::currentPathLocked() const
{
    // Undoes the encodeName applied when the path was stored.
    return QFile::decodeName(QByteArray::fromStdString(m_filePath));
}
