/*
 * Sends requests to devices as single addressed datagrams from one socket, which is created when
 * first needed. The request methods build their message and pass it to sendTo(), which ensures the
 * socket, notes the address as asked and writes. Replies arrive in dataReceived(), which leaves
 * the reading to the base class under a set of rules. start_ex() replaces the socket and begins a
 * search cycle before it sends, while the other requests reuse the socket and leave the cycle
 * alone.
 */
#include "net/udpsearchthread.h"

#include <cstdio>

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "net/devicemessagecodec.h"
#include "net/selectednicip.h"

using namespace DeviceMsg;

namespace {
const QAbstractSocket::BindMode kShared = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

// A null pointer becomes an empty array, so the callers need no check of their own.
QByteArray text(const char *s)
{
    return s ? QByteArray(s) : QByteArray();
}

// Finds the interface that carries the address in selectedNicIp, printing each candidate on the
// way. When none matches, the result is a default-constructed, invalid interface.
QNetworkInterface selectedInterface()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (entry.broadcast().isNull() || ip.isNull() || ip == QHostAddress(QHostAddress::LocalHost)
                || ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            std::printf("humanReadableName:%s \n", qPrintable(iface.humanReadableName()));
            std::printf("hardwareAddress:%s", qPrintable(iface.hardwareAddress()));
            std::printf("name:%s\n", qPrintable(iface.name()));
            std::printf("ipv4 :%s\n", qPrintable(ip.toString()));
            if (ip.toString() == selectedNicIp) {
                std::fflush(stdout);
                return iface;
            }
        }
    }
    std::fflush(stdout);
    return QNetworkInterface();
}
} // namespace

UdpSearchThread::UdpSearchThread() : SearchThreadBase("udp search thread exit --->") {}

UdpSearchThread::~UdpSearchThread()
{
    qDebug() << "UdpSearchThread::~UdpSearchThread()";
    endRunLoop();
    // The socket is a child of this object; deleting it here also takes it off the parent's list,
    // so it is not deleted twice.
    delete m_socket;
    m_socket = nullptr;
    qDebug() << "UdpSearchThread::~UdpSearchThread()";
}

quint16 UdpSearchThread::localPort() const
{
    return m_socket ? m_socket->localPort() : 0;
}

void UdpSearchThread::setupSocket()
{
    // An existing socket is kept, and with it the port that devices reply to and the list of those
    // asked.
    if (m_socket)
        return;
    // A new socket has a new port: replies to what the old one asked cannot
    // arrive on it, so the asked devices start afresh too.
    forgetAsked();
    m_socket = new QUdpSocket(this);
    const QString local = GlobalData::getInstance()->m_localCommIp;
    // With no local address set, the socket listens on all IPv4 addresses. Port 0 in the bind lets
    // the system choose a free port.
    const QHostAddress address = local.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(local);
    if (!m_socket->bind(address, 0, kShared))
        qWarning() << "search bind error";
    const QNetworkInterface iface = selectedInterface();
    // Has to follow the bind, since Qt sets the multicast interface only on a bound socket.
    m_socket->setMulticastInterface(iface);
    setReceiveBuffer(m_socket, kReceiveBufferBytes);
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpSearchThread::dataReceived);
}

void UdpSearchThread::closeSocket()
{
    if (!m_socket)
        return;
    disconnect(m_socket, &QUdpSocket::readyRead, this, &UdpSearchThread::dataReceived);
    m_socket->abort();
    // Deleted later instead of at once, so the socket outlives a signal of its own that may be in
    // progress. The pointer is cleared right away, which makes the next setupSocket() create a new
    // one.
    m_socket->deleteLater();
    m_socket = nullptr;
}

bool UdpSearchThread::start_ex(const QStringList &addresses)
{
    qDebug() << "UdpSearchThread::start_ex " << addresses.size() << m_searching.load();
    if (isSearching())
        return false;
    // Closing first gives the new cycle a fresh port: late replies to earlier requests go to the
    // old one and cannot mix with the new results. It also makes setupSocket() forget the devices
    // asked before.
    closeSocket();
    beginCycle();
    setupSocket();
    start();
    // Built once, so all addresses get the same bytes with the same time in seconds.
    const QByteArray request = DeviceMessageCodec::buildSearch(uint32_t(QDateTime::currentSecsSinceEpoch()));
    for (const QString &address : addresses) {
        // The last argument is false because the next line logs both outcomes. A failed address
        // does not stop the others, and the method still returns true.
        const bool ok = sendTo(request, address.toLatin1(), false);
        qDebug() << (ok ? "UdpSearchThread send success" : "UdpSearchThread send error");
    }
    return true;
}

void UdpSearchThread::findDevice(const char *ip)
{
    sendTo(DeviceMessageCodec::buildSearch(uint32_t(QDateTime::currentSecsSinceEpoch())), text(ip));
}

bool UdpSearchThread::sendTo(const QByteArray &datagram, const QByteArray &ip, bool logShortWrite)
{
    // Creates the socket if there is none, so a request also works before the first start_ex() and
    // after closeSocket().
    setupSocket();
    const QHostAddress to(QString::fromLatin1(ip));
    // Must come after setupSocket(): a newly made socket clears the list of asked devices, and an
    // address noted earlier would be lost, along with the replies from it.
    noteAsked(to);
    // Text that is no address stops at the first test and nothing is written. A write counts as
    // good only when its size equals that of the whole datagram.
    const bool ok = !to.isNull() && m_socket->writeDatagram(datagram, to, kDevicePort) == datagram.size();
    if (!ok && logShortWrite)
        qWarning() << "UdpSearchThread send error";
    return ok;
}

// The ip is used twice, inside the message and as the destination. The setters below that take
// both mac and ip work the same way.
void UdpSearchThread::changeDevID(const char *mac, const char *ip, int id)
{
    sendTo(DeviceMessageCodec::buildChangeDevID(text(mac), text(ip), id), text(ip));
}

void UdpSearchThread::changeKeyLock(const char *mac, const char *ip, int lock)
{
    sendTo(DeviceMessageCodec::buildChangeKeyLock(text(mac), text(ip), lock), text(ip));
}

void UdpSearchThread::changeMacMode(const char *mac, const char *ip, int fixed)
{
    sendTo(DeviceMessageCodec::buildChangeMacMode(text(mac), text(ip), fixed), text(ip));
}

void UdpSearchThread::selectDevice(const char *mac, const char *ip, int value)
{
    sendTo(DeviceMessageCodec::buildSelectDevice(text(mac), text(ip), value), text(ip));
}

void UdpSearchThread::changeDevType(const char *mac, const char *ip, int type)
{
    sendTo(DeviceMessageCodec::buildChangeDevType(text(mac), text(ip), type), text(ip));
}

void UdpSearchThread::changeNodeType(const char *mac, const char *ip, int mode)
{
    sendTo(DeviceMessageCodec::buildChangeNodeType(text(mac), text(ip), mode), text(ip));
}

void UdpSearchThread::changeDhcp(const char *mac, const char *ip, int dhcp)
{
    sendTo(DeviceMessageCodec::buildChangeDhcp(text(mac), text(ip), dhcp), text(ip));
}

// Returns without waiting; an answer comes in later through dataReceived().
void UdpSearchThread::getUserDefInfo(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildGetUserDefInfo(text(mac), text(ip)), text(ip));
}

void UdpSearchThread::getViAttr(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildGetViAttr(text(mac), text(ip)), text(ip));
}

void UdpSearchThread::getVoAttr(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildGetVoAttr(text(mac), text(ip)), text(ip));
}

// The message carries only the mac, and the ip serves just as the destination. The two resets
// below do the same.
void UdpSearchThread::reboot(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildReboot(text(mac)), text(ip));
}

void UdpSearchThread::resetFactory(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildResetFactory(text(mac)), text(ip));
}

void UdpSearchThread::resetDevice(const char *mac, const char *ip)
{
    sendTo(DeviceMessageCodec::buildResetDevice(text(mac)), text(ip));
}

void UdpSearchThread::changeNetParam(const char *ip, const char *mac, const char *newIp, const char *netmask,
                                     const char *gateway, const char *serverIp)
{
    // The datagram goes to the device's current address, while the new one travels only inside the
    // message. Mind the order: this method takes ip before mac, the builder takes mac first. With
    // false as the last argument, a failed send is not logged.
    sendTo(DeviceMessageCodec::buildChangeNetParam(text(mac), text(newIp), text(netmask), text(gateway),
                                                   text(serverIp)),
           text(ip), false);
}

void UdpSearchThread::changeUserDefInfo(const QString &ip, const QString &mac, const UserDefInfo &info)
{
    // This builder takes ip before mac, the reverse of the other builders that take both.
    sendTo(DeviceMessageCodec::buildChangeUserDefInfo(ip.toLatin1(), mac.toLatin1(), info), ip.toLatin1());
}

void UdpSearchThread::dataReceived()
{
    // The base class does the reading; the ways in which this socket's replies are treated
    // differently are handed over as flags, set anew for each call.
    ReceiveRules rules;
    rules.viaBroadcast = 0;
    rules.emitShortNodeSignal = true;
    rules.queueOnlyWhileSearching = true;
    rules.vencIpFromSender = true;
    rules.everyReplyFromAskedDevice = true;
    readPending(m_socket, rules);
}
