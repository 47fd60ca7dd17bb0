#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <memory>

#include "net/rawudpsocket.h"
#include "net/tmsgbuf.h"
#include "net/tmsgqueue.h"
#include "net/udprecvwork.h"

class UDPSendWork;

// What the two status-polling transports share: a datagram socket, the ring
// of queued messages, the address list and a send and a receive worker, each
// in a thread of its own. A cycle sends one message to every address and
// then collects answers until they stop. Only datagrams from listed
// addresses count as answers.
class DevsMantainTransport : public QObject
{
    Q_OBJECT
public:
    ~DevsMantainTransport() override;

    // Appends the address unless the list holds it already.
    void addIp(const QString &ip);
    void clearIpList();
    QStringList ipList();
    bool isPolled(const QString &ip);

    // Queues the message and starts a cycle: the send thread sends it to
    // every listed address, the receive thread collects the answers.
    void startCycle(const TMsgBuf &msg);
    static TMsgBuf makeMsg(const QByteArray &bytes, bool json);

    // Tests shorten the silence that ends a cycle (slices of 50 ms).
    void setQuietSlices(int slices);
    // The socket's local port.
    int localPort() const;
    // How many addresses the last send pass reached.
    int lastPassSent() const;

signals:
    void signalOnlineReturn(const QString &ip);
    void finish();
    void startRecv();
    void startSend(TMsgQueue<TMsgBuf> *pMsgQueue);

protected:
    DevsMantainTransport(UDPRecvWork::Handler handler, QObject *parent);
    // Stops both workers and their threads. The derived destructors call it
    // first: the receive thread calls into the derived class.
    void stopWorkers();

private:
    QStringList m_ipList;
    QSet<QString> m_ipSet;
    RawUdpSocket m_socket;
    TMsgQueue<TMsgBuf> m_queue;
    std::unique_ptr<UDPRecvWork> m_recvWork;
    std::unique_ptr<UDPSendWork> m_sendWork;
    QThread m_recvThread;
    QThread m_sendThread;
    bool m_stopped = false;
};
