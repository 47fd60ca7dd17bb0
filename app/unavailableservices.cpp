/*
 * Collects port failures and turns them into one message. report() stores an entry under the mutex
 * and queues startGathering() to the object's own thread, where a single-shot timer is started;
 * when it fires, onGathered() takes the waiting entries and emits the text.
 */
#include "app/unavailableservices.h"

#include <QCoreApplication>
#include <QMutexLocker>

UnavailableServices *UnavailableServices::getInstance()
{
    static UnavailableServices *instance = [] {
        auto *services = new UnavailableServices;
        // A worker thread may be the first to report: the gathering timer
        // belongs to the application's thread all the same.
        if (QCoreApplication::instance())
            services->moveToThread(QCoreApplication::instance()->thread());
        return services;
    }();
    return instance;
}

// The timer is a child of this object, so moveToThread() takes it along.
UnavailableServices::UnavailableServices(QObject *parent) : QObject(parent), m_gather(this)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &UnavailableServices::onGathered);
}

void UnavailableServices::report(Service service, bool udp, quint16 port, int socketError, const QString &errorText)
{
    const Entry entry{service, udp, port, QAbstractSocket::SocketError(socketError), errorText};
    {
        QMutexLocker lock(&m_mutex);
        if (m_reported.contains(entry.service))
            return;
        m_reported.append(entry.service);
        m_waiting.append(entry);
    }
    // A QTimer must be started from its own thread, hence the queued call.
    QMetaObject::invokeMethod(this, &UnavailableServices::startGathering, Qt::QueuedConnection);
}

void UnavailableServices::startGathering()
{
    // A running timer is not restarted: reports at 0 and 1000 ms share the message at about 1500
    // ms.
    if (!m_gather.isActive())
        m_gather.start();
}

void UnavailableServices::onGathered()
{
    QList<Entry> entries;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping empties the list under the lock, and the signal goes out after unlocking, so a
        // slot that calls report() cannot deadlock on the mutex.
        entries.swap(m_waiting);
    }
    if (!entries.isEmpty())
        emit signalUnavailable(message(entries));
}

QString UnavailableServices::message(const QList<Entry> &entries)
{
    QStringList lines{tr("以下功能无法使用:")};
    for (const Entry &entry : entries) {
        const QString what = entry.service == ExternalControl ? tr("外部控制") : tr("日志转发");
        const QString reason = entry.error == QAbstractSocket::AddressInUseError
                                   ? tr("端口已被占用, 可能 trivane 或 trivane-client 已在运行")
                                   : entry.errorText;
        lines << tr("%1 (%2 端口 %3): %4")
                     .arg(what, entry.udp ? QStringLiteral("UDP") : QStringLiteral("TCP"))
                     .arg(entry.port)
                     .arg(reason);
    }
    return lines.join(QLatin1Char('\n'));
}
