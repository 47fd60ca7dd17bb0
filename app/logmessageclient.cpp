/*
 * Owns the log-forwarding worker and its thread, and lets other threads hand it lines. The
 * constructor wires the signals and starts the thread; postLog then puts a line in the shared
 * queue and wakes the worker only when that queue was empty. The worker's state comes back through
 * signals into atomics. stop ends the thread for good, since nothing here starts it again.
 */
#include "app/logmessageclient.h"

#include <QSettings>

#include "app/logforwardworker.h"
#include "app/loglinequeue.h"
#include "app/unavailableservices.h"

namespace {
const char kConfigIni[] = "config.ini";
const char kForwardAddressKey[] = "/log/forward_address";
} // namespace

LogMessageClient *LogMessageClient::getInstance()
{
    static LogMessageClient *instance = [] {
        auto *client = new LogMessageClient(configuredBindAddress(), kPort, kMaxViewers);
        // Connected before the event loop can deliver the worker's answer.
        connect(client, &LogMessageClient::signalListenFailed, client, [](int socketError, const QString &error) {
            UnavailableServices::getInstance()->report(UnavailableServices::LogForwarding, false, kPort, socketError,
                                                       error);
        });
        return client;
    }();
    return instance;
}

QHostAddress LogMessageClient::configuredBindAddress()
{
    const QSettings settings(QString::fromLatin1(kConfigIni), QSettings::IniFormat);
    const QString text = settings.value(QLatin1String(kForwardAddressKey)).toString().trimmed();
    if (text.isEmpty())
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(text)) {
        qWarning("%s in %s is not an address; log viewers are served on 127.0.0.1 only", kForwardAddressKey,
                 kConfigIni);
        return QHostAddress(QHostAddress::LocalHost);
    }
    return address;
}

LogMessageClient::LogMessageClient(const QHostAddress &address, quint16 port, int maxViewers, QObject *parent)
    : QObject(parent), m_queue(std::make_shared<LogLineQueue>()), m_address(address)
{
    m_thread.setObjectName(QStringLiteral("LogMessageClient"));
    auto *worker = new LogForwardWorker(m_queue, address, port, maxViewers);
    worker->moveToThread(&m_thread);
    m_worker = worker;
    connect(&m_thread, &QThread::started, worker, &LogForwardWorker::start);
    // Deferred deletions are carried out as the thread finishes, so the worker is gone once wait
    // returns in stop.
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    // Direct, so the flag is set on the worker's thread at once, even while this object's thread
    // runs no event loop; the next connection is delivered through that loop.
    connect(
        worker, &LogForwardWorker::signalListening, this,
        [this](bool listening) { m_listening = listening; }, Qt::DirectConnection);
    connect(worker, &LogForwardWorker::signalListening, this,
            [this](bool listening, int socketError, const QString &error) {
                emit signalListening(listening);
                if (!listening)
                    emit signalListenFailed(socketError, error);
            });
    connect(
        worker, &LogForwardWorker::signalViewerCount, this, [this](int count) { m_viewerCount = count; },
        Qt::DirectConnection);
    m_running = true;
    m_thread.start(QThread::InheritPriority);
}

LogMessageClient::~LogMessageClient()
{
    stop();
}

void LogMessageClient::stop()
{
    {
        // Taking the lock lets a postLog that is already waking the worker finish first. exchange
        // makes a second call, such as the destructor's after an explicit stop, return at once.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        if (!m_running.exchange(false))
            return;
    }
    m_thread.quit();
    m_thread.wait();
    m_listening = false;
    m_viewerCount = 0;
}

void LogMessageClient::postLog(const QString &line)
{
    if (!m_running.load())
        return;
    bool wasEmpty = false;
    // If three lines arrive before a drain, only the first finds the queue empty and wakes the
    // worker; one drain takes all three.
    if (!m_queue->push(line, &wasEmpty) || !wasEmpty)
        return;
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    // Checked again under the lock, because stop may have run since the first check and m_worker
    // may be deleted.
    if (m_running.load())
        QMetaObject::invokeMethod(m_worker, &LogForwardWorker::slotDrain, Qt::QueuedConnection);
}

int LogMessageClient::waitingLineCount() const
{
    return m_queue->size();
}

quint64 LogMessageClient::droppedLineCount() const
{
    return m_queue->droppedCount();
}
