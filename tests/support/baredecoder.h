#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "tests/support/barescaler.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;

// FFmpeg alone, the baseline of the video benchmarks: libavformat demuxes a
// stream (a URL, or MPEG-TS bytes held in memory) with the options the
// program opens it with, libavcodec decodes its video with one thread, and
// libswscale scales every picture to a given size as RGB32 when one is set.
// Nothing else: no threads of its own, no copies, no queue.
class BareDecoder
{
public:
    BareDecoder();
    ~BareDecoder();
    BareDecoder(const BareDecoder &) = delete;
    BareDecoder &operator=(const BareDecoder &) = delete;

    // A blocking read gives up once `*stop` is true.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }
    void setScaledSize(const QSize &size) { m_scaledSize = size; }
    // Called with every picture (after its scaling) before it is released:
    // a handler that keeps it takes a reference of its own (av_frame_clone).
    void setPictureHandler(std::function<void(const AVFrame *)> handler) { m_pictureHandler = std::move(handler); }

    bool openUrl(const QString &url, QString *error);
    bool openMemory(const QByteArray &data, QString *error);
    // Decodes (and scales) the next picture; false at the end of the input,
    // on an error or once stopped.
    bool nextPicture();
    qint64 pictures() const { return m_pictures; }
    QSize pictureSize() const { return m_pictureSize; }

private:
    struct MemoryInput;
    static int interrupt(void *opaque);
    bool openInput(const char *url, QString *error);
    void close();

    const std::atomic<bool> *m_stop = nullptr;
    QSize m_scaledSize;
    QSize m_pictureSize;
    qint64 m_pictures = 0;
    bool m_draining = false;
    MemoryInput *m_memory = nullptr;
    AVIOContext *m_io = nullptr;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_streamIndex = -1;
    BareScaler m_scaler;
    std::function<void(const AVFrame *)> m_pictureHandler;
};
