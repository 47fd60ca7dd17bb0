/*
 * Lays out planar 4:2:0 pictures and gives them memory. fromI420 checks the length of packed data,
 * has allocate place three planes in one block from allocateBuffer, then copies the rows in. The
 * picture's owner shares that block, which is freed with the last copy. A size or allocation that
 * fails ends as an invalid picture.
 */
#include "video/videoframe.h"

#include <cstdlib>
#include <cstring>
#include <limits>

int VideoFrame::byteCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Worked out in 64 bits so that a result beyond int is noticed below; 5 x 3 gives 15 + 2 * 3 *
    // 2 = 27.
    const qint64 bytes = qint64(width) * height + 2 * qint64(chromaWidth(width)) * chromaHeight(height);
    return bytes > std::numeric_limits<int>::max() ? 0 : int(bytes);
}

int VideoFrame::alignedStride(int bytes)
{
    // 160 becomes 223 / 64 * 64 = 192, while 256 stays 256.
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

std::shared_ptr<uchar> VideoFrame::allocateBuffer(qint64 bytes)
{
    // Room for a block read or written past the last row, and whole
    // alignments, which aligned_alloc needs.
    const qint64 total = (bytes + 2 * kAlignment - 1) / kAlignment * kAlignment;
    // 100 and 128 bytes both make a total of 192, so at least 64 bytes follow the data.
    if (bytes <= 0 || total > std::numeric_limits<int>::max())
        return nullptr;
    auto *buffer = static_cast<uchar *>(std::aligned_alloc(kAlignment, size_t(total)));
    if (!buffer)
        return nullptr;
    // The padding is read and scaled with the samples, never shown: defined
    // all the same, so the results do not depend on what the heap held.
    std::memset(buffer + bytes, 0, size_t(total - bytes));
    // Memory from aligned_alloc must go back through free, not delete.
    return std::shared_ptr<uchar>(buffer, [](uchar *p) { std::free(p); });
}

VideoFrame VideoFrame::allocate(int width, int height, uchar *writable[3])
{
    VideoFrame frame;
    // Both early returns below leave the caller with null pointers instead of stale ones.
    for (int i = 0; i < 3; ++i)
        writable[i] = nullptr;
    if (byteCount(width, height) == 0)
        return frame;
    const int widths[3] = {width, chromaWidth(width), chromaWidth(width)};
    const int rows[3] = {height, chromaHeight(height), chromaHeight(height)};
    qint64 offsets[3] = {0, 0, 0};
    qint64 bytes = 0;
    for (int i = 0; i < 3; ++i) {
        frame.strides[i] = alignedStride(widths[i]);
        // 160 x 90 has strides 192, 128 and 128, so the planes start at 0, 17280 and 23040, each
        // on an alignment.
        offsets[i] = bytes;
        bytes += qint64(frame.strides[i]) * rows[i];
    }
    std::shared_ptr<uchar> buffer = allocateBuffer(bytes);
    if (!buffer)
        return VideoFrame();
    for (int i = 0; i < 3; ++i) {
        writable[i] = buffer.get() + offsets[i];
        frame.planes[i] = writable[i];
        for (int row = 0; row < rows[i]; ++row)
            std::memset(writable[i] + qint64(row) * frame.strides[i] + widths[i], 0,
                        size_t(frame.strides[i] - widths[i]));
    }
    frame.width = width;
    frame.height = height;
    frame.owner = buffer;
    return frame;
}

VideoFrame VideoFrame::fromI420(const QByteArray &data, int width, int height)
{
    const int bytes = byteCount(width, height);
    if (bytes == 0 || data.size() != bytes)
        return VideoFrame();
    uchar *planes[3];
    VideoFrame frame = allocate(width, height, planes);
    if (!frame.isValid())
        return frame;
    const int widths[3] = {width, chromaWidth(width), chromaWidth(width)};
    const int heights[3] = {height, chromaHeight(height), chromaHeight(height)};
    const char *in = data.constData();
    for (int i = 0; i < 3; ++i) {
        for (int row = 0; row < heights[i]; ++row) {
            // Input rows are packed but the picture's rows are a stride apart, so they are copied
            // one by one.
            std::memcpy(planes[i] + row * frame.strides[i], in, size_t(widths[i]));
            in += widths[i];
        }
    }
    return frame;
}
