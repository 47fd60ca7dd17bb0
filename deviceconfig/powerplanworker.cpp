/*
 * Fires the timed reboot tasks from a self-renewing single-shot timer. start() arms it, and each
 * timeout runs checkNow, reports the count and arms it again. checkNow reads the enabled tasks,
 * sends the reset command to the devices of those due, and records the firing both in
 * m_firedMinute and in the database.
 */
#include "deviceconfig/powerplanworker.h"

#include <QDebug>
#include <QTimer>

#include "app/iphelpers.h"
#include "db/powertable.h"
#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/powertaskcodec.h"

PowerPlanWorker::PowerPlanWorker(Clock clock, int intervalMs, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_intervalMs(intervalMs)
{
}

PowerPlanWorker::~PowerPlanWorker()
{
    if (m_timer)
        m_timer->stop();
}

QDateTime PowerPlanWorker::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void PowerPlanWorker::start()
{
    // Both objects are made only once, so a second call merely restarts the interval. The first
    // check comes one interval later, not at once.
    if (!m_channel)
        m_channel = new DeviceJsonChannel(PowerTaskCodec::kPort, this);
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &PowerPlanWorker::onDoNextPowerPlan);
    }
    m_timer->start(m_intervalMs);
}

void PowerPlanWorker::onDoNextPowerPlan()
{
    const int fired = checkNow();
    emit signalCheckDone(fired);
    // Null when the slot is called without start(); then no further check follows.
    if (m_timer)
        m_timer->start(m_intervalMs);
}

int PowerPlanWorker::checkNow()
{
    // Lets a check run without start() having been called.
    if (!m_channel)
        m_channel = new DeviceJsonChannel(PowerTaskCodec::kPort, this);

    QList<SQLiteDB::PowerInfo> tasks;
    if (SQLiteDB::PowerTable().getRunList(tasks) != 0 || tasks.isEmpty())
        return 0;

    // Read once, so every task is judged against the same minute even if sending runs past its
    // end.
    const QDateTime current = now();
    const QString minute = PowerTaskCodec::minuteKey(current);
    const QByteArray stamp = PowerTaskCodec::stampText(current).toLatin1();
    const QByteArray command = PowerTaskCodec::resetCommand();

    // Only this minute's firings still matter.
    for (auto it = m_firedMinute.begin(); it != m_firedMinute.end();) {
        if (it.value() != minute)
            it = m_firedMinute.erase(it);
        else
            ++it;
    }

    int fired = 0;
    for (const SQLiteDB::PowerInfo &task : qAsConst(tasks)) {
        // With a check every 2 seconds a task is seen due about 30 times in its minute. The stored
        // stamp stops repeats across restarts, the remembered minute those after a failed write.
        if (!PowerTaskCodec::isDue(task, current) || m_firedMinute.value(task.id) == minute)
            continue;
        // Splitting an empty text would give one empty item. A task without devices still counts
        // as fired and is stamped.
        if (!task.ip.isEmpty()) {
            for (const QString &ip : PowerTaskCodec::splitIpList(task.ip)) {
                // Older lists may hold anything; such an entry reaches no
                // device, and the log says which.
                if (!isValidIp(ip)) {
                    qWarning().noquote() << QStringLiteral("PowerPlanWorker: task %1 skips \"%2\": not an IPv4 address")
                                                .arg(task.id)
                                                .arg(ip);
                    continue;
                }
                m_channel->sendTo(ip, command);
            }
        }
        // Remembered before the stamp is written, so a failed write cannot cause a second firing.
        m_firedMinute.insert(task.id, minute);
        if (SQLiteDB::PowerTable().updateExcuteTime(task.id, stamp.constData()) != 0)
            qWarning("PowerPlanWorker: the last firing of task %d could not be stored", task.id);
        ++fired;
    }
    return fired;
}
