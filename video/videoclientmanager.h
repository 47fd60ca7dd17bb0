#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include "video/streamclientsettings.h"
#include "video/videoframe.h"

class StreamClient;
class VideoSink;

// The process-wide manager of preview streams (GUI thread). A stream is
// keyed by source id, "_" and stream number; the first receiver subscribed
// to a key starts one stream client for it, later receivers share it, and the
// last one to leave stops it. Each picture goes to every receiver of its
// stream, which keeps only the newest, together with the picture scaled to
// the receiver's size on the client's threads. URLs that StreamUrlPolicy refuses are
// never opened: their receivers are told the stream is offline.
//
// The stream-forwarding server's relay and the devices' own preview port are
// not spoken: every source is opened at the URL given.
class VideoClientManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run. Stops every client when
    // the application quits.
    static VideoClientManager *getInstance();

    // `type` and `viaServer` (the source's type and stream-server flag) are
    // only logged. `ip` is the host signalGotDecodeImage names (the URL's host
    // when empty). Subscribing a receiver twice is harmless.
    void subscribe(VideoSink *sink, const QString &ip, const QString &id, int type, const QString &url, int stream,
                   int viaServer);
    // A key or receiver the manager does not hold is ignored.
    void unsubscribe(VideoSink *sink, const QString &ip, const QString &id, int type, int stream, int viaServer);

    static QString streamKey(const QString &id, int stream);

    // Streams with a running client (refused URLs do not count).
    int clientCount() const;
    // Client threads not ended yet, stopping ones included.
    int runningThreadCount() const;
    int sinkCount(const QString &key) const;

    // True pauses reading and delivery of every running stream; false
    // resumes every stream the pause held. Streams started during a pause
    // run (a full-page preview opened over the page plays while the list's
    // tiles are paused).
    void setPause(bool pause);
    int pausedCount() const;

    // Stops every client and waits up to timeoutMs for their threads; true
    // when all ended. The manager can be used again afterwards.
    bool shutdown(int timeoutMs = kShutdownTimeoutMs);

    // For clients started from now on.
    void setClientSettings(const StreamClientSettings &settings) { m_settings = settings; }
    StreamClientSettings clientSettings() const { return m_settings; }

    // Called by a receiver that goes away; does not create the manager.
    static void sinkDestroyed(VideoSink *sink);
    // Called by a receiver whose pictureSize() changed; does not create the
    // manager.
    static void sinkResized(VideoSink *sink);

    static constexpr int kShutdownTimeoutMs = 2000;

signals:
    // `host`: the source's IP as subscribed; the picture at its own size. At
    // a stream's first picture, then at most once per image interval of the
    // client settings (1 s).
    void signalGotDecodeImage(const QString &host, const QImage &image);

private:
    struct Stream
    {
        StreamClient *client = nullptr;
        quint64 serial = 0;
        QList<VideoSink *> sinks;
        QString host;
        int state = 0;
        bool paused = false;
        VideoFrame last;
    };

    VideoClientManager();
    void startClient(const QString &key, Stream &stream, const QString &url);
    void stopClient(Stream &stream);
    void removeSink(VideoSink *sink);
    // Tells the stream's client the sizes its receivers paint at.
    void updateImageSizes(Stream &stream);
    QString keyOfSerial(quint64 serial) const;
    void slotFrameReady(quint64 serial);
    void slotStateChanged(quint64 serial, int state);

    QHash<QString, Stream> m_streams;
    QHash<quint64, QString> m_keyBySerial;
    // Stopped clients whose threads have not ended yet, by serial.
    QHash<quint64, StreamClient *> m_stopping;
    StreamClientSettings m_settings;
    quint64 m_nextSerial = 1;
};
