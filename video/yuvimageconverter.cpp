#include "video/yuvimageconverter.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "video/videoframe.h"

namespace {

// One planar 4:2:0 picture in a buffer of its own or of a VideoFrame.
struct Planes
{
    int width = 0;
    int height = 0;
    const unsigned char *plane[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};

    int stride(int i) const { return strides[i]; }
    int columns(int i) const { return i == 0 ? width : VideoFrame::chromaWidth(width); }
    int rows(int i) const { return i == 0 ? height : VideoFrame::chromaHeight(height); }
};

Planes planesOf(const VideoFrame &frame)
{
    Planes p;
    p.width = frame.width;
    p.height = frame.height;
    for (int i = 0; i < 3; ++i) {
        p.plane[i] = frame.planes[i];
        p.strides[i] = frame.strides[i];
    }
    return p;
}

Planes planesIn(std::vector<unsigned char> &buffer, int width, int height)
{
    buffer.resize(size_t(VideoFrame::byteCount(width, height)));
    const int cw = VideoFrame::chromaWidth(width);
    const unsigned char *y = buffer.data();
    const unsigned char *u = y + width * height;
    const unsigned char *v = u + cw * VideoFrame::chromaHeight(height);
    Planes p;
    p.width = width;
    p.height = height;
    p.plane[0] = y;
    p.plane[1] = u;
    p.plane[2] = v;
    p.strides[0] = width;
    p.strides[1] = cw;
    p.strides[2] = cw;
    return p;
}

void halvePlane(const unsigned char *src, int srcStride, int width, int height, unsigned char *dst, int dstStride)
{
    for (int y = 0; y < height; ++y) {
        const unsigned char *a = src + 2 * y * srcStride;
        const unsigned char *b = a + srcStride;
        unsigned char *out = dst + y * dstStride;
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<unsigned char>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    }
}

// Halving keeps the chroma planes exactly half of the luma plane only for
// sizes that are multiples of 4.
bool canHalve(const Planes &p, const QSize &size)
{
    return p.width % 4 == 0 && p.height % 4 == 0 && p.width / 2 >= size.width() && p.height / 2 >= size.height();
}

Planes halve(const Planes &p, std::vector<unsigned char> &buffer)
{
    const Planes out = planesIn(buffer, p.width / 2, p.height / 2);
    for (int i = 0; i < 3; ++i)
        halvePlane(p.plane[i], p.stride(i), out.columns(i), out.rows(i), const_cast<unsigned char *>(out.plane[i]),
                   out.stride(i));
    return out;
}

} // namespace

YuvImageConverter::~YuvImageConverter()
{
    sws_freeContext(m_scaler);
    sws_freeContext(m_toRgb);
}

bool YuvImageConverter::convert(const VideoFrame &frame, const QSize &size, QImage *image)
{
    if (!frame.isValid() || size.isEmpty())
        return false;
    Planes source = planesOf(frame);
    bool again = false;
    while (canHalve(source, size)) {
        source = halve(source, again ? m_halvedAgain : m_halved);
        again = !again;
    }
    if (source.width != size.width() || source.height != size.height()) {
        m_scaler = sws_getCachedContext(m_scaler, source.width, source.height, AV_PIX_FMT_YUV420P, size.width(),
                                        size.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return false;
        const Planes scaled = planesIn(m_scaled, size.width(), size.height());
        const int srcStride[4] = {source.stride(0), source.stride(1), source.stride(2), 0};
        uint8_t *const dst[4] = {const_cast<uint8_t *>(scaled.plane[0]), const_cast<uint8_t *>(scaled.plane[1]),
                                 const_cast<uint8_t *>(scaled.plane[2]), nullptr};
        const int dstStride[4] = {scaled.stride(0), scaled.stride(1), scaled.stride(2), 0};
        if (sws_scale(m_scaler, source.plane, srcStride, 0, source.height, dst, dstStride) <= 0)
            return false;
        source = scaled;
    }
    // AV_PIX_FMT_RGB32 is QImage::Format_RGB32's layout on every byte order
    // (one native 0xAARRGGBB word per pixel; the converter writes alpha 255).
    m_toRgb = sws_getCachedContext(m_toRgb, source.width, source.height, AV_PIX_FMT_YUV420P, size.width(),
                                   size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_toRgb)
        return false;
    if (image->size() != size || image->format() != QImage::Format_RGB32)
        *image = QImage(size, QImage::Format_RGB32);
    if (image->isNull())
        return false;
    const int srcStride[4] = {source.stride(0), source.stride(1), source.stride(2), 0};
    uint8_t *const dst[4] = {image->bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(image->bytesPerLine()), 0, 0, 0};
    return sws_scale(m_toRgb, source.plane, srcStride, 0, source.height, dst, dstStride) > 0;
}
