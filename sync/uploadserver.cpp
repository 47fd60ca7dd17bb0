/*
 * Packs a project into one package file and sends it to a host on a thread of its own.
 * startUpload() starts run(), which prepares the package, connects, and then lets a second thread
 * copy the entries into the file while sendPackage() reads back and sends what is already there.
 * The two share a Progress: the bytes written so far and a done flag, under its mutex. m_running
 * governs the sending, m_packing the packing, and m_busy keeps the settings unchanged during a
 * run.
 */
#include "sync/uploadserver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QFile>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "sync/projectpackagebuilder.h"
#include "sync/projectpackagecodec.h"

namespace {
// Progress is reported in hundredths of the package.
const int kProgressSteps = 100;
} // namespace

UploadServer::UploadServer(QObject *parent)
    : QThread(parent), m_folder(QDir::tempPath() + QStringLiteral("/trivane-upload-XXXXXX")),
      m_dbPath(GlobalData::getDbPath())
{
}

// run() works on this object's members, so the thread must have ended before they are destroyed;
// stop() waits for that.
UploadServer::~UploadServer()
{
    stop();
}

void UploadServer::setUploadInfo(const QString &path, int type)
{
    // run() reads these values on its own thread, so a change during an upload is ignored, not
    // queued.
    if (m_busy)
        return;
    m_sourcePath = path;
    m_type = type;
}

void UploadServer::setDatabasePath(const QString &path)
{
    if (!m_busy)
        m_dbPath = path;
}

// An unknown type or a folder that could not be created gives an empty path, which packFiles()
// takes as failure.
QString UploadServer::packagePathFor(int type) const
{
    const char *name = nullptr;
    switch (type) {
    case ProjectPackageCodec::kTypeDatabase: name = "db.bin"; break;
    case ProjectPackageCodec::kTypeConfig: name = "config.bin"; break;
    case ProjectPackageCodec::kTypePictures: name = "picture.bin"; break;
    case ProjectPackageCodec::kTypeData: name = "all.bin"; break;
    default: return QString();
    }
    if (!m_folder.isValid())
        return QString();
    return m_folder.filePath(QString::fromLatin1(name));
}

void UploadServer::startUpload(const QString &host, int port)
{
    if (m_busy)
        return;
    // A run that has just announced its end may still be returning.
    if (isRunning())
        wait();
    m_host = host;
    m_port = port;
    m_busy = true;
    // Raised here and not in run(), so that a stop() coming right after start() is not undone when
    // the thread begins.
    m_running = true;
    start();
}

void UploadServer::stop()
{
    // Both flags go down before the wait; otherwise the caller would be held until the transfer
    // ended by itself.
    m_running = false;
    m_packing = false;
    if (isRunning())
        wait();
}

void UploadServer::line(const QString &text)
{
    emit occurrError(m_host + QStringLiteral(": ") + text);
}

// Lists, checks and starts the package file; false (after a line saying
// why, where there is more to say) when there is nothing that can be sent.
bool UploadServer::packFiles(ProjectPackageBuilder &builder)
{
    using R = ProjectPackageBuilder::Result;
    if (m_packagePath.isEmpty())
        return false;
    const R result = builder.prepare(m_packagePath);
    if (result != R::Ok)
        packingFailed(builder, int(result));
    return result == R::Ok;
}

// Gives the reason for a failure of prepare() or writeEntries(). Results without a case, such as
// Stopped, emit nothing.
void UploadServer::packingFailed(const ProjectPackageBuilder &builder, int result)
{
    using R = ProjectPackageBuilder::Result;
    switch (R(result)) {
    case R::Empty: emit occurrError(tr("文件数量为空")); break;
    case R::NameTooLong:
        emit occurrError(tr("名称超过 %1 字节：%2").arg(ProjectPackageCodec::kMaxNameBytes).arg(builder.failedName()));
        break;
    case R::FileTooLarge: emit occurrError(tr("文件超过 2147483647 字节：%1").arg(builder.failedName())); break;
    case R::PackageTooLarge: emit occurrError(tr("文件总大小超过 2147483647 字节")); break;
    case R::SnapshotFailed: emit occurrError(tr("数据库无法读取：%1").arg(builder.failedName())); break;
    case R::ReadFailed: emit occurrError(tr("文件在打包时被修改：%1").arg(builder.failedName())); break;
    default: break;
    }
}

void UploadServer::run()
{
    using R = ProjectPackageBuilder::Result;
    m_packagePath = packagePathFor(m_type);
    m_packing = true;
    ProjectPackageBuilder builder(m_type, m_sourcePath);
    builder.setDatabasePath(m_dbPath);
    builder.setWorkFolder(m_folder.isValid() ? m_folder.path() : QString());
    builder.setRunningFlag(&m_packing);
    if (!packFiles(builder)) {
        emit occurrError(tr("文件打包错误！"));
    } else if (m_running) {
        m_client.create(m_host, m_port);
        if (!m_client.connectWithTimeout(kConnectTimeoutMs)) {
            line(tr("连接失败"));
        } else {
            line(tr("连接成功"));
            // The files are copied into the package while its first part
            // is already on its way.
            Progress progress;
            // Counts the header as written already, so sending can begin with it before the
            // packer's first report.
            progress.written = ProjectPackageCodec::kHeaderSize;
            R packed = R::Ok;
            std::thread packer([&] {
                packed = builder.writeEntries([&progress](qint64 written) {
                    std::lock_guard<std::mutex> lock(progress.mutex);
                    progress.written = written;
                    progress.changed.notify_one();
                });
                // Set after a failure too: without it the sender would go on waiting for bytes
                // that never come.
                std::lock_guard<std::mutex> lock(progress.mutex);
                progress.done = true;
                progress.changed.notify_one();
            });
            sendPackage(builder.packageSize(), progress);
            // Once sending has ended nobody needs further entries, so the packer is told to give
            // up. The join must precede the reading of `packed` and the end of the locals that the
            // thread holds by reference.
            m_packing = false;
            packer.join();
            if (packed != R::Ok && packed != R::Stopped) {
                packingFailed(builder, int(packed));
                emit occurrError(tr("文件打包错误！"));
            }
        }
        m_client.close();
    }
    if (!m_packagePath.isEmpty())
        removeFile(m_packagePath);
    m_packing = false;
    m_running = false;
    // Cleared before the signal, so that a receiver can already set up and start the next upload.
    m_busy = false;
    emit serverFinish();
}

void UploadServer::sendPackage(qint64 total, Progress &progress)
{
    const int fd = ::open(QFile::encodeName(m_packagePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        qWarning().noquote() << "文件打开失败" << m_packagePath << std::strerror(errno);
        line(tr("发送错误"));
        return;
    }
    QByteArray block(kSendBlock, Qt::Uninitialized);
    qint64 sent = 0;
    int reported = -1;
    SendResult result = SendResult::Sent;
    while (sent < total && result == SendResult::Sent) {
        qint64 ready = 0;
        {
            std::unique_lock<std::mutex> lock(progress.mutex);
            // Sleeps only when everything written has been sent. The wait is cut into slices
            // because stop() lowers m_running without notifying the condition.
            while (progress.written <= sent && !progress.done && m_running)
                progress.changed.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs));
            ready = progress.written;
            if (ready <= sent) {
                // The packer ended (or was stopped) before this point.
                result = m_running ? SendResult::Failed : SendResult::Stopped;
                break;
            }
        }
        // Takes no more than the packer has reported: with 1000 bytes written and 900 sent, at
        // most 100 are read, even if the block is larger.
        const int n = int(std::min<qint64>(kSendBlock, ready - sent));
        const ssize_t got = ::pread(fd, block.data(), size_t(n), sent);
        if (got != n) {
            qWarning().noquote() << "the package could not be read:" << m_packagePath;
            result = SendResult::Failed;
            break;
        }
        result = sendBlock(block.constData(), n);
        if (result != SendResult::Sent)
            break;
        sent += n;
        // Signals only when the whole hundredth changes: of 1000 bytes, 256 sent gives step 25,
        // and 259 stays silent. Starting from -1 lets the first block report even at step 0.
        const int step = int(sent * kProgressSteps / total);
        if (step != reported) {
            reported = step;
            emit signalProgress(sent, total);
        }
    }
    ::close(fd);
    switch (result) {
    case SendResult::Sent: line(tr("发送成功")); break;
    case SendResult::TimedOut: line(tr("等待发送超时")); break;
    case SendResult::Stopped: line(tr("发送已停止")); break;
    case SendResult::Failed: {
        // A packer that gave up says why itself.
        std::lock_guard<std::mutex> lock(progress.mutex);
        if (!progress.done || progress.written >= total)
            line(tr("发送错误"));
        break;
    }
    }
}

// The block goes out in as many sends as the socket takes; while it takes
// nothing the receiver has kSendWaitMs to make room.
UploadServer::SendResult UploadServer::sendBlock(const char *data, int length)
{
    int sent = 0;
    while (sent < length) {
        if (!m_running)
            return SendResult::Stopped;
        const int n = m_client.sendNow(data + sent, length - sent);
        if (n > 0) {
            sent += n;
            continue;
        }
        // A send that took nothing, or one that would block or was interrupted, goes on to the
        // wait below; other errors end the transfer.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            qWarning("UploadServer: send failed: %s", strerror(errno));
            return SendResult::Failed;
        }
        bool ready = false;
        // The allowance starts afresh after each send that moved bytes, so a slow receiver is not
        // cut off while it keeps taking data. Each slice also checks for a stop and a lost
        // connection.
        for (int waited = 0; !ready && waited < kSendWaitMs; waited += kWaitSliceMs) {
            if (!m_running)
                return SendResult::Stopped;
            ready = m_client.waitWritable(kWaitSliceMs);
            if (!m_client.isConnected())
                return SendResult::Failed;
        }
        if (!ready)
            return SendResult::TimedOut;
    }
    return SendResult::Sent;
}
