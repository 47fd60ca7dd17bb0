#include "overlays/screenbgimgclientmanager.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryFile>

#include "deviceconfig/filetcpthread.h"
#include "deviceconfig/filetranscodec.h"

ScreenBGImgClientManager *ScreenBGImgClientManager::getInstance()
{
    static ScreenBGImgClientManager *instance = new ScreenBGImgClientManager;
    return instance;
}

ScreenBGImgClientManager::ScreenBGImgClientManager(QObject *parent) : QObject(parent) {}

ScreenBGImgClientManager::~ScreenBGImgClientManager()
{
    for (auto &entry : m_tasks) {
        entry.second.thread->disconnect(this);
        entry.second.thread->StopThread();
    }
    m_tasks.clear();
}

void ScreenBGImgClientManager::addTask(QObject *owner, const QString &ip, const char *bytes, qint64 size)
{
    qDebug() << "background upload to" << ip << size << "bytes for" << (owner ? owner->objectName() : QString());
    Task task;
    task.ip = ip;
    // The upload thread sends files: the bytes are kept in one until it ends.
    task.file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/trivane_bg_XXXXXX.jpg"));
    const bool kept = bytes && size >= 0 && task.file->open() && task.file->write(bytes, size) == size
                      && task.file->flush();
    if (!kept) {
        qWarning() << "background upload to" << ip << "not started: the picture could not be kept";
        QMetaObject::invokeMethod(
            this, [this, ip] { emit signalResult(ip, kNoPicture); }, Qt::QueuedConnection);
        return;
    }
    const QString path = task.file->fileName();
    task.file->close();

    const quint64 serial = m_nextSerial++;
    task.thread = std::make_unique<FileTcpThread>();
    FileTcpThread *thread = task.thread.get();
    thread->setHost(ip, FileTransCodec::kFilePort);
    // The thread ends after its one job, or as soon as the node is unreachable.
    thread->setAutoFinish(1);
    FileTcpTask job;
    job.code = FileTransCodec::kLogoCode;
    job.path = path;
    thread->sendFile(job);
    connect(thread, &FileTcpThread::finish, this, [this, serial](bool ok) { slotUploadFinished(serial, ok); });
    connect(thread, &QThread::finished, this, [this, serial] { slotThreadEnded(serial); });
    m_tasks.emplace(serial, std::move(task));
    thread->startWork();
}

void ScreenBGImgClientManager::slotUploadFinished(quint64 serial, bool ok)
{
    auto it = m_tasks.find(serial);
    // Only the job's own report counts: the thread says once more that it
    // ran out of work.
    if (it == m_tasks.end() || it->second.reported)
        return;
    it->second.reported = true;
    emit signalResult(it->second.ip, ok ? kUploaded : kUploadFailed);
}

void ScreenBGImgClientManager::slotThreadEnded(quint64 serial)
{
    auto it = m_tasks.find(serial);
    if (it == m_tasks.end())
        return;
    const QString ip = it->second.ip;
    const bool reported = it->second.reported;
    // Ended: the wait in the thread's destructor returns at once.
    m_tasks.erase(it);
    if (!reported)
        emit signalResult(ip, kUploadFailed);
}
