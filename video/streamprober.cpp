/*
 * Opens a stream address just long enough to learn its picture size and frame rate, and reports
 * them by signal from the probe's own thread. probe stores the request and starts the thread; run
 * sets the deadline and makes the blocking libavformat calls, which poll interrupted to learn
 * whether to give up. A refused or failed probe is signalled too, with ok false, but a stop
 * requested by the destructor suppresses the signal.
 */
#include "video/streamprober.h"

#include <QDateTime>
#include <QDebug>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "app/urlredaction.h"
#include "video/streamurlpolicy.h"

namespace {
constexpr int kDefaultFps = 25;
constexpr int kMaxFps = 60;
constexpr char kSocketTimeoutUs[] = "3000000";
} // namespace

StreamProber::StreamProber(QObject *parent) : QThread(parent) {}

StreamProber::~StreamProber()
{
    // The flag makes blocking calls return early; the wait is needed because run still uses the
    // members.
    m_stop = true;
    wait();
}

bool StreamProber::probe(const QString &url, int deadlineMs)
{
    // The request is written only while no thread runs, so run can read it without a lock.
    if (isRunning())
        return false;
    m_url = url;
    m_deadlineMs = deadlineMs;
    m_stop = false;
    start();
    return true;
}

int StreamProber::interrupted(void *opaque)
{
    auto *self = static_cast<StreamProber *>(opaque);
    return self->m_stop.load() || QDateTime::currentMSecsSinceEpoch() > self->m_deadline ? 1 : 0;
}

void StreamProber::run()
{
    const QString url = m_url;
    // One absolute deadline covers opening and analysis together.
    m_deadline = QDateTime::currentMSecsSinceEpoch() + m_deadlineMs;
    int width = 0;
    int height = 0;
    int fps = 0;
    bool ok = false;
    QString why;
    AVFormatContext *format = nullptr;
    if (!StreamUrlPolicy::isAllowed(url, &why)) {
        qWarning().noquote() << "probe refused:" << redactUrlCredentials(url) << why;
    } else if ((format = avformat_alloc_context())) {
        format->interrupt_callback.callback = &StreamProber::interrupted;
        format->interrupt_callback.opaque = this;
        AVDictionary *options = nullptr;
        av_dict_set(&options, "protocol_whitelist", StreamUrlPolicy::ffmpegProtocolWhitelist().constData(), 0);
        const QString scheme = StreamUrlPolicy::schemeOf(url);
        if (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps")) {
            av_dict_set(&options, "rtsp_transport", "tcp", 0);
            av_dict_set(&options, "timeout", kSocketTimeoutUs, 0);
        }
        const QByteArray utf8 = url.toUtf8();
        const int rc = avformat_open_input(&format, utf8.constData(), nullptr, &options);
        av_dict_free(&options);
        if (rc < 0) {
            format = nullptr; // freed by libavformat
            qWarning().noquote() << "probe: cannot open" << redactUrlCredentials(url);
        } else if (avformat_find_stream_info(format, nullptr) >= 0) {
            const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
            if (index >= 0) {
                AVStream *stream = format->streams[index];
                width = stream->codecpar->width;
                height = stream->codecpar->height;
                const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
                // Rounds to the nearest whole rate: 30000/1001 gives 30, and an unknown 0/0 gives
                // 25. A rate of 1/3 rounds to 0 and is replaced by the default below.
                fps = rate.num > 0 && rate.den > 0 ? int(double(rate.num) / rate.den + 0.5) : kDefaultFps;
                if (fps <= 0)
                    fps = kDefaultFps;
                fps = std::min(fps, kMaxFps);
                ok = width > 0 && height > 0;
            }
        }
        if (format)
            avformat_close_input(&format);
    }
    if (!m_stop.load())
        emit signalProbed(url, ok, width, height, fps);
}
