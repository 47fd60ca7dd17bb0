/*
 * Opens a TCP connection, upgrades it to WebSocket and moves frames over it. The expected order is
 * create(), connectWithTimeout(), handshake(), then frames. Sending builds header and payload in
 * one buffer; receiving is split, with recvFrameHeader() filling a WsHeadInfo that recvPayload()
 * uses and updates until the payload is complete. The descriptor is shared by all these steps, and
 * the payload limit is checked in both receiving methods.
 */
#include "net/wssocket.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include "net/socketops.h"
#include "net/wshandshake.h"

namespace {
const int kRecvBufSize = 102400;
const int kMaxReplyHead = 8192;
} // namespace

WsSocket::WsSocket() = default;

WsSocket::WsSocket(int descriptor)
    : RawSocket(descriptor)
{
}

int WsSocket::create()
{
    return RawSocket::create(Tcp, nullptr);
}

int WsSocket::connectWithTimeout(const char *ip, int port, int timeoutMs)
{
    sockaddr_in addr;
    // A null or empty ip is refused here whatever ipv4Address() made of it.
    if (!SocketOps::ipv4Address(ip, port, &addr) || !ip || !*ip)
        return -1;
    // This path hands back connect()'s own result and leaves the receive buffer size as it was.
    if (timeoutMs < 1)
        return ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    if (m_fd < 0)
        return -1;
    // Non-blocking mode makes connect() return at once, so that the wait below can be bounded. If
    // the mode cannot be set the socket is closed here, whereas a failed or timed-out connect
    // leaves it open.
    if (!SocketOps::setNonBlocking(m_fd, true)) {
        close();
        return -1;
    }
    bool connected = false;
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS || errno == EINTR) {
        // Becoming writable only means that the attempt has ended; a refused connection wakes the
        // wait too. SO_ERROR tells the two apart, with 0 for success.
        if (SocketOps::waitFor(m_fd, POLLOUT, timeoutMs) > 0) {
            int error = -1;
            socklen_t len = sizeof error;
            connected = ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
        }
    }
    // Done for success and failure alike, since the later reads and writes expect a blocking
    // socket.
    SocketOps::setNonBlocking(m_fd, false);
    if (!connected)
        return -1;
    // A failure to resize the buffer does not fail the connection.
    setRecvBufSize(kRecvBufSize);
    return 0;
}

int WsSocket::setRecvBufSize(int size)
{
    return ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

int WsSocket::sendRaw(const char *data, int length)
{
    return sendAll(data, length, nullptr);
}

bool WsSocket::handshake(const QByteArray &host, int port, const QByteArray &path, int timeoutMs)
{
    const QByteArray key = WsHandshake::makeKey();
    const QByteArray request = WsHandshake::request(host, port, path, key);
    if (request.isEmpty()) {
        SocketOps::print("websocket request refused: bad host or path \n");
        return false;
    }
    // A partly sent request cannot be answered properly, so anything but the full count ends the
    // handshake.
    if (sendRaw(request.constData(), request.size()) != request.size())
        return false;

    // Byte by byte up to the blank line, so no frame bytes behind the head are
    // taken from the stream.
    QByteArray head;
    // One deadline covers the whole reply head, not each byte, and starts after the request is
    // sent: with a 3000 ms limit and 2900 ms gone, the next wait gets 100 ms.
    QElapsedTimer clock;
    clock.start();
    while (!head.endsWith("\r\n\r\n")) {
        // Bounds the memory and time spent on a server that keeps sending without a blank line.
        if (head.size() >= kMaxReplyHead) {
            SocketOps::print("websocket reply head too long \n");
            return false;
        }
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || waitReadable(left) <= 0) {
            SocketOps::print("websocket reply timeout \n");
            return false;
        }
        char c = 0;
        const ssize_t n = ::recv(m_fd, &c, 1, 0);
        // Zero means the peer closed the stream, and errno is read only for a negative result.
        // EINTR and EAGAIN go round again under the same deadline.
        if (n == 1)
            head.append(c);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
    }
    QString why;
    if (!WsHandshake::checkReply(head, key, &why)) {
        SocketOps::print("websocket handshake refused: %s \n", why.toUtf8().constData());
        return false;
    }
    return true;
}

int WsSocket::sendFrame(const char *payload, int length, uint8_t opcode)
{
    return writeFrame(payload, length, opcode, false);
}

int WsSocket::sendFrameAll(const char *payload, int length, uint8_t opcode)
{
    return writeFrame(payload, length, opcode, true);
}

// Common path of sendFrame() and sendFrameAll(). The result counts payload bytes only: a masked
// 100-byte payload has a 6-byte header, so 50 bytes sent return 44. An empty frame sent completely
// returns 0, the same value as having no descriptor.
int WsSocket::writeFrame(const char *payload, int length, uint8_t opcode, bool all)
{
    if (m_fd < 0)
        return 0;
    if (length < 0 || (length > 0 && !payload))
        return -1;
    uint8_t key[WsFrameCodec::kMaskKeySize];
    if (m_maskFrames) {
        const quint32 k = QRandomGenerator::system()->generate();
        std::memcpy(key, &k, sizeof key);
    }
    // Header and payload in one buffer: the payload must be copied to be masked
    // anyway, and one send keeps a small frame in one segment.
    QByteArray frame = WsFrameCodec::encodeHeader(opcode, uint64_t(length), m_maskFrames ? key : nullptr);
    const int headerSize = frame.size();
    // Header and payload together must fit the int byte counts used below.
    if (length > INT_MAX - headerSize)
        return -1;
    frame.append(payload, length);
    // Masking starts behind the header, which the receiver must read in clear. It changes the
    // copy, so the caller's payload stays as it was.
    if (m_maskFrames)
        WsFrameCodec::applyMask(reinterpret_cast<uint8_t *>(frame.data()) + headerSize, size_t(length), key);

    int sent = 0;
    if (all) {
        if (sendAll(frame.constData(), frame.size(), &sent) < 0)
            return -1;
    } else {
        // A single send() may take only part of the frame, which the returned count shows.
        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that
        // could end the process.
        const ssize_t n = ::send(m_fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
        if (n < 0) {
            m_lastError = errno;
            return -1;
        }
        sent = int(n);
    }
    // If even the header did not go out whole there is no payload count to give, so this is
    // reported as a failure.
    if (sent < headerSize)
        return -1;
    return sent - headerSize;
}

int WsSocket::recvn(char *buffer, int count)
{
    return readExactly(buffer, count, nullptr, StallMessage::Recvn);
}

// Reads in up to three steps, the first two bytes, the extended length and the key, each sized by
// what came before, so no payload byte is consumed. On failure head keeps its old values except
// payloadRead, which is already 0.
bool WsSocket::recvFrameHeader(WsHeadInfo &head)
{
    head.payloadRead = 0;
    uint8_t raw[WsFrameCodec::kMaxHeaderSize];
    const int r = recvn(reinterpret_cast<char *>(raw), 2);
    if (r < 2) {
        SocketOps::print("ret:%d ,read head 2 byte fail,%s \n", errno, std::strerror(errno));
        return false;
    }
    const bool fin = raw[0] & WsFrameCodec::kFinBit;
    if (!fin)
        SocketOps::print("FIN not set! TODO: handle this scenario\n");
    const int ext = WsFrameCodec::extendedLengthSize(raw[1]);
    if (ext > 0 && recvn(reinterpret_cast<char *>(raw) + 2, ext) < ext) {
        SocketOps::print(ext == 2 ? "126 read head_info->lenght fail \n" : "127 read head_info->lenght fail \n");
        return false;
    }
    size_t used = 0;
    WsHeadInfo decoded;
    // Decoded before the key is read so a hostile length is refused at once.
    const bool masked = raw[1] & WsFrameCodec::kMaskBit;
    // The mask bit is cleared in the copy because the key is still unread. With the bit set,
    // decodeHeader() would count four more bytes, answer NeedMore and leave the length undecoded,
    // so the limit would not be applied.
    const uint8_t unmaskedByte1 = raw[1] & WsFrameCodec::kLengthMask;
    uint8_t probe[2 + 8];
    std::memcpy(probe, raw, size_t(2 + ext));
    probe[1] = unmaskedByte1;
    const WsFrameCodec::Status status =
        WsFrameCodec::decodeHeader(probe, size_t(2 + ext), m_maxPayload, decoded, &used);
    if (!fin)
        SocketOps::print("Non-FIN length: %llu\n", static_cast<unsigned long long>(decoded.payloadLength));
    if (status == WsFrameCodec::Status::TooLarge) {
        SocketOps::print("payload length %llu above limit %llu, closing \n",
                         static_cast<unsigned long long>(decoded.payloadLength),
                         static_cast<unsigned long long>(m_maxPayload));
        // The refused payload is still in the stream, so the next frame header could not be found;
        // the connection cannot be used further.
        shutdown();
        close();
        return false;
    }
    if (masked) {
        if (recvn(reinterpret_cast<char *>(raw) + 2 + ext, WsFrameCodec::kMaskKeySize) < WsFrameCodec::kMaskKeySize) {
            SocketOps::print("read head_info->mask fail \n");
            return false;
        }
        // The probe carried no mask bit, so the key and the masked flag have to be put into the
        // result by hand.
        std::memcpy(decoded.maskKey, raw + 2 + ext, WsFrameCodec::kMaskKeySize);
    }
    decoded.masked = masked ? 1 : 0;
    head = decoded;
    return true;
}

bool WsSocket::recvPayload(char *buffer, uint64_t capacity, WsHeadInfo &head)
{
    // An empty payload is complete at once, even with a null buffer, and nothing is read from the
    // socket.
    if (head.payloadLength == 0)
        return true;
    // The last test also protects the subtraction below: with payloadRead above payloadLength the
    // unsigned difference would wrap to a huge count.
    if (head.payloadLength > m_maxPayload || head.payloadLength > capacity || head.payloadRead > head.payloadLength) {
        SocketOps::print("payload length %llu does not fit %llu \n",
                         static_cast<unsigned long long>(head.payloadLength),
                         static_cast<unsigned long long>(capacity < m_maxPayload ? capacity : m_maxPayload));
        return false;
    }
    if (m_fd < 0 || !buffer)
        return false;
    const uint64_t wanted = head.payloadLength - head.payloadRead;
    const int chunk = wanted > uint64_t(INT_MAX) ? INT_MAX : int(wanted);
    int got = 0;
    const int r = recvAll(buffer + head.payloadRead, chunk, &got);
    // Progress is added before the result is judged, so bytes that arrived ahead of a short read
    // or an error are not lost. With 1000 bytes declared and 400 received, this call returns false
    // and the next one asks for 600 at buffer + 400.
    head.payloadRead += uint64_t(got);
    if (r < 0 || got == 0 || head.payloadRead < head.payloadLength)
        return false;
    // Unmasked in one go after the last byte, so the key starts at offset 0. Unmasking on each
    // partial call would XOR the earlier bytes again.
    if (head.masked)
        WsFrameCodec::applyMask(reinterpret_cast<uint8_t *>(buffer), size_t(head.payloadLength), head.maskKey);
    return true;
}
