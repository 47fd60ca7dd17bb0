#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

class RawUdpSocket;

// The receive worker of a polling transport: after a cycle's send it hands
// every answer to the transport's handler until the answers stop, then
// reports the end of the cycle. Lives in the transport's receive thread.
class UDPRecvWork : public QObject
{
    Q_OBJECT
public:
    // Called in the receive thread with the sender's IPv4 text. Returns
    // false for a datagram the transport does not count as an answer (a
    // sender it did not poll): such datagrams cannot keep a cycle open.
    using Handler = bool (*)(QObject *owner, const QString &ip, const QByteArray &data);

    static constexpr int kSliceMs = 50;
    static constexpr int kQuietSlices = 40; // 2 s without an answer ends a cycle
    // Whole datagrams: encoder answers may be longer than the 1024 bytes
    // the socket wrapper's plain receive keeps.
    static constexpr int kMaxDatagram = 65536;

    UDPRecvWork(RawUdpSocket *socket, QObject *owner, Handler handler);

    void stop() { m_running = false; }
    // Tests shorten the silence that ends a cycle.
    void setQuietSlices(int slices) { m_quietSlices = slices < 1 ? 1 : slices; }

signals:
    void finish();

public slots:
    void recvMsg();

private:
    RawUdpSocket *m_socket;
    QObject *m_owner;
    Handler m_handler;
    std::atomic<bool> m_running {true};
    std::atomic<int> m_quietSlices {kQuietSlices};
    QByteArray m_buffer;
};
