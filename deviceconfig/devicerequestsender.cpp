/*
 * Sends device requests along two paths. A submitted plan goes through a first-in, first-out queue
 * that drain() works off, stopping at a step that needs a pause and resuming when the timer fires.
 * Asks bypass that queue: they are held and go out in one burst once they stop coming or the first
 * has waited long enough. Both paths end in sendNow(), which picks the UDP client, the unicast
 * search thread or the group search thread by request kind and target. These are looked up at the
 * moment of sending, so they must be set by then, or the request is dropped with a warning.
 */
#include "deviceconfig/devicerequestsender.h"

#include <algorithm>
#include <utility>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "net/searchthread.h"
#include "net/udpclient.h"
#include "net/udpsearchthread.h"

DeviceRequestSender::DeviceRequestSender(QObject *parent) : QObject(parent)
{
    // One shot per pause: drain() starts the timer again for each step that has a delay.
    m_pause.setSingleShot(true);
    // The devices need at least the pause; a coarse timer may fire early.
    m_pause.setTimerType(Qt::PreciseTimer);
    connect(&m_pause, &QTimer::timeout, this, &DeviceRequestSender::drain);
    m_askQuiet.setSingleShot(true);
    m_askQuiet.setInterval(kAskQuietMs);
    connect(&m_askQuiet, &QTimer::timeout, this, &DeviceRequestSender::sendHeldAsks);
    m_askLatest.setSingleShot(true);
    m_askLatest.setInterval(kAskLatestMs);
    connect(&m_askLatest, &QTimer::timeout, this, &DeviceRequestSender::sendHeldAsks);
}

DeviceRequestSender::~DeviceRequestSender() = default;

void DeviceRequestSender::setSearchThread(SearchThread *thread)
{
    // Answers to a thread that is replaced reach nobody.
    if (thread != m_searchThread)
        dropHeldAsksOfRoute(false);
    m_searchThread = thread;
}

// Only held asks of the unicast route are dropped here; steps already queued stay and go out
// through whichever thread is set when their turn comes.
void DeviceRequestSender::setUdpSearchThread(UdpSearchThread *thread)
{
    if (thread != m_udpSearchThread)
        dropHeldAsksOfRoute(true);
    m_udpSearchThread = thread;
}

void DeviceRequestSender::setUdpClient(UDPClient *client)
{
    m_udpClient = client;
}

void DeviceRequestSender::submit(const QList<DeviceRequest> &plan)
{
    if (plan.isEmpty())
        return;
    // Must be read before the steps are added. A queue that already has steps is either waiting on
    // m_pause or being worked off by a drain() further up the stack, and draining it again from
    // here would send its head before the pause is over.
    const bool idle = m_queue.isEmpty();
    for (int i = 0; i < plan.size(); ++i)
        m_queue.enqueue(Step{plan.at(i), i == plan.size() - 1, false});
    if (idle)
        drain();
}

// Two timers bound the wait: each ask restarts the quiet timer, while the latest timer starts only
// with the first held ask, so a steady stream of asks cannot postpone sending forever.
void DeviceRequestSender::ask(const DeviceRequest &request)
{
    if (m_held.isEmpty())
        m_askLatest.start();
    m_held.append(request);
    m_askQuiet.start();
}

void DeviceRequestSender::sendHeldAsks()
{
    m_askQuiet.stop();
    m_askLatest.stop();
    // Emptying the list before sending means an ask made during the loop starts a new batch with
    // its own timers instead of changing the list being walked.
    const QList<DeviceRequest> held = std::exchange(m_held, {});
    for (const DeviceRequest &r : held)
        sendNow(r);
}

void DeviceRequestSender::dropHeldAsks()
{
    m_askQuiet.stop();
    m_askLatest.stop();
    m_held.clear();
}

void DeviceRequestSender::dropHeldAsksOfRoute(bool unicast)
{
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [unicast](const DeviceRequest &r) { return r.target.unicast == unicast; }),
                 m_held.end());
    // With asks of the other route still held, the timers keep running so that those go out on
    // time.
    if (m_held.isEmpty())
        dropHeldAsks();
}

// For a plan of A without delay and B with 500 ms, A is sent at once, B is marked and the timer
// started; on timeout B is sent and the plan is reported.
void DeviceRequestSender::drain()
{
    while (!m_queue.isEmpty()) {
        Step &step = m_queue.head();
        if (step.request.delayBeforeMs > 0 && !step.waited) {
            // The step stays at the head during its pause, which keeps the queue non-empty for
            // submit(); the mark stops the next pass from pausing for it again.
            step.waited = true;
            m_pause.start(step.request.delayBeforeMs);
            return;
        }
        const Step done = m_queue.dequeue();
        sendNow(done.request);
        // Emitted once the last step has been handed to sendNow(), which returns nothing, so the
        // signal does not tell whether a device received or accepted the plan.
        if (done.lastOfPlan)
            emit signalPlanSent();
    }
}

void DeviceRequestSender::sendJson(const QString &ip, const QByteArray &json)
{
    if (!m_udpClient) {
        qWarning() << "no UDP client for" << ip;
        return;
    }
    const QByteArray host = ip.toLatin1();
    m_udpClient->sendData(json.constData(), json.size(), host.constData(), kJsonPort);
}

void DeviceRequestSender::sendNow(const DeviceRequest &r)
{
    // These arrays must stay named locals: the char pointers below point into them and would
    // dangle if taken from temporaries.
    const QByteArray ipText = r.target.ip.toLatin1();
    const QByteArray macText = r.target.mac.toLatin1();
    const QByteArray newIpText = r.newIp.toLatin1();
    const QByteArray maskText = r.netmask.toLatin1();
    const QByteArray gatewayText = r.gateway.toLatin1();
    const QByteArray serverText = r.serverIp.toLatin1();
    const char *ip = ipText.constData();
    const char *mac = macText.constData();
    const char *newIp = newIpText.constData();
    const char *mask = maskText.constData();
    const char *gateway = gatewayText.constData();
    const char *server = serverText.constData();
    // The JSON kinds are settled first because they go through the UDP client whatever the
    // target's unicast flag says.
    switch (r.kind) {
    case DeviceRequest::SetMac: {
        // r.mac is the address to be set; the device's present one is in r.target.mac.
        const QJsonObject o{{QStringLiteral("cmd"), QStringLiteral("setmac")}, {QStringLiteral("mac"), r.mac}};
        sendJson(r.target.ip, QJsonDocument(o).toJson(QJsonDocument::Compact));
        return;
    }
    case DeviceRequest::JsonReset: {
        const QJsonObject o{{QStringLiteral("cmd"), QStringLiteral("reset")}};
        sendJson(r.target.ip, QJsonDocument(o).toJson(QJsonDocument::Compact));
        return;
    }
    default:
        break;
    }

    if (r.target.unicast) {
        UdpSearchThread *t = m_udpSearchThread;
        if (!t) {
            qWarning() << "no unicast search thread for" << r.target.ip;
            return;
        }
        switch (r.kind) {
        case DeviceRequest::KeyLock: t->changeKeyLock(mac, ip, r.value); break;
        case DeviceRequest::DevId: t->changeDevID(mac, ip, r.value); break;
        case DeviceRequest::MacMode: t->changeMacMode(mac, ip, r.value); break;
        case DeviceRequest::DevType: t->changeDevType(mac, ip, r.value); break;
        // Takes the present address first and then the MAC, the reverse of the neighbouring calls.
        case DeviceRequest::NetParam: t->changeNetParam(ip, mac, newIp, mask, gateway, server); break;
        case DeviceRequest::Dhcp: t->changeDhcp(mac, ip, r.value); break;
        case DeviceRequest::NodeType: t->changeNodeType(mac, ip, r.value); break;
        case DeviceRequest::UserInfo: t->changeUserDefInfo(r.target.ip, r.target.mac, r.info); break;
        case DeviceRequest::Reboot: t->reboot(mac, ip); break;
        case DeviceRequest::ResetDevice: t->resetDevice(mac, ip); break;
        case DeviceRequest::ResetFactory: t->resetFactory(mac, ip); break;
        case DeviceRequest::Select: t->selectDevice(mac, ip, r.value); break;
        case DeviceRequest::GetUserInfo: t->getUserDefInfo(mac, ip); break;
        case DeviceRequest::SetMac:
        case DeviceRequest::JsonReset: break;
        }
        return;
    }

    SearchThread *t = m_searchThread;
    if (!t) {
        qWarning() << "no search thread for" << r.target.ip;
        return;
    }
    // Changes go to the group; only the user information question may go by
    // broadcast, to a device that answered the search by broadcast.
    constexpr int kGroup = 0;
    switch (r.kind) {
    case DeviceRequest::KeyLock: t->changeKeyLock(mac, ip, r.value, kGroup); break;
    case DeviceRequest::DevId: t->changeDevID(mac, ip, r.value, kGroup); break;
    case DeviceRequest::MacMode: t->changeMacMode(mac, ip, r.value, kGroup); break;
    case DeviceRequest::DevType: t->changeDevType(mac, ip, r.value, kGroup); break;
    // Unlike the unicast call, this one passes no present address, only the MAC and the new
    // settings.
    case DeviceRequest::NetParam: t->changeNetParam(mac, newIp, mask, gateway, server, kGroup); break;
    case DeviceRequest::Dhcp: t->changeDhcp(mac, ip, r.value, kGroup); break;
    case DeviceRequest::NodeType: t->changeNodeType(mac, ip, r.value, kGroup); break;
    case DeviceRequest::UserInfo: t->changeUserDefInfo(r.target.ip, r.target.mac, r.info, kGroup); break;
    case DeviceRequest::Reboot: t->reboot(mac, ip, kGroup); break;
    case DeviceRequest::ResetDevice: t->resetDevice(mac, ip, kGroup); break;
    case DeviceRequest::ResetFactory: t->resetFactory(mac, ip, kGroup); break;
    case DeviceRequest::Select: t->selectDevice(mac, ip, r.value, kGroup); break;
    case DeviceRequest::GetUserInfo: t->getUserDefInfo(mac, ip, r.value ? 1 : 0); break;
    case DeviceRequest::SetMac:
    case DeviceRequest::JsonReset: break;
    }
}
