/*
 * Builds a second network namespace with a child process that does nothing but hold it open, and
 * links it to the current one with a veth pair. start() has to succeed first: it checks the
 * isolation, launches the holder, then creates and configures both ends through the ip tool. The
 * holder's process id is the key to the peer from then on, for nsenter in ip() as well as for
 * setns() in runInPeer().
 */
#include "tests/support/vethpeer.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QThread>

#include "tests/support/testenv.h"

namespace {
QString addressOf(const QString &cidr)
{
    return cidr.section(QLatin1Char('/'), 0, 0);
}

// Returns false in every case, so callers can report and fail in one return statement.
bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

VethPeer::VethPeer() = default;

VethPeer::VethPeer(const Config &config) : m_config(config) {}

VethPeer::~VethPeer()
{
    // Deleting one end of a veth pair removes the other as well.
    if (m_linkMade)
        ip({QStringLiteral("link"), QStringLiteral("del"), m_config.localInterface}, false);
    if (m_holder.state() != QProcess::NotRunning) {
        m_holder.kill();
        m_holder.waitForFinished(5000);
    }
}

QHostAddress VethPeer::localAddress() const
{
    return QHostAddress(addressOf(m_config.localCidr));
}

QHostAddress VethPeer::peerAddress() const
{
    return QHostAddress(addressOf(m_config.peerCidr));
}

// The command fails on a start error, a crash, a non-zero exit code or after ten seconds. With
// inPeer set, the holder must be running, since its /proc entry names the namespace to enter.
bool VethPeer::ip(const QStringList &args, bool inPeer, QString *error)
{
    QProcess p;
    if (inPeer) {
        p.setProgram(QStringLiteral("nsenter"));
        p.setArguments(QStringList{QStringLiteral("--net=/proc/%1/ns/net").arg(m_holder.processId()),
                                   QStringLiteral("ip")}
                       + args);
    } else {
        p.setProgram(QStringLiteral("ip"));
        p.setArguments(args);
    }
    p.start();
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return failWith(error, QStringLiteral("%1 ip %2: %3")
                                   .arg(inPeer ? QStringLiteral("(peer)") : QString(), args.join(QLatin1Char(' ')),
                                        QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return true;
}

bool VethPeer::start(QString *error)
{
    // Never on the host's network: the pair would appear on a shared machine.
    QString why;
    if (!inPrivateNetns(&why))
        return failWith(error, QStringLiteral("VethPeer outside a private network namespace: ") + why);

    m_holder.setProgram(QStringLiteral("unshare"));
    m_holder.setArguments({QStringLiteral("--net"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("echo ready; read -r _")});
    // It lives until its input closes: with this helper, or with the test
    // process however that ends, so no holder outlives its test.
    m_holder.start();
    // The shell prints its line after unshare has switched namespaces, so waiting for output, not
    // just for the process start, ensures that the pid already stands for the new namespace.
    // unshare replaces itself with the shell here, so the pid stays the same.
    if (!m_holder.waitForStarted(5000) || !m_holder.waitForReadyRead(5000))
        return failWith(error, QStringLiteral("namespace holder did not start: ")
                                   + QString::fromLocal8Bit(m_holder.readAllStandardError()));

    const QString pid = QString::number(m_holder.processId());
    const QString &a = m_config.localInterface;
    const QString &b = m_config.peerInterface;
    // Giving the pid as netns creates the far end directly inside the peer namespace, so b is not
    // visible on this side.
    if (!ip({QStringLiteral("link"), QStringLiteral("add"), a, QStringLiteral("type"), QStringLiteral("veth"),
             QStringLiteral("peer"), QStringLiteral("name"), b, QStringLiteral("netns"), pid},
            false, error))
        return false;
    // Set before the remaining steps, so the destructor removes the pair even if one of them
    // fails.
    m_linkMade = true;
    // The first failing step ends the chain. Order matters: a new namespace starts with its
    // loopback down, and the multicast route can be added only once the peer's interface is up.
    return ip({QStringLiteral("addr"), QStringLiteral("add"), m_config.localCidr, QStringLiteral("dev"), a}, false,
              error)
        && ip({QStringLiteral("link"), QStringLiteral("set"), a, QStringLiteral("up")}, false, error)
        && ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")}, true, error)
        && ip({QStringLiteral("addr"), QStringLiteral("add"), m_config.peerCidr, QStringLiteral("dev"), b}, true, error)
        && ip({QStringLiteral("link"), QStringLiteral("set"), b, QStringLiteral("up")}, true, error)
        && ip({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("224.0.0.0/4"), QStringLiteral("dev"), b},
              true, error)
        && waitRunning(error);
}

bool VethPeer::waitRunning(QString *error)
{
    // The kernel reports the carrier (IFF_RUNNING) a moment after both ends
    // are up; address lists that ask for running interfaces must see it.
    QDeadlineTimer deadline(5000);
    // Polls every 10 ms for up to five seconds, looking the interface up afresh each time because
    // a QNetworkInterface is a snapshot.
    while (!deadline.hasExpired()) {
        const QNetworkInterface iface = QNetworkInterface::interfaceFromName(m_config.localInterface);
        if (iface.isValid() && (iface.flags() & QNetworkInterface::IsRunning))
            return true;
        QThread::msleep(10);
    }
    return failWith(error, m_config.localInterface + QStringLiteral(" never came up"));
}

bool VethPeer::addPeerAddress(const QString &cidr, QString *error)
{
    return ip({QStringLiteral("addr"), QStringLiteral("add"), cidr, QStringLiteral("dev"), m_config.peerInterface},
              true, error);
}

bool VethPeer::runInPeer(const std::function<void()> &fn, QString *error)
{
    // setns() moves just the calling thread, so the way back is taken from thread-self; /proc/self
    // would describe the main thread. It must be opened before the switch.
    const int self = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const QByteArray peerPath = QStringLiteral("/proc/%1/ns/net").arg(m_holder.processId()).toLatin1();
    const int peer = ::open(peerPath.constData(), O_RDONLY | O_CLOEXEC);
    if (self < 0 || peer < 0 || ::setns(peer, CLONE_NEWNET) != 0) {
        if (self >= 0)
            ::close(self);
        if (peer >= 0)
            ::close(peer);
        return failWith(error, QStringLiteral("cannot enter the peer namespace"));
    }
    // Runs synchronously on this thread. A socket keeps the namespace it was created in, so it
    // goes on working in the peer after the thread has returned. fn must not throw, or the return
    // below is skipped.
    fn();
    const bool back = ::setns(self, CLONE_NEWNET) == 0;
    ::close(self);
    ::close(peer);
    // Going on would leave the thread in the peer namespace and run later code on the wrong
    // network, so the process is aborted.
    if (!back)
        qFatal("cannot return to the test's network namespace");
    return true;
}

bool VethPeer::startDevice(FakeDevice &device, const FakeDevice::Options &options, QString *error)
{
    bool ok = false;
    QString why;
    // Two failures are kept apart: if the namespace cannot be entered, runInPeer() has already
    // filled in error; if the device does not start, its own reason is passed on below.
    if (!runInPeer([&] { ok = device.start(options, &why); }, error))
        return false;
    return ok || failWith(error, why);
}
