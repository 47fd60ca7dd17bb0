/*
 * Decodes the video of a URL or of a byte array with FFmpeg, one picture per call. Both open
 * methods first close what was open, then share openInput(), which picks the video stream and
 * opens its decoder; nextPicture() feeds packets until a frame comes out. The stop flag is polled
 * between packets and, through interrupt(), inside FFmpeg's blocking calls. close() serves the
 * destructor, reopening and each failed open.
 */
#include "tests/support/baredecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
const int kIoBufferSize = 32768;

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
} // namespace

struct BareDecoder::MemoryInput
{
    QByteArray data;
    qint64 position = 0;

    static int read(void *opaque, uint8_t *buffer, int size)
    {
        auto *self = static_cast<MemoryInput *>(opaque);
        const qint64 left = self->data.size() - self->position;
        // FFmpeg wants the end reported as this code, not as 0 bytes. With 40000 bytes and
        // requests of 32768, the reads give 32768, then 7232, then the end.
        if (left <= 0)
            return AVERROR_EOF;
        const int n = int(std::min<qint64>(left, size));
        std::memcpy(buffer, self->data.constData() + self->position, size_t(n));
        self->position += n;
        return n;
    }
};

BareDecoder::BareDecoder() = default;

BareDecoder::~BareDecoder()
{
    close();
}

int BareDecoder::interrupt(void *opaque)
{
    const auto *self = static_cast<const BareDecoder *>(opaque);
    return self->m_stop && self->m_stop->load() ? 1 : 0;
}

bool BareDecoder::openUrl(const QString &url, QString *error)
{
    close();
    // Allocated before opening so that the interrupt callback is in place when FFmpeg connects.
    m_format = avformat_alloc_context();
    return openInput(url.toUtf8().constData(), error);
}

bool BareDecoder::openMemory(const QByteArray &data, QString *error)
{
    close();
    m_memory = new MemoryInput{data, 0};
    auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferSize));
    // No write and no seek function: the data can only be read forwards.
    m_io = avio_alloc_context(buffer, kIoBufferSize, 0, m_memory, &MemoryInput::read, nullptr, nullptr);
    m_format = avformat_alloc_context();
    m_format->pb = m_io;
    // Tells FFmpeg that the I/O context is the caller's, so close() has to free it.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return openInput(nullptr, error);
}

bool BareDecoder::openInput(const char *url, QString *error)
{
    m_format->interrupt_callback.callback = &BareDecoder::interrupt;
    m_format->interrupt_callback.opaque = this;
    // What the program's stream decoder asks for.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "analyzeduration", "1000000", 0);
    av_dict_set(&options, "probesize", "1000000", 0);
    if (url && std::strncmp(url, "udp:", 4) == 0)
        av_dict_set(&options, "overrun_nonfatal", "1", 0);
    int rc = avformat_open_input(&m_format, url, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // FFmpeg has already freed the context when opening fails; close() must not touch it
        // again.
        m_format = nullptr;
        *error = avError(rc);
        close();
        return false;
    }
    const AVCodec *decoder = nullptr;
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_streamIndex < 0 || !decoder) {
        *error = QStringLiteral("no video stream");
        close();
        return false;
    }
    m_codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(m_codec, m_format->streams[m_streamIndex]->codecpar);
    // Has to be set before the decoder opens. Several frame threads would hold pictures back.
    m_codec->thread_count = 1;
    rc = avcodec_open2(m_codec, decoder, nullptr);
    if (rc < 0) {
        *error = avError(rc);
        close();
        return false;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    return true;
}

bool BareDecoder::nextPicture()
{
    if (!m_codec)
        return false;
    for (;;) {
        // Frames are asked for before the next packet is read, as one packet may yield several.
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            m_pictureSize = QSize(m_frame->width, m_frame->height);
            const bool ok = m_scaledSize.isEmpty() || m_scaler.scale(m_frame, m_scaledSize);
            // The frame is released right after the call, so a handler that needs it longer must
            // take its own reference or copy.
            if (ok && m_pictureHandler)
                m_pictureHandler(m_frame);
            av_frame_unref(m_frame);
            if (!ok)
                return false;
            ++m_pictures;
            return true;
        }
        if (received == AVERROR_EOF || m_draining)
            return false;
        if (m_stop && m_stop->load())
            return false;
        const int rc = av_read_frame(m_format, m_packet);
        if (rc == AVERROR(EAGAIN))
            continue;
        if (rc < 0) {
            // The end and read errors alike start draining: the null packet makes the decoder give
            // out the pictures it still holds, and the next failed receive ends the loop.
            m_draining = true;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index == m_streamIndex)
            avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
    }
}

void BareDecoder::close()
{
    // The order matters: the format context may still use m_io, and m_io reads from m_memory. The
    // pointers end up null, so closing twice does no harm.
    avcodec_free_context(&m_codec);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    if (m_format)
        avformat_close_input(&m_format);
    if (m_io) {
        // Frees the buffer the context holds now, as FFmpeg may have replaced the one it was
        // given.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    delete m_memory;
    m_memory = nullptr;
    m_streamIndex = -1;
    m_draining = false;
}
