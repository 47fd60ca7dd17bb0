#pragma once

#include <QImage>
#include <QSize>

struct VideoFrame;

// The state of a stream as its receivers see it.
enum VideoStreamState {
    // Being opened (also again, after it was lost).
    StreamOpening = 0,
    // Opened: pictures may come.
    StreamPlaying = 1,
    // Not opened, refused or lost; it is tried again while subscribed.
    StreamOffline = 2,
};

// A receiver of one or more preview streams (the video widget). The video
// client manager calls it on the GUI thread only. A receiver that goes away
// is dropped from every stream it was subscribed to.
class VideoSink
{
public:
    VideoSink() = default;
    VideoSink(const VideoSink &) = delete;
    VideoSink &operator=(const VideoSink &) = delete;
    virtual ~VideoSink();

    // The newest picture of a stream it is subscribed to.
    virtual void showVideoFrame(const VideoFrame &frame) = 0;
    // The same with the picture already scaled to pictureSize() as an RGB32
    // image, on the stream client's threads; a null image when none was made
    // at that size (yet).
    virtual void showVideoPicture(const VideoFrame &frame, const QImage &scaled)
    {
        Q_UNUSED(scaled)
        showVideoFrame(frame);
    }
    // The size the receiver paints pictures at (empty: none wanted). A
    // receiver whose size changes tells VideoClientManager::sinkResized.
    virtual QSize pictureSize() const { return QSize(); }
    // A VideoStreamState.
    virtual void setStreamState(int state) = 0;
};
