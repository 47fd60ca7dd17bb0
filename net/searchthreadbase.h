#pragma once

#include <QMutex>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

#include "net/searchnode.h"
#include "net/userdefinfo.h"
#include "net/vencattrnode.h"
#include "net/viattrnode.h"

class QAbstractSocket;
class QHostAddress;
class QUdpSocket;

// What the multicast/broadcast search thread and the unicast one share: the
// signals, the queue of found devices between the GUI thread (which reads and
// parses every reply) and the run loop (which hands the devices on and ends a
// search cycle after a run of empty waits), and the reply dispatch.
//
// Only run() executes in the worker thread; everything else, sockets included,
// belongs to the thread that created the object.
class SearchThreadBase : public QThread
{
    Q_OBJECT
public:
    ~SearchThreadBase() override;

    // Ends the search cycle, waits for the run loop to return, then closes the
    // socket that each cycle renews.
    void stopSearch();
    virtual void closeSocket() = 0;

    bool isSearching() const { return m_searching.load() != 0; }

    // One empty wait of the run loop and how many timed-out waits in a row it
    // tolerates before the cycle ends (50 ms and 80: about 4 s of silence).
    void setIdleWait(int waitMs, int maxIdleWaits);

    // Asks the kernel for `bytes` of receive buffer (forcing past the system
    // cap where the process may); returns what the socket got.
    static int setReceiveBuffer(QAbstractSocket *socket, int bytes);

    static constexpr int kReceiveBufferBytes = 8 * 1024 * 1024;
    static constexpr int kIdleWaitMs = 50;
    static constexpr int kMaxIdleWaits = 80;
    // Found devices waiting for the run loop; more are dropped. Far above any
    // installation, it only bounds what a flood outside a cycle can pile up.
    static constexpr int kMaxQueuedNodes = 65536;

signals:
    void signalGetNode(const QString &ip, const QString &mac, int devType, int devModel);
    void signalGetNode(const SearchNode &searchNode);
    void signalGetViAttr(const ViAttrNode &viAttrNode);
    void signalGetVencAttr(const VencAttrNode &vencAttr);
    void signalGetVoAttr(const VoAttrNode &voAttrNode);
    void searchFinish();
    void signalViStateResp(const QString &ip, const QString &mac, int chn, int state);
    void siganleGetUserDefInfo(const QString &ip, const QString &mac, const UserDefInfo &userDefInfo);

protected:
    explicit SearchThreadBase(const char *exitLogText);

    // How the replies read from one socket are handed on.
    struct ReceiveRules
    {
        int viaBroadcast = 0;
        bool emitShortNodeSignal = true;     // the four-argument signalGetNode for long-form replies
        bool queueOnlyWhileSearching = true;
        bool vencIpFromSender = false;
        bool everyReplyFromAskedDevice = false; // else only the replies to per-device requests
    };

    void readPending(QUdpSocket *socket, const ReceiveRules &rules);
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender, const ReceiveRules &rules);

    // Marks the start of a search cycle (idle flag, then searching flag). A
    // previous run loop that has already left its loop is waited for, so
    // start() is never a no-op on a thread that is still returning.
    void beginCycle();
    void clearQueue();
    // Clears the searching flag, wakes the run loop and waits for it.
    void endRunLoop();

    // Replies to per-device requests count only from a device that was asked.
    void noteAsked(const QByteArray &ipText);
    void noteAsked(const QHostAddress &address);
    void forgetAsked();

    void run() override;

    std::atomic<int> m_searching{0};
    std::atomic<bool> m_idle{true};

private:
    void queueNode(const SearchNode &node);
    void logDropOnce(const char *why);

    QQueue<SearchNode> m_queue;
    QWaitCondition m_wake;
    QMutex m_mutex;
    QSet<quint32> m_asked;
    QSet<QByteArray> m_loggedDrops;
    const char *m_exitLogText;
    std::atomic<int> m_waitMs{kIdleWaitMs};
    std::atomic<int> m_maxIdleWaits{kMaxIdleWaits};
};
