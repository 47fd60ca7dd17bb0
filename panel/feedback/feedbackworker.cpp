/*
 * Times the queries of one pair with a single timer: onTimeOut() stops it, queues the request and
 * starts it again only for a periodic command. Postponing and asking again both restart that
 * timer, which replaces whatever time was left.
 */
#include "panel/feedback/feedbackworker.h"

#include <QTimer>

#include "panel/feedback/feedbackmessageclient.h"

FeedBackWorker::FeedBackWorker(FeedBackMessageClient *client, QObject *parent) : QObject(parent), m_client(client)
{
}

FeedBackWorker::~FeedBackWorker()
{
    if (m_timer)
        m_timer->stop();
}

void FeedBackWorker::setFeedBackInfo(const FeedBackRequest &request)
{
    // A later call swaps only the request; a running timer keeps its time.
    m_request = request;
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    // A precise timer: a coarse one may fire 5 % early or late, and the
    // postponement after a command counts.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FeedBackWorker::onTimeOut);
    m_timer->start(kFirstQueryMs);
}

void FeedBackWorker::postpone(int ms)
{
    restart(qMax(0, ms));
}

void FeedBackWorker::requery()
{
    restart(kRequeryMs);
}

int FeedBackWorker::periodFor(int ms)
{
    // An ms of 200 gives 500, an ms of 2000 stays 2000.
    return qMax(ms, kMinPeriodMs);
}

void FeedBackWorker::restart(int ms)
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->start(ms);
}

void FeedBackWorker::onTimeOut()
{
    m_timer->stop();
    FeedBackMessageClient *client = m_client ? m_client : FeedBackMessageClient::getInstance();
    client->addRequest(m_request);
    // The period counts from this handover, not from the answer.
    if (m_request.isPeriodic())
        m_timer->start(periodFor(m_request.ms));
}
