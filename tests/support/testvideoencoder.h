#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

struct AVCodecContext;
struct AVFrame;

// Encodes test pictures with libavcodec's H.264 encoder (libx264, fast and
// without delay: every packet is one picture, key pictures every `gop`
// pictures with their parameter sets in band), for test sources and
// benchmarks.
class TestVideoEncoder
{
public:
    struct Packet
    {
        QByteArray data;
        qint64 pts = 0; // in pictures
        bool key = false;
    };

    // `pixelFormat` is an AVPixelFormat (planar YUV 4:2:0 unless given).
    TestVideoEncoder(int width, int height, int fps = 25, int gop = 10, int pixelFormat = -1);
    ~TestVideoEncoder();
    TestVideoEncoder(const TestVideoEncoder &) = delete;
    TestVideoEncoder &operator=(const TestVideoEncoder &) = delete;

    bool isValid() const { return m_codec != nullptr; }
    QString error() const { return m_error; }
    const AVCodecContext *context() const { return m_codec; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int fps() const { return m_fps; }

    // One picture of one colour (BT.601; video range unless the pixel format
    // is a full-range one).
    QList<Packet> encodeColour(const QColor &colour);
    // Picture `index` of a moving diagonal texture with a bright bar
    // crossing it: every picture differs everywhere, as camera pictures do.
    QList<Packet> encodeMovingPattern(int index);
    // One picture that `fill` paints into the encoder's frame.
    QList<Packet> encodePicture(const std::function<void(AVFrame *)> &fill);
    // What the encoder still holds.
    QList<Packet> flush();

    // The Y, U and V values of a colour (BT.601, video range).
    static void colourToYuv(const QColor &colour, int *y, int *u, int *v);
    // The same in full range (what "J" pixel formats hold).
    static void colourToFullRangeYuv(const QColor &colour, int *y, int *u, int *v);

private:
    QList<Packet> send(AVFrame *frame);

    int m_width;
    int m_height;
    int m_fps;
    qint64 m_nextPts = 0;
    AVCodecContext *m_codec = nullptr;
    AVFrame *m_frame = nullptr;
    QString m_error;
};
