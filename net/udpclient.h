#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QUdpSocket;

// The datagram endpoint a dialog, page or task creates to talk to devices:
// sends the bytes it is given (compact JSON to port 6004, frames to other
// ports) and hands every datagram it receives, with the sender's IPv4 text,
// to its owner. Its port stays the same for its whole life, so replies reach
// the object that sent the request. Used only by the thread that creates it.
class UDPClient : public QObject
{
    Q_OBJECT
public:
    explicit UDPClient(QObject *parent = nullptr);
    ~UDPClient() override;

    // One datagram of `length` bytes to (ip, port). True when the system took
    // the whole datagram; false for an address that is no address, or when
    // the system refused it (no route, a broadcast address). Whether it
    // arrived is for the caller's own time-out to find out.
    bool sendData(const char *data, int length, const char *ip, quint16 port);

signals:
    void recvData(const QString &ip, const QByteArray &ba);

public slots:
    void dataReceived();

private:
    QUdpSocket *m_socket;
};
