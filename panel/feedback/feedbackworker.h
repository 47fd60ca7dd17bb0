#pragma once

#include <QObject>

#include "panel/feedback/feedbackrequest.h"

class FeedBackMessageClient;
class QTimer;

// Keeps the time of one bound (definition, command) pair on the GUI thread
// and hands its query to the query thread when it is due: first 100 ms after
// the binding, then every max(ms, 500) ms for a periodic command, or only
// when postponed or asked again for any other.
class FeedBackWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFirstQueryMs = 100;
    static constexpr int kRequeryMs = 20;
    static constexpr int kMinPeriodMs = 500;

    // The queries go to `client` (not owned; null: FeedBackMessageClient::getInstance()).
    explicit FeedBackWorker(FeedBackMessageClient *client = nullptr, QObject *parent = nullptr);
    ~FeedBackWorker() override;

    // Stores the request; the first call also starts the timer (first query
    // 100 ms later).
    void setFeedBackInfo(const FeedBackRequest &request);
    // The next query goes out ms milliseconds from now (negative: at once).
    void postpone(int ms);
    // One more query 20 ms from now.
    void requery();

    const FeedBackRequest &request() const { return m_request; }
    // Null until setFeedBackInfo.
    const QTimer *timer() const { return m_timer; }
    // The period of a periodic command.
    static int periodFor(int ms);

public slots:
    void onTimeOut();

private:
    void restart(int ms);

    FeedBackMessageClient *m_client;
    FeedBackRequest m_request;
    QTimer *m_timer = nullptr;
};
