#pragma once

#include <atomic>

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

// Goes through the management nodes named by the "manager_ip" setting and
// reports for each whether its command port answers. The data exchange itself
// belongs to the peer synchronisation channel; this thread only tells which
// nodes can be reached.
class GetNodeDataThread : public QThread
{
    Q_OBJECT
public:
    explicit GetNodeDataThread(QObject *parent = nullptr);
    ~GetNodeDataThread() override;

    static constexpr quint16 kDefaultPort = 6102; // command channel of a management node
    static constexpr int kDefaultConnectTimeoutMs = 3000;

    QStringList nodeAddresses() const;
    bool isBusy() const { return m_busy.load(); }
    void setPort(quint16 port) { m_port = port; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

signals:
    // "<address> online" or "<address> offline", one per node.
    void loadDataProcess(QString text);
    void loadDataFinish();
    void loadDataStart();

public slots:
    // GUI thread: adds the valid addresses of "manager_ip" (earlier ones stay)
    // and starts a round unless one is running.
    void onStart();

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QStringList m_nodeList;
    std::atomic<bool> m_busy{false};
    std::atomic<quint16> m_port{kDefaultPort};
    std::atomic<int> m_connectTimeoutMs{kDefaultConnectTimeoutMs};
};
