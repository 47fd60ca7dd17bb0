#pragma once

#include <QSize>

struct AVFrame;
struct SwsContext;

// libswscale alone: scales a decoded picture to a size as RGB32 with the
// filter the program's widgets shrink previews with (the area filter), into
// one buffer of its own that each picture overwrites.
class BareScaler
{
public:
    BareScaler() = default;
    ~BareScaler();
    BareScaler(const BareScaler &) = delete;
    BareScaler &operator=(const BareScaler &) = delete;

    bool scale(const AVFrame *picture, const QSize &size);

private:
    SwsContext *m_sws = nullptr;
    unsigned char *m_rgb = nullptr;
    QSize m_rgbSize;
    int m_rgbStride = 0;
};
