#pragma once

#include <QByteArray>
#include <QString>

#include "video/videoframe.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

// One opened stream: libavformat demuxes its first video stream, libavcodec
// decodes it and every picture comes out as I420 (libswscale converts the
// pixel formats that are not I420 already). The input is a URL that passed
// StreamUrlPolicy, or bytes held in memory (MPEG-TS, raw H.264 or H.265).
// Pictures wider or higher than the limit are refused. Used by one thread.
class StreamDecoder
{
public:
    enum class Result {
        Frame, // a picture was written
        Again, // nothing yet, call again
        End,   // the input ended and every picture is out
        Error, // the input failed or a picture was refused
    };

    // libavformat's interrupt callback: nonzero aborts the blocking call.
    using InterruptFunction = int (*)(void *opaque);

    static constexpr int kMaxPictureSide = 8192;

    StreamDecoder();
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    // Both before opening.
    void setInterrupt(InterruptFunction function, void *opaque);
    void setMaxPictureSize(int width, int height);
    // Threads of the video decoder (1: one decoding thread).
    void setDecoderThreads(int threads) { m_decoderThreads = threads; }

    // RTSP goes over TCP. The error text carries no URL.
    bool openUrl(const QString &url, QString *error);
    bool openMemory(const QByteArray &data, QString *error);
    bool isOpen() const { return m_codec != nullptr; }
    void close();

    // The next picture, reading at most one packet. A packet of another
    // stream, or one that gives no picture (yet, or because it failed to
    // decode), is Again; only a failing input or a refused picture is an Error.
    Result read(VideoFrame *frame, QString *error);

private:
    bool openVideoStream(QString *error);
    bool convert(const AVFrame *picture, VideoFrame *frame, QString *error);

    InterruptFunction m_interrupt = nullptr;
    void *m_interruptOpaque = nullptr;
    int m_maxWidth = kMaxPictureSide;
    int m_maxHeight = kMaxPictureSide;
    int m_decoderThreads = 1;

    AVFormatContext *m_format = nullptr;
    AVIOContext *m_memoryIo = nullptr;
    struct MemoryInput;
    MemoryInput *m_memory = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_picture = nullptr;
    SwsContext *m_sws = nullptr;
    int m_swsFormat = -1;
    bool m_swsFullRange = false;
    int m_swsWidth = 0;
    int m_swsHeight = 0;
    int m_streamIndex = -1;
    bool m_draining = false;
    int m_inputError = 0;
};
