#include "video/yuvimageconverter.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "video/videoframe.h"

YuvImageConverter::~YuvImageConverter()
{
    sws_freeContext(m_sws);
}

bool YuvImageConverter::convert(const VideoFrame &frame, const QSize &size, QImage *image)
{
    if (!frame.isValid() || size.isEmpty())
        return false;
    // AV_PIX_FMT_RGB32 is QImage::Format_RGB32's layout on every byte order
    // (one native 0xAARRGGBB word per pixel; the scaler writes alpha 255).
    m_sws = sws_getCachedContext(m_sws, frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                 AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    if (image->size() != size || image->format() != QImage::Format_RGB32)
        *image = QImage(size, QImage::Format_RGB32);
    if (image->isNull())
        return false;
    const uint8_t *const src[4] = {frame.yPlane(), frame.uPlane(), frame.vPlane(), nullptr};
    const int srcStride[4] = {frame.width, VideoFrame::chromaWidth(frame.width), VideoFrame::chromaWidth(frame.width),
                              0};
    uint8_t *const dst[4] = {image->bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(image->bytesPerLine()), 0, 0, 0};
    return sws_scale(m_sws, src, srcStride, 0, frame.height, dst, dstStride) > 0;
}
