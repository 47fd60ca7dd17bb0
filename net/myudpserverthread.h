#pragma once

#include <memory>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThread>

class MyUDPServerWorker;
struct DatagramBudget;

// A UDP socket on a thread of its own that talks to its owner only through
// queued signals: bind, unbind, send and error answers go in, accepted
// datagrams come out (sigReceiveData, and sigReceiveDatagram with the sender,
// in the owner's thread).
class MyUDPServerThread : public QObject
{
    Q_OBJECT
public:
    explicit MyUDPServerThread(QObject *parent = nullptr);
    ~MyUDPServerThread() override;

    void start();

signals:
    void sigBind(quint16 port);
    void sigBind(const QString &ip, quint16 port);
    void sigUnBind();
    void sigSendDatagram(const QByteArray &data, const QHostAddress &host, quint16 port);
    // The error text to a sender whose object the owner refuses; rate-limited
    // and never to broadcast or multicast addresses, like every error answer.
    void sigAnswerError(const QHostAddress &host, quint16 port);
    void sigReceiveData(const QByteArray &data);
    void sigReceiveDatagram(const QByteArray &data, const QHostAddress &sender, quint16 port);
    // A bind that failed, in the owner's thread (socketError is a
    // QAbstractSocket::SocketError).
    void sigBindFailed(quint16 port, int socketError, const QString &error);

public slots:
    void slotReceiveUdpData(const QByteArray &data);

private slots:
    void slotReceiveDatagram(const QByteArray &data, const QHostAddress &sender, quint16 port);

private:
    QThread m_thread;
    MyUDPServerWorker *m_worker;
    std::shared_ptr<DatagramBudget> m_budget;
    bool m_started = false;
};
