#pragma once

#include <map>
#include <memory>

#include <QObject>
#include <QString>

class FileTcpThread;
class QTemporaryFile;

// The process-wide uploader of wall background pictures: each task sends one
// node its piece of the picture over TCP port 9720 as the node's background
// file ("logo.jpg"), on an upload thread of its own, and ends with exactly
// one signalResult. Tasks run side by side. GUI thread.
class ScreenBGImgClientManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kUploaded = 0;
    // Not sent whole: the node did not answer, refused or stalled.
    static constexpr int kUploadFailed = 1;
    // Nothing to send: no bytes, or they could not be kept for the upload.
    static constexpr int kNoPicture = 2;

    // Created on the first call and kept for the run.
    static ScreenBGImgClientManager *getInstance();

    explicit ScreenBGImgClientManager(QObject *parent = nullptr);
    // Stops the uploads still running; they report nothing more.
    ~ScreenBGImgClientManager() override;

    // Copies the bytes and starts their upload to the node. `owner` is the
    // canvas that asks, named in the log only: every listener of the manager
    // gets every result.
    void addTask(QObject *owner, const QString &ip, const char *bytes, qint64 size);

    // Uploads not ended yet.
    int runningCount() const { return int(m_tasks.size()); }

signals:
    void signalResult(QString ip, int error);

private:
    struct Task
    {
        QString ip;
        std::unique_ptr<QTemporaryFile> file;
        std::unique_ptr<FileTcpThread> thread;
        bool reported = false;
    };

    void slotUploadFinished(quint64 serial, bool ok);
    void slotThreadEnded(quint64 serial);

    std::map<quint64, Task> m_tasks;
    quint64 m_nextSerial = 1;
};
