#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QThread>

#include "video/streamclientsettings.h"
#include "video/videoframe.h"
#include "video/yuvimageconverter.h"

// One preview stream on a thread of its own: opens the URL, decodes its
// video with one decoding thread, and keeps only the newest picture for the
// GUI thread, which takes it after signalFrameReady. A stream that cannot be
// opened, or is lost (no packet, or no picture, for its time), is opened
// again after the retry interval, which doubles with every failure that
// brought no picture up to its ceiling (3 s to 60 s), until the client is
// stopped; the wait costs no CPU. Stopping aborts whatever libavformat is waiting for, so the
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

    // The newest picture not taken yet (an invalid one when there is none);
    // `image` receives it as an RGB image when the image interval had passed
    // since the last one (and is left alone otherwise).
    VideoFrame takeFrame(QImage *image = nullptr);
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
    VideoFrame m_pending;
    QImage m_pendingImage;
    // Thread-side state of the images.
    YuvImageConverter m_imageConverter;
    QElapsedTimer m_imageTimer;
};
