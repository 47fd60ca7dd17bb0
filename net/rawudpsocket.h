#pragma once

#include <QByteArray>
#include <QString>

// The datagram socket of the status polling workers, bound at construction to
// the chosen local interface (any address unless "vlan_mode" is 1).
class RawUdpSocket
{
public:
    static constexpr int kMaxDatagram = 1024;

    RawUdpSocket();
    ~RawUdpSocket();
    RawUdpSocket(const RawUdpSocket &) = delete;
    RawUdpSocket &operator=(const RawUdpSocket &) = delete;

    // One datagram, cut to 1024 bytes: its length, appended to data; 0 and no
    // change when nothing was received.
    int recvFrom(QByteArray &data, QString &ip, int &port);
    // One datagram into buffer, cut to capacity bytes: its length (0 when
    // nothing was received). For callers whose peers send more than 1024.
    int recvFrom(char *buffer, int capacity, QString &ip, int &port);
    // Bytes sent or -1 (callers so far ignore it).
    int sendTo(const char *data, int length, const QString &ip, int port);
    bool waitReadable(int timeoutMs);

    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};
