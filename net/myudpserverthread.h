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
// queued signals: bind, unbind and send go in, accepted datagrams come out
// (sigReceiveData, in the owner's thread).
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
    void sigReceiveData(const QByteArray &data);

public slots:
    void slotReceiveUdpData(const QByteArray &data);

private:
    QThread m_thread;
    MyUDPServerWorker *m_worker;
    std::shared_ptr<DatagramBudget> m_budget;
    bool m_started = false;
};
