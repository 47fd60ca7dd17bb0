#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>

#include "tests/support/testvideoencoder.h"

struct AVFormatContext;
struct AVIOContext;
struct AVStream;

// Wraps encoded test pictures with libavformat's muxers: "mpegts" (bytes in
// whole 188-byte packets, handed on after every picture) or "rtp" (each call
// of the output is one RTP packet of at most 1400 bytes; sdp() describes it).
class TestStreamMuxer
{
public:
    using Output = std::function<void(const QByteArray &bytes)>;

    TestStreamMuxer(const char *format, const TestVideoEncoder &encoder, Output output);
    ~TestStreamMuxer();
    TestStreamMuxer(const TestStreamMuxer &) = delete;
    TestStreamMuxer &operator=(const TestStreamMuxer &) = delete;

    bool isValid() const { return m_format != nullptr; }
    void write(const TestVideoEncoder::Packet &packet);
    void write(const QList<TestVideoEncoder::Packet> &packets);
    QByteArray sdp() const;

    // Everything a muxer wrote for these packets, in one piece.
    static QByteArray mux(const char *format, const TestVideoEncoder &encoder,
                          const QList<TestVideoEncoder::Packet> &packets);

private:
    static int writeCallback(void *opaque, uint8_t *buffer, int size);

    Output m_output;
    int m_fps = 25;
    AVFormatContext *m_format = nullptr;
    AVIOContext *m_io = nullptr;
    AVStream *m_stream = nullptr;
};
