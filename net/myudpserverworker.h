#pragma once

#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include "net/replyratelimiter.h"

class QUdpSocket;
struct DatagramBudget;

// The socket side of MyUDPServerThread, living in its thread: binds, sends,
// and passes on every datagram that starts with "{" with its sender; any
// other datagram is answered with the fixed error text, and so is a sender
// whose object the owner refuses (slotAnswerError).
//
// The socket listens on the LAN, so what a sender can cause is bounded: error
// answers are rate-limited and never go to broadcast or multicast addresses,
// and at most kMaxQueuedDatagrams / kMaxQueuedBytes wait for the owner.
class MyUDPServerWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr char kErrorReply[] = "{\"cmd\": 1, \"msg\": \"error msg\"}";
    static constexpr int kErrorReplyBurst = 10;
    static constexpr int kErrorRepliesPerSecond = 10;
    static constexpr int kMaxQueuedDatagrams = 256;
    static constexpr qint64 kMaxQueuedBytes = 4 * 1024 * 1024;

    explicit MyUDPServerWorker(std::shared_ptr<DatagramBudget> budget, QObject *parent = nullptr);
    ~MyUDPServerWorker() override;

    // False for senders no answer may go to: no address, port 0, multicast,
    // limited broadcast, the any-address, and the broadcast address of one of
    // this machine's networks (given in localBroadcasts).
    static bool isAnswerableSender(const QHostAddress &address, quint16 port,
                                   const QList<QHostAddress> &localBroadcasts);

signals:
    void sigReceiveDatagram(const QByteArray &data, const QHostAddress &sender, quint16 port);
    // socketError is a QAbstractSocket::SocketError.
    void sigBindFailed(quint16 port, int socketError, const QString &error);

public slots:
    void slotBind(quint16 port);
    void slotBind(const QString &ip, quint16 port);
    void slotUnBind();
    void slotReadyRead();
    void sendDatagram(const QByteArray &data, const QHostAddress &host, quint16 port);
    // The error text to a sender, under the same limits as every error answer.
    void slotAnswerError(const QHostAddress &sender, quint16 port);

private:
    void passOn(const QByteArray &datagram, const QHostAddress &sender, quint16 port);
    const QList<QHostAddress> &localBroadcasts();

    QUdpSocket *m_socket;
    std::shared_ptr<DatagramBudget> m_budget;
    ReplyRateLimiter m_limiter;
    QElapsedTimer m_clock;
    QList<QHostAddress> m_localBroadcasts;
    qint64 m_broadcastsReadMs = -1;
    int m_suppressedReplies = 0;
    int m_droppedDatagrams = 0;
};
