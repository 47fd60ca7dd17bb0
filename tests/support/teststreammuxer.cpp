/*
 * Feeds encoded pictures through a libavformat muxer whose bytes go to a callback instead of a
 * file or socket. The constructor ties context, stream and I/O buffer together and writes the
 * header, write() stamps and flushes one picture at a time, and the destructor writes the trailer.
 * Output can therefore arrive during construction and destruction too, so whatever the callback
 * captures has to be usable then.
 */
#include "tests/support/teststreammuxer.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
const int kRtpPacketSize = 1400;
const int kIoBufferSize = 65536;
} // namespace

TestStreamMuxer::TestStreamMuxer(const char *format, const TestVideoEncoder &encoder, Output output)
    : m_output(std::move(output)), m_fps(encoder.fps())
{
    if (!encoder.isValid())
        return;
    AVFormatContext *ctx = nullptr;
    const bool rtp = std::strcmp(format, "rtp") == 0;
    // The RTP muxer names its destination in the SDP; nothing is sent there.
    if (avformat_alloc_output_context2(&ctx, nullptr, format, rtp ? "rtp://127.0.0.1:5004" : nullptr) < 0 || !ctx)
        return;
    AVStream *stream = avformat_new_stream(ctx, nullptr);
    avcodec_parameters_from_context(stream->codecpar, encoder.context());
    stream->time_base = AVRational{1, m_fps};
    auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferSize));
    m_io = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &TestStreamMuxer::writeCallback, nullptr);
    // Has to be set before the header is written, because the RTP muxer reads its packet size from
    // the I/O context at that point.
    if (rtp)
        m_io->max_packet_size = kRtpPacketSize;
    ctx->pb = m_io;
    ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure m_format stays null, which makes isValid() false and write() a no-op; m_io is
    // kept for the destructor to free.
    if (avformat_write_header(ctx, nullptr) < 0) {
        avformat_free_context(ctx);
        return;
    }
    avio_flush(m_io);
    m_format = ctx;
    m_stream = stream;
}

TestStreamMuxer::~TestStreamMuxer()
{
    if (m_format) {
        av_write_trailer(m_format);
        avformat_free_context(m_format);
    }
    if (m_io) {
        // Freed through the context because libavformat may have replaced the buffer it was given,
        // and avio_context_free() leaves the buffer alone.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int TestStreamMuxer::writeCallback(void *opaque, uint8_t *buffer, int size)
{
    auto *self = static_cast<TestStreamMuxer *>(opaque);
    if (self->m_output)
        self->m_output(QByteArray(reinterpret_cast<const char *>(buffer), size));
    return size;
}

void TestStreamMuxer::write(const TestVideoEncoder::Packet &packet)
{
    if (!m_format)
        return;
    AVPacket *p = av_packet_alloc();
    if (av_new_packet(p, packet.data.size()) == 0) {
        std::memcpy(p->data, packet.data.constData(), size_t(packet.data.size()));
        p->pts = packet.pts;
        // The encoder makes no B-frames, so decoding order equals display order and one stamp
        // serves for both.
        p->dts = packet.pts;
        p->duration = 1;
        if (packet.key)
            p->flags |= AV_PKT_FLAG_KEY;
        p->stream_index = 0;
        // Stamps count pictures until here. At 25 fps and MPEG-TS's 90 kHz clock, picture 3
        // becomes 3 * 90000 / 25 = 10800.
        av_packet_rescale_ts(p, AVRational{1, m_fps}, m_stream->time_base);
        av_write_frame(m_format, p);
        avio_flush(m_io);
    }
    av_packet_free(&p);
}

void TestStreamMuxer::write(const QList<TestVideoEncoder::Packet> &packets)
{
    for (const TestVideoEncoder::Packet &packet : packets)
        write(packet);
}

QByteArray TestStreamMuxer::sdp() const
{
    if (!m_format)
        return QByteArray();
    char text[4096] = {0};
    AVFormatContext *contexts[] = {m_format};
    if (av_sdp_create(contexts, 1, text, sizeof text) < 0)
        return QByteArray();
    return QByteArray(text);
}

QByteArray TestStreamMuxer::mux(const char *format, const TestVideoEncoder &encoder,
                                const QList<TestVideoEncoder::Packet> &packets)
{
    QByteArray all;
    {
        // The inner scope destroys the muxer before the return, so the trailer is in the result as
        // well.
        TestStreamMuxer muxer(format, encoder, [&all](const QByteArray &bytes) { all += bytes; });
        muxer.write(packets);
    }
    return all;
}
