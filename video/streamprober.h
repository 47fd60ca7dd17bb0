#pragma once

#include <atomic>

#include <QString>
#include <QThread>

// Reads a stream's picture size and frame rate on a thread of its own, so
// that the dialog asking for it keeps answering: libavformat opens the
// address (only the network protocols a preview may open; RTSP over TCP)
// and reads until it knows the first video stream, within a deadline.
// The frame rate is at most 60, 25 when the stream does not say.
class StreamProber : public QThread
{
    Q_OBJECT
public:
    explicit StreamProber(QObject *parent = nullptr);
    // Stops a probe that still runs and waits for it.
    ~StreamProber() override;

    // False while a probe runs.
    bool probe(const QString &url, int deadlineMs = 8000);

signals:
    void signalProbed(const QString &url, bool ok, int width, int height, int fps);

protected:
    void run() override;

private:
    static int interrupted(void *opaque);

    QString m_url;
    int m_deadlineMs = 8000;
    qint64 m_deadline = 0;
    std::atomic_bool m_stop{false};
};
