#pragma once

#include <cstdint>

#include <QByteArray>

#include "net/rawsocket.h"
#include "net/wsframecodec.h"

// A blocking TCP socket that reads and writes WebSocket frames for the stream
// client; close, shutdown, waits and send-all are RawSocket's. The stream client
// decides what each opcode means.
class WsSocket final : public RawSocket
{
public:
    WsSocket();
    explicit WsSocket(int descriptor);

    int create();
    // 0 connected, -1 not (the socket stays open; the caller closes it). A
    // time-out below 1 ms is one plain blocking connect.
    int connectWithTimeout(const char *ip, int port, int timeoutMs);
    int setRecvBufSize(int size);

    // The client opening handshake: sends the upgrade request for path and reads
    // the reply head, which must switch protocols with the accept value of our key.
    bool handshake(const QByteArray &host, int port, const QByteArray &path, int timeoutMs);
    int sendRaw(const char *data, int length);

    // One final frame. Client frames are masked with a fresh random key, as RFC
    // 6455 requires of clients (servers close on unmasked frames).
    // sendFrame: one send; sendFrameAll: RawSocket::sendAll. Both return the
    // payload bytes sent (the header counts as nothing), -1 on failure, 0 without
    // a descriptor.
    int sendFrame(const char *payload, int length, uint8_t opcode);
    int sendFrameAll(const char *payload, int length, uint8_t opcode);
    void setMaskFrames(bool on) { m_maskFrames = on; }

    // Refuses (and closes the connection on) a declared payload above the limit,
    // so a hostile length never reaches an allocation.
    bool recvFrameHeader(WsHeadInfo &head);
    // True once the whole payload is in buffer (and unmasked); false while it is
    // short (call again when readable, same buffer and head) or on failure. A
    // payload longer than capacity is refused.
    bool recvPayload(char *buffer, uint64_t capacity, WsHeadInfo &head);
    int recvn(char *buffer, int count);

    void setMaxPayload(uint64_t bytes) { m_maxPayload = bytes; }
    uint64_t maxPayload() const { return m_maxPayload; }

    static uint64_t swap64(uint64_t value) { return WsFrameCodec::swap64(value); }

private:
    int writeFrame(const char *payload, int length, uint8_t opcode, bool all);

    uint64_t m_maxPayload = WsFrameCodec::kDefaultMaxPayload;
    bool m_maskFrames = true;
};
