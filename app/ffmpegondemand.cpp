// The FFmpeg functions the program calls, defined by the program itself: each
// finds the real function in FFmpeg's libraries, which FfmpegRuntime loads (and
// initialises, as start-up would) on the first call of any of them. So the
// program is not linked to FFmpeg and starts without loading its hundred
// libraries, while the code that decodes video calls FFmpeg as usual.
//
// Only the program's executable is built with this file; tests and tools link
// FFmpeg itself. A function the video code starts to use is added here: the
// link of the program fails until it is. The definitions repeat FFmpeg's
// declarations, which its headers check in this very file.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "app/ffmpegruntime.h"

// Hidden: no library the program loads may bind to these in place of FFmpeg's own.
#define TRIVANE_FFMPEG_FORWARD(library, ret, name, params, args)                                                 \
    extern "C" __attribute__((visibility("hidden"))) ret name params                                              \
    {                                                                                                             \
        static const auto real = reinterpret_cast<decltype(&name)>(FfmpegRuntime::symbol(FfmpegRuntime::library, #name)); \
        return real args;                                                                                         \
    }

// libavutil
TRIVANE_FFMPEG_FORWARD(AvUtil, void, av_dict_free, (AVDictionary * *m), (m))
TRIVANE_FFMPEG_FORWARD(AvUtil, int, av_dict_set, (AVDictionary * *pm, const char *key, const char *value, int flags),
                       (pm, key, value, flags))
TRIVANE_FFMPEG_FORWARD(AvUtil, AVFrame *, av_frame_alloc, (void), ())
TRIVANE_FFMPEG_FORWARD(AvUtil, AVFrame *, av_frame_clone, (const AVFrame *src), (src))
TRIVANE_FFMPEG_FORWARD(AvUtil, void, av_frame_free, (AVFrame * *frame), (frame))
TRIVANE_FFMPEG_FORWARD(AvUtil, void, av_frame_unref, (AVFrame * frame), (frame))
TRIVANE_FFMPEG_FORWARD(AvUtil, void, av_free, (void *ptr), (ptr))
TRIVANE_FFMPEG_FORWARD(AvUtil, void, av_freep, (void *ptr), (ptr))
TRIVANE_FFMPEG_FORWARD(AvUtil, const char *, av_get_pix_fmt_name, (enum AVPixelFormat pix_fmt), (pix_fmt))
TRIVANE_FFMPEG_FORWARD(AvUtil, void *, av_malloc, (size_t size), (size))
TRIVANE_FFMPEG_FORWARD(AvUtil, int, av_opt_set_int, (void *obj, const char *name, int64_t val, int search_flags),
                       (obj, name, val, search_flags))
TRIVANE_FFMPEG_FORWARD(AvUtil, int, av_strerror, (int errnum, char *errbuf, size_t errbuf_size),
                       (errnum, errbuf, errbuf_size))

// libavcodec
TRIVANE_FFMPEG_FORWARD(AvCodec, AVPacket *, av_packet_alloc, (void), ())
TRIVANE_FFMPEG_FORWARD(AvCodec, void, av_packet_free, (AVPacket * *pkt), (pkt))
TRIVANE_FFMPEG_FORWARD(AvCodec, void, av_packet_unref, (AVPacket * pkt), (pkt))
TRIVANE_FFMPEG_FORWARD(AvCodec, AVCodecContext *, avcodec_alloc_context3, (const AVCodec *codec), (codec))
TRIVANE_FFMPEG_FORWARD(AvCodec, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
TRIVANE_FFMPEG_FORWARD(AvCodec, int, avcodec_open2,
                       (AVCodecContext * avctx, const AVCodec *codec, AVDictionary **options), (avctx, codec, options))
TRIVANE_FFMPEG_FORWARD(AvCodec, int, avcodec_parameters_to_context,
                       (AVCodecContext * codec, const AVCodecParameters *par), (codec, par))
TRIVANE_FFMPEG_FORWARD(AvCodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame *frame), (avctx, frame))
TRIVANE_FFMPEG_FORWARD(AvCodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket *avpkt),
                       (avctx, avpkt))

// libavformat
TRIVANE_FFMPEG_FORWARD(AvFormat, int, av_find_best_stream,
                       (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec **decoder_ret, int flags),
                       (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
TRIVANE_FFMPEG_FORWARD(AvFormat, AVRational, av_guess_frame_rate, (AVFormatContext * ctx, AVStream *stream, AVFrame *frame),
                       (ctx, stream, frame))
TRIVANE_FFMPEG_FORWARD(AvFormat, int, av_read_frame, (AVFormatContext * s, AVPacket *pkt), (s, pkt))
TRIVANE_FFMPEG_FORWARD(AvFormat, AVFormatContext *, avformat_alloc_context, (void), ())
TRIVANE_FFMPEG_FORWARD(AvFormat, void, avformat_close_input, (AVFormatContext * *s), (s))
TRIVANE_FFMPEG_FORWARD(AvFormat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary **options),
                       (ic, options))
TRIVANE_FFMPEG_FORWARD(AvFormat, int, avformat_open_input,
                       (AVFormatContext * *ps, const char *url, const AVInputFormat *fmt, AVDictionary **options),
                       (ps, url, fmt, options))
TRIVANE_FFMPEG_FORWARD(AvFormat, AVIOContext *, avio_alloc_context,
                       (unsigned char *buffer, int buffer_size, int write_flag, void *opaque,
                        int (*read_packet)(void *opaque, uint8_t *buf, int buf_size),
                        int (*write_packet)(void *opaque, uint8_t *buf, int buf_size),
                        int64_t (*seek)(void *opaque, int64_t offset, int whence)),
                       (buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek))
TRIVANE_FFMPEG_FORWARD(AvFormat, void, avio_context_free, (AVIOContext * *s), (s))

// libswscale
TRIVANE_FFMPEG_FORWARD(SwScale, struct SwsContext *, sws_alloc_context, (void), ())
TRIVANE_FFMPEG_FORWARD(SwScale, void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
TRIVANE_FFMPEG_FORWARD(SwScale, struct SwsContext *, sws_getCachedContext,
                       (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
                        int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter, SwsFilter *dstFilter,
                        const double *param),
                       (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
TRIVANE_FFMPEG_FORWARD(SwScale, int, sws_init_context,
                       (struct SwsContext * sws_context, SwsFilter *srcFilter, SwsFilter *dstFilter),
                       (sws_context, srcFilter, dstFilter))
TRIVANE_FFMPEG_FORWARD(SwScale, int, sws_scale,
                       (struct SwsContext * c, const uint8_t *const srcSlice[], const int srcStride[], int srcSliceY,
                        int srcSliceH, uint8_t *const dst[], const int dstStride[]),
                       (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
