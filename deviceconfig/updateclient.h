#pragma once

#include <atomic>
#include <memory>

#include <QString>
#include <QThread>

class QFile;
class TcpClient;
struct FirmwareImageInfo;

// Uploads one firmware image to one device over TCP (port 9716) in a thread
// of its own: version query, start message, then the image module by module
// in 10240-byte segments, each acknowledged before the next goes out.
// Progress (each time the percentage moves, counted against the head and
// modules; 100 once the last segment is acknowledged) and the outcome arrive
// as updateResultSignal, queued to the creator.
//
// Ends within a wait slice when stopped or deleted, also when the device has
// stalled; a stopped upload makes no further report.
class UpdateClient : public QThread
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kVersionReplyMs = 500;
    static constexpr int kStartReplyV1Ms = 500;
    // How long a device may stay silent (format 2 start reply, acknowledgement,
    // room to send) before the upload gives up with ReplyTimeout.
    static constexpr int kDefaultReplyLimitMs = 60000;
    static constexpr int kSilenceLogMs = 5000;

    explicit UpdateClient(QObject *parent = nullptr);
    ~UpdateClient() override;

    void setHost(const QString &ip, int port);
    void setFilePath(const QString &path);
    void setReplyLimitMs(int ms) { m_replyLimitMs = ms; }
    // Starts the upload unless one is running; returns 0.
    int startWork();
    bool isWorking() const { return m_working; }
    // Asks a running upload to end; returns at once.
    void stop();

    // Whether the file is a complete image of either format; checked before
    // any client connects.
    static bool checkImageFile(const QString &path);

signals:
    void updateResultSignal(void *updateClientPtr, int errorCode, uint pos);

protected:
    void run() override;

private:
    void upload();
    void sendImage(int format);
    void report(int code, uint pos);
    uint percent() const;
    bool stopRequested() const;

    std::unique_ptr<TcpClient> m_client;
    QString m_host;
    int m_port = 0;
    QString m_path;
    QString m_localAddress;
    std::atomic<bool> m_working{false};
    std::atomic<int> m_replyLimitMs{kDefaultReplyLimitMs};
    qint64 m_imageSize = 0;
    qint64 m_allReadSize = 0;
};
