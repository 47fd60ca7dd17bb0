#pragma once

#include <atomic>

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

class HttpClientThread;

// Runs the HTTP commands of control-panel pages, each on a short-lived
// HttpClientThread of its own; nothing of the answer returns to the caller.
// May be called from any thread, also one without an event loop: finished
// request threads are deleted by the thread that owns the manager (the
// application's main thread).
class HttpClientManager : public QObject
{
    Q_OBJECT
public:
    // Requests in flight beyond this are dropped until some finish.
    static constexpr int kMaxLiveRequests = 100;

    static HttpClientManager *getInstance();

    // method 1 = POST, other = GET; contentType 1 = JSON, other = form data.
    void request(const QString &url, int method, int contentType, const QString &body);

    int liveRequestCount() const;
    // The request threads still on the list (for watching them end).
    QList<QPointer<HttpClientThread>> requestsInFlight() const;
    // Whole-transfer time-out of later requests (10 s unless changed).
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

private:
    HttpClientManager();
    // Runs on the ending request thread: takes it off the list.
    void onClientExit(HttpClientThread *thread);

    QList<HttpClientThread *> m_threads;
    mutable QMutex m_mutex;
    std::atomic<int> m_timeoutSeconds;
};
