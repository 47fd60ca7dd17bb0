#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThread>

class LogForwardWorker;
class LogLineQueue;

// Forwards log lines live to at most two viewers over TCP port 8863. Lines
// wait in a bounded queue (at most 501; later ones are dropped) for a worker
// thread that sends them, so the thread that logs never waits for a viewer.
// The server listens on 127.0.0.1 unless "/log/forward_address" of
// "config.ini" names another address.
class LogMessageClient : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 8863;
    static constexpr int kMaxViewers = 2;

    // Created on first use, with the configured address, and kept for the rest of the run.
    static LogMessageClient *getInstance();
    // The listening address "config.ini" names, 127.0.0.1 when it names none.
    static QHostAddress configuredBindAddress();

    LogMessageClient(const QHostAddress &address, quint16 port, int maxViewers = kMaxViewers,
                     QObject *parent = nullptr);
    ~LogMessageClient() override;

    // Any thread; never waits for the network.
    void postLog(const QString &line);

    // Ends the worker thread and closes every connection; later lines are dropped.
    void stop();

    bool isListening() const { return m_listening.load(); }
    int viewerCount() const { return m_viewerCount.load(); }
    // The thread the server and the sends run on.
    QThread *workerThread() { return &m_thread; }
    QHostAddress bindAddress() const { return m_address; }
    int waitingLineCount() const;
    quint64 droppedLineCount() const;

signals:
    void signalListening(bool listening);
    // The server could not listen; socketError is a QAbstractSocket::SocketError.
    void signalListenFailed(int socketError, const QString &error);

private:
    std::shared_ptr<LogLineQueue> m_queue;
    QHostAddress m_address;
    QThread m_thread;
    // Lives on m_thread and goes with it; only woken through queued calls,
    // which m_wakeMutex keeps from racing with stop().
    LogForwardWorker *m_worker = nullptr;
    std::mutex m_wakeMutex;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_viewerCount{0};
};
