#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "net/searchthreadbase.h"

class QUdpSocket;

// The addressed twin of SearchThread: the same requests, byte for byte, as
// single datagrams to UDP port 7000 of one device, from one socket bound to
// the local communication address. Replies come back to that socket and are
// accepted only from a device this object has sent a request to.
class UdpSearchThread : public SearchThreadBase
{
    Q_OBJECT
public:
    UdpSearchThread();
    ~UdpSearchThread() override;

    // One search request to each address, in order; false (nothing sent)
    // while a search cycle runs.
    bool start_ex(const QStringList &addresses);
    // One search request; starts no search cycle.
    void findDevice(const char *ip);
    void closeSocket() override;

    void changeDevID(const char *mac, const char *ip, int id);
    void changeKeyLock(const char *mac, const char *ip, int lock);
    void changeMacMode(const char *mac, const char *ip, int fixed);
    void selectDevice(const char *mac, const char *ip, int value);
    void changeDevType(const char *mac, const char *ip, int type);
    void changeNodeType(const char *mac, const char *ip, int mode);
    void changeDhcp(const char *mac, const char *ip, int dhcp);
    void getUserDefInfo(const char *mac, const char *ip);
    void getViAttr(const char *mac, const char *ip);
    void getVoAttr(const char *mac, const char *ip);
    void reboot(const char *mac, const char *ip);
    void resetFactory(const char *mac, const char *ip);
    void resetDevice(const char *mac, const char *ip);
    // ip: the device's current address.
    void changeNetParam(const char *ip, const char *mac, const char *newIp, const char *netmask,
                        const char *gateway, const char *serverIp);
    void changeUserDefInfo(const QString &ip, const QString &mac, const UserDefInfo &info);

    // The local port of the socket (0 while there is none).
    quint16 localPort() const;

public slots:
    void dataReceived();

private:
    void setupSocket();
    bool sendTo(const QByteArray &datagram, const QByteArray &ip, bool logShortWrite = true);

    QUdpSocket *m_socket = nullptr;
};
