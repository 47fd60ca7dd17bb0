/*
 * Pushes the stored matrices and walls to their nodes and then uploads the background pictures.
 * The running thread reads the database, sends the configuration as UDP datagrams, and prepares
 * one transfer worker for each picture or wall tile. The transfers outlast that thread: their
 * workers belong to the owner's thread, which receives the results, and the last result to come in
 * emits finish(). The worker list is shared under a lock, while a pending count and a failure
 * count carry the state of the round. Tearing down needs the running thread ended before the
 * workers are stopped, as that thread adds and starts them.
 */
#include "walleditor/setnodewalldatathread.h"

#include <cstring>

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPainter>
#include <QVector>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixoutputtable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixtable.h"
#include "db/matrixwindowtable.h"
#include "db/sceneinfo.h"
#include "db/wallaudionodetable.h"
#include "db/wallaudiostatetable.h"
#include "db/wallnodetable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "db/walltable.h"
#include "db/wallwindowtable.h"
#include "db/windowinfo.h"
#include "deviceconfig/filetcpthread.h"
#include "deviceconfig/filetranscodec.h"
#include "walleditor/walltileplanner.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallpushcodec.h"

namespace {

constexpr int kMaxUploadPath = 255;

// Accepts only a real char array and not a pointer, so the field's size is still known when
// fieldText() is called.
template <std::size_t N>
QString text(const char (&field)[N])
{
    return fieldText(field);
}

// A record of zeros, so that a lookup which fills in nothing leaves status 0. The callers read
// that as sound being off and send the close command.
template <typename T>
T cleared()
{
    T record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// Stored names come from the database, which peers and project packages
// also write: a name that leaves the user data folder loads nothing.
QString pictureFile(const QString &base, const QString &rel)
{
    return safeJoin(base, rel);
}

// The file to upload for a matrix output's picture: the node stores what it
// gets under the background code as "logo.jpg" and decodes it as JPEG, so a
// picture kept in another format (older versions kept PNG) goes as a JPEG
// copy written into `folder`, transparent parts over black. Empty when the
// picture does not load or the copy cannot be written.
QString jpegForUpload(const QString &path, const QString &folder, const QString &copyName)
{
    QImageReader reader(path);
    // A JPEG goes out as it is, without being decoded here. canRead() only tells that the file
    // looks readable, so damage further inside it is not noticed at this point.
    if (reader.format() == "jpeg" && reader.canRead())
        return path;
    const QImage picture = reader.read();
    if (picture.isNull())
        return QString();
    QImage flat(picture.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and transparent parts of the picture would let them
    // show through.
    flat.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    const QString copy = folder + QLatin1Char('/') + copyName;
    // mkpath() also succeeds when the folder already exists, so later pictures pass this test as
    // well.
    if (!QDir().mkpath(folder) || !flat.save(copy, "JPG")) {
        qWarning() << "SetNodeWallDataThread: cannot write" << copy;
        return QString();
    }
    return copy;
}

} // namespace

SetNodeWallDataThread::SetNodeWallDataThread(QObject *parent)
    : QThread(parent), m_userDataDir(GlobalData::getInstance()->m_userDataDir)
{
}

SetNodeWallDataThread::~SetNodeWallDataThread()
{
    // Set before anything else, so that neither the running thread nor a late result emits
    // finish() on an object being destroyed.
    m_closing = true;
    requestInterruption();
    quit();
    // The running thread leaves at its next interruption test, so this can take as long as the
    // matrix, output or wall in hand. Only after it may the workers be stopped: before that the
    // thread could still append one or start one already deleted.
    wait();
    stopWorkers();
    m_pending = 0;
}

// Begins a round, or returns true without a new one while the last is still going. The pending
// count is tested as well because the thread ends before its uploads do; starting then would reset
// the failure count in the middle of a round.
bool SetNodeWallDataThread::startWork()
{
    if (isRunning() || m_pending.load() > 0)
        return true;
    m_failed = 0;
    // Read here, in the owner's thread, where the settings object lives.
    m_streamServerIp = UIData::getInstance()->m_streamIp;
    start(QThread::InheritPriority);
    return true;
}

void SetNodeWallDataThread::run()
{
    pushMatrixAndWallData();
    pushBackgroundPictures();
    qDebug() << "SetNodeWallDataThread finished";
}

void SetNodeWallDataThread::pushMatrixAndWallData()
{
    pushMatrices();
    pushWalls();
}

// An empty address is skipped without counting as a failure. Failures are counted per datagram, so
// one node can add many.
void SetNodeWallDataThread::sendDatagram(const QString &ip, const QByteArray &datagram)
{
    if (ip.isEmpty())
        return;
    if (!sendNodeDatagram(ip, datagram))
        ++m_failed;
}

void SetNodeWallDataThread::sendUdpJsonMessage(const QString &ip, const QJsonObject &command)
{
    sendDatagram(ip, QJsonDocument(command).toJson(QJsonDocument::Compact));
}

// Sends each matrix output its complete state: basic settings, scenes, open windows, then sound.
// The scene list is read once per matrix, but windows and sound are read per output, by its
// address. Interruption is tested only between matrices, so an output is not left half configured
// by closing.
void SetNodeWallDataThread::pushMatrices()
{
    QVector<SQLiteDB::MatrixInfo> matrices;
    SQLiteDB::MatrixTable().getAll(matrices);
    for (const SQLiteDB::MatrixInfo &matrix : qAsConst(matrices)) {
        if (isInterruptionRequested())
            return;
        QVector<SQLiteDB::MatrixOutputInfo> outputs;
        SQLiteDB::MatrixOutputTable().getList(matrix.id, outputs);
        QVector<SQLiteDB::SceneInfo> scenes;
        SQLiteDB::MatrixSceneTable().Get_SceneInfo(matrix.id, scenes);
        for (const SQLiteDB::MatrixOutputInfo &output : qAsConst(outputs)) {
            const QString ip = text(output.ip);
            if (ip.isEmpty())
                continue;
            const int protocol = output.protocol;
            sendUdpJsonMessage(ip, WallPushCodec::newMatrix());
            sendUdpJsonMessage(ip, WallPushCodec::setProtocol(protocol));
            sendUdpJsonMessage(ip, WallPushCodec::setVoAttr(0, output.width, output.height, output.hz));
            sendUdpJsonMessage(ip, WallPushCodec::setKeyLock());
            // Sent once per output and ahead of the loop, so that it does not take away the scenes
            // sent below.
            sendUdpJsonMessage(ip, WallPushCodec::clearScene());
            for (const SQLiteDB::SceneInfo &scene : qAsConst(scenes)) {
                QVector<SQLiteDB::SceneWindowInfo> windows;
                SQLiteDB::MatrixSceneWindowTable().getSceneWindows(scene.wall_id, scene.id, output.ip, windows);
                QVector<SQLiteDB::AudioStateInfo> audios;
                SQLiteDB::MatrixSceneAudioStateTable().getList(scene.id, output.ip, audios);
                // The scene itself goes first, so the windows and sounds that follow refer to a
                // scene the node has been told of.
                sendUdpJsonMessage(ip, WallPushCodec::syncScene(scene.id, text(scene.name)));
                for (const SQLiteDB::SceneWindowInfo &window : qAsConst(windows))
                    sendUdpJsonMessage(ip, WallPushCodec::syncSceneVideo(window, protocol));
                for (const SQLiteDB::AudioStateInfo &audio : qAsConst(audios))
                    sendUdpJsonMessage(ip, WallPushCodec::syncSceneAudio(audio, protocol));
            }
            QVector<SQLiteDB::WindowInfo> windows;
            SQLiteDB::MatrixWindowTable().Get_Windows(matrix.id, output.ip, windows);
            for (const SQLiteDB::WindowInfo &window : qAsConst(windows))
                sendUdpJsonMessage(ip, WallPushCodec::openWindow(window, protocol, m_streamServerIp));
            auto audio = cleared<SQLiteDB::AudioStateInfo>();
            SQLiteDB::MatrixAudioStateTable().getOne(matrix.id, output.ip, &audio);
            sendUdpJsonMessage(ip, audio.status == 1 ? WallPushCodec::openAudio(audio, m_streamServerIp)
                                                     : WallPushCodec::closeAudio());
        }
    }
}

// Sends each wall's configuration, scenes, open windows and sound. Picture nodes and audio nodes
// are kept as two address lists: windows go to the first and sound to the second, while both are
// told of the scenes. A wall that cannot be configured counts as one failure and the loop goes on
// with the next.
void SetNodeWallDataThread::pushWalls()
{
    QVector<SQLiteDB::WallInfo> walls;
    SQLiteDB::WallTable().getAll(walls);
    for (const SQLiteDB::WallInfo &wall : qAsConst(walls)) {
        if (isInterruptionRequested())
            return;
        QVector<SQLiteDB::WallNodeInfo> nodes;
        SQLiteDB::WallNodeTable().getWallNodeList(wall.id, nodes);
        QVector<SQLiteDB::WallAudioNodeInfo> audioNodes;
        SQLiteDB::WallAudioNodeTable().getList(wall.id, audioNodes);
        const WallPushCodec codec(wall, nodes, WallPushCodec::Form::Regular);
        QStringList nodeIps;
        for (const SQLiteDB::WallNodeInfo &node : qAsConst(nodes)) {
            const QString ip = text(node.ip);
            if (!ip.isEmpty())
                nodeIps << ip;
        }
        QStringList audioIps;
        for (const SQLiteDB::WallAudioNodeInfo &node : qAsConst(audioNodes)) {
            const QString ip = text(node.ip);
            if (!ip.isEmpty())
                audioIps << ip;
        }

        // A wall id without a stream group gives the nodes no wall to join:
        // nothing of this wall is sent.
        QString error;
        // With no list to fill, this call only tests whether the wall can be configured, before a
        // single datagram has gone out.
        if (!codec.configurationPush(0, 0, nullptr, &error)) {
            qWarning() << "SetNodeWallDataThread: wall" << wall.id << "not pushed:" << error;
            ++m_failed;
            continue;
        }
        for (const SQLiteDB::WallNodeInfo &node : qAsConst(nodes)) {
            const QString ip = text(node.ip);
            if (ip.isEmpty())
                continue;
            QVector<QByteArray> datagrams;
            // The datagrams depend on the node's row and column, so they are built for each node
            // and not once for the wall.
            codec.configurationPush(node.row, node.col, &datagrams);
            for (const QByteArray &datagram : qAsConst(datagrams))
                sendDatagram(ip, datagram);
        }

        QVector<SQLiteDB::SceneInfo> scenes;
        SQLiteDB::WallSceneTable().Get_SceneInfo(wall.id, scenes);
        for (const SQLiteDB::SceneInfo &scene : qAsConst(scenes)) {
            QVector<SQLiteDB::SceneWindowInfo> windows;
            SQLiteDB::WallSceneWindowTable().getSceneWindows(scene.wall_id, scene.id, windows);
            QVector<SQLiteDB::AudioStateInfo> audios;
            SQLiteDB::WallSceneAudioStateTable().getList(scene.id, scene.wall_id, audios);
            const QByteArray clear = QJsonDocument(WallPushCodec::clearScene()).toJson(QJsonDocument::Compact);
            for (const QString &ip : qAsConst(nodeIps))
                sendDatagram(ip, clear);
            for (const QString &ip : qAsConst(audioIps))
                sendDatagram(ip, clear);
            const QJsonObject sync = WallPushCodec::syncScene(scene.id, text(scene.name));
            for (const QString &ip : qAsConst(nodeIps)) {
                sendUdpJsonMessage(ip, sync);
                for (const SQLiteDB::SceneWindowInfo &window : qAsConst(windows))
                    sendUdpJsonMessage(ip, WallPushCodec::syncSceneVideo(window, wall.protocol));
            }
            for (const QString &ip : qAsConst(audioIps)) {
                sendUdpJsonMessage(ip, sync);
                for (const SQLiteDB::AudioStateInfo &audio : qAsConst(audios))
                    sendUdpJsonMessage(ip, WallPushCodec::syncSceneAudio(audio, wall.protocol));
            }
        }

        // Every node gets every window, whatever part of the wall it shows. The command is
        // therefore the same for all of them and is serialised once per window.
        QVector<SQLiteDB::WindowInfo> windows;
        SQLiteDB::WallWindowTable().Get_Windows(wall.id, windows);
        for (const SQLiteDB::WindowInfo &window : qAsConst(windows)) {
            const QByteArray open = QJsonDocument(WallPushCodec::openWindow(window, wall.protocol, m_streamServerIp))
                                        .toJson(QJsonDocument::Compact);
            for (const QString &ip : qAsConst(nodeIps))
                sendDatagram(ip, open);
        }

        auto audio = cleared<SQLiteDB::AudioStateInfo>();
        SQLiteDB::WallAudioStateTable().getOne(wall.id, &audio);
        const QByteArray audioCommand =
            QJsonDocument(audio.status == 1 ? WallPushCodec::openAudio(audio, m_streamServerIp)
                                            : WallPushCodec::closeAudio())
                .toJson(QJsonDocument::Compact);
        for (const QString &ip : qAsConst(audioIps))
            sendDatagram(ip, audioCommand);
    }
}

// Prepares the upload of one file but does not start it. Called in the running thread. A path that
// is too long counts as a failure and adds no worker, so it does not hold up finish().
void SetNodeWallDataThread::addUpload(const QString &ip, const QString &path)
{
    if (path.size() > kMaxUploadPath) {
        qWarning() << "SetNodeWallDataThread: picture path too long for an upload:" << path;
        ++m_failed;
        return;
    }
    auto *worker = new FileTcpThread;
    FileTcpTask job;
    job.code = FileTransCodec::kLogoCode;
    job.path = path;
    worker->sendFile(job);
    worker->setHost(ip, FileTransCodec::kFilePort);
    worker->setAutoFinish(1);
    // The workers end in the owner's thread, where their results are counted.
    worker->moveToThread(thread());
    // thread() above is the thread this object lives in, not the one it runs. Qt lets an object be
    // moved away only by the thread it lives in, so the move is made here by its creator. The
    // queued connection then brings the result to the owner's thread.
    connect(worker, &FileTcpThread::finish, this, &SetNodeWallDataThread::onSendFileFinish, Qt::QueuedConnection);
    // Raised before the worker can be started, so the count cannot reach zero while uploads are
    // still being added.
    ++m_pending;
    QMutexLocker lock(&m_workersLock);
    m_workers.append(worker);
}

// Plans and prepares the uploads for all matrix outputs and walls, then starts them together. Each
// picture that cannot be used adds to the failure count and is passed over, so one bad file does
// not stop the others.
void SetNodeWallDataThread::pushBackgroundPictures()
{
    const QString folder = m_userDataDir + QLatin1Char('/') + QLatin1String(kPictureFolder);
    QVector<SQLiteDB::MatrixInfo> matrices;
    SQLiteDB::MatrixTable().getAll(matrices);
    for (const SQLiteDB::MatrixInfo &matrix : qAsConst(matrices)) {
        QVector<SQLiteDB::MatrixOutputInfo> outputs;
        SQLiteDB::MatrixOutputTable().getList(matrix.id, outputs);
        for (const SQLiteDB::MatrixOutputInfo &output : qAsConst(outputs)) {
            if (isInterruptionRequested())
                return;
            const QString ip = text(output.ip);
            const QString rel = text(output.pic_path);
            if (ip.isEmpty() || rel.isEmpty())
                continue;
            // The copy's name holds the matrix id and the output's address: for matrix 3 it starts
            // with "matrix_bk_3_". Outputs with different addresses therefore do not overwrite
            // each other's copy before it is uploaded.
            const QString path = pictureFile(m_userDataDir, rel);
            // Only a picture that loads is worth a node's time.
            const QString upload =
                path.isEmpty() ? QString()
                               : jpegForUpload(path, folder, QStringLiteral("matrix_bk_%1_%2.jpg").arg(matrix.id).arg(ip));
            // Empty covers three cases alike: a path that leaves the data folder, a picture that
            // does not load, and a copy that could not be written.
            if (upload.isEmpty()) {
                qWarning() << "SetNodeWallDataThread: picture of output" << ip << "does not load:" << rel;
                ++m_failed;
                continue;
            }
            addUpload(ip, upload);
        }
    }

    QVector<SQLiteDB::WallInfo> walls;
    SQLiteDB::WallTable().getAll(walls);
    for (const SQLiteDB::WallInfo &wall : qAsConst(walls)) {
        if (isInterruptionRequested())
            return;
        const QString rel = text(wall.pic_path);
        if (rel.isEmpty())
            continue;
        if (WallPushCodec::multicastAddress(wall.id).isEmpty()) {
            // Counted once, with its datagrams.
            continue;
        }
        const QString path = pictureFile(m_userDataDir, rel);
        QImage picture;
        if (path.isEmpty() || !picture.load(path)) {
            qWarning() << "SetNodeWallDataThread: picture of wall" << wall.id << "does not load:" << rel;
            ++m_failed;
            continue;
        }
        QVector<SQLiteDB::WallNodeInfo> nodes;
        SQLiteDB::WallNodeTable().getWallNodeList(wall.id, nodes);
        QVector<WallTile> tiles;
        int skipped = 0;
        QString error;
        // A plan that fails altogether drops the wall and counts once, while nodes it merely skips
        // are counted one by one below.
        if (!WallTilePlanner::plan(wall, nodes, picture.size(), &tiles, &skipped, &error)) {
            qWarning() << "SetNodeWallDataThread:" << error;
            ++m_failed;
            continue;
        }
        m_failed += skipped;
        QVector<QPair<int, QString>> written;
        int failed = 0;
        WallTilePlanner::saveTiles(picture, wall.id, tiles, folder, &written, &failed);
        // If the plan skips 1 and gives 3 tiles, and one of those cannot be saved, the failure
        // count grows by 2 and two uploads are added.
        m_failed += failed;
        for (const auto &file : qAsConst(written))
            addUpload(tiles.at(file.first).ip, file.second);
    }

    // Started only now: every upload is counted before the first can end,
    // so finish() cannot come while pictures are still being planned.
    QList<FileTcpThread *> workers;
    {
        // The list is copied under the lock and walked without it. Once the first worker runs, its
        // result can remove it from m_workers in the owner's thread during the loop below.
        QMutexLocker lock(&m_workersLock);
        workers = m_workers;
    }
    if (workers.isEmpty()) {
        // With nothing to upload no result will ever come, so the round is ended here. This
        // finish() is emitted from the running thread, unlike the one in onSendFileFinish().
        if (!m_closing)
            emit finish();
        return;
    }
    for (FileTcpThread *worker : qAsConst(workers))
        worker->startWork();
}

// Takes one upload's result, in the owner's thread. Removing the worker from the list makes this
// slot its owner, so stopWorkers() will not meet it again.
void SetNodeWallDataThread::onSendFileFinish(bool success)
{
    auto *worker = qobject_cast<FileTcpThread *>(sender());
    {
        QMutexLocker lock(&m_workersLock);
        // A worker reports once per job and once more when it ends: only its
        // first report counts.
        if (!worker || !m_workers.removeOne(worker))
            return;
    }
    qDebug() << "SetNodeWallDataThread::onSendFileFinish " << m_pending.load();
    // Cut off before stopping, so that the report a worker makes when it ends no longer comes
    // here.
    disconnect(worker, nullptr, this, nullptr);
    if (!success)
        ++m_failed;
    worker->StopThread();
    // Deleted later and not at once, since this slot is handling the worker's own signal.
    worker->deleteLater();
    // The count goes down last, when a failure has already been added, so the failure count is
    // complete when finish() goes out. With 3 uploads it falls to 2, 1 and 0, and only the third
    // result emits.
    if (--m_pending == 0 && !m_closing)
        emit finish();
}

// Stops and deletes the workers whose result has not been handled. For use in the owner's thread
// once the running thread has ended.
void SetNodeWallDataThread::stopWorkers()
{
    QList<FileTcpThread *> workers;
    {
        QMutexLocker lock(&m_workersLock);
        // Swapping empties the shared list under the lock, and the slower stopping then runs
        // without holding it.
        workers.swap(m_workers);
    }
    for (FileTcpThread *worker : qAsConst(workers)) {
        disconnect(worker, nullptr, this, nullptr);
        worker->StopThread();
        delete worker;
    }
}
