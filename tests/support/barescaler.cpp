/*
 * Scales decoded pictures one at a time into a single RGB32 buffer. The swscale context and the
 * buffer live across calls and are made anew only when the picture's or the target's geometry
 * changes, so a run of equal pictures pays for the scaling alone.
 */
#include "tests/support/barescaler.h"

#include <cstdlib>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {
// The row alignment and end padding libswscale may write into.
const int kAlignment = 64;
} // namespace

BareScaler::~BareScaler()
{
    sws_freeContext(m_sws);
    std::free(m_rgb);
}

bool BareScaler::scale(const AVFrame *picture, const QSize &size)
{
    if (size.isEmpty())
        return false;
    // The filter the program's widgets scale previews with (YuvImageConverter).
    m_sws = sws_getCachedContext(m_sws, picture->width, picture->height, AVPixelFormat(picture->format),
                                 size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_AREA, nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    if (!m_rgb || m_rgbSize != size) {
        std::free(m_rgb);
        // Four bytes a pixel, rounded up to the alignment: a width of 100 needs 400 bytes and gets
        // a stride of 448.
        m_rgbStride = (size.width() * 4 + kAlignment - 1) / kAlignment * kAlignment;
        const size_t bytes = size_t(m_rgbStride) * size_t(size.height()) + kAlignment;
        // aligned_alloc wants a size that is a multiple of the alignment, hence the second
        // rounding.
        m_rgb = static_cast<unsigned char *>(std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment));
        m_rgbSize = m_rgb ? size : QSize();
        if (!m_rgb)
            return false;
    }
    uint8_t *const dst[4] = {m_rgb, nullptr, nullptr, nullptr};
    const int dstStride[4] = {m_rgbStride, 0, 0, 0};
    return sws_scale(m_sws, picture->data, picture->linesize, 0, picture->height, dst, dstStride) > 0;
}
