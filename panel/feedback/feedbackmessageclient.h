#pragma once

#include <deque>

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include "panel/feedback/feedbackrequest.h"

// The feedback query thread: serves the due queries of every bound pair one
// after another, each on a socket of its own, by UDP (from one fixed local
// port) or TCP, and emits the answer of each that gets one in time.
//
// A pair waits in the queue at most once: a query that comes due while the
// pair's previous one still waits is dropped, so slow or silent boxes cannot
// make the queue grow.
class FeedBackMessageClient : public QThread
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultUdpLocalPort = 9000;
    static constexpr int kConnectTimeoutMs = 100;
    static constexpr int kGreetingWaitMs = 100;
    static constexpr int kAnswerWaitMs = 200;
    static constexpr int kMaxAnswerBytes = 1024;
    // The local UDP port, a setting of "config.ini" in the working folder.
    static const char kUdpLocalPortSetting[];

    // Created and started on first use, with the configured local port;
    // stopped when the application quits.
    static FeedBackMessageClient *getInstance();
    // The setting when it holds a port number (1 to 65535), else 9000.
    static quint16 configuredUdpLocalPort();

    explicit FeedBackMessageClient(quint16 udpLocalPort = kDefaultUdpLocalPort, QObject *parent = nullptr);
    // Stops the thread.
    ~FeedBackMessageClient() override;

    // Any thread. False when the pair already waits or the client stopped.
    bool addRequest(const FeedBackRequest &request);
    // Ends the thread after the query it serves; the queue is dropped and
    // later requests are refused.
    void stop();

    int pendingCount() const;
    quint16 udpLocalPort() const { return m_udpLocalPort; }

signals:
    // Emitted from the query thread.
    void signalFeedBackByteArray(int feed_uuid, int feed_event_uuid, const QByteArray &ba);

protected:
    void run() override;

private:
    QByteArray askUdp(const FeedBackRequest &request) const;
    QByteArray askTcp(const FeedBackRequest &request) const;

    const quint16 m_udpLocalPort;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<FeedBackRequest> m_queue;
    bool m_stop = false;
};
