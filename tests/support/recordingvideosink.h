#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

#include "tests/support/testvideoencoder.h"
#include "video/videoframe.h"
#include "video/videosink.h"

// A receiver of preview streams for tests: counts the pictures, keeps the
// last one (and the last scaled one, at `wantedSize` when set) and every
// state it was told.
class RecordingVideoSink : public VideoSink
{
public:
    void showVideoFrame(const VideoFrame &frame) override
    {
        ++frames;
        last = frame;
    }
    void showVideoPicture(const VideoFrame &frame, const QImage &scaled) override
    {
        showVideoFrame(frame);
        if (!scaled.isNull()) {
            ++scaledPictures;
            lastScaled = scaled;
        }
    }
    QSize pictureSize() const override { return wantedSize; }
    void setStreamState(int state) override { states.append(state); }

    int lastState() const { return states.isEmpty() ? -1 : states.last(); }
    // Whether the centre of the last picture has that colour (Y, U and V
    // within `tolerance`).
    bool showsColour(const QColor &colour, int tolerance = 12) const
    {
        if (!last.isValid())
            return false;
        int y = 0;
        int u = 0;
        int v = 0;
        TestVideoEncoder::colourToYuv(colour, &y, &u, &v);
        const int cx = last.width / 2;
        const int cy = last.height / 2;
        return qAbs(last.sample(0, cx, cy) - y) <= tolerance && qAbs(last.sample(1, cx / 2, cy / 2) - u) <= tolerance
            && qAbs(last.sample(2, cx / 2, cy / 2) - v) <= tolerance;
    }

    int frames = 0;
    VideoFrame last;
    QSize wantedSize;
    int scaledPictures = 0;
    QImage lastScaled;
    QList<int> states;
};
