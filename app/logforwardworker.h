#pragma once

#include <memory>

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class LogLineQueue;
class QTcpServer;
class QTcpSocket;

// The log forwarding server: listens for viewers (at most maxViewers; one
// more is accepted and closed at once) and sends each queued line to every
// viewer as UTF-8 bytes. Lives on the forwarder's thread; everything it does
// is driven by socket events and by slotDrain, so it sleeps while idle.
class LogForwardWorker : public QObject
{
    Q_OBJECT
public:
    // Unsent bytes one viewer may hold; lines that find it fuller are dropped
    // for that viewer only, so a viewer that stops reading holds up no other.
    static constexpr qint64 kMaxViewerBacklog = 1 << 20;

    LogForwardWorker(std::shared_ptr<LogLineQueue> queue, const QHostAddress &address, quint16 port,
                     int maxViewers);
    ~LogForwardWorker() override;

public slots:
    // Creates the listening socket on the worker's thread.
    void start();
    // Sends every waiting line (or discards them when nobody can receive them).
    void slotDrain();

signals:
    // socketError is a QAbstractSocket::SocketError when listening failed.
    void signalListening(bool listening, int socketError, const QString &error);
    void signalViewerCount(int count);

private slots:
    void onNewConnection();

private:
    void dropViewer(QTcpSocket *viewer, int readResult);

    std::shared_ptr<LogLineQueue> m_queue;
    QHostAddress m_address;
    quint16 m_port;
    int m_maxViewers;
    QTcpServer *m_server = nullptr;
    QList<QTcpSocket *> m_viewers;
    QList<QTcpSocket *> m_stalledViewers;
};
