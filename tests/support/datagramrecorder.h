#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QList>
#include <QString>

// A UDP receiver on one address and port that records every datagram with
// the time the system received it (SO_TIMESTAMPNS), read by a thread of its
// own into a large buffer: intervals between datagrams are exact whatever
// the test's event loop is doing, and bursts are not dropped.
class DatagramRecorder
{
public:
    struct Datagram
    {
        QByteArray data;
        qint64 receivedNs = 0; // system clock at arrival
    };

    DatagramRecorder() = default;
    ~DatagramRecorder();
    DatagramRecorder(const DatagramRecorder &) = delete;
    DatagramRecorder &operator=(const DatagramRecorder &) = delete;

    // Binds ip:port with a receive buffer of the given size (forced past the
    // system cap, which root may do in the test's namespace).
    bool start(const QString &ip, quint16 port, int receiveBufferBytes = 16 << 20, QString *error = nullptr);

    QList<Datagram> received() const;
    QList<QByteArray> payloads() const;
    int count() const;
    // True once at least `count` datagrams have arrived.
    bool waitForCount(int count, int timeoutMs) const;
    // True once nothing the socket holds is left unread: whatever reached it
    // before the call is then in received(). A marker that another recorder
    // got proves nothing about this one's thread, which may not have run yet.
    bool waitUntilRead(int timeoutMs) const;
    void clear();

private:
    void receive();

    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_quit {false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<Datagram> m_received;
    // Only a waiter's count wakes it: waking on every datagram of a burst
    // would take the time the burst is measured by.
    mutable int m_wakeAt = 0;
    mutable bool m_wakeOnEach = false;
};
