#pragma once

#include <atomic>

#include <QString>

// The blocking TCP client of every short connection to a node: connect with a
// time-out, send-all, exact receive, readiness waits, keep-alive. Waits use poll,
// sends never raise SIGPIPE. One connection at a time; the connected flag may be
// read by a second thread (a sending worker beside the receiving one).
class TcpClient
{
public:
    static constexpr int kDefaultRecvBufSize = 102400;
    static constexpr int kKeepAliveIdleS = 3;
    static constexpr int kKeepAliveIntervalS = 1;
    static constexpr int kKeepAliveProbes = 3;
    // How long recvAll waits for more bytes when no receive time-out was set.
    static constexpr int kDefaultRecvIdleMs = 3000;

    TcpClient();
    // Closes a descriptor still held, so a forgotten close leaks nothing.
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    // Stores the peer and opens a new socket, closing the previous one. False when
    // no socket could be made.
    bool create(const QString &host, int port);
    // Binds the chosen local interface first when "vlan_mode" is 1. On failure the
    // client holds no socket (create again before the next attempt).
    bool connectWithTimeout(int timeoutMs);
    // Keep-alive switch plus idle 3 s, interval 1 s, 3 probes; -1 when the switch
    // itself fails.
    int setKeepAlive(bool on);
    int setRecvBufSize(int size);
    int setRecvTimeout(int microseconds);
    int bytesAvailable() const;
    bool waitReadable(int timeoutMs);
    bool waitWritable(int timeoutMs);
    int send(const char *data, int length);
    int recv(char *buffer, int size);
    // One send that never waits: the bytes taken, or -1 with errno set
    // (EAGAIN when the socket's buffer is full).
    int sendNow(const char *data, int length);
    // The length when everything went out; on failure a negative value (minus the
    // system error), so a failure never reads as a byte count.
    int sendAll(const char *data, int length);
    // Bytes sent; *notSent gets the rest. Gives up after 100 ms without room.
    int sendAllWait(const char *data, int length, int *notSent);
    // Bytes still missing: 0 when complete, more when the peer closed, failed or
    // stayed silent for the receive time-out (3 s when none was set).
    int recvAll(char *buffer, int count);
    int close();

    bool isConnected() const { return m_connected; }
    int descriptor() const { return m_fd; }
    QString host() const { return m_host; }
    int port() const { return m_port; }

private:
    // A failed wait (other than an interrupted one) marks the connection lost.
    bool waitReady(short events, int timeoutMs);

    QString m_host;
    int m_port = 0;
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_connected{false};
    int m_recvBufSize = kDefaultRecvBufSize;
    int m_recvTimeoutMs = 0;
};
