/*
 * Finds devices on the local network and sends them settings and queries, by multicast or by
 * broadcast. startSearch prepares the sockets, empties the reply queue, starts the worker and
 * sends the request; replies then arrive through dataReceived or dataReceived2, which hand the
 * shared readPending different rules. The other requests are each built as one message and given
 * to send, which picks the path from byBroadcast. The multicast socket is dropped at each new
 * search and made again on demand, while the broadcast socket, once made, is kept until
 * destruction.
 */
#include "net/searchthread.h"

#include <cstdio>

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/devicemessagecodec.h"
#include "net/selectednicip.h"

using namespace DeviceMsg;

namespace {
// Lets several sockets on this machine hold the same search port; without it a bind would fail
// while another program listens there.
const QAbstractSocket::BindMode kShared = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

// Searching needs a broadcast address and IPv4, so loopback, IPv6 and entries without a broadcast
// address are passed over.
bool usableEntry(const QNetworkAddressEntry &entry)
{
    const QHostAddress ip = entry.ip();
    return !entry.broadcast().isNull() && !ip.isNull() && ip != QHostAddress(QHostAddress::LocalHost)
        && ip.protocol() == QAbstractSocket::IPv4Protocol;
}

// The interface that holds the chosen local address, or an invalid one.
QNetworkInterface selectedInterface()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (!usableEntry(entry))
                continue;
            qDebug() << "humanReadableName: " << iface.humanReadableName();
            qDebug() << "hardwareAddress: " << iface.hardwareAddress();
            qDebug() << "name: " << iface.name();
            std::printf("ipv4 :%s\n", qPrintable(entry.ip().toString()));
            // Compared as text, so selectedNicIp must be in the plain dotted form that toString()
            // gives.
            if (entry.ip().toString() == selectedNicIp) {
                std::printf("Search thread udp server bind network device is: %s ,ip: %s \n",
                            qPrintable(iface.name()), qPrintable(entry.ip().toString()));
                std::fflush(stdout);
                return iface;
            }
        }
    }
    std::fflush(stdout);
    // Also reached when no address has been chosen; setupMulticastSocket then leaves the choice of
    // interface to the system.
    return QNetworkInterface();
}

// Copies the bytes, so the caller's buffer need not outlive the call; a null pointer becomes an
// empty array.
QByteArray text(const char *s)
{
    return s ? QByteArray(s) : QByteArray();
}
} // namespace

SearchThread::SearchThread() : SearchThreadBase("search thread exit --->")
{
    // The setting is read once, here. The methods below go by m_groupAddress, so a later change of
    // m_mcastVersion does not move them to the other group.
    m_groupAddress = QString::fromLatin1(UIData::getInstance()->m_mcastVersion != 0 ? kMulticastGroupV2
                                                                                     : kMulticastGroup);
}

SearchThread::~SearchThread()
{
    qDebug() << "SearchThread::~SearchThread()";
    // By the time the base destructor runs, this class's members and overrides are gone, so the
    // run loop has to be ended here, before the sockets are deleted.
    endRunLoop();
    delete m_multicastSocket;
    m_multicastSocket = nullptr;
    delete m_broadcastSocket;
    m_broadcastSocket = nullptr;
    qDebug() << "SearchThread::~SearchThread()";
}

// mode is a set of bits: 1 searches by multicast, 2 by broadcast, 3 by both. False means that a
// search is still running and nothing was changed. True means that a cycle has begun, not that a
// request went out, since failed sends are only logged.
bool SearchThread::startSearch(int mode)
{
    if (isSearching())
        return false;
    closeSocket();
    beginCycle();
    // The sockets are bound before the request goes out, because a reply to a port where nobody
    // listens is lost.
    if (mode & 1)
        setupMulticastSocket();
    if ((mode & 2) && !m_broadcastSocket)
        setupBroadcastSocket();
    // Replies queued between cycles belong to no search; clearing before the
    // worker starts keeps it from handing one on first.
    if (mode & 3)
        clearQueue();
    start();

    // One request serves both paths, so with mode 3 a device can receive the same message twice.
    const QByteArray request = DeviceMessageCodec::buildSearch(uint32_t(QDateTime::currentSecsSinceEpoch()));
    if (mode & 1) {
        const bool ok = m_multicastSocket
            && m_multicastSocket->writeDatagram(request, QHostAddress(m_groupAddress), kMulticastPort)
                == request.size();
        qDebug() << (ok ? "SearchThread send success" : "SearchThread send error");
    }
    if (mode & 2)
        sendBroadcast(request, true);
    return true;
}

void SearchThread::closeSocket()
{
    if (!m_multicastSocket)
        return;
    // The old socket lives on until the event loop deletes it. Disconnected, it can no longer call
    // dataReceived, which would read from m_multicastSocket, by then null or a newer socket.
    disconnect(m_multicastSocket, &QUdpSocket::readyRead, this, &SearchThread::dataReceived);
    m_multicastSocket->abort();
    // Later: this may run inside a receiver of a signal that dataReceived emits.
    m_multicastSocket->deleteLater();
    m_multicastSocket = nullptr;
}

// Does nothing while a socket exists, so sendMulticast can call it before each message. readyRead
// is connected only after the group was joined; without that the socket serves for sending alone.
void SearchThread::setupMulticastSocket()
{
    if (m_multicastSocket)
        return;
    m_multicastSocket = new QUdpSocket(this);
    if (!m_multicastSocket->bind(QHostAddress::AnyIPv4, kMulticastPort, kShared))
        qWarning() << "search bind error";
    const QNetworkInterface iface = selectedInterface();
    // Otherwise the system picks the interface for outgoing multicast, which on a machine with
    // several networks need not be the one the operator chose.
    if (iface.isValid())
        m_multicastSocket->setMulticastInterface(iface);
    const QHostAddress group(m_groupAddress);
    const bool joined = iface.isValid() ? m_multicastSocket->joinMulticastGroup(group, iface)
                                        : m_multicastSocket->joinMulticastGroup(group);
    if (!joined) {
        qWarning() << "joinMulticastGroup error";
        return;
    }
    setReceiveBuffer(m_multicastSocket, kReceiveBufferBytes);
    // Requests go to the same port this socket listens on; with loopback off, this machine does
    // not get its own requests back.
    m_multicastSocket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    connect(m_multicastSocket, &QUdpSocket::readyRead, this, &SearchThread::dataReceived);
}

// To be called only while there is no broadcast socket, as startSearch makes sure, because the
// pointer is overwritten.
void SearchThread::setupBroadcastSocket()
{
    m_broadcastSocket = new QUdpSocket(this);
    if (!m_broadcastSocket->bind(QHostAddress::AnyIPv4, kBroadcastPort, kShared)) {
        qWarning() << "search bind error";
        qWarning() << "listen multicast error";
        return;
    }
    setReceiveBuffer(m_broadcastSocket, kReceiveBufferBytes);
    m_broadcastSocket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    connect(m_broadcastSocket, &QUdpSocket::readyRead, this, &SearchThread::dataReceived2);
}

bool SearchThread::sendMulticast(const QByteArray &datagram)
{
    // Set up on demand, so a setting can be sent without a search before it.
    setupMulticastSocket();
    return m_multicastSocket->writeDatagram(datagram, QHostAddress(m_groupAddress), kMulticastPort)
        == datagram.size();
}

bool SearchThread::sendBroadcast(const QByteArray &datagram, bool logEach)
{
    QList<QString> addresses;
    GlobalData::getLocalIpList(addresses);
    bool all = true;
    for (const QString &address : qAsConst(addresses)) {
        QUdpSocket socket;
        socket.bind(QHostAddress(address), 0, kShared);
        const bool ok = socket.writeDatagram(datagram, QHostAddress::Broadcast, kBroadcastPort) == datagram.size();
        if (logEach)
            qDebug() << (ok ? "SearchThread send success" : "SearchThread send error");
        all = all && ok;
    }
    return all;
}

// Any nonzero byBroadcast takes the broadcast path, where a failure shows only in the result. The
// methods below drop that result, so for them the warning is the one trace of a failed multicast
// send.
bool SearchThread::send(const QByteArray &datagram, int byBroadcast, bool logShortWrite)
{
    if (byBroadcast)
        return sendBroadcast(datagram, false);
    const bool ok = sendMulticast(datagram);
    if (!ok && logShortWrite)
        qWarning() << "SearchThread send error";
    return ok;
}

// Here and in the methods that follow, the message is not sent to ip: it goes to the whole group
// or broadcast network, and mac and ip only travel inside it.
void SearchThread::changeDevID(const char *mac, const char *ip, int id, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeDevID(text(mac), text(ip), id), byBroadcast);
}

void SearchThread::changeKeyLock(const char *mac, const char *ip, int lock, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeKeyLock(text(mac), text(ip), lock), byBroadcast);
}

void SearchThread::changeMacMode(const char *mac, const char *ip, int fixed, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeMacMode(text(mac), text(ip), fixed), byBroadcast);
}

void SearchThread::selectDevice(const char *mac, const char *ip, int value, int byBroadcast)
{
    send(DeviceMessageCodec::buildSelectDevice(text(mac), text(ip), value), byBroadcast);
}

void SearchThread::changeDevType(const char *mac, const char *ip, int type, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeDevType(text(mac), text(ip), type), byBroadcast);
}

void SearchThread::changeNodeType(const char *mac, const char *ip, int mode, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeNodeType(text(mac), text(ip), mode), byBroadcast);
}

void SearchThread::changeDhcp(const char *mac, const char *ip, int dhcp, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeDhcp(text(mac), text(ip), dhcp), byBroadcast);
}

void SearchThread::changeNetParam(const char *mac, const char *newIp, const char *netmask, const char *gateway,
                                  const char *serverIp, int byBroadcast)
{
    // The address in this message is the new one, so only mac names the device as it is now. The
    // false turns off the warning for a failed multicast send.
    send(DeviceMessageCodec::buildChangeNetParam(text(mac), text(newIp), text(netmask), text(gateway),
                                                 text(serverIp)),
         byBroadcast, false);
}

void SearchThread::changeUserDefInfo(const QString &ip, const QString &mac, const UserDefInfo &info, int byBroadcast)
{
    send(DeviceMessageCodec::buildChangeUserDefInfo(ip.toLatin1(), mac.toLatin1(), info), byBroadcast);
}

void SearchThread::getUserDefInfo(const char *mac, const char *ip, int byBroadcast)
{
    // Noted before sending, here and in the two queries below, so that the address is on record by
    // the time a reply can arrive.
    noteAsked(text(ip));
    send(DeviceMessageCodec::buildGetUserDefInfo(text(mac), text(ip)), byBroadcast);
}

void SearchThread::getViAttr(const char *mac, const char *ip, int byBroadcast)
{
    noteAsked(text(ip));
    send(DeviceMessageCodec::buildGetViAttr(text(mac), text(ip)), byBroadcast);
}

void SearchThread::getVoAttr(const char *mac, const char *ip, int byBroadcast)
{
    noteAsked(text(ip));
    send(DeviceMessageCodec::buildGetVoAttr(text(mac), text(ip)), byBroadcast);
}

// The reboot and the two resets below name the device by mac alone; ip has no effect on what is
// sent.
void SearchThread::reboot(const char *mac, const char *ip, int byBroadcast)
{
    Q_UNUSED(ip)
    send(DeviceMessageCodec::buildReboot(text(mac)), byBroadcast);
}

void SearchThread::resetFactory(const char *mac, const char *ip, int byBroadcast)
{
    Q_UNUSED(ip)
    send(DeviceMessageCodec::buildResetFactory(text(mac)), byBroadcast);
}

void SearchThread::resetDevice(const char *mac, const char *ip, int byBroadcast)
{
    Q_UNUSED(ip)
    send(DeviceMessageCodec::buildResetDevice(text(mac)), byBroadcast);
}

void SearchThread::dataReceived()
{
    ReceiveRules rules;
    rules.viaBroadcast = 0;
    // The multicast socket hands every search reply to the queue, in a cycle
    // or not, and has no four-argument form.
    rules.emitShortNodeSignal = false;
    rules.queueOnlyWhileSearching = false;
    // Signals are emitted from within this call, and a receiver may close or replace the socket,
    // so m_multicastSocket must not be taken as unchanged afterwards.
    readPending(m_multicastSocket, rules);
}

// This socket stays open between searches, so replies can come in at any time; unlike
// dataReceived, this slot asks for them to be queued only during a cycle.
void SearchThread::dataReceived2()
{
    ReceiveRules rules;
    rules.viaBroadcast = 1;
    rules.emitShortNodeSignal = true;
    rules.queueOnlyWhileSearching = true;
    readPending(m_broadcastSocket, rules);
}
