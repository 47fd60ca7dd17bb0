#pragma once

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

class TcpClient;

// One queued message of a DevMantainThread.
struct DevMantainMsg
{
    QByteArray data;
    // When set, a reply read that yields nothing still reports finish(true).
    int notifyOnEmptyReply = 0;
};

// Delivers a queue of binary messages to one node over TCP, one short
// connection per message, and hands each reply back by queued signal.
//
// finish(true) means delivered: a message went out and no reply came (or, with
// auto-finish, the queue ran empty after every message of the run went out);
// finish(false) means a connect or a send failed.
class DevMantainThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kWritableTimeoutMs = 500;
    static constexpr int kReplyTimeoutMs = 1000;
    static constexpr int kIdlePollMs = 10;
    static constexpr int kRecvBufferSize = 102400;
    // A reply that is not a message header is taken as complete once the node
    // has been quiet this long.
    static constexpr int kReplyQuietMs = 100;

    DevMantainThread();
    // Stops the thread first, so deleting a running one is safe.
    ~DevMantainThread() override;

    // Queues a copy of the bytes; a length of 0 or less is ignored.
    void sendData(const char *data, int length, int notifyOnEmptyReply);
    void setAutoFinish(int autoFinish);
    // No effect on a running thread apart from the new host and port.
    void startWork(const QString &host, int port);
    // Ends the loop after the current message and discards what is queued.
    void stop();
    // stop() and wait for the loop to end; returns at once when it never ran.
    void StopThread();

    bool isInRun() const { return m_inRun; }
    int queuedCount() const;

signals:
    void recvData(QByteArray ba);
    void finish(bool success);

protected:
    void run() override;

private:
    // Reads one reply into buffer; its size, 0 when the node sent nothing.
    int readReply(char *buffer);

    std::unique_ptr<TcpClient> m_client;
    QString m_host;
    int m_port = 0;
    std::atomic<int> m_autoFinish{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_inRun{false};
    std::atomic<bool> m_connected{false};
    QVector<DevMantainMsg> m_queue;
    mutable QMutex m_mutex;
    QWaitCondition m_queued;
};
