#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The process-wide supervisor of pushed file streams ("stcpm" URLs, played by
// a stream-forwarding server). It can ask the server to play a stream again
// from its start, and it follows the pushed stream of the window selected
// last on one wall, until that window or the wall is cleared. What the
// server would report about the stream is not known, so nothing is queried:
// the manager records which wall and URL it follows.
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

signals:
    // The followed pushed stream was forgotten.
    void signalClearStreamInfo();

private:
    PushStreamManager() = default;
    bool follows(int wallId, int wallType) const { return wallId == m_wallId && wallType == m_wallType; }

    int m_wallId = -1;
    int m_wallType = -1;
    QString m_url;
};
