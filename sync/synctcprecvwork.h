#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "app/reconnectbackoff.h"
#include "sync/syncframereader.h"

class SyncConnection;
class SyncInflow;

// The receive worker of a peer's command channel: keeps the shared
// connection to the node open and hands every whole frame it reads to its
// owner. A header or a payload comes in pieces, each awaited up to 200 ms; a
// broken-off frame, one announcing more than 10 MiB, or one not whole 10 s
// after its first byte (however its bytes trickle) closes the connection.
// Every attempt after the first waits the back-off first (0.5 s doubling to
// 30 s, back to 0.5 s once a whole, valid command came), so a node that
// refuses, closes at once or sends garbage, even in whole frames, costs a few
// connections a minute.
class SyncTCPRecvWork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kDataWaitMs = 2000;
    static constexpr int kPieceWaitMs = 200;
    // A frame not whole this long after its first byte is given up.
    static constexpr int kFrameDeadlineMs = 10000;

    // Called on the worker's thread with a copy of each whole frame.
    using Delivery = std::function<void(const QByteArray &frame)>;

    SyncTCPRecvWork(SyncConnection *connection, Delivery delivery);

    void setAddress(const QString &ip, int port);
    // Each whole frame is counted into it before it is handed on; while it
    // is full the worker reads nothing (set before doWork).
    void setInflow(SyncInflow *inflow) { m_inflow = inflow; }
    // Ends doWork soon (within a wait slice or a connect time-out).
    void stop();
    // The receive buffer's size (the largest frame met, in whole KiB).
    int bufferCapacity() const { return m_capacity; }
    // The wait before the next connection attempt.
    int retryDelayMs() const { return m_retryDelayMs; }
    // Tests shorten the frame deadline; any thread.
    void setFrameDeadlineMs(int ms) { m_frameDeadlineMs = ms; }

public slots:
    void doWork();

signals:
    // 1: a header failed or announced too long a payload; 2: a payload failed.
    void signalWorkState(int state);
    void finish();

private:
    void readFrame();
    void fail(int state, const char *line);
    void pause(int ms);

    SyncConnection *m_connection;
    Delivery m_delivery;
    SyncInflow *m_inflow = nullptr;
    SyncFrameReader m_reader;
    QString m_ip;
    int m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_capacity{SyncFrameReader::kInitialCapacity};
    ReconnectBackoff m_backoff;
    std::atomic<int> m_retryDelayMs{0};
    std::atomic<int> m_frameDeadlineMs{kFrameDeadlineMs};
    bool m_attempted = false;
};
