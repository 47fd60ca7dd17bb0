#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include "net/tcpclient.h"

// The sending side of a project transfer: a thread that packs one part of
// the local project into a package file (ProjectPackageBuilder) in a private
// temporary folder, connects to another installation's receiving server and
// streams the file in 32 768-byte blocks. Everything that can refuse the
// package is checked before connecting; the files are then copied into the
// package by a second thread while its first part goes out. Progress and errors arrive as text
// lines (occurrError), each run ends with serverFinish. stop() ends a run
// within about a second, also in the middle of a transfer.
class ProjectPackageBuilder;

class UploadServer : public QThread
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kSendBlock = 0x8000;
    // The receiver taking nothing for this long ends the transfer.
    static constexpr int kSendWaitMs = 500;
    static constexpr int kWaitSliceMs = 50;

    explicit UploadServer(QObject *parent = nullptr);
    ~UploadServer() override;

    void setUploadInfo(const QString &path, int type);
    // Ignored while a run is under way.
    void startUpload(const QString &host, int port);
    // Ends the run under way and returns once the worker is idle.
    void stop();
    bool isBusy() const { return m_busy; }

    // Where the main database lies (snapshotted when packed); GlobalData's
    // path unless set.
    void setDatabasePath(const QString &path);
    // The package file of a type in the private folder ("db.bin",
    // "config.bin", "picture.bin", "all.bin"); empty for other types.
    QString packagePathFor(int type) const;

signals:
    void occurrError(const QString &strErr);
    void serverFinish();
    // Bytes of the package sent so far, of `total`.
    void signalProgress(qint64 sent, qint64 total);

protected:
    void run() override;

private:
    enum class SendResult { Sent, TimedOut, Failed, Stopped };

    // How far the packer has written the package file.
    struct Progress
    {
        std::mutex mutex;
        std::condition_variable changed;
        qint64 written = 0;
        bool done = false;
    };

    bool packFiles(ProjectPackageBuilder &builder);
    void packingFailed(const ProjectPackageBuilder &builder, int result);
    SendResult sendBlock(const char *data, int length);
    void sendPackage(qint64 total, Progress &progress);
    void line(const QString &text);

    TcpClient m_client;
    QTemporaryDir m_folder;
    std::atomic<bool> m_running{false};
    // Cleared to stop the packer (a stop, or a transfer that failed).
    std::atomic<bool> m_packing{false};
    std::atomic<bool> m_busy{false};
    QString m_host;
    int m_port = 0;
    QString m_packagePath;
    QString m_sourcePath;
    QString m_dbPath;
    int m_type = 0;
};
