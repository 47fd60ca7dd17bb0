/*
 * Turns one video stream into I420 pictures: libavformat opens a URL or a block of memory,
 * openVideoStream picks the stream and sets up its decoder, and read then moves one packet per
 * call through the decoder and convert. Both open functions begin with close, so an object can be
 * opened again, and a failed open leaves it closed. Once the input ends or fails, m_draining keeps
 * read on the pictures still inside the decoder until close resets it. Size limit, thread count
 * and interrupt callback survive close, but take effect only at the next opening or, for the side
 * checks, at the next picture.
 */
#include "video/streamdecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "video/streamurlpolicy.h"

namespace {

const int kMemoryIoBufferSize = 32768;
// Enough to find the video stream of a live source quickly; pictures start
// sooner than with libavformat's defaults (5 s, 5 MB).
const char kAnalyzeDurationUs[] = "1000000";
const char kProbeSize[] = "1000000";
// What bytes from memory may be: the live formats of the sources.
const char kMemoryFormats[] = "mpegts,h264,hevc";

QString avError(int code)
{
    // av_strerror writes a generic text for codes it does not know, so the result can be shown for
    // any failure.
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The planar format without its "J" (full range) alias.
AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool *fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: *fullRange = true; return AV_PIX_FMT_YUV411P;
    // fullRange is left as the caller set it, so a range already read from the picture's
    // color_range is not lost for the ordinary formats.
    default: return format;
    }
}

// The ranges are set before the scaler is set up: set later, a scaler of
// equal sizes would copy the planes unchanged.
SwsContext *createScaler(int width, int height, AVPixelFormat format, bool fullRange)
{
    SwsContext *sws = sws_alloc_context();
    if (!sws)
        return nullptr;
    av_opt_set_int(sws, "srcw", width, 0);
    av_opt_set_int(sws, "srch", height, 0);
    av_opt_set_int(sws, "src_format", format, 0);
    av_opt_set_int(sws, "dstw", width, 0);
    av_opt_set_int(sws, "dsth", height, 0);
    av_opt_set_int(sws, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(sws, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(sws, "src_range", fullRange ? 1 : 0, 0);
    // The output is limited range whatever the input was, so luma 0..255 of a full range source is
    // squeezed into 16..235 and receivers have one range to handle.
    av_opt_set_int(sws, "dst_range", 0, 0);
    if (sws_init_context(sws, nullptr, nullptr) < 0) {
        sws_freeContext(sws);
        return nullptr;
    }
    return sws;
}

} // namespace

// Lets libavformat read a byte array as if it were a file. The AVIO context keeps this object's
// address as its opaque pointer, so the object lives on the heap and must outlast that context.
struct StreamDecoder::MemoryInput
{
    QByteArray data;
    // Stays within 0..data.size(): seek refuses other targets and read advances by no more than
    // what is left.
    qint64 position = 0;

    static int read(void *opaque, uint8_t *buffer, int size)
    {
        auto *self = static_cast<MemoryInput *>(opaque);
        const qint64 left = self->data.size() - self->position;
        // The end must be reported as AVERROR_EOF; libavformat does not take a return of 0 as the
        // end of the data.
        if (left <= 0)
            return AVERROR_EOF;
        // With 40000 bytes and a 32768 byte buffer, the first call gives 32768, the second 7232
        // and the third the end.
        const int n = int(std::min<qint64>(left, size));
        std::memcpy(buffer, self->data.constData() + self->position, size_t(n));
        self->position += n;
        return n;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *self = static_cast<MemoryInput *>(opaque);
        const qint64 size = self->data.size();
        // AVSEEK_SIZE only asks for the total length, so the position must not move.
        if (whence & AVSEEK_SIZE)
            return size;
        qint64 target = offset;
        // AVSEEK_FORCE is a hint that may be combined with the origin; it is masked out so that
        // the cases still match.
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: target = self->position + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return AVERROR(EINVAL);
        }
        // A target equal to the size is valid: the next read then reports the end.
        if (target < 0 || target > size)
            return AVERROR(EINVAL);
        self->position = target;
        return target;
    }
};

StreamDecoder::StreamDecoder() = default;

StreamDecoder::~StreamDecoder()
{
    close();
}

void StreamDecoder::setInterrupt(InterruptFunction function, void *opaque)
{
    m_interrupt = function;
    m_interruptOpaque = opaque;
}

void StreamDecoder::setMaxPictureSize(int width, int height)
{
    // Each side is clamped to 1..kMaxPictureSide: 0 becomes 1 and 10000 becomes 8192, so the pixel
    // limit computed from them is never zero.
    m_maxWidth = std::max(1, std::min(width, kMaxPictureSide));
    m_maxHeight = std::max(1, std::min(height, kMaxPictureSide));
}

bool StreamDecoder::openUrl(const QString &url, QString *error)
{
    close();
    QString why;
    if (!StreamUrlPolicy::isAllowed(url, &why)) {
        *error = why;
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    // Set before avformat_open_input, because that call already blocks on the network and has to
    // be abortable.
    m_format->interrupt_callback.callback = m_interrupt;
    m_format->interrupt_callback.opaque = m_interruptOpaque;

    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", StreamUrlPolicy::ffmpegProtocolWhitelist().constData(), 0);
    av_dict_set(&options, "analyzeduration", kAnalyzeDurationUs, 0);
    av_dict_set(&options, "probesize", kProbeSize, 0);
    const QString scheme = StreamUrlPolicy::schemeOf(url);
    if (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps"))
        av_dict_set(&options, "rtsp_transport", "tcp", 0);
    // When the receive buffer overflows, packets are lost but the stream goes on; without this
    // option the overrun would end reading with an error.
    if (scheme == QLatin1String("udp"))
        av_dict_set(&options, "overrun_nonfatal", "1", 0);
    const QByteArray utf8 = url.toUtf8();
    const int rc = avformat_open_input(&m_format, utf8.constData(), nullptr, &options);
    // libavformat leaves the options it did not use in the dictionary, so it is freed on success
    // and on failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        m_format = nullptr;
        *error = avError(rc);
        return false;
    }
    if (!openVideoStream(error)) {
        close();
        return false;
    }
    return true;
}

bool StreamDecoder::openMemory(const QByteArray &data, QString *error)
{
    close();
    m_memory = new MemoryInput{data, 0};
    auto *buffer = static_cast<unsigned char *>(av_malloc(kMemoryIoBufferSize));
    // The zero marks the context as read-only, which is why no write callback is given.
    if (buffer)
        m_memoryIo = avio_alloc_context(buffer, kMemoryIoBufferSize, 0, m_memory, &MemoryInput::read, nullptr,
                                        &MemoryInput::seek);
    // The context owns the buffer only once it exists; if its allocation failed, the buffer must
    // be freed here. A null buffer is harmless to av_free.
    if (!m_memoryIo)
        av_free(buffer);
    m_format = m_memoryIo ? avformat_alloc_context() : nullptr;
    if (!m_format) {
        close();
        *error = QStringLiteral("out of memory");
        return false;
    }
    m_format->pb = m_memoryIo;
    // Tells libavformat that pb belongs to the caller, so avformat_close_input leaves it alone and
    // close frees it afterwards.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_format->interrupt_callback.callback = m_interrupt;
    m_format->interrupt_callback.opaque = m_interruptOpaque;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "format_whitelist", kMemoryFormats, 0);
    av_dict_set(&options, "analyzeduration", kAnalyzeDurationUs, 0);
    av_dict_set(&options, "probesize", kProbeSize, 0);
    // There is no URL to name: the bytes come from pb and the container is found by probing,
    // limited to kMemoryFormats.
    const int rc = avformat_open_input(&m_format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // The failed open freed the format context but not the custom I/O, so the pointer is
        // cleared first and close then releases the AVIO context and the bytes.
        m_format = nullptr;
        close();
        *error = avError(rc);
        return false;
    }
    if (!openVideoStream(error)) {
        close();
        return false;
    }
    return true;
}

bool StreamDecoder::openVideoStream(QString *error)
{
    const AVCodec *decoder = nullptr;
    // Tried before any stream analysis: if the container header already names the video stream,
    // the slower avformat_find_stream_info is skipped.
    int index = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0) {
        // Some containers (FLV over RTMP or HTTP) name their streams only in
        // their first packets.
        const int rc = avformat_find_stream_info(m_format, nullptr);
        if (rc < 0) {
            *error = avError(rc);
            return false;
        }
        index = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    }
    if (index < 0 || !decoder) {
        *error = QStringLiteral("no video stream with a known decoder");
        return false;
    }
    // Lets the demuxer drop packets of the other streams early. Some may still arrive, so read
    // checks the stream index as well.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    m_codec = avcodec_alloc_context3(decoder);
    m_packet = av_packet_alloc();
    m_picture = av_frame_alloc();
    if (!m_codec || !m_packet || !m_picture) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    int rc = avcodec_parameters_to_context(m_codec, m_format->streams[index]->codecpar);
    if (rc >= 0) {
        m_codec->thread_count = m_decoderThreads;
        // The decoder itself refuses to allocate pictures past the limit.
        m_codec->max_pixels = int64_t(m_maxWidth) * m_maxHeight;
        rc = avcodec_open2(m_codec, decoder, nullptr);
    }
    if (rc < 0) {
        avcodec_free_context(&m_codec);
        *error = avError(rc);
        return false;
    }
    m_streamIndex = index;
    return true;
}

void StreamDecoder::close()
{
    // The libav free functions used here accept null and clear the pointers they are given, so
    // close also works on a half-opened or already closed decoder.
    avcodec_free_context(&m_codec);
    av_packet_free(&m_packet);
    av_frame_free(&m_picture);
    sws_freeContext(m_sws);
    m_sws = nullptr;
    m_swsFormat = -1;
    if (m_format)
        avformat_close_input(&m_format);
    // Comes after the format context, which reads through it. The buffer is freed through the
    // context because libavformat may have replaced the one allocated in openMemory, and
    // avio_context_free does not free it.
    if (m_memoryIo) {
        av_freep(&m_memoryIo->buffer);
        avio_context_free(&m_memoryIo);
    }
    // Last, since the AVIO callbacks point to this object.
    delete m_memory;
    m_memory = nullptr;
    m_streamIndex = -1;
    m_draining = false;
    m_inputError = 0;
}

StreamDecoder::Result StreamDecoder::read(VideoFrame *frame, QString *error)
{
    if (!m_codec) {
        *error = QStringLiteral("not open");
        return Result::Error;
    }
    // Fetches one decoded picture and converts it. "none" is the result for every receive error
    // except the end of the decoder, so each caller decides what having no picture means.
    auto takePicture = [&](Result none) {
        const int rc = avcodec_receive_frame(m_codec, m_picture);
        if (rc != 0)
            return rc == AVERROR_EOF ? Result::End : none;
        const bool ok = convert(m_picture, frame, error);
        av_frame_unref(m_picture);
        return ok ? Result::Frame : Result::Error;
    };
    // After the input stopped, each call hands out one remaining picture. When none is left, a
    // normal end gives End, while a broken connection gives Error with the code kept in
    // m_inputError.
    if (m_draining) {
        const Result r = takePicture(Result::End);
        if (r != Result::End || m_inputError == AVERROR_EOF)
            return r;
        *error = avError(m_inputError);
        return Result::Error;
    }
    // A packet can hold more than one picture: those go first.
    const Result waiting = takePicture(Result::Again);
    if (waiting != Result::Again)
        return waiting == Result::End ? Result::Again : waiting;

    int rc = av_read_frame(m_format, m_packet);
    if (rc == AVERROR(EAGAIN))
        return Result::Again;
    if (rc < 0) {
        // The rest of the pictures still come out of the decoder.
        m_inputError = rc;
        m_draining = true;
        // A null packet starts the flush: from then on the decoder gives out the pictures it held
        // back and finally AVERROR_EOF, which the draining branch waits for.
        avcodec_send_packet(m_codec, nullptr);
        return Result::Again;
    }
    if (m_packet->stream_index != m_streamIndex) {
        av_packet_unref(m_packet);
        return Result::Again;
    }
    rc = avcodec_send_packet(m_codec, m_packet);
    // The decoder holds its own reference to the data it accepted, so the packet can be released
    // at once, also after a failure.
    av_packet_unref(m_packet);
    // The decoder knows the size from the parameter sets, also when it
    // refused to allocate the picture.
    if (m_codec->width > m_maxWidth || m_codec->height > m_maxHeight) {
        *error = QStringLiteral("picture %1x%2 is larger than %3x%4")
                     .arg(m_codec->width)
                     .arg(m_codec->height)
                     .arg(m_maxWidth)
                     .arg(m_maxHeight);
        return Result::Error;
    }
    // A packet that fails to decode is dropped: the next key picture mends it.
    if (rc < 0 && rc != AVERROR(EAGAIN))
        return Result::Again;
    return takePicture(Result::Again);
}

bool StreamDecoder::convert(const AVFrame *picture, VideoFrame *frame, QString *error)
{
    const int w = picture->width;
    const int h = picture->height;
    if (w <= 0 || h <= 0) {
        *error = QStringLiteral("picture without a size");
        return false;
    }
    if (w > m_maxWidth || h > m_maxHeight) {
        *error = QStringLiteral("picture %1x%2 is larger than %3x%4").arg(w).arg(h).arg(m_maxWidth).arg(m_maxHeight);
        return false;
    }
    // Full range can be signalled in two ways, by color_range or by a "J" pixel format; either one
    // is enough.
    bool fullRange = picture->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat format = withoutFullRangeAlias(AVPixelFormat(picture->format), &fullRange);

    if (format == AV_PIX_FMT_YUV420P && !fullRange) {
        // I420 already: the picture is shared with the decoder, not copied.
        AVFrame *shared = av_frame_clone(picture);
        if (!shared) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        VideoFrame out;
        out.width = w;
        out.height = h;
        for (int i = 0; i < 3; ++i) {
            out.planes[i] = shared->data[i];
            out.strides[i] = shared->linesize[i];
        }
        // The clone holds references to the decoder's buffers, so the planes stay valid after read
        // unrefs its picture and even after close. They are released when the last copy of the
        // owner goes.
        out.owner = std::shared_ptr<const void>(shared, [](const void *p) {
            AVFrame *f = static_cast<AVFrame *>(const_cast<void *>(p));
            av_frame_free(&f);
        });
        *frame = out;
        return true;
    }

    // The scaler is kept between pictures and rebuilt only when size, format or range changes, as
    // can happen in mid-stream. After a failed setup it is null, so the next picture tries again.
    if (!m_sws || m_swsFormat != int(format) || m_swsFullRange != fullRange || m_swsWidth != w
        || m_swsHeight != h) {
        sws_freeContext(m_sws);
        m_sws = createScaler(w, h, format, fullRange);
        m_swsFormat = int(format);
        m_swsFullRange = fullRange;
        m_swsWidth = w;
        m_swsHeight = h;
    }
    if (!m_sws) {
        const char *name = av_get_pix_fmt_name(format);
        *error = QStringLiteral("cannot convert pixel format %1").arg(QString::fromLatin1(name ? name : "?"));
        return false;
    }
    uchar *planes[3];
    VideoFrame out = VideoFrame::allocate(w, h, planes);
    if (!out.isValid()) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    uint8_t *const dst[4] = {planes[0], planes[1], planes[2], nullptr};
    const int strides[4] = {out.strides[0], out.strides[1], out.strides[2], 0};
    // sws_scale returns the number of rows written; fewer than h means an incomplete picture, and
    // the caller's frame is left untouched.
    if (sws_scale(m_sws, picture->data, picture->linesize, 0, h, dst, strides) != h) {
        *error = QStringLiteral("cannot convert the picture");
        return false;
    }
    *frame = out;
    return true;
}
