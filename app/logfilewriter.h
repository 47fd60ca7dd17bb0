#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>

// Appends finished log lines to "Templog.log" in a log folder. Lines are
// queued by the logging thread and written in order by one writer thread, so a
// message costs its formatting and a short lock, never a file operation. A
// file that grows past kMaxLogFileSize is renamed to its rotation time stamp,
// and then "*.log" files kLogRetentionDays or more days old are removed, and
// the oldest of the others while together they pass kMaxLogFolderBytes.
class LogFileWriter
{
public:
    static constexpr int64_t kMaxLogFileSize = 512000;
    static constexpr int kLogRetentionDays = 31;
    static constexpr int64_t kMaxLogFolderBytes = int64_t(1) << 30;

    explicit LogFileWriter(const QString &folder);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter &) = delete;
    LogFileWriter &operator=(const LogFileWriter &) = delete;

    // Any thread. Waits only while an unusually large backlog is written.
    void append(const char *line, std::size_t length);
    // Writes everything appended so far before returning.
    void flush();

    // Flushes into the old folder, then writes into the new one.
    void setFolder(const QString &folder);
    QString folder() const;
    QString currentFilePath() const;

    // Removes "*.log" files (not links) of the folder and its sub-folders whose
    // last change is kLogRetentionDays or more calendar days ago, then the
    // least recently changed of the others while their sizes together pass
    // the folder's bound.
    void removeOldLogs();
    // The bound of the folder (tests lower it).
    void setMaxFolderBytes(int64_t bytes);

    // True on the writer thread (whose own messages must not queue).
    static bool onWriterThread();

private:
    struct Batch
    {
        std::string bytes;
        std::vector<uint32_t> lineLengths;
    };

    void run();
    // Both with m_fileMutex held.
    void takeAndWriteLocked();
    void removeOldLogsLocked();
    QString currentPathLocked() const;
    void writeBatch(const Batch &batch);
    bool ensureOpen();
    void closeFile();
    bool rotate();
    void writeAll(const char *data, std::size_t length);

    static constexpr std::size_t kMaxPendingBytes = 4u << 20;
    static constexpr std::size_t kBatchBytes = 64u << 10;
    static constexpr std::chrono::milliseconds kBatchDelay{2};

    // Guards the members up to m_fileMutex. Lock order: m_fileMutex, then m_queueMutex.
    std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::condition_variable m_space;
    Batch m_pending;
    bool m_stop = false;
    bool m_writerIdle = false;
    int m_spaceWaiters = 0;

    // Guards the file and the folder; held while a batch is written.
    mutable std::mutex m_fileMutex;
    QString m_folder;
    std::string m_filePath;
    int m_fd = -1;
    int64_t m_size = 0;
    bool m_created = false;
    // A rotation that failed (its time-stamped name taken) is retried in the
    // next second, not for every line of this one.
    int64_t m_failedRotationSecond = -1;
    int64_t m_maxFolderBytes = kMaxLogFolderBytes;
    Batch m_writing;

    std::thread m_thread;
};
