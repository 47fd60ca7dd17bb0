#include "video/videoframe.h"

#include <limits>

int VideoFrame::byteCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const qint64 bytes = qint64(width) * height + 2 * qint64(chromaWidth(width)) * chromaHeight(height);
    return bytes > std::numeric_limits<int>::max() ? 0 : int(bytes);
}
