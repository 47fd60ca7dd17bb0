// Feeds arbitrary bytes, as a peer would send them, to the WebSocket frame
// reader: header, length forms, payload limit and unmasking, over a real socket
// pair so the waits and exact reads run as in the stream client.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "net/wsframecodec.h"
#include "net/wssocket.h"

namespace {
// Small enough that every accepted payload can be allocated; larger declared
// lengths must be refused.
const uint64_t kFuzzMaxPayload = 1 << 16;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader reports failures on standard output; libFuzzer talks on stderr.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The codec alone, on the raw bytes.
    WsHeadInfo head;
    size_t used = 0;
    if (WsFrameCodec::decodeHeader(data, size, kFuzzMaxPayload, head, &used) == WsFrameCodec::Status::Complete
        && head.masked && used <= size) {
        std::vector<uint8_t> payload(data + used, data + size);
        WsFrameCodec::applyMask(payload.data(), payload.size(), head.maskKey, head.payloadLength % 4);
    }

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    int big = 1 << 20;
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    size_t off = 0;
    while (off < size) {
        const ssize_t n = ::send(fds[1], data + off, size - off, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            break;
        off += size_t(n);
    }
    ::close(fds[1]);

    WsSocket ws(fds[0]);
    ws.setMaxPayload(kFuzzMaxPayload);
    std::vector<char> buffer;
    // Each frame ends in a complete payload or a refusal; the peer has closed, so
    // a short frame fails at once instead of waiting.
    for (int frames = 0; frames < 1000; ++frames) {
        WsHeadInfo h;
        if (!ws.recvFrameHeader(h))
            break;
        if (h.payloadLength > kFuzzMaxPayload)
            __builtin_trap();
        buffer.assign(size_t(h.payloadLength), 0);
        if (!ws.recvPayload(buffer.data(), buffer.size(), h))
            break;
    }
    ws.close();
    return 0;
}
