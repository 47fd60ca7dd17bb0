#pragma once

#include <atomic>

#include <QObject>
#include <QString>

// The database-file worker of one peer (TCP port 6100): one exchange per
// doWork, in its own thread. Mode 0 sends the local database, 1 fetches the
// peer's, 2 fetches it only when the peer's is newer. The exchange itself
// is not built yet: every one ends at once as failed before the transfer
// (result 1), and nothing is connected to or written.
class SyncFileWork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFilePort = 6100;
    // Result codes of an exchange.
    static constexpr int kDone = 0;
    static constexpr int kFailedBeforeTransfer = 1;

    SyncFileWork(const QString &dbPath, const QString &tempDbPath);

    void setAddress(const QString &ip);
    QString address() const { return m_ip; }
    void stop() { m_running = false; }

public slots:
    void doWork(int mode);

signals:
    // Mode 0's result, and modes 1 and 2's.
    void signalSendWorkState(int result);
    void signalRecvWorkState(int result);

private:
    QString m_ip;
    QString m_dbPath;
    QString m_tempDbPath;
    std::atomic<bool> m_running{false};
};
