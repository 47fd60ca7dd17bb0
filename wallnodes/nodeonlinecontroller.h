#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QTimer;
class UdpSearchThread;

// The online check of the node lists: every node once put into a list is
// asked by a unicast device search at each refresh, and counts as online when
// it answered since the last one. The search thread is never started: its
// replies are read on the thread that owns this object.
class NodeOnlineController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 3000;

    explicit NodeOnlineController(QObject *parent = nullptr);
    ~NodeOnlineController() override;

    // Remembered once, in order of arrival, and asked until this object goes.
    void addProbe(const QString &ip);
    const QStringList &probes() const { return m_probes; }

    bool isAnswered(const QString &ip) const { return m_answered.contains(ip); }
    // Counts a reply until the next refresh.
    void noteAnswer(const QString &ip) { m_answered.insert(ip); }
    // Forgets who answered and asks every probe again, in order.
    void sendProbes();

    // Starts the refresh timer (the first refresh is the caller's).
    void start();
    void setInterval(int ms);
    int interval() const { return m_intervalMs; }
    bool isRunning() const;

signals:
    // Time for the next refresh.
    void signalTimeOut();
    // A search reply of the long form from a node that was asked.
    void signalGetNode(QString ip, QString mac, int devType, int devModel);

private:
    QStringList m_probes;
    QSet<QString> m_probeSet;
    // The probes that may be asked, as the search thread takes them: checked
    // once, not at every refresh.
    QVector<QByteArray> m_targets;
    QSet<QString> m_answered;
    QTimer *m_timer = nullptr;
    int m_intervalMs = kRefreshMs;
    std::unique_ptr<UdpSearchThread> m_search;
};
