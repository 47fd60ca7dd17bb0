#include "sources/onvifclient.h"

#include "sources/ptzcontrolinfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include "sources/onvifworker.h"

namespace {
OnvifClient *g_instance = nullptr;
// GetSystemDateAndTime, GetCapabilities, GetProfiles and the two
// GetStreamUri of one camera, and the one an HTTP Digest challenge takes.
constexpr int kRequestsPerCamera = 6;
} // namespace

OnvifClient *OnvifClient::getInstance()
{
    if (!g_instance) {
        g_instance = new OnvifClient;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // The worker may be in the middle of a request at exit: stop it
            // while the application still exists.
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, []() {
                if (g_instance)
                    g_instance->stop();
            });
        }
    }
    return g_instance;
}

OnvifClient::OnvifClient(const Settings &settings, QObject *parent) : QThread(parent), m_settings(settings)
{
    qRegisterMetaType<RespMsg>("RespMsg");
    qRegisterMetaType<ReqMsg>("ReqMsg");
    m_settings.open.stop = &m_stopping;
    // Made here and handed to the thread before it starts, so that a
    // request posted at once already has a receiver for its wake-up; the
    // wake-up waits in the thread's event queue until the loop runs.
    m_worker = new OnvifWorker(this);
    m_worker->moveToThread(this);
    start();
}

OnvifClient::~OnvifClient()
{
    qInfo().noquote() << "OnvifClient::~OnvifClient " << isRunning() << isFinished();
    stop();
    if (g_instance == this)
        g_instance = nullptr;
}

void OnvifClient::stop()
{
    m_running = false;
    m_stopping = true;
    quit();
    wait();
}

void OnvifClient::run()
{
    exec();
    // The worker and everything it made belong to this thread. Taken under
    // the queue lock, so that no wake-up is being posted to it meanwhile.
    OnvifWorker *worker = nullptr;
    {
        QMutexLocker lock(&m_queueLock);
        worker = m_worker;
        m_worker = nullptr;
    }
    delete worker;
    qInfo("OnvifClient::run() close");
}

OnvifClient::Post OnvifClient::postReqMsg(const ReqMsg &msg)
{
    QMutexLocker lock(&m_queueLock);
    // A stop is never refused for a full queue: dropped, it would leave the
    // camera moving.
    const bool stop = msg.type == Ptz && PtzControlInfo::isStopRequest(msg.data);
    if ((m_queue.size() >= kMaxWaiting && !stop) || !m_worker || m_stopping)
        return Post::QueueFull;
    if (msg.type == LanProbe) {
        if (m_lanProbePending)
            return Post::ProbePending;
        m_lanProbePending = true;
    }
    m_queue.append(msg);
    // Only posts an event: the worker takes the request in its own thread.
    QMetaObject::invokeMethod(m_worker, "wake", Qt::QueuedConnection);
    return Post::Accepted;
}

void OnvifClient::slotReqMsg(const ReqMsg &msg)
{
    postReqMsg(msg);
}

bool OnvifClient::takeRequest(ReqMsg *msg)
{
    QMutexLocker lock(&m_queueLock);
    if (m_queue.isEmpty())
        return false;
    *msg = m_queue.takeFirst();
    return true;
}

int OnvifClient::waitingCount() const
{
    QMutexLocker lock(&m_queueLock);
    return m_queue.size();
}

int OnvifClient::perCameraBoundMs() const
{
    return kRequestsPerCamera * m_settings.backend.requestMs + m_settings.open.deadlineMs;
}

void OnvifClient::slotSubSearchOne()
{
    QMutexLocker lock(&m_probedLock);
    ++m_probedCount;
    emit signalShowTextProgress(QStringLiteral("%1/%2").arg(m_probedCount).arg(m_probeAddresses.size()));
}
