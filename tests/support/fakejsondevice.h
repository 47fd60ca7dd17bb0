#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QNetworkInterface;
class QUdpSocket;

// The JSON side of a device, for tests: a UDP socket on the device's own
// address (127.0.0.N in the test's namespace) and one command port (6004,
// 6701...). It records every datagram with its sender and arrival time and
// answers from its own address, through a responder or by hand, so a test
// can check who is asked, what is sent, and that replies of other senders
// are refused.
class FakeJsonDevice : public QObject
{
    Q_OBJECT
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort = 0;
        qint64 monotonicMs = 0; // arrival, on the steady clock, for intervals
        // The request's "cmd", empty when it is not a JSON object with one.
        QString command() const;
        QJsonObject object() const;
    };

    // The replies to one request; an empty list stays silent.
    using Responder = std::function<QList<QByteArray>(const Datagram &request)>;

    FakeJsonDevice(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~FakeJsonDevice() override;

    bool start(QString *error = nullptr);
    // Listens on the port of every address instead, joined to the group (the
    // address given at construction) on the interface: what a node of a wall
    // takes from the wall's group. In a second namespace, call it from
    // inside VethPeer::runInPeer.
    bool startInGroup(const QNetworkInterface &iface, QString *error = nullptr);
    // After start: room for a burst sent while the test's event loop waits
    // (the system default holds a few hundred small datagrams).
    bool setReceiveBuffer(int bytes);
    QHostAddress address() const { return m_address; }
    QString ip() const { return m_address.toString(); }

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    // Answers by "cmd": each request whose command is a key gets that reply.
    void setReplies(const QHash<QString, QByteArray> &replies);

    QList<Datagram> received() const { return m_received; }
    QList<QByteArray> texts() const;
    QStringList commands() const;
    int count() const { return m_received.size(); }
    void clear() { m_received.clear(); }

    // From the device's own address to the sender of the last request.
    bool replyToLast(const QByteArray &data);
    bool sendTo(const QByteArray &data, const QHostAddress &to, quint16 port);
    // Where the last request came from (the program's socket).
    QHostAddress lastSender() const;
    quint16 lastSenderPort() const;

signals:
    void datagramReceived(const FakeJsonDevice::Datagram &datagram);

private:
    void readPending();

    QHostAddress m_address;
    quint16 m_port;
    QUdpSocket *m_socket = nullptr;
    Responder m_responder;
    QList<Datagram> m_received;
};

Q_DECLARE_METATYPE(FakeJsonDevice::Datagram)
