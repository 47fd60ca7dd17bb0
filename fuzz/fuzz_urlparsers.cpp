// Feeds arbitrary text, as a camera's stream address or an FFmpeg message may
// carry it, to the stream-address parsers, the credential encoder and the
// log's URL redaction: every buffer stays within bounds and redaction is
// stable (redacting a redacted text changes nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QString>

#include "app/urlhelpers.h"
#include "app/urlredaction.h"

namespace {
// Guarded buffers show writes past their end even without a sanitizer.
struct Guarded
{
    char buffer[9];
    char guard[7];
};

void checkGuard(const Guarded &g)
{
    for (const char c : g.guard) {
        if (c != 'G')
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const char *url = text.c_str();

    Guarded user, password, host;
    for (Guarded *g : {&user, &password, &host})
        std::memset(g, 'G', sizeof *g);
    int port = 0;
    int rtmp = 0;
    const int result = parseRtspUrl(url, user.buffer, sizeof user.buffer, password.buffer, sizeof password.buffer,
                                    host.buffer, sizeof host.buffer, &port, &rtmp);
    for (Guarded *g : {&user, &password, &host}) {
        checkGuard(*g);
        if (result != kUrlNotThisScheme && std::memchr(g->buffer, '\0', sizeof g->buffer) == nullptr)
            std::abort();
    }
    char big[64];
    char big2[64];
    char big3[64];
    parseRtspUrl(url, big, sizeof big, big2, sizeof big2, big3, sizeof big3, &port, &rtmp);
    parsePptUrl(url, host.buffer, sizeof host.buffer, &port);
    parseStcpmUrl(url, host.buffer, sizeof host.buffer, &port);
    checkGuard(host);

    const std::string encoded = encodeUrlCredentials(text);
    if (encoded.size() < text.size())
        std::abort();
    encodeUrl(text);

    const QString message = QString::fromUtf8(text.data(), int(text.size()));
    const QString once = redactUrlCredentials(message);
    if (redactUrlCredentials(once) != once)
        std::abort();
    return 0;
}
