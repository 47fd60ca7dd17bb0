/*
 * Accepts one loopback connection on a background thread and drains it in the chosen mode, so that
 * a sender meets a slow, silent or closing peer. The constructor binds and listens before starting
 * the thread, so clients can connect as soon as it returns with isListening() true. Counters and
 * flags are atomics, readable while the thread runs.
 */
#include "tests/support/stubbornreceiver.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int kSmallBuffer = 16384;
const int kCloseAfter = 65536;
// Limits each wait, so that the quit flag is seen soon and the destructor's join() returns.
const int kPollMs = 20;
} // namespace

StubbornReceiver::StubbornReceiver(Mode mode, quint16 port) : m_mode(mode)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Small buffers, so that a sender soon waits for the reader.
    const int small = kSmallBuffer;
    ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_ok = ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && ::listen(m_listener, 4) == 0;
    if (m_ok)
        m_thread = std::thread([this] { serve(); });
}

StubbornReceiver::~StubbornReceiver()
{
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

void StubbornReceiver::serve()
{
    int fd = -1;
    while (!m_quit && fd < 0) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) > 0)
            fd = ::accept(m_listener, nullptr, nullptr);
    }
    if (fd < 0)
        return;
    ++m_connections;
    // Slow: 8 KiB every 5 ms, about 1.6 MB/s when the machine is idle; a busy
    // machine oversleeps, and the sender's bounded flush must still cover it.
    char buffer[8192];
    while (!m_quit) {
        // The connection stays open but unread, so the kernel's buffers fill up and the sender's
        // close goes unnoticed.
        if (m_mode == Never) {
            ::usleep(10000);
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            m_senderClosed = true;
            break;
        }
        m_received += n;
        // The limit must be exceeded: eight full reads of 8192 make exactly 65536 and go on, the
        // ninth closes.
        if (m_mode == ReadThenClose && m_received > kCloseAfter)
            break;
        if (m_mode == Slow)
            ::usleep(5000);
    }
    ::close(fd);
}
