#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QUdpSocket;

// The parameter side of a device, for tests: UDP 7000 (binary requests), 6004
// (JSON commands) and 9905 (the stream-forwarding service) on one address
// (127.0.0.N in the test's namespace). Every datagram is recorded in one list
// in arrival order, with the port it came to, so a test can check the order
// and the pacing across the three ports. Answers leave from the port that
// was asked, scripted per message code (binary) or per "cmd" (JSON).
class FakeParamDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kBinaryPort = 7000;
    static constexpr quint16 kJsonPort = 6004;
    static constexpr quint16 kStreamServerPort = 9905;

    struct Datagram
    {
        QByteArray data;
        quint16 port = 0;            // the device's port it came to
        QHostAddress sender;
        quint16 senderPort = 0;
        qint64 monotonicNs = 0;      // arrival, on the steady clock, for intervals
        quint32 code() const;        // a binary message's code, 0 for JSON
        QString command() const;     // a JSON object's "cmd", else empty
    };

    explicit FakeParamDevice(const QHostAddress &address, QObject *parent = nullptr);
    ~FakeParamDevice() override;

    bool start(QString *error = nullptr);
    QHostAddress address() const { return m_address; }
    QString ip() const { return m_address.toString(); }

    // Answers to every request with this code or "cmd" (empty: silent).
    void setBinaryReplies(quint32 requestCode, const QList<QByteArray> &replies);
    void setJsonReplies(const QString &command, const QList<QByteArray> &replies);

    QList<Datagram> received() const { return m_received; }
    int count() const { return m_received.size(); }
    void clear() { m_received.clear(); }

    // From the device's own address and port `fromPort` to the socket that
    // sent the last request (the program's), or to (to, toPort).
    bool sendToLastSender(quint16 fromPort, const QByteArray &data);
    bool sendFrom(quint16 fromPort, const QByteArray &data, const QHostAddress &to, quint16 toPort);
    QHostAddress lastSender() const { return m_lastSender; }
    quint16 lastSenderPort() const { return m_lastSenderPort; }

signals:
    void datagramReceived(const FakeParamDevice::Datagram &datagram);

private:
    void readPending(QUdpSocket *socket);
    QUdpSocket *socketFor(quint16 port) const;

    QHostAddress m_address;
    QHash<quint16, QUdpSocket *> m_sockets;
    QHash<quint32, QList<QByteArray>> m_binaryReplies;
    QHash<QString, QList<QByteArray>> m_jsonReplies;
    QList<Datagram> m_received;
    QHostAddress m_lastSender;
    quint16 m_lastSenderPort = 0;
};

Q_DECLARE_METATYPE(FakeParamDevice::Datagram)
