#include "video/videoframe.h"

#include <limits>

int VideoFrame::byteCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const qint64 bytes = qint64(width) * height + 2 * qint64(chromaWidth(width)) * chromaHeight(height);
    return bytes > std::numeric_limits<int>::max() ? 0 : int(bytes);
}

VideoFrame VideoFrame::fromI420(const QByteArray &data, int width, int height)
{
    VideoFrame frame;
    const int bytes = byteCount(width, height);
    if (bytes == 0 || data.size() != bytes)
        return frame;
    auto held = std::make_shared<const QByteArray>(data);
    const auto *y = reinterpret_cast<const uchar *>(held->constData());
    const int chroma = chromaWidth(width) * chromaHeight(height);
    frame.width = width;
    frame.height = height;
    frame.planes[0] = y;
    frame.planes[1] = y + width * height;
    frame.planes[2] = y + width * height + chroma;
    frame.strides[0] = width;
    frame.strides[1] = chromaWidth(width);
    frame.strides[2] = chromaWidth(width);
    frame.owner = held;
    return frame;
}
