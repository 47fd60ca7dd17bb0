#pragma once

#include <vector>

#include <QImage>
#include <QSize>

struct SwsContext;
struct VideoFrame;

// Scales an I420 picture to a given size and turns it into an RGB32 image
// (BT.601 video range), reusing its scalers and buffers while the sizes stay.
//
// A picture much larger than the image is first halved (2 x 2 averages) as
// often as it stays at least as large, then scaled bilinearly in YUV, then
// converted to RGB at the image's size: the same look as one bilinear scale
// with its filter widened, at a fraction of the cost, which matters when the
// GUI thread paints many previews.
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
    SwsContext *m_scaler = nullptr;
    SwsContext *m_toRgb = nullptr;
    std::vector<unsigned char> m_halved;
    std::vector<unsigned char> m_halvedAgain;
    std::vector<unsigned char> m_scaled;
};
