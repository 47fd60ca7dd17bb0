/*
 * Runs one peer's three workers, each in its own thread, and ties them to the owner's thread by
 * signals. Start signals set the workers going; received frames and file results come back as
 * signals, while outgoing commands are queued on the send worker directly from the caller's
 * thread. The command workers hold plain pointers to the shared connection and inflow count, so
 * shutdown() ends the threads and deletes the workers before those members go. Set the address
 * before starting the channel.
 */
#include "sync/synctcpjsondataproc.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QReadLocker>
#include <QWriteLocker>
#include <QThread>
#include <QTimer>

#include "app/globaldata.h"
#include "db/matrixplantable.h"
#include "db/wallplantable.h"
#include "sync/syncconnection.h"
#include "sync/syncfilework.h"
#include "sync/syncframe.h"
#include "sync/syncinflow.h"
#include "sync/synctcprecvwork.h"
#include "sync/synctcpsendwork.h"
#include "sync/wallplanservice.h"

// m_tempDbPath is derived from m_dbPath and so must stay declared after it: /data/main.db gives
// /data/db_temp.db. The threads started below idle in their event loops until a start signal
// arrives.
SyncTcpJsonDataProc::SyncTcpJsonDataProc(QObject *parent)
    : QObject(parent),
      m_dbPath(GlobalData::getDbPath()),
      // Beside the main file, so that a checked file is renamed over it.
      m_tempDbPath(QFileInfo(m_dbPath).dir().filePath(QStringLiteral("db_temp.db"))),
      m_connection(new SyncConnection), m_inflow(std::make_shared<SyncInflow>())
{
    m_recvWork = new SyncTCPRecvWork(m_connection.get(), [this](const QByteArray &frame) {
        emit signalProcessData(QString(), frame, frame.size());
        // Posted after the frame's own events, so it runs once they are
        // handled: then the frame no longer counts.
        const std::shared_ptr<SyncInflow> inflow = m_inflow;
        // Only the size goes into the posted call, so it does not keep the frame's bytes alive.
        const qint64 bytes = frame.size();
        QMetaObject::invokeMethod(
            this, [inflow, bytes] { inflow->release(bytes); }, Qt::QueuedConnection);
    });
    m_recvWork->setInflow(m_inflow.get());
    m_recvThread = new QThread;
    m_recvWork->moveToThread(m_recvThread);
    connect(m_recvWork, &SyncTCPRecvWork::finish, this, &SyncTcpJsonDataProc::finish);
    connect(m_recvWork, &SyncTCPRecvWork::signalWorkState, this, &SyncTcpJsonDataProc::signalWorkState,
            Qt::DirectConnection);
    connect(this, &SyncTcpJsonDataProc::startRecv, m_recvWork, &SyncTCPRecvWork::doWork);
    m_recvThread->start(QThread::InheritPriority);

    m_sendWork = new SyncTCPSendWork(m_connection.get());
    m_sendThread = new QThread;
    m_sendWork->moveToThread(m_sendThread);
    // Direct: a producer on any thread learns at once that its frame was dropped.
    connect(m_sendWork, &SyncTCPSendWork::signalBufferFull, this, &SyncTcpJsonDataProc::signalBufferFull,
            Qt::DirectConnection);
    connect(this, &SyncTcpJsonDataProc::startSend, m_sendWork, &SyncTCPSendWork::doWork);
    m_sendThread->start();

    m_fileWork = new SyncFileWork(m_dbPath, m_tempDbPath);
    m_fileThread = new QThread;
    m_fileWork->moveToThread(m_fileThread);
    connect(this, &SyncTcpJsonDataProc::startFile, m_fileWork, &SyncFileWork::doWork);
    connect(m_fileWork, &SyncFileWork::signalSendWorkState, this, &SyncTcpJsonDataProc::onSendDBFileState);
    connect(m_fileWork, &SyncFileWork::signalRecvWorkState, this, &SyncTcpJsonDataProc::onRecvDBFileState);
    m_fileThread->start();

    m_keepAliveTimer = new QTimer(this);
    connect(m_keepAliveTimer, &QTimer::timeout, this, &SyncTcpJsonDataProc::onTimerOut);
    m_keepAliveTimer->start(kKeepAliveIntervalMs);
}

SyncTcpJsonDataProc::~SyncTcpJsonDataProc()
{
    shutdown();
}

void SyncTcpJsonDataProc::setAddress(const QString &ip)
{
    m_ip = ip;
    m_recvWork->setAddress(ip, kCommandPort);
    m_fileWork->setAddress(ip);
}

bool SyncTcpJsonDataProc::startCommandChannel()
{
    // m_channelStarted is never reset, so the loops are started once in the object's life.
    if (m_channelStarted || m_tornDown)
        return false;
    m_channelStarted = true;
    emit startRecv();
    emit startSend();
    return true;
}

bool SyncTcpJsonDataProc::isConnected() const
{
    return m_connection->isConnected();
}

bool SyncTcpJsonDataProc::sendCmd(const QJsonObject &cmd)
{
    const QByteArray frame = SyncFrame::encodeCommand(cmd);
    // shutdown() sets m_tornDown before it takes this lock for writing. A producer that still
    // reads false here therefore finishes its enqueue before the send worker is deleted.
    QReadLocker lock(&m_sendGuard);
    if (!m_tornDown)
        m_sendWork->enqueue(frame);
    return true;
}

void SyncTcpJsonDataProc::sendKeepAlive()
{
    QJsonObject cmd;
    cmd.insert(QStringLiteral("cmd"), QStringLiteral("keepalive"));
    cmd.insert(QStringLiteral("msgtype"), 1);
    const QByteArray frame = SyncFrame::encodeCommand(cmd);
    QReadLocker lock(&m_sendGuard);
    if (!m_tornDown)
        m_sendWork->enqueue(frame, true);
}

void SyncTcpJsonDataProc::onTimerOut()
{
    sendKeepAlive();
}

void SyncTcpJsonDataProc::onSendDBFileState(int result, quint64 exchange)
{
    // A refusal, a cancel and a broken transfer all come out as false.
    emit sendDBFileFinish(result == SyncFileWork::kDone, exchange);
}

void SyncTcpJsonDataProc::onRecvDBFileState(int result, quint64 exchange)
{
    if (result == SyncFileWork::kDone) {
        // The plans are ended before the signal goes out, so a listener already finds them
        // stopped.
        WallPlanService::instance()->endAllWallPlan();
        SQLiteDB::WallPlanTable().endAllWallPlan();
        SQLiteDB::MatrixPlanTable().endAllWallPlan();
    }
    emit recvDBFileFinish(result, exchange);
}

int SyncTcpJsonDataProc::queuedFrames() const
{
    QReadLocker lock(&m_sendGuard);
    return m_sendWork ? m_sendWork->queueSize() : 0;
}

int SyncTcpJsonDataProc::receiveBufferCapacity() const
{
    // No lock here: the pointer is tested for the thread that also runs shutdown().
    return m_recvWork ? m_recvWork->bufferCapacity() : 0;
}

void SyncTcpJsonDataProc::retainFrame(qint64 bytes)
{
    // The count outlives the workers, so this needs no null check after shutdown().
    m_inflow->retain(bytes);
}

void SyncTcpJsonDataProc::releaseFrame(qint64 bytes)
{
    m_inflow->release(bytes);
}

int SyncTcpJsonDataProc::pendingFrames() const
{
    return m_inflow->pendingFrames();
}

qint64 SyncTcpJsonDataProc::pendingBytes() const
{
    return m_inflow->pendingBytes();
}

int SyncTcpJsonDataProc::readPauses() const
{
    return m_inflow->pauses();
}

int SyncTcpJsonDataProc::reconnectDelayMs() const
{
    return m_recvWork ? m_recvWork->retryDelayMs() : 0;
}

void SyncTcpJsonDataProc::setFrameDeadlineMs(int ms)
{
    if (m_recvWork)
        m_recvWork->setFrameDeadlineMs(ms);
}

void SyncTcpJsonDataProc::cancelExchange(quint64 exchange)
{
    if (m_fileWork)
        m_fileWork->cancel(exchange);
}

void SyncTcpJsonDataProc::shutdown()
{
    // The exchange lets one call through; the destructor's call after an explicit shutdown()
    // returns here.
    if (m_tornDown.exchange(true))
        return;
    m_keepAliveTimer->stop();
    // Every loop is told first, so the three wind down together.
    m_recvWork->stop();
    m_sendWork->stop();
    m_fileWork->stop();
    // quit() takes effect only when the running slot returns to the event loop, so the stop()
    // calls must come first or wait() could block without end.
    const auto finishThread = [](QThread *&thread) {
        thread->quit();
        thread->wait();
        delete thread;
        thread = nullptr;
    };
    finishThread(m_recvThread);
    disconnect(m_recvWork, &SyncTCPRecvWork::finish, this, &SyncTcpJsonDataProc::finish);
    // Deleted only after its thread has ended, so no slot of it can still be running.
    delete m_recvWork;
    m_recvWork = nullptr;
    finishThread(m_sendThread);
    disconnect(this, &SyncTcpJsonDataProc::startSend, m_sendWork, &SyncTCPSendWork::doWork);
    {
        // Waits for producers inside enqueue(), and nulls the pointer under the lock so that
        // queuedFrames() then reports 0.
        QWriteLocker lock(&m_sendGuard);
        delete m_sendWork;
        m_sendWork = nullptr;
    }
    finishThread(m_fileThread);
    disconnect(this, &SyncTcpJsonDataProc::startFile, m_fileWork, &SyncFileWork::doWork);
    delete m_fileWork;
    m_fileWork = nullptr;
    // Closed last, when neither command worker is left to use it.
    m_connection->close();
}
