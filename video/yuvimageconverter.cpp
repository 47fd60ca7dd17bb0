#include "video/yuvimageconverter.h"

#include <limits>
#include <memory>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "video/videoframe.h"

namespace {

// Up to this ratio each way the area filter is exact to a level or two;
// beyond it, its coefficients (one per source pixel covered) round off
// unevenly, and whole pictures come out a tenth darker.
const int kMaxAreaRatio = 64;

int scalerFlags(const VideoFrame &frame, const QSize &size)
{
    const bool area = frame.width <= qint64(kMaxAreaRatio) * size.width()
        && frame.height <= qint64(kMaxAreaRatio) * size.height();
    return area ? SWS_AREA : SWS_BILINEAR;
}

// Holds the image's share of its buffer.
void releaseImageBuffer(void *held)
{
    delete static_cast<std::shared_ptr<uchar> *>(held);
}

} // namespace

YuvImageConverter::~YuvImageConverter()
{
    sws_freeContext(m_scaler);
}

QImage YuvImageConverter::allocateImage(const QSize &size)
{
    if (size.isEmpty() || size.width() > std::numeric_limits<int>::max() / 4 - VideoFrame::kAlignment)
        return QImage();
    const int stride = VideoFrame::alignedStride(size.width() * 4);
    std::shared_ptr<uchar> buffer = VideoFrame::allocateBuffer(qint64(stride) * size.height());
    if (!buffer)
        return QImage();
    auto *held = new std::shared_ptr<uchar>(buffer);
    QImage image(buffer.get(), size.width(), size.height(), stride, QImage::Format_RGB32, &releaseImageBuffer, held);
    if (image.isNull())
        delete held;
    return image;
}

bool YuvImageConverter::convert(const VideoFrame &frame, const QSize &size, QImage *image)
{
    if (!frame.isValid() || size.isEmpty())
        return false;
    // AV_PIX_FMT_RGB32 is QImage::Format_RGB32's layout on every byte order
    // (one native 0xAARRGGBB word per pixel; the scaler writes alpha 255).
    m_scaler = sws_getCachedContext(m_scaler, frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(),
                                    size.height(), AV_PIX_FMT_RGB32, scalerFlags(frame, size), nullptr, nullptr,
                                    nullptr);
    if (!m_scaler)
        return false;
    // Written in place only while nothing else shares the buffer: a detach
    // would copy it into a buffer of QImage's own, without the padding.
    const bool reusable = !image->isNull() && image->size() == size && image->format() == QImage::Format_RGB32
        && image->constBits() == m_lastBits && image->cacheKey() == m_lastKey && image->isDetached();
    QImage target = reusable ? *image : allocateImage(size);
    if (target.isNull())
        return false;
    if (reusable)
        *image = QImage();
    // Not shared now, so bits() does not copy; it gives the image a new key,
    // which painters that cache images by key notice.
    uint8_t *const dst[4] = {target.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(target.bytesPerLine()), 0, 0, 0};
    const int srcStride[4] = {frame.strides[0], frame.strides[1], frame.strides[2], 0};
    const uint8_t *const src[4] = {frame.planes[0], frame.planes[1], frame.planes[2], nullptr};
    if (sws_scale(m_scaler, src, srcStride, 0, frame.height, dst, dstStride) <= 0) {
        if (reusable)
            *image = target;
        m_lastBits = nullptr;
        return false;
    }
    m_lastBits = target.constBits();
    m_lastKey = target.cacheKey();
    *image = target;
    return true;
}
