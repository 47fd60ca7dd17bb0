#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "walleditor/backgrounduploadtracker.h"

class QObject;
class Screen;

// The canvas's background picture: the one it shows (from the user's data
// folder only), and the wall's copy cut into one piece per node and
// uploaded, reported once every node has answered. Owned by the canvas.
// GUI thread.
class ScreenBackground
{
public:
    explicit ScreenBackground(Screen &screen);
    ~ScreenBackground();

    const QImage &image() const { return m_image; }
    QString path() const { return m_path; }

    // The wall's stored picture, when it has one.
    void load();
    void set(const QString &picPath, const QString &clientPicPath);
    void clear();
    void setCutJob(QObject *job);
    void piecesReady(const QList<QString> &jpgList);
    void uploadResult(const QString &ip, int error);

private:
    void dropCutJob();
    void finishUpload();

    Screen &m_screen;
    QImage m_image;
    QString m_path;
    // The job that cuts a background picture into per-node files, the nodes
    // whose upload has not answered yet, and those that got no file.
    QObject *m_cutJob = nullptr;
    BackgroundUploadTracker m_uploads;
    QStringList m_missing;
};
