#include "sync/uploadserver.h"

#include <cerrno>
#include <cstring>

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

UploadServer::~UploadServer()
{
    stop();
}

void UploadServer::setUploadInfo(const QString &path, int type)
{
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
    m_running = true;
    start();
}

void UploadServer::stop()
{
    m_running = false;
    if (isRunning())
        wait();
}

void UploadServer::line(const QString &text)
{
    emit occurrError(m_host + QStringLiteral(": ") + text);
}

bool UploadServer::packFiles()
{
    m_packagePath = packagePathFor(m_type);
    ProjectPackageBuilder builder(m_type, m_sourcePath);
    builder.setDatabasePath(m_dbPath);
    builder.setWorkFolder(m_folder.isValid() ? m_folder.path() : QString());
    builder.setRunningFlag(&m_running);
    if (m_packagePath.isEmpty())
        return false;
    using R = ProjectPackageBuilder::Result;
    const R result = builder.build(m_packagePath);
    switch (result) {
    case R::Ok: return true;
    case R::Stopped: return true; // run() sees the cleared flag
    case R::Empty: emit occurrError(tr("文件数量为空")); break;
    case R::NameTooLong:
        emit occurrError(tr("名称超过 %1 字节：%2").arg(ProjectPackageCodec::kMaxNameBytes).arg(builder.failedName()));
        break;
    case R::FileTooLarge:
        emit occurrError(tr("文件超过 2147483647 字节：%1").arg(builder.failedName()));
        break;
    case R::PackageTooLarge: emit occurrError(tr("文件总大小超过 2147483647 字节")); break;
    case R::SnapshotFailed: emit occurrError(tr("数据库无法读取：%1").arg(builder.failedName())); break;
    case R::ReadFailed: emit occurrError(tr("文件在打包时被修改：%1").arg(builder.failedName())); break;
    default: break;
    }
    return false;
}

void UploadServer::run()
{
    if (!packFiles()) {
        emit occurrError(tr("文件打包错误！"));
    } else if (m_running) {
        m_client.create(m_host, m_port);
        if (!m_client.connectWithTimeout(kConnectTimeoutMs)) {
            line(tr("连接失败"));
        } else {
            line(tr("连接成功"));
            sendPackage();
        }
        m_client.close();
    }
    if (!m_packagePath.isEmpty())
        removeFile(m_packagePath);
    m_running = false;
    m_busy = false;
    emit serverFinish();
}

void UploadServer::sendPackage()
{
    QFile file(m_packagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "文件打开失败" << m_packagePath << file.errorString();
        line(tr("发送错误"));
        return;
    }
    const qint64 total = file.size();
    QByteArray block(kSendBlock, Qt::Uninitialized);
    qint64 sent = 0;
    int reported = -1;
    while (sent < total) {
        const qint64 n = file.read(block.data(), kSendBlock);
        if (n <= 0) {
            qWarning().noquote() << "the package could not be read:" << file.errorString();
            line(tr("发送错误"));
            return;
        }
        switch (sendBlock(block.constData(), int(n))) {
        case SendResult::Sent: break;
        case SendResult::TimedOut: line(tr("等待发送超时")); return;
        case SendResult::Failed: line(tr("发送错误")); return;
        case SendResult::Stopped: line(tr("发送已停止")); return;
        }
        sent += n;
        const int step = int(sent * kProgressSteps / total);
        if (step != reported) {
            reported = step;
            emit signalProgress(sent, total);
        }
    }
    line(tr("发送成功"));
}

// The block goes out in as many sends as the socket takes; the receiver
// must take some of it within kSendWaitMs each time.
UploadServer::SendResult UploadServer::sendBlock(const char *data, int length)
{
    int sent = 0;
    while (sent < length) {
        int waited = 0;
        bool ready = false;
        while (!ready && waited < kSendWaitMs) {
            if (!m_running)
                return SendResult::Stopped;
            ready = m_client.waitWritable(kWaitSliceMs);
            if (!m_client.isConnected())
                return SendResult::Failed;
            waited += kWaitSliceMs;
        }
        if (!ready)
            return SendResult::TimedOut;
        const int n = m_client.sendNow(data + sent, length - sent);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            qWarning("UploadServer: send failed: %s", strerror(errno));
            return SendResult::Failed;
        }
        sent += n;
    }
    return m_running ? SendResult::Sent : SendResult::Stopped;
}
