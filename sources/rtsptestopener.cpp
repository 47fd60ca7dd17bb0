/*
 * Tests a stream address by really opening it with libavformat and closing it again, without
 * reading a packet. StreamUrlPolicy judges the address first and then also limits the protocols
 * libavformat may use. While the open blocks, libavformat polls the Interrupt callback, which ends
 * it on a stop request or a passed deadline. Each failure returns false with a text in error,
 * which must not be null; success leaves error untouched.
 */
#include "sources/rtsptestopener.h"

#include <chrono>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <QDebug>

#include "app/urlredaction.h"
#include "video/streamurlpolicy.h"

namespace {

struct Interrupt
{
    std::chrono::steady_clock::time_point deadline;
    const std::atomic_bool *stop = nullptr;

    static int callback(void *opaque)
    {
        auto *self = static_cast<Interrupt *>(opaque);
        // A non-zero return makes libavformat abandon the blocking call. The flag is atomic
        // because another thread may set it during the open.
        if (self->stop && self->stop->load())
            return 1;
        return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
    }
};

} // namespace

bool RtspTestOpener::open(const QString &url, const Options &options, QString *error)
{
    if (url.isEmpty()) {
        *error = QStringLiteral("empty address");
        return false;
    }
    QString why;
    if (!StreamUrlPolicy::isAllowed(url, &why)) {
        *error = why;
        return false;
    }
    // Allocated by hand so that the interrupt callback is in place before the open starts; a
    // context made by avformat_open_input itself would have none.
    AVFormatContext *format = avformat_alloc_context();
    if (!format) {
        qWarning().noquote() << "avformat_alloc_context error: " << redactUrlCredentials(url);
        *error = QStringLiteral("out of memory");
        return false;
    }
    // The context keeps a bare pointer to this local, so it must live until the context is closed
    // or freed.
    Interrupt interrupt;
    // One deadline spans the whole open, while the socket time-out restarts with each operation:
    // at the defaults of 15 s and 5 s, three full waits use it up. The steady clock ignores
    // changes of the system time.
    interrupt.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.deadlineMs);
    interrupt.stop = options.stop;
    format->interrupt_callback.callback = &Interrupt::callback;
    format->interrupt_callback.opaque = &interrupt;

    AVDictionary *dict = nullptr;
    av_dict_set(&dict, "protocol_whitelist", StreamUrlPolicy::ffmpegProtocolWhitelist().constData(), 0);
    const QString scheme = StreamUrlPolicy::schemeOf(url);
    if (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps")) {
        // Without this option libavformat would try RTSP over UDP first.
        av_dict_set(&dict, "rtsp_transport", "tcp", 0);
        av_dict_set(&dict, "timeout", options.socketTimeoutUs.constData(), 0);
    } else {
        // RTMP's "timeout" is the time it listens for a publisher: set, it
        // would make the test a server on the camera's address. The time-out
        // of each read or write is the generic one.
        av_dict_set(&dict, "rw_timeout", options.socketTimeoutUs.constData(), 0);
    }
    const QByteArray utf8 = url.toUtf8();
    const int rc = avformat_open_input(&format, utf8.constData(), nullptr, &dict);
    // The open leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&dict);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        qWarning().noquote() << "avformat_open_input error: " << redactUrlCredentials(url) << text;
        *error = QString::fromUtf8(text);
        return false;
    }
    avformat_close_input(&format);
    return true;
}
