#pragma once

#include <QImage>
#include <QSize>

struct SwsContext;
struct VideoFrame;

// Scales an I420 picture to a given size and turns it into an RGB32 image
// (libswscale, BT.601 video range), reusing its scaler while the sizes stay.
class YuvImageConverter
{
public:
    YuvImageConverter() = default;
    ~YuvImageConverter();
    YuvImageConverter(const YuvImageConverter &) = delete;
    YuvImageConverter &operator=(const YuvImageConverter &) = delete;

    // Writes into `image`, reusing its buffer when it has that size already.
    // False (image untouched) for an invalid picture or an empty size.
    bool convert(const VideoFrame &frame, const QSize &size, QImage *image);

private:
    SwsContext *m_sws = nullptr;
};
