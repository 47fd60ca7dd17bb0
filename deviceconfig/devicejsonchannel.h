#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;
class UDPClient;

// A settings dialog's line to its device: compact JSON commands, one UDP
// datagram each, to one port of the device, and the device's replies as JSON
// objects. Only datagrams whose sender is the device are taken; replies are
// matched to requests by their "cmd" by the owner, never by order or time.
//
// Commands leave either at once (send) or through a paced queue (enqueue):
// one message per tick, because some encoders drop a datagram that arrives
// while they are still working on the previous one.
//
// Owns its UDPClient; lives on the thread that creates it.
class DeviceJsonChannel : public QObject
{
    Q_OBJECT
public:
    explicit DeviceJsonChannel(quint16 port, QObject *parent = nullptr);
    ~DeviceJsonChannel() override;

    quint16 port() const { return m_port; }

    // The device that is asked and whose replies are accepted.
    void setDevice(const QString &ip);
    QString device() const { return m_device; }

    // One datagram to the device, or to another device of the same command
    // (commands that several ticked devices get alike). A text that is not a
    // dotted IPv4 address exactly (isValidIp) sends nothing; a failed send is
    // not reported.
    void send(const QByteArray &message);
    void sendTo(const QString &ip, const QByteArray &message);
    // The form the peripheral dialogs use: exactly `length` bytes.
    void sendMessage(const char *data, int length);

    // Turns the paced queue on: from now on a timer sends the first queued
    // message to the device every `intervalMs`, whether or not replies came.
    void startQueue(int intervalMs);
    void enqueue(const QByteArray &message);
    int queuedCount() const { return m_queue.size(); }

    // What a datagram of the device holds: its text up to a zero byte, if any,
    // when that text is a JSON object. False for anything else.
    static bool parseDatagram(const QByteArray &datagram, QJsonObject *object, QByteArray *text);

signals:
    // A reply of the device: a JSON object, with the datagram's text (up to a
    // zero byte, if any) for the owner's log.
    void signalReply(const QJsonObject &reply, const QByteArray &text);
    // A queued message has just been sent.
    void signalQueuedSent(const QByteArray &message);

private slots:
    void slotRecvData(const QString &ip, const QByteArray &ba);
    void slotTimerOut();

private:
    quint16 m_port;
    QString m_device;
    UDPClient *m_client;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_sinceQueuedSend;
    int m_intervalMs = 0;
    QList<QByteArray> m_queue;
};
