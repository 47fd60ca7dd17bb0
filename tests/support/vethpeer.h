#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

#include "tests/support/fakedevice.h"

// A second network namespace joined to the test's own by a veth pair, for
// tests of code that leaves loopback out (the multicast and broadcast search).
// The second namespace is held by a child process; its end of the pair gets
// the peer address and a multicast route. Both namespaces are throw-away: the
// helper refuses to run outside the test wrapper's namespace, and nothing can
// leave the machine.
//
//   VethPeer peer;                       // tvA0 10.77.0.1/24 <-> tvB0 10.77.0.2/24
//   QVERIFY2(peer.start(&why), qPrintable(why));
//   FakeDevice dev(peer.peerAddress());
//   QVERIFY2(peer.startDevice(dev, {}, &why), qPrintable(why));
//
// Interface names start with "tv" (the namespace check accepts them).
class VethPeer
{
public:
    struct Config
    {
        QString localInterface = QStringLiteral("tvA0");
        QString peerInterface = QStringLiteral("tvB0");
        QString localCidr = QStringLiteral("10.77.0.1/24");
        QString peerCidr = QStringLiteral("10.77.0.2/24");
    };

    VethPeer();
    explicit VethPeer(const Config &config);
    ~VethPeer();
    VethPeer(const VethPeer &) = delete;
    VethPeer &operator=(const VethPeer &) = delete;

    bool start(QString *error = nullptr);

    QHostAddress localAddress() const;
    QHostAddress peerAddress() const;
    QString localInterface() const { return m_config.localInterface; }
    QString peerInterface() const { return m_config.peerInterface; }
    qint64 holderPid() const { return m_holder.processId(); }

    // One more address on the peer's end (more devices in the same namespace).
    bool addPeerAddress(const QString &cidr, QString *error = nullptr);

    // Runs fn with the calling thread inside the peer namespace, then returns
    // to the test's namespace. Sockets made in fn stay in the peer.
    bool runInPeer(const std::function<void()> &fn, QString *error = nullptr);

    // Starts a fake device whose sockets live in the peer namespace; it runs
    // on the caller's event loop like any other.
    bool startDevice(FakeDevice &device, const FakeDevice::Options &options = {}, QString *error = nullptr);

    // `ip ARGS...` in the test's namespace or in the peer's.
    bool ip(const QStringList &args, bool inPeer, QString *error = nullptr);

private:
    bool waitRunning(QString *error);

    Config m_config;
    QProcess m_holder;
    bool m_linkMade = false;
};
