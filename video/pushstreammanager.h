#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QUdpSocket;

// The process-wide supervisor of pushed file streams ("stcpm" URLs, played by
// a stream-forwarding server). It can ask the server to play a stream again
// from its start, and it follows the pushed stream of the window selected
// last on one wall, until that window or the wall is cleared: the server is
// asked what it plays ("getstreaminfo"), and its answer is passed on.
class PushStreamManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static PushStreamManager *getInstance();

    // For "stcpm://<IPv4>:<port>/...": one datagram
    // {"cmd":"seekstream","time":0,"url":<url>} to that address; no reply is
    // awaited. Other URLs, and those without a port, send nothing.
    void seekStream(const QString &url);
    static QByteArray buildSeekCommand(const QString &url);
    static QByteArray buildSeekCommand(const QString &url, int seconds);
    static QByteArray buildInfoQuery(const QString &url);

    // A server's answer to "getstreaminfo", read from untrusted bytes.
    struct StreamInfo
    {
        QString url;
        int status = 0;
        int totalSeconds = 0; // "totaltime" in microseconds, rounded up
        int time = 0;
    };
    // False for anything but a JSON object whose "cmd" is "getstreaminfo"
    // with a text "url"; lengths beyond an int's range of seconds are capped.
    static bool parseStreamInfoReply(const QByteArray &datagram, StreamInfo *info);

    // Asks the server of an "stcpm" URL about its stream shortly; any other
    // URL is answered at once with (url, 0, 0, 0).
    void requestStreamInfo(const QString &url);
    // The URL asked about last (empty: none).
    QString queriedUrl() const { return m_url; }
    // Where the answers are awaited (for tests).
    quint16 localPort() const;

    // The wall a control-panel page made current: followed from now on, with
    // the URL (empty: no stream yet).
    void setCurrentWall(int wallType, int wallId, const QString &url);

    // What the manager follows (wall id -1: none; an empty URL: no stream).
    int followedWallId() const { return m_wallId; }
    int followedWallType() const { return m_wallType; }
    QString followedUrl() const { return m_url; }

public slots:
    // A window of a wall was selected: that wall is followed from now on, with
    // the window's URL when it is a pushed stream, else with none.
    void onGetStreamInfo(int wall_id, int wall_type, int win_id, const QString &url);
    // The window showing the followed pushed stream was closed or switched.
    void onCloseStreamInfo(int wall_id, int wall_type, int win_id, const QString &url);
    // The followed wall was cleared.
    void onClearStreamInfo(int wall_id, int wall_type);
    // Sends the query that a request or a selection scheduled.
    void onTimeOut();
    // A datagram on the manager's socket; only an answer from the queried
    // server about the queried URL is passed on.
    void onReturnData(const QString &ip, const QByteArray &data);

signals:
    // The followed pushed stream was forgotten.
    void signalClearStreamInfo();
    // What the server said about the queried stream (status non-zero:
    // playing; length and position in seconds).
    void signalGetStreamInfo(const QString &url, int status, int totalSeconds, int time);

private:
    PushStreamManager();
    void readPending();
    void schedule(const QString &url, int delayMs);
    bool follows(int wallId, int wallType) const { return wallId == m_wallId && wallType == m_wallType; }

    int m_wallId = -1;
    int m_wallType = -1;
    QString m_url;
    QString m_queriedHost;
    QTimer m_timer;
    QUdpSocket *m_socket = nullptr;
};
