#pragma once

#include <QImage>
#include <QWidget>

#include "video/videoframe.h"
#include "video/videosink.h"
#include "video/yuvimageconverter.h"

class QTimer;

// The video widget of a window or preview: paints the newest I420 picture
// scaled to its whole area, as the stream client scaled it for the widget's
// size, or scaled here when it comes at another size. Until the first picture after resetSignalState
// it waits (black); when no picture comes within the no-signal time-out it
// shows the no-input picture of UIData, and while its stream could not be
// opened or was lost, the offline picture; both emit nosignal(true), and the
// next picture nosignal(false).
//
// In display mode 1 (the preview of a window on a wall) it shows only one
// picture in two while more stream clients run than the "max_window_video_num"
// setting allows, to spare the machine when many windows preview at once.
class WinVideoWidget : public QWidget, public VideoSink
{
    Q_OBJECT
public:
    enum SignalState { Waiting, Showing, NoSignal, Offline };

    static constexpr int kDefaultNoSignalTimeoutMs = 5000;

    explicit WinVideoWidget(QWidget *parent = nullptr);
    ~WinVideoWidget() override;

    // The expected size of the pictures setYuvData copies.
    void setFrameSize(int width, int height);
    QSize frameSize() const { return QSize(m_frameWidth, m_frameHeight); }
    // Back to waiting, the no-signal time-out restarted, repainted.
    void resetSignalState();
    // One raw I420 picture of the expected size; any other length is ignored.
    void setYuvData(const char *data, int length);

    void setDisplayMode(int mode) { m_displayMode = mode; }
    int displayMode() const { return m_displayMode; }
    void setNoSignalTimeout(int ms);
    SignalState signalState() const { return m_state; }
    // What is painted now: the newest picture, a placeholder, or none.
    VideoFrame currentFrame() const { return m_frame; }

    // VideoSink
    void showVideoFrame(const VideoFrame &frame) override;
    void showVideoPicture(const VideoFrame &frame, const QImage &scaled) override;
    void setStreamState(int state) override;
    // Its size while it is visible.
    QSize pictureSize() const override;

signals:
    void nosignal(bool noSignal);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // False when the picture is thinned out.
    bool acceptFrame(const VideoFrame &frame);
    bool thinnedOut();
    void showPlaceholder(SignalState state);
    void reportNoSignal(bool noSignal);

    int m_displayMode = 0;
    int m_frameWidth = 256;
    int m_frameHeight = 144;
    SignalState m_state = Waiting;
    bool m_noSignalReported = false;
    QTimer *m_noSignalTimer;
    // What is painted: the newest picture or a placeholder.
    VideoFrame m_frame;
    quint64 m_frameSerial = 0;
    quint64 m_thinningCounter = 0;
    // The picture at the widget's size (the stream client's or converted
    // here), and for which picture.
    YuvImageConverter m_converter;
    QImage m_image;
    quint64 m_imageSerial = 0;
};
