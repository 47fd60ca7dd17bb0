#pragma once

#include <QByteArray>
#include <QMetaType>

// One planar YUV 4:2:0 picture (Y, then U, then V, rows without padding;
// chroma planes of ceil(w/2) x ceil(h/2)). Copies share the buffer, so a
// picture crosses threads by value without being copied.
struct VideoFrame
{
    int width = 0;
    int height = 0;
    QByteArray data;

    static int chromaWidth(int width) { return (width + 1) / 2; }
    static int chromaHeight(int height) { return (height + 1) / 2; }
    // Bytes of a picture of that size; 0 for sizes that are not positive.
    static int byteCount(int width, int height);

    bool isValid() const { return width > 0 && height > 0 && data.size() == byteCount(width, height); }
    const uchar *yPlane() const { return reinterpret_cast<const uchar *>(data.constData()); }
    const uchar *uPlane() const { return yPlane() + width * height; }
    const uchar *vPlane() const { return uPlane() + chromaWidth(width) * chromaHeight(height); }
};

Q_DECLARE_METATYPE(VideoFrame)
