// libFuzzer target: bytes of a preview stream (MPEG-TS, raw H.264 or H.265)
// through the stream client's demux, decode and I420 conversion from memory,
// then scaled to a widget's size as the video widget paints them.
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QImage>

#include "video/streamdecoder.h"
#include "video/yuvimageconverter.h"

namespace {
const size_t kMaxInput = 1 << 20;
// Pictures and reads per input, so that one input cannot run for long.
const int kMaxPictureSide = 1024;
const int kMaxReads = 4000;
const int kMaxPictures = 50;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    StreamDecoder decoder;
    decoder.setMaxPictureSize(kMaxPictureSide, kMaxPictureSide);
    QString error;
    if (!decoder.openMemory(QByteArray(reinterpret_cast<const char *>(data), int(size)), &error))
        return 0;
    YuvImageConverter converter;
    QImage image;
    int pictures = 0;
    for (int i = 0; i < kMaxReads && pictures < kMaxPictures; ++i) {
        VideoFrame frame;
        const StreamDecoder::Result result = decoder.read(&frame, &error);
        if (result == StreamDecoder::Result::End || result == StreamDecoder::Result::Error)
            break;
        if (result != StreamDecoder::Result::Frame)
            continue;
        ++pictures;
        // Every picture that comes out is a whole I420 picture within the cap.
        if (!frame.isValid() || frame.width > kMaxPictureSide || frame.height > kMaxPictureSide)
            __builtin_trap();
        if (!converter.convert(frame, QSize(48, 27), &image) || image.size() != QSize(48, 27))
            __builtin_trap();
    }
    return 0;
}
