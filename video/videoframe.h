#pragma once

#include <memory>

#include <QByteArray>
#include <QMetaType>

// One planar YUV 4:2:0 picture (chroma planes of ceil(w/2) x ceil(h/2)),
// over a buffer it shares: one of its own, or a decoded picture of libavcodec.
// Either way every row may be read in whole blocks past its last sample and
// the buffer ends with padding, as libswscale reads them. Copies share the
// buffer, so a picture crosses threads by value without being copied.
struct VideoFrame
{
    int width = 0;
    int height = 0;
    const uchar *planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
    // Keeps the planes alive.
    std::shared_ptr<const void> owner;

    // Of the rows of a picture's own buffer, and of the padding after them.
    static constexpr int kAlignment = 64;

    static int chromaWidth(int width) { return (width + 1) / 2; }
    static int chromaHeight(int height) { return (height + 1) / 2; }
    // Bytes of a picture of that size without padding; 0 for sizes that are
    // not positive.
    static int byteCount(int width, int height);
    // A picture of that size over a new buffer (rows aligned and padded, the
    // samples undefined) that `writable` receives the planes of; an invalid
    // picture for a size that is not positive or too large.
    static VideoFrame allocate(int width, int height, uchar *writable[3]);
    // `bytes` rounded up to whole alignments.
    static int alignedStride(int bytes);
    // A buffer aligned to kAlignment with at least kAlignment bytes of zeros
    // after `bytes`; null when it cannot be had.
    static std::shared_ptr<uchar> allocateBuffer(qint64 bytes);
    // A copy of `data` (Y, U, V one after the other, without padding); an
    // invalid picture when the size does not match.
    static VideoFrame fromI420(const QByteArray &data, int width, int height);

    bool isValid() const { return width > 0 && height > 0 && planes[0] && planes[1] && planes[2]; }
    const uchar *yPlane() const { return planes[0]; }
    const uchar *uPlane() const { return planes[1]; }
    const uchar *vPlane() const { return planes[2]; }
    // The sample of plane `plane` (0 Y, 1 U, 2 V) at (x, y) of that plane.
    uchar sample(int plane, int x, int y) const { return planes[plane][y * strides[plane] + x]; }
};

Q_DECLARE_METATYPE(VideoFrame)
