#pragma once

#include <atomic>

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

class FileTcpThread;

// Pushes the whole stored configuration of every matrix and every splicing
// wall to the nodes that carry them, on a thread of its own: the wall or
// matrix itself, its protocol, stream delay and key lock, its scenes, open
// windows and audio, each as one JSON datagram to UDP 6004 of the node; then
// each node's piece of its background picture, uploaded over TCP 9720 by one
// FileTcpThread per picture. finish() comes once per startWork, after the
// datagrams and the last upload; failedCount() then tells how much could
// not be pushed (a refused upload, an unloadable picture, a wall without a
// pixel size or stream group, a node address that takes no datagram).
class SetNodeWallDataThread : public QThread
{
    Q_OBJECT
public:
    static constexpr const char *kPictureFolder = "bk";

    explicit SetNodeWallDataThread(QObject *parent = nullptr);
    // A push still running is ended without finish(): the owner is going.
    ~SetNodeWallDataThread() override;

    // Starts a push of everything (again, after an earlier one finished);
    // nothing while one runs. Always true.
    bool startWork();

    // After finish(): the parts of the last push that were skipped or failed.
    int failedCount() const { return m_failed.load(); }
    // After finish(): everything of the last push went out.
    bool pushed() const { return m_failed.load() == 0; }
    // Uploads started and not yet ended.
    int pendingUploads() const { return m_pending.load(); }

signals:
    void finish();

protected:
    void run() override;

private slots:
    void onSendFileFinish(bool success);

private:
    void pushMatrixAndWallData();
    void pushMatrices();
    void pushWalls();
    void pushBackgroundPictures();
    void sendUdpJsonMessage(const QString &ip, const QJsonObject &command);
    void sendDatagram(const QString &ip, const QByteArray &datagram);
    void addUpload(const QString &ip, const QString &path);
    void stopWorkers();

    QString m_userDataDir;
    QString m_streamServerIp;
    QMutex m_workersLock;
    QList<FileTcpThread *> m_workers;
    std::atomic<int> m_pending{0};
    std::atomic<int> m_failed{0};
    // Set by the destructor: uploads that end now report nothing.
    std::atomic<bool> m_closing{false};
};
