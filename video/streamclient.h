#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QThread>
#include <QVector>

#include "video/streamclientsettings.h"
#include "video/videoframe.h"
#include "video/yuvimageconverter.h"

// One preview stream on a thread of its own: opens the URL, decodes its
// video with one decoding thread, and keeps only the newest picture for the
// GUI thread, which takes it after signalFrameReady. A second thread of the
// client scales each picture to the sizes its receivers paint at while the
// next one decodes, so the GUI thread of a wall of many windows only paints.
// Pictures wait for the scaling thread in a short queue, and a scaled picture
// for the GUI thread to take the one before, so that a thread the system kept
// from running for a moment catches up (scaling and painting take a fraction
// of the time decoding does) instead of losing the pictures decoded
// meanwhile; past the queue, the oldest go.
// A stream that cannot be opened, or is lost (no packet, or no picture, for
// its time), is opened again after the retry interval, which doubles with
// every failure that brought no picture up to its ceiling (3 s to 60 s),
// until the client is stopped; the wait costs no CPU. Stopping aborts
// whatever libavformat is waiting for, so the
// thread ends within a fraction of a second.
class StreamClient : public QThread
{
    Q_OBJECT
public:
    StreamClient(const QString &url, const StreamClientSettings &settings, QObject *parent = nullptr);
    // Plays bytes held in memory once through the same path, as fast as they
    // decode, then ends (signalInputEnded); used by benchmarks.
    StreamClient(const QByteArray &memoryInput, const StreamClientSettings &settings, QObject *parent = nullptr);
    // Stops and waits for the thread.
    ~StreamClient() override;

    // From any thread; returns at once.
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }
    // From any thread. While paused the stream is not read (the connection
    // stays open) and no picture is published.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused.load(); }

    // From any thread: the sizes pictures are scaled to from now on.
    void setImageSizes(const QVector<QSize> &sizes);
    // The newest picture not taken yet (an invalid one when there is none);
    // `image` receives it as an RGB image when the image interval had passed
    // since the last one (and is left alone otherwise); `scaled`, the picture
    // at each size asked for when it was scaled.
    VideoFrame takeFrame(QImage *image = nullptr, QVector<QImage> *scaled = nullptr);
    // Pictures decoded so far.
    qint64 decodedFrames() const { return m_decoded.load(); }

signals:
    // A picture waits; not emitted again until it is taken.
    void signalFrameReady();
    // A VideoStreamState.
    void signalStateChanged(int state);
    void signalInputEnded();

protected:
    void run() override;

private:
    static int interruptCallback(void *opaque);
    void setDeadline(int ms);
    // True when the stream gave at least one picture.
    bool playOnce(StreamDecoder &decoder);
    void publish(const VideoFrame &frame);
    void scaleLoop();
    void deliver(const VideoFrame &frame, const QImage &image, const QVector<QImage> &scaled);
    // Lets the scaling thread hand on the picture it holds, then ends it.
    void stopScaling();
    // False when stopped meanwhile.
    bool pause(int ms);
    // Waits while paused; false when stopped meanwhile.
    bool waitWhilePaused();
    QString logName() const;

    const QString m_url;
    const QByteArray m_memoryInput;
    const bool m_fromMemory;
    const StreamClientSettings m_settings;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    // Monotonic milliseconds after which blocking I/O is aborted; 0: none.
    std::atomic<qint64> m_deadline{0};
    std::atomic<qint64> m_decoded{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // The picture handed on was taken (or the client stops).
    std::condition_variable m_takenWake;
    // How long the scaling thread waits for the GUI thread to take the
    // picture before: about one picture of a live stream.
    static constexpr int kHandOnWaitMs = 40;
    VideoFrame m_pending;
    QImage m_pendingImage;
    QVector<QImage> m_pendingScaled;
    // The scaling thread's own.
    YuvImageConverter m_imageConverter;
    QElapsedTimer m_imageTimer;
    // Between the decoding thread and the scaling thread. Each picture waiting
    // holds one of the decoder's buffers, which its pool keeps once made.
    static constexpr int kMaxScaleBacklog = 4;
    std::mutex m_scaleMutex;
    std::condition_variable m_scaleWake;
    std::deque<VideoFrame> m_toScale;
    QVector<QSize> m_imageSizes;
    bool m_scalingStopped = false;
    std::thread m_scaler;
    // The scaling thread's own.
    std::vector<std::pair<QSize, std::unique_ptr<YuvImageConverter>>> m_scalers;
};
