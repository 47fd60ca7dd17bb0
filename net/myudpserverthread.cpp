/*
 * Relays between an owner and a UDP worker living on a separate thread. Requests signalled here
 * are queued to the worker, and its datagrams and bind failures are queued back. A budget shared
 * by both sides counts datagrams still waiting for the owner.
 */
#include "net/myudpserverthread.h"

#include "net/datagrambudget.h"
#include "net/myudpserverworker.h"

MyUDPServerThread::MyUDPServerThread(QObject *parent)
    : QObject(parent), m_budget(std::make_shared<DatagramBudget>())
{
    // Queued signals copy their arguments, which requires the type to be registered.
    qRegisterMetaType<QHostAddress>("QHostAddress");
    m_worker = new MyUDPServerWorker(m_budget);
    m_worker->moveToThread(&m_thread);
    connect(this, qOverload<const QString &, quint16>(&MyUDPServerThread::sigBind), m_worker,
            qOverload<const QString &, quint16>(&MyUDPServerWorker::slotBind));
    connect(this, qOverload<quint16>(&MyUDPServerThread::sigBind), m_worker,
            qOverload<quint16>(&MyUDPServerWorker::slotBind));
    connect(this, &MyUDPServerThread::sigUnBind, m_worker, &MyUDPServerWorker::slotUnBind);
    connect(this, &MyUDPServerThread::sigSendDatagram, m_worker, &MyUDPServerWorker::sendDatagram);
    connect(this, &MyUDPServerThread::sigAnswerError, m_worker, &MyUDPServerWorker::slotAnswerError);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &MyUDPServerWorker::sigReceiveDatagram, this, &MyUDPServerThread::slotReceiveDatagram);
    connect(m_worker, &MyUDPServerWorker::sigBindFailed, this, &MyUDPServerThread::sigBindFailed);
}

MyUDPServerThread::~MyUDPServerThread()
{
    // The thread must have ended before the m_thread member is destroyed; its finished signal also
    // disposes of the worker.
    if (m_started) {
        m_thread.quit();
        m_thread.wait();
    } else {
        // Never started: no event loop will run the deferred deletion.
        delete m_worker;
    }
}

// Signals emitted earlier wait in the worker's queue until its event loop runs.
void MyUDPServerThread::start()
{
    m_started = true;
    m_thread.start(QThread::InheritPriority);
}

void MyUDPServerThread::slotReceiveUdpData(const QByteArray &data)
{
    emit sigReceiveData(data);
}

void MyUDPServerThread::slotReceiveDatagram(const QByteArray &data, const QHostAddress &sender, quint16 port)
{
    emit sigReceiveData(data);
    emit sigReceiveDatagram(data, sender, port);
    // Handled: it no longer counts against what may wait for the owner.
    m_budget->datagrams.fetchAndSubOrdered(1);
    // Released after both signals, so directly connected receivers are done; a 1,200-byte datagram
    // gives back 1 and 1,200.
    m_budget->bytes.fetchAndSubOrdered(data.size());
}
