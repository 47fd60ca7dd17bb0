#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

#include "net/searchnode.h"
#include "net/userdefinfo.h"
#include "net/vencattrnode.h"
#include "net/viattrnode.h"

class QUdpSocket;

// A device of the binary discovery and configuration protocol, for tests.
//
// It listens on its own address (127.0.0.N in the test's namespace, or an
// address of a second namespace, see VethPeer) at UDP 7000, on 0.0.0.0:8803
// joined to the search groups and on 0.0.0.0:8805 for broadcasts. Every
// datagram it receives is recorded with its time. Replies always leave from
// its own address (the 7000 socket), so a program can check who answered.
//
// Default answers (request -> reply), each one replaceable per code with
// setHandler():
//   0x6598 -> 0x6599 (long form, or short with longForm = false)
//   0x5002 -> 0x5003          0x679A -> one 0x679B per entry of inputs
//   0x679C -> one 0x679D per entry of outputs
//   0x67BA -> 0x67BB          0x7646 -> one 0x7647 per entry of inputs
//   0x7700 -> 0x7701
// With Options::jsonPort set it also records what arrives on that port of its
// address (JSON commands, control frames) without answering.
// Requests that name a MAC are answered only when it is this device's MAC or
// FF:FF:FF:FF:FF:FF. 0x5004 and 0x67AC also change the identity as a real
// device would; everything else is only recorded.
class FakeDevice : public QObject
{
    Q_OBJECT
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort = 0;
        QHostAddress destination;
        quint16 localPort = 0;       // 7000, 8803 or 8805: which socket got it
        qint64 msecsSinceEpoch = 0;  // wall clock
        qint64 monotonicNs = 0;      // arrival, on the steady clock, for intervals
        quint32 code() const;
    };

    // Where a reply goes. Sender: the requester's address, at 8803 for group
    // requests, 8805 for broadcasts, the sending port for unicast 7000.
    // GroupOrBroadcast: the group the request came to, or 255.255.255.255:8805.
    enum class ReplyTo { Sender, GroupOrBroadcast };

    struct Options
    {
        bool unicast = true;
        bool multicast = true;
        bool broadcast = true;
        QStringList groups {QStringLiteral("239.1.0.0"), QStringLiteral("224.0.1.0")};
        quint16 unicastPort = 7000;
        // A further port on the device's address for JSON commands and
        // control frames (6004), only recorded; 0 for none.
        quint16 jsonPort = 0;
        ReplyTo replyTo = ReplyTo::Sender;
    };

    // The replies to one request; an empty list stays silent.
    using Handler = std::function<QList<QByteArray>(const Datagram &request)>;

    // Fills the identity with defaults derived from the address (MAC
    // 02:00:xx:xx:xx:xx, device ID from the last octet).
    explicit FakeDevice(const QHostAddress &address, QObject *parent = nullptr);
    ~FakeDevice() override;

    QHostAddress address() const { return m_address; }

    // Binds the sockets. In a second namespace, call it from inside
    // VethPeer::runInPeer so that the sockets are made there.
    bool start(const Options &options, QString *error = nullptr);
    bool start(QString *error = nullptr) { return start(Options(), error); }

    void setHandler(quint32 requestCode, Handler handler);
    void setSilent(quint32 requestCode);
    void resetHandler(quint32 requestCode);

    QList<Datagram> received() const { return m_received; }
    QList<Datagram> received(quint32 code) const;
    int count(quint32 code) const { return received(code).size(); }
    // What arrived on the JSON port, in order.
    QList<Datagram> jsonReceived() const;
    void clearReceived() { m_received.clear(); }

    // Sends from the device's own address; false unless every byte went out.
    bool sendFromOwnAddress(const QByteArray &datagram, const QHostAddress &to, quint16 port);
    // Sends datagrams back to back, as fast as the socket takes them; returns
    // how many went out whole.
    int sendBurst(const QList<QByteArray> &datagrams, const QHostAddress &to, quint16 port);

    // The identity the default replies report.
    SearchNode node;
    bool longForm = true;
    UserDefInfo userDefInfo;
    QList<ViAttrNode> inputs;   // also the channels of 0x7647
    QList<ViAttrNode> outputs;
    QList<int> inputStates;     // per input; missing entries answer 1
    VencAttrNode vencAttr;

    // The device's side of the protocol.
    static QByteArray encodeSearchReply(const SearchNode &node, bool longForm);
    static QByteArray encodeUserDefInfoReply(const QByteArray &ip, const QByteArray &mac, const UserDefInfo &info);
    static QByteArray encodeViAttrReply(const ViAttrNode &attr);
    static QByteArray encodeVoAttrReply(const ViAttrNode &attr);
    static QByteArray encodeVencAttrReply(const VencAttrNode &attr);
    static QByteArray encodeInputStateReply(const QByteArray &ip, const QByteArray &mac, int channel, int state);
    static QByteArray encodeOnlineReply();
    // `count` distinct long-form search replies (IP 10.200.x.y / MAC per index)
    // built on `base`, for bursts of many devices.
    static QList<QByteArray> distinctSearchReplies(const SearchNode &base, int count);

signals:
    void datagramReceived(const FakeDevice::Datagram &datagram);

private:
    void readPending(QUdpSocket *socket);
    void answer(const Datagram &request);
    QList<QByteArray> defaultReplies(const Datagram &request);
    bool addressedToMe(const Datagram &request) const;

    QHostAddress m_address;
    Options m_options;
    QUdpSocket *m_unicast = nullptr;
    QUdpSocket *m_multicast = nullptr;
    QUdpSocket *m_broadcast = nullptr;
    QUdpSocket *m_json = nullptr;
    QHash<quint32, Handler> m_handlers;
    QList<Datagram> m_received;
};

Q_DECLARE_METATYPE(FakeDevice::Datagram)
