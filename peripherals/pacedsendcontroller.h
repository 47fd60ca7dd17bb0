#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QVector>

class UDPClient;

// Sends datagrams with fixed pauses between them without holding up the GUI
// thread: devices need time between control frames, so each step waits its
// pause after the step before it on a timer, then goes out through the
// caller's UDPClient (so replies still reach that client's socket).
class PacedSendController : public QObject
{
    Q_OBJECT
public:
    struct Step
    {
        int delayMs = 0;   // pause after the previous step
        QString ip;
        quint16 port = 0;
        QByteArray data;   // empty: a pause only
    };

    // `client` is not owned and must outlive this object.
    explicit PacedSendController(UDPClient *client, QObject *parent = nullptr);
    ~PacedSendController() override;

    void send(const QString &ip, quint16 port, const QByteArray &data, int delayMs = 0);
    void pause(int delayMs);
    void enqueue(const Step &step);
    // Queues all the steps before the first goes out, so that signalIdle
    // comes only after the last of them.
    void enqueue(const QVector<Step> &steps);
    // Drops what has not gone out yet; signalIdle is not emitted for it.
    void clear();
    bool isIdle() const;
    int pendingCount() const { return m_queue.size(); }

signals:
    // After each datagram the system took; `monotonicNs` from one
    // QElapsedTimer, for measuring the pauses.
    void signalSent(const QString &ip, quint16 port, const QByteArray &data, qint64 monotonicNs);
    // A datagram that did not go out (no address, refused by the system).
    void signalSendFailed(const QString &ip, quint16 port, const QByteArray &data);
    // The queue ran empty (after its last pause).
    void signalIdle();

private:
    void slotTimeout();
    void drain();

    UDPClient *m_client;
    QQueue<Step> m_queue;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_draining = false;
};
