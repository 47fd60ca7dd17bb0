#pragma once

#include <atomic>

#include <QByteArray>
#include <QSize>
#include <QString>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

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
    bool scale();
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
    SwsContext *m_sws = nullptr;
    unsigned char *m_rgb = nullptr;
    int m_rgbStride = 0;
};
