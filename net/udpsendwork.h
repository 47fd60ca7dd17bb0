#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

#include "net/tmsgbuf.h"
#include "net/tmsgqueue.h"

class RawUdpSocket;

// The send worker of a polling transport: each pass takes the next queued
// message and sends it to every address of the transport's list. Lives in
// the transport's send thread; the transport's address list is guarded by
// this worker's mutex, which a whole pass holds.
class UDPSendWork : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kJsonPort = 6004;
    static constexpr quint16 kBinaryPort = 7000;
    // How long a pass waits for a message that is not there yet.
    static constexpr int kTakeWaitMs = 20;

    UDPSendWork(RawUdpSocket *socket, QStringList *ipList);

    QMutex *mutex() { return &m_mutex; }
    void stop() { m_running = false; }
    // Addresses the last pass sent to, for tests and the benchmark.
    int lastPassSent() const { return m_lastPassSent; }

public slots:
    void doSendWrok(TMsgQueue<TMsgBuf> *pMsgQueue);

private:
    QMutex m_mutex;
    RawUdpSocket *m_socket;
    QStringList *m_ipList;
    std::atomic<bool> m_running {true};
    std::atomic<int> m_lastPassSent {0};
};

Q_DECLARE_METATYPE(TMsgQueue<TMsgBuf> *)
