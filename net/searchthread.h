#pragma once

#include <QByteArray>
#include <QString>

#include "net/searchthreadbase.h"

class QUdpSocket;

// Finds the devices of the LAN and configures them without knowing their
// addresses: through the multicast group on port 8803 and by broadcast to
// port 8805. A search cycle ends by itself about 4 s after the last reply.
class SearchThread : public SearchThreadBase
{
    Q_OBJECT
public:
    SearchThread();
    ~SearchThread() override;

    // mode: bit 0 multicast, bit 1 broadcast. false (and nothing sent) while
    // a search cycle runs.
    bool startSearch(int mode);
    void closeSocket() override;

    QString groupAddress() const { return m_groupAddress; }

    // Configuration requests; byBroadcast nonzero sends by broadcast from every
    // local address, zero to the multicast group.
    void changeDevID(const char *mac, const char *ip, int id, int byBroadcast);
    void changeKeyLock(const char *mac, const char *ip, int lock, int byBroadcast);
    void changeMacMode(const char *mac, const char *ip, int fixed, int byBroadcast);
    void selectDevice(const char *mac, const char *ip, int value, int byBroadcast);
    void changeDevType(const char *mac, const char *ip, int type, int byBroadcast);
    void changeNodeType(const char *mac, const char *ip, int mode, int byBroadcast);
    void changeDhcp(const char *mac, const char *ip, int dhcp, int byBroadcast);
    void changeNetParam(const char *mac, const char *newIp, const char *netmask, const char *gateway,
                        const char *serverIp, int byBroadcast);
    void changeUserDefInfo(const QString &ip, const QString &mac, const UserDefInfo &info, int byBroadcast);
    void getUserDefInfo(const char *mac, const char *ip, int byBroadcast);
    void getViAttr(const char *mac, const char *ip, int byBroadcast);
    void getVoAttr(const char *mac, const char *ip, int byBroadcast);
    void reboot(const char *mac, const char *ip, int byBroadcast);
    void resetFactory(const char *mac, const char *ip, int byBroadcast);
    void resetDevice(const char *mac, const char *ip, int byBroadcast);

public slots:
    void dataReceived();
    void dataReceived2();

private:
    void setupMulticastSocket();
    void setupBroadcastSocket();
    // Sends through the group (setting the socket up when absent) or by
    // broadcast; returns true when every byte went out everywhere.
    bool send(const QByteArray &datagram, int byBroadcast, bool logShortWrite = true);
    bool sendMulticast(const QByteArray &datagram);
    bool sendBroadcast(const QByteArray &datagram, bool logEach);

    QString m_groupAddress;
    QUdpSocket *m_multicastSocket = nullptr;
    QUdpSocket *m_broadcastSocket = nullptr;
};
