#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

// The learning connection to a device: it connects to the device's learning
// port, never sends anything and hands on what the device reports. A report
// carries no length, so the pieces that arrive close together (within the
// gather interval) are handed on as one report.
class IrLearnController : public QObject
{
    Q_OBJECT
public:
    // A learned code is at most a few hundred bytes; more is cut off.
    static constexpr int kMaxReportBytes = 4096;
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kDefaultGatherMs = 100;

    // `useProxy` false: the connection bypasses the application's proxy.
    explicit IrLearnController(bool useProxy, QObject *parent = nullptr);
    ~IrLearnController() override;

    void setDevInfo(const QString &ip, int port);
    QString ip() const { return m_ip; }
    int port() const { return m_port; }

    void setGatherInterval(int ms) { m_gather.setInterval(ms); }
    int gatherInterval() const { return m_gather.interval(); }

    // Ignored unless the socket is unconnected; gives up after 500 ms.
    void startLearn();
    // Drops the connection at once and forgets what has not been handed on.
    void endLearn();
    bool isConnected() const;
    QTcpSocket *socket() const { return m_socket; }

signals:
    void signalConnected();
    void signalDisconnected();
    void signalReport(const QByteArray &report);

private:
    void slotReadyRead();
    void slotConnected();
    void slotDisconnected();
    void slotConnectTimeout();
    void flush();

    bool m_useProxy;
    QString m_ip;
    int m_port = 0;
    QTcpSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    QTimer m_gather;
    QByteArray m_pending;
    bool m_cutWarned = false;
};
