#pragma once

#include <string>

// A plain IPv4 TCP or UDP socket with client and server operations, used by the
// source API server for listening and for each client, and as the base of
// WsSocket. Blocking; waits use poll. One thread at a time; no locking.
class RawSocket
{
public:
    enum Kind { Tcp = 0, Udp = 1 };

    RawSocket();
    // Takes over a descriptor (an accepted connection).
    explicit RawSocket(int descriptor);
    // Closes a descriptor still held, so a forgotten close leaks nothing.
    ~RawSocket();
    RawSocket(const RawSocket &) = delete;
    RawSocket &operator=(const RawSocket &) = delete;

    // Tcp or Udp; another kind creates nothing. A descriptor still held is closed
    // first. Returns the descriptor, -1 on failure.
    int create(int kind, const char *name = nullptr);
    // Tcp: any address. Udp: ip (any when absent or empty). 0 or -1.
    int bind(const char *ip, int port);
    int listen(int backlog);
    // Writes the peer's dotted address (peerIp holds at least 16 bytes) and port;
    // returns the new descriptor, -1 on failure.
    int accept(char *peerIp, int *peerPort);
    // One receive; 0 without a descriptor.
    int recv(char *buffer, int size);
    // Reads count bytes, giving up on a stalled peer after two empty 100 ms waits
    // (or a failed wait after a soft failure). Returns the bytes read, -1 on a hard
    // error or a closed connection, 0 without a descriptor.
    int recvAll(char *buffer, int count, int *bytesRead);
    // Returns the bytes sent, -1 on a hard error, 0 without a descriptor or data.
    int sendAll(const char *data, int length, int *bytesSent);
    // 1 readable, 0 time-out or interrupted wait, -1 error or no descriptor.
    int waitReadable(int timeoutMs);
    int shutdown();
    int close();

    int descriptor() const { return m_fd; }
    int kind() const { return m_kind; }
    const std::string &name() const { return m_name; }
    const std::string &boundAddress() const { return m_boundAddress; }
    int lastError() const { return m_lastError; }

protected:
    // Messages of the exact read: RawSocket::recvAll and WsSocket::recvn differ
    // only in what they print when the peer stalls.
    enum class StallMessage { RecvAll, Recvn };
    int readExactly(char *buffer, int count, int *bytesRead, StallMessage message);

    int m_fd = -1;
    int m_kind = Tcp;
    std::string m_name;
    std::string m_boundAddress;
    std::string m_portText;
    int m_lastError = 0;
};
