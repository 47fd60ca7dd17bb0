#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Many fake devices at one UDP port, for tests and benchmarks of the pollers
// that talk to hundreds of devices at once. One socket bound to 0.0.0.0:port
// takes what is sent to any loopback address (127.0.0.0/8 is all local) and
// every reply leaves from the address the request went to, as a device of its
// own would answer. A device is an address with a handler; datagrams to other
// addresses are recorded and left unanswered. Runs in a thread of its own, so
// devices answer while the test thread blocks or waits.
class FakeDeviceFarm
{
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress destination; // the device it was sent to
        QHostAddress sender;
        quint16 senderPort = 0;
    };
    // The replies of one device to one request; an empty list stays silent.
    using Handler = std::function<QList<QByteArray>(const Datagram &request)>;

    explicit FakeDeviceFarm(quint16 port);
    ~FakeDeviceFarm();
    FakeDeviceFarm(const FakeDeviceFarm &) = delete;
    FakeDeviceFarm &operator=(const FakeDeviceFarm &) = delete;

    bool start(QString *error = nullptr);
    quint16 port() const { return m_port; }

    // Handlers run in the farm's thread.
    void setHandler(const QHostAddress &device, Handler handler);
    void removeHandler(const QHostAddress &device);
    void clearHandlers();

    // Recording can be switched off for long benchmark runs; the counts stay.
    void setRecording(bool on) { m_recording = on; }
    QList<Datagram> received() const;
    QList<Datagram> receivedBy(const QHostAddress &device) const;
    int count() const { return m_count; }
    int countFor(const QHostAddress &device) const;
    int repliesSent() const { return m_replies; }
    void clearReceived();

    // One datagram from `from` (any loopback address) to (to, port).
    bool sendFrom(const QHostAddress &from, const QByteArray &data, const QHostAddress &to, quint16 port);

private:
    void run();
    void handle(const Datagram &request);

    quint16 m_port;
    int m_fd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
    mutable QMutex m_mutex;
    QHash<quint32, Handler> m_handlers;
    QHash<quint32, int> m_counts;
    QList<Datagram> m_received;
    std::atomic<bool> m_recording {true};
    std::atomic<int> m_count {0};
    std::atomic<int> m_replies {0};
};
