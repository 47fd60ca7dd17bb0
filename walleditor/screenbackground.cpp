/*
 * Holds the picture shown behind the wall and runs the upload of its per-node pieces. A stored
 * client file name is resolved under the user's data folder and the loaded image is kept for the
 * canvas to show. For an upload, setCutJob ties a job's finish signal to the canvas, piecesReady
 * takes the list of piece files and queues their bytes on the canvas's upload client, and
 * uploadResult counts the answers. Once none is outstanding, finishUpload emits one success or
 * failure signal on the canvas.
 */
#include "walleditor/screenbackground.h"

#include <cstring>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QPair>
#include <QVector>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "app/utf8text.h"
#include "overlays/screenbgimgclientmanager.h"
#include "walleditor/screen.h"

ScreenBackground::ScreenBackground(Screen &screen) : m_screen(screen) {}

ScreenBackground::~ScreenBackground()
{
    delete m_cutJob;
}

void ScreenBackground::load()
{
    const SQLiteDB::WallInfo &wall = m_screen.m_wallInfo;
    // pic_path decides whether the wall has a picture, although the file that is read is named by
    // client_pic_path.
    if (!wall.pic_path[0])
        return;
    const QString name = fieldText(wall.client_pic_path);
    const QString path = safeJoin(GlobalData::getInstance()->m_userDataDir, name);
    if (path.isEmpty()) {
        qWarning() << "wall" << m_screen.m_wallID << "background refused: its file name leaves the data folder:"
                   << name;
        return;
    }
    m_image.load(path);
    m_path = path;
    m_screen.update();
}

void ScreenBackground::set(const QString &picPath, const QString &clientPicPath)
{
    SQLiteDB::WallInfo &wall = m_screen.m_wallInfo;
    copyUtf8Field(wall.pic_path, picPath);
    copyUtf8Field(wall.client_pic_path, clientPicPath);
    // The old picture goes first, so a refused or unreadable file leaves no picture instead of the
    // previous one.
    m_image = QImage();
    m_path.clear();
    // Built from the field after the copy, so load will later find the same file from the same
    // record.
    const QString path = safeJoin(GlobalData::getInstance()->m_userDataDir, fieldText(wall.client_pic_path));
    if (path.isEmpty())
        qWarning() << "wall" << m_screen.m_wallID << "background refused: its file name leaves the data folder:"
                   << clientPicPath;
    else if (!m_image.load(path))
        qWarning() << "wall" << m_screen.m_wallID << "background not loaded:" << path;
    m_path = path;
    m_screen.update();
}

void ScreenBackground::clear()
{
    SQLiteDB::WallInfo &wall = m_screen.m_wallInfo;
    if (!wall.pic_path[0])
        return;
    std::memset(wall.pic_path, 0, sizeof wall.pic_path);
    std::memset(wall.client_pic_path, 0, sizeof wall.client_pic_path);
    // Noted before the image is reset, so the canvas repaints only if a picture was held.
    const bool shown = !m_image.isNull();
    m_image = QImage();
    m_path.clear();
    if (shown)
        m_screen.update();
}

void ScreenBackground::dropCutJob()
{
    // m_cutJob must not be null, and the caller must overwrite it afterwards. The disconnect keeps
    // a late finish from reaching the canvas; deletion is deferred because the job may still be
    // emitting the signal that led here.
    QObject::disconnect(m_cutJob, nullptr, &m_screen, nullptr);
    m_cutJob->deleteLater();
}

void ScreenBackground::setCutJob(QObject *job)
{
    // Without this check, setting the same job twice would schedule it for deletion and then keep
    // it.
    if (job == m_cutJob)
        return;
    if (m_cutJob)
        dropCutJob();
    m_cutJob = job;
    // The job's class lives above this folder: it is known by its signal.
    if (job)
        QObject::connect(job, SIGNAL(finish(QList<QString>)), &m_screen, SLOT(onProcessImageFinish(QList<QString>)));
}

void ScreenBackground::piecesReady(const QList<QString> &jpgList)
{
    const QVector<SQLiteDB::WallNodeInfo> &nodes = m_screen.m_wallNodeList;
    QStringList handed;
    m_missing.clear();
    QVector<QPair<QString, QByteArray>> uploads;
    // An empty list means the cut failed: each node counts as missing, nothing is handed out, and
    // the result is reported at the end of this call.
    if (jpgList.isEmpty()) {
        qWarning() << "set bg image scaled erro";
        for (const SQLiteDB::WallNodeInfo &node : nodes)
            m_missing << fieldText(node.ip);
    } else {
        qDebug() << "set bg image scaled ok!!!!";
        qDebug() << "m_wallNodeList:" << nodes.size();
        const int cols = m_screen.m_geometry.cols();
        for (const SQLiteDB::WallNodeInfo &node : nodes) {
            // Pieces are ordered row by row: with 4 columns, the node at row 1, column 2 takes
            // piece 1 * 4 + 2 = 6.
            const int index = node.row * cols + node.col;
            qDebug() << "index" << index << jpgList.size();
            // A node past the pieces gets none: the cut chose so.
            if (index < 0 || index >= jpgList.size())
                continue;
            const QString ip = fieldText(node.ip);
            QFile file(jpgList.at(index));
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning() << "wall" << m_screen.m_wallID << "background piece not read:" << file.fileName();
                m_missing << ip;
                continue;
            }
            // The bytes are read into memory here because the piece files are deleted right after
            // the loop.
            uploads.append({ip, file.readAll()});
        }
        for (const QString &path : jpgList)
            QFile::remove(path);
        m_screen.update();
    }
    // Counted before the first upload starts, so no answer comes too early.
    for (const auto &upload : qAsConst(uploads))
        handed << upload.first;
    m_uploads.start(handed);
    for (const auto &upload : qAsConst(uploads))
        m_screen.m_bgImgClientManager->addTask(&m_screen, upload.first, upload.second.constData(),
                                               upload.second.size());

    if (m_cutJob) {
        dropCutJob();
        m_cutJob = nullptr;
    }
    // With nothing handed out no answer will ever come, so the result has to be reported from
    // here.
    if (handed.isEmpty())
        finishUpload();
}

void ScreenBackground::uploadResult(const QString &ip, int error)
{
    qDebug() << "set bg image" << ip << error;
    if (m_uploads.result(ip, error == ScreenBGImgClientManager::kUploaded) == BackgroundUploadTracker::Finished)
        finishUpload();
}

void ScreenBackground::finishUpload()
{
    // Nodes that got no readable piece and nodes whose upload failed are reported as one list.
    const QStringList failed = m_missing + m_uploads.failed();
    m_missing.clear();
    if (failed.isEmpty())
        emit m_screen.signalBackImageSetOK();
    else
        emit m_screen.signalBackImageSetFailed(failed);
}
