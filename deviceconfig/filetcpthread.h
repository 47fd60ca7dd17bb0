#pragma once

#include <atomic>
#include <memory>

#include <QMutex>
#include <QQueue>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include "deviceconfig/filetcptask.h"

class TcpClient;

// Uploads queued files to one node over TCP (port 9720), one connection per
// file: the 88-byte FileTransCodec header, then the file's bytes. The node
// answers nothing.
//
// finish(bool) comes once per job, in queue order: true when the header and
// every byte of the file went out; false when the file could not be read,
// its code is unknown, the connection failed or stalled. With auto-finish 1
// the thread ends when the queue runs empty or a connection fails, and says
// so with one more finish(false).
class FileTcpThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kWritableTimeoutMs = 500;
    static constexpr int kIdlePollMs = 10;
    // A node that takes no bytes for this long fails the job.
    static constexpr int kStallLimitMs = 10000;
    static constexpr int kPieceSize = 65536;

    FileTcpThread();
    // Stops the thread first, so deleting a running one is safe.
    ~FileTcpThread() override;

    void setHost(const QString &ip, int port);
    // Allowed before the start and while the thread runs.
    void sendFile(const FileTcpTask &job);
    void setAutoFinish(int on);
    void startWork();
    void startWork(const QString &ip, int port);
    // Ends the loop (a running transfer within a wait slice), drops what is
    // queued and waits for the thread.
    void StopThread();

    bool isInRun() const { return m_inRun; }
    int queuedCount() const;

signals:
    void finish(bool success);

protected:
    void run() override;

private:
    // true: the job went out whole. *connectFailed tells a failed connection.
    bool transfer(const FileTcpTask &job, bool *connectFailed);

    std::unique_ptr<TcpClient> m_client;
    QString m_host;
    int m_port = 0;
    std::atomic<int> m_autoFinish{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_inRun{false};
    std::atomic<bool> m_connected{false};
    QQueue<FileTcpTask> m_queue;
    mutable QMutex m_mutex;
    QWaitCondition m_queued;
};
