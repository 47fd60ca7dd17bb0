/*
 * Turns painted pictures into H.264 packets held in plain Qt types. Both picture makers hand a
 * paint function to encodePicture(), which runs it on the one reused frame, stamps the frame with
 * a running picture number and passes it to send(), where the finished packets are collected. The
 * constructor sets m_codec last, so a null m_codec marks any failed setup. flush() ends the
 * stream, so it belongs after the last picture.
 */
#include "tests/support/testvideoencoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Rounds to the nearest integer before limiting to 0..255, so 255.5 becomes 256 and then 255.
int clampByte(double v)
{
    const long n = std::lround(v);
    return n < 0 ? 0 : (n > 255 ? 255 : int(n));
}

// These formats differ from their plain YUV namesakes in value range, not in layout, so the range
// has to be told from the format itself.
bool isFullRange(AVPixelFormat format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

} // namespace

TestVideoEncoder::TestVideoEncoder(int width, int height, int fps, int gop, int pixelFormat)
    : m_width(width), m_height(height), m_fps(fps)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        m_error = QStringLiteral("libavcodec has no libx264 encoder");
        return;
    }
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    ctx->width = width;
    ctx->height = height;
    ctx->time_base = AVRational{1, fps};
    ctx->framerate = AVRational{fps, 1};
    ctx->gop_size = gop;
    // TestStreamMuxer uses a packet's pts as its dts too, which holds only while pictures are not
    // reordered.
    ctx->max_b_frames = 0;
    ctx->pix_fmt = pixelFormat < 0 ? AV_PIX_FMT_YUV420P : AVPixelFormat(pixelFormat);
    ctx->thread_count = 1;
    av_opt_set(ctx->priv_data, "preset", "ultrafast", 0);
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    // Flat test pictures come out as the colour given.
    av_opt_set(ctx->priv_data, "crf", "18", 0);
    // The private options above must be set before this call to take effect.
    // AV_CODEC_FLAG_GLOBAL_HEADER is left unset, which keeps the parameter sets in the packets
    // instead of only in the extradata.
    const int rc = avcodec_open2(ctx, codec, nullptr);
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {0};
        av_strerror(rc, text, sizeof text);
        m_error = QStringLiteral("cannot open libx264: %1").arg(QString::fromUtf8(text));
        avcodec_free_context(&ctx);
        return;
    }
    m_frame = av_frame_alloc();
    m_frame->format = ctx->pix_fmt;
    m_frame->width = width;
    m_frame->height = height;
    if (av_frame_get_buffer(m_frame, 0) < 0) {
        m_error = QStringLiteral("cannot allocate a picture");
        av_frame_free(&m_frame);
        avcodec_free_context(&ctx);
        return;
    }
    m_codec = ctx;
}

TestVideoEncoder::~TestVideoEncoder()
{
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

// Luma lands in 16..235 and chroma in 16..240. Pure red (255, 0, 0) gives Y = 16 + 65.481, rounded
// to 81, U = 128 - 37.797, rounded to 90, and V = 128 + 112 = 240.
void TestVideoEncoder::colourToYuv(const QColor &colour, int *y, int *u, int *v)
{
    const double r = colour.red();
    const double g = colour.green();
    const double b = colour.blue();
    *y = clampByte(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
    *u = clampByte(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
    *v = clampByte(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
}

// Uses the whole 0..255 range. Pure red gives Y 76 and U 85, while V comes to 128 + 127.5 = 255.5,
// which rounds to 256 and needs the clamp to stay a byte.
void TestVideoEncoder::colourToFullRangeYuv(const QColor &colour, int *y, int *u, int *v)
{
    const double r = colour.red();
    const double g = colour.green();
    const double b = colour.blue();
    *y = clampByte(0.299 * r + 0.587 * g + 0.114 * b);
    *u = clampByte(128 - 0.168736 * r - 0.331264 * g + 0.5 * b);
    *v = clampByte(128 + 0.5 * r - 0.418688 * g - 0.081312 * b);
}

QList<TestVideoEncoder::Packet> TestVideoEncoder::encodeColour(const QColor &colour)
{
    int y = 0;
    int u = 0;
    int v = 0;
    if (isFullRange(m_codec->pix_fmt))
        colourToFullRangeYuv(colour, &y, &u, &v);
    else
        colourToYuv(colour, &y, &u, &v);
    return encodePicture([&](AVFrame *frame) {
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
        // Negating around the shift rounds up, so odd sizes keep their last chroma column: width 5
        // with a shift of 1 gives -(-5 >> 1) = 3, where a plain shift gives 2.
        const int chromaW = -((-frame->width) >> desc->log2_chroma_w);
        const int chromaH = -((-frame->height) >> desc->log2_chroma_h);
        for (int row = 0; row < frame->height; ++row)
            std::memset(frame->data[0] + row * frame->linesize[0], y, size_t(frame->width));
        for (int row = 0; row < chromaH; ++row) {
            std::memset(frame->data[1] + row * frame->linesize[1], u, size_t(chromaW));
            std::memset(frame->data[2] + row * frame->linesize[2], v, size_t(chromaW));
        }
    });
}

QList<TestVideoEncoder::Packet> TestVideoEncoder::encodeMovingPattern(int index)
{
    // The texture's luma stays within 48..175, so the bar at 235 stands out. Each step of index
    // moves the bar 8 pixels to the right, wrapping at the frame width.
    return encodePicture([index](AVFrame *frame) {
        for (int y = 0; y < frame->height; ++y) {
            uint8_t *row = frame->data[0] + y * frame->linesize[0];
            for (int x = 0; x < frame->width; ++x)
                row[x] = uint8_t(((x + index * 6) ^ (y * 2 + index)) & 0x7f) + 48;
            const int bar = (index * 8) % frame->width;
            // The bar is cut at the right edge so it cannot run into the next row: at width 320
            // and index 39 it starts at 312 and is 8 pixels wide.
            std::memset(row + bar, 235, size_t(std::min(64, frame->width - bar)));
        }
        for (int plane = 1; plane < 3; ++plane) {
            for (int y = 0; y < (frame->height + 1) / 2; ++y) {
                uint8_t *row = frame->data[plane] + y * frame->linesize[plane];
                // Blocks of 8 by 8 chroma samples take values from 112 to 143, and the plane
                // number shifts the pattern so that U and V differ.
                for (int x = 0; x < (frame->width + 1) / 2; ++x)
                    row[x] = uint8_t(128 + ((x / 8 + y / 8 + index + plane * 7) % 32) - 16);
            }
        }
    });
}

QList<TestVideoEncoder::Packet> TestVideoEncoder::encodePicture(const std::function<void(AVFrame *)> &fill)
{
    // The encoder may still hold a reference to the last picture's buffer; in that case the frame
    // gets a buffer of its own, so painting cannot change a picture already handed over.
    if (!m_codec || av_frame_make_writable(m_frame) < 0)
        return {};
    fill(m_frame);
    m_frame->pts = m_nextPts++;
    return send(m_frame);
}

// A null frame puts the encoder into draining. It accepts no pictures afterwards, so later encode
// calls return empty lists.
QList<TestVideoEncoder::Packet> TestVideoEncoder::flush()
{
    return m_codec ? send(nullptr) : QList<Packet>();
}

QList<TestVideoEncoder::Packet> TestVideoEncoder::send(AVFrame *frame)
{
    QList<Packet> out;
    if (avcodec_send_frame(m_codec, frame) < 0)
        return out;
    AVPacket *packet = av_packet_alloc();
    // Ends when the encoder wants more input, is fully drained or fails; the caller sees the same
    // thing in each case, the packets gathered so far.
    while (avcodec_receive_packet(m_codec, packet) == 0) {
        Packet p;
        // A deep copy, since the packet's own buffer is released below.
        p.data = QByteArray(reinterpret_cast<const char *>(packet->data), packet->size);
        p.pts = packet->pts;
        p.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        out.append(p);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return out;
}
