#include "net/httpclientmanager.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include "net/curlruntime.h"
#include "net/httpclientthread.h"

HttpClientManager *HttpClientManager::getInstance()
{
    // libcurl is loaded and initialised once, here, before any request thread runs.
    static HttpClientManager *instance = [] {
        curlApi();
        return new HttpClientManager;
    }();
    return instance;
}

HttpClientManager::HttpClientManager() : m_timeoutSeconds(HttpClientThread::kDefaultTimeoutSeconds)
{
    // The first caller may be a worker without an event loop; finished
    // request threads are deleted through the main thread's loop instead.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void HttpClientManager::request(const QString &url, int method, int contentType, const QString &body)
{
    if (url.isEmpty())
        return;
    auto *thread = new HttpClientThread;
    {
        QMutexLocker lock(&m_mutex);
        if (m_threads.size() > kMaxLiveRequests) {
            delete thread;
            return;
        }
        m_threads.append(thread);
    }
    thread->moveToThread(this->thread());
    connect(thread, &HttpClientThread::exitThread, this, [this, thread]() { onClientExit(thread); },
            Qt::DirectConnection);
    // finished comes after exitThread; the object goes once its thread has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->setTimeoutSeconds(m_timeoutSeconds);
    thread->setRequest(url.toStdString(), method, contentType, body.toStdString());
}

int HttpClientManager::liveRequestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_threads.size();
}

QList<QPointer<HttpClientThread>> HttpClientManager::requestsInFlight() const
{
    QMutexLocker lock(&m_mutex);
    QList<QPointer<HttpClientThread>> list;
    for (HttpClientThread *t : m_threads)
        list.append(t);
    return list;
}

void HttpClientManager::onClientExit(HttpClientThread *thread)
{
    {
        QMutexLocker lock(&m_mutex);
        m_threads.removeOne(thread);
    }
    disconnect(thread, &HttpClientThread::exitThread, this, nullptr);
}
