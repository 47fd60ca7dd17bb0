#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;
class ReplyWaitController;
class UDPClient;

// The parameter panel's line to the device it shows: one UDP socket, a paced
// queue drained one message per tick (JSON texts to port 6004, binary
// requests to 7000), the stream service query sent at once to 9905, and the
// device's answers. Only datagrams whose sender is the device shown are
// passed on.
//
// Each queued message keeps the device it was queued for, and showing
// another device (or none) empties the queue: nothing meant for one device
// is ever sent after another is shown. Its reply wait tells whether the
// device shown has answered at all since it was shown.
class DevInfoController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;
    static constexpr quint16 kJsonPort = 6004;
    static constexpr quint16 kBinaryPort = 7000;
    static constexpr quint16 kStreamServerPort = 9905;

    explicit DevInfoController(QObject *parent = nullptr);
    ~DevInfoController() override;

    // Empties the queue, restarts the timer and takes `ip` as the device;
    // queues the queries for a device of this type and sends the stream
    // service query at once.
    void showDevice(const QString &ip, int devType);
    // No device: the queue is emptied, answers are no longer taken.
    void clearDevice();
    QString device() const { return m_device; }
    // Waiting from showDevice, answered by the first datagram of the device.
    ReplyWaitController *replyWait() const { return m_wait; }

    // Queues a copy for the device shown (nothing without a device).
    void addMessage(const QByteArray &message);
    void addMessage(const char *data, int length);
    int queuedCount() const { return m_queue.size(); }
    QList<QByteArray> queuedMessages() const;
    void clearQueue() { m_queue.clear(); }

    // The queries, in the order they are queued for a device of this type
    // (encoder part bit 0, decoder part bit 1).
    static QList<QByteArray> initialQueries(int devType);

signals:
    // A datagram from the device shown.
    void signalReply(const QByteArray &ba);
    // A queued message has just gone to the device, at this port.
    void signalQueuedSent(const QByteArray &message, quint16 port);

private slots:
    void slotTimerOut();
    void slotRecvData(const QString &ip, const QByteArray &ba);

private:
    struct Queued
    {
        QString ip;
        QByteArray data;
    };
    void sendTo(const QString &ip, const QByteArray &data, quint16 port);

    UDPClient *m_client;
    QTimer *m_timer;
    ReplyWaitController *m_wait;
    QElapsedTimer m_sinceSend;
    QString m_device;
    QList<Queued> m_queue;
};
