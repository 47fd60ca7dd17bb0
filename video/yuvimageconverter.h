#pragma once

#include <QImage>
#include <QSize>

struct SwsContext;
struct VideoFrame;

// Scales an I420 picture straight to a given size as an RGB32 image (BT.601
// video range, one libswscale pass), reusing its scaler while the sizes stay,
// and the image's buffer while nobody else holds it. libswscale's area
// filter averages the source pixels each target pixel covers, so a large
// picture shrunk to a preview keeps its detail without aliasing, in half the
// time of its bilinear filter (which widens with the ratio too); pictures
// made larger, or shrunk past 64 times, are scaled bilinearly.
//
// libswscale writes whole blocks of pixels, past the last pixel of a row
// whose width is not a multiple of the block: the images it writes are
// QImages over buffers with aligned, padded rows and padding after the last
// row, never QImage's own exactly sized ones.
class YuvImageConverter
{
public:
    YuvImageConverter() = default;
    ~YuvImageConverter();
    YuvImageConverter(const YuvImageConverter &) = delete;
    YuvImageConverter &operator=(const YuvImageConverter &) = delete;

    // Writes into `image`: into its buffer when this converter made it at
    // that size and no copy of the image is held elsewhere, else into a new
    // one. False for an invalid picture or an empty size (image untouched),
    // or when libswscale fails.
    bool convert(const VideoFrame &frame, const QSize &size, QImage *image);

    // An RGB32 image of that size whose buffer libswscale may write (contents
    // undefined); a null image when it cannot be had.
    static QImage allocateImage(const QSize &size);

private:
    SwsContext *m_scaler = nullptr;
    // The buffer of the last image written, and the image's key after it.
    const uchar *m_lastBits = nullptr;
    qint64 m_lastKey = 0;
};
