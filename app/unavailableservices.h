#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

// The servers the program opens on fixed ports report here when a port
// cannot be opened (most often because the other program of the pair, or a
// second copy, already holds it). The operator is told once, in one message,
// which functions are unavailable and why: a log line alone goes unseen.
// Lives on the application's thread; report() may be called from any thread.
class UnavailableServices : public QObject
{
    Q_OBJECT
public:
    enum Service { ExternalControl, LogForwarding };
    struct Entry
    {
        Service service = ExternalControl;
        bool udp = false;
        quint16 port = 0;
        QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
        QString errorText;
    };

    // Reports that arrive this long after the first one go into its message:
    // the device program starts its servers up to a second after its window.
    static constexpr int kGatherMs = 1500;

    static UnavailableServices *getInstance();
    explicit UnavailableServices(QObject *parent = nullptr);

    // Any thread. A service already reported in this run is not reported
    // again. socketError is a QAbstractSocket::SocketError.
    void report(Service service, bool udp, quint16 port, int socketError, const QString &errorText);
    // "以下功能无法使用:" and one line per entry: what, on which port, why.
    static QString message(const QList<Entry> &entries);

signals:
    // One message for the reports gathered since the first one.
    void signalUnavailable(const QString &text);

private:
    void startGathering();
    void onGathered();

    QMutex m_mutex;
    QList<Entry> m_waiting;
    QList<Service> m_reported;
    QTimer m_gather;
};
