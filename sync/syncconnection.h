#pragma once

#include <atomic>
#include <cstdint>

#include <QByteArray>
#include <QMutex>
#include <QString>

#include "net/tcpclient.h"

// The command connection to one management node, shared by the receive
// worker (which opens, reads and closes it) and the send worker (which
// writes). Writes and closes hold one lock and every opening counts a new
// generation, so a write never lands on a descriptor that was closed and
// reused meanwhile, and a write begun on one connection never continues on
// the next. A write that fails marks the connection broken (and shuts it
// down, which wakes the reader); the receive worker then reconnects.
class SyncConnection
{
public:
    // Each wait for readiness is cut into slices of this length, so a
    // cleared running flag ends it soon.
    static constexpr int kSliceMs = 100;

    SyncConnection() = default;
    SyncConnection(const SyncConnection &) = delete;
    SyncConnection &operator=(const SyncConnection &) = delete;

    // Connects within the time-out (binding the chosen local address when
    // "vlan_mode" is 1), then switches on TCP keep-alive (3 s idle, 1 s, 3
    // probes) and a 3 s receive time-out. Closes the previous connection.
    bool open(const QString &host, int port, int timeoutMs);
    void close();

    bool isConnected() const { return m_client.isConnected() && !m_broken; }
    uint64_t generation() const { return m_generation; }

    // Writes all bytes while the connection of this generation stays up
    // and `running` stays set. False when it could not.
    bool sendAll(const QByteArray &bytes, const std::atomic<bool> &running);

    // Reader side (the receive worker's thread only): 1 readable, 0 time-out
    // or `running` cleared, -1 the wait failed.
    int waitReadable(int timeoutMs, const std::atomic<bool> &running);
    // One receive without blocking: bytes read, 0 when the peer closed, -1
    // with errno set.
    int receive(char *buffer, int size);

private:
    void markBrokenLocked();

    mutable QMutex m_mutex;
    TcpClient m_client;
    std::atomic<bool> m_broken{false};
    std::atomic<uint64_t> m_generation{0};
};
