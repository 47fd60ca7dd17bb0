/*
 * Works off a queue of datagrams and pauses in order. Both enqueue overloads start drain() unless
 * a pause is running; drain() sends until it meets a step with a pause and hands that pause to the
 * single-shot timer. slotTimeout() then zeroes the pause and resumes. The waiting step stays at
 * the head meanwhile, so pendingCount() includes it.
 */
#include "peripherals/pacedsendcontroller.h"

#include "net/udpclient.h"

PacedSendController::PacedSendController(UDPClient *client, QObject *parent)
    : QObject(parent), m_client(client)
{
    // A coarse timer may fire up to 5 % early; the devices need the whole pause.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PacedSendController::slotTimeout);
    m_clock.start();
}

PacedSendController::~PacedSendController() = default;

void PacedSendController::send(const QString &ip, quint16 port, const QByteArray &data, int delayMs)
{
    Step s;
    s.delayMs = delayMs;
    s.ip = ip;
    s.port = port;
    s.data = data;
    enqueue(s);
}

void PacedSendController::pause(int delayMs)
{
    Step s;
    s.delayMs = delayMs;
    enqueue(s);
}

void PacedSendController::enqueue(const Step &step)
{
    m_queue.enqueue(step);
    // Calling drain() during a pause would restart the timer with the head's full delay and
    // stretch that pause.
    if (!m_timer.isActive())
        drain();
}

void PacedSendController::enqueue(const QVector<Step> &steps)
{
    for (const Step &s : steps)
        m_queue.enqueue(s);
    if (!m_timer.isActive())
        drain();
}

void PacedSendController::clear()
{
    m_queue.clear();
    m_timer.stop();
}

bool PacedSendController::isIdle() const
{
    return m_queue.isEmpty() && !m_timer.isActive();
}

void PacedSendController::slotTimeout()
{
    if (m_queue.isEmpty())
        return;
    m_queue.head().delayMs = 0; // its pause is over
    drain();
}

void PacedSendController::drain()
{
    // A slot connected to signalSent may enqueue; the outer loop sends it.
    if (m_draining)
        return;
    m_draining = true;
    // With delays 0, 50 and 0 the first step goes out at once, and the other two go out together
    // after 50 ms.
    while (!m_queue.isEmpty()) {
        if (m_queue.head().delayMs > 0) {
            m_timer.start(m_queue.head().delayMs);
            m_draining = false;
            return;
        }
        const Step s = m_queue.dequeue();
        if (!s.data.isEmpty() && m_client) {
            const QByteArray ip = s.ip.toLatin1();
            if (m_client->sendData(s.data.constData(), s.data.size(), ip.constData(), s.port))
                emit signalSent(s.ip, s.port, s.data, m_clock.nsecsElapsed());
            else
                emit signalSendFailed(s.ip, s.port, s.data);
        }
    }
    // Reset before the signal, so that a slot enqueuing from signalIdle can start a new pass.
    m_draining = false;
    emit signalIdle();
}
