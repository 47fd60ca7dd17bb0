/*
 * Sends queued files to a node from a worker thread, one connection per file. Callers add jobs
 * under m_mutex, and run() takes them one at a time, passes each to transfer() and reports the
 * outcome with finish(). The mutex guards the queue and the address, while the flags are atomics
 * read without it. Clearing m_running is what ends the work: the loop tests it, and the waits
 * inside a transfer poll it through a callback.
 */
#include "deviceconfig/filetcpthread.h"

#include <vector>

#include <QDebug>
#include <QFile>
#include <QMutexLocker>

#include "net/tcpclient.h"
#include "deviceconfig/filetranscodec.h"
#include "deviceconfig/transferio.h"

FileTcpThread::FileTcpThread()
    : m_client(new TcpClient)
{
}

FileTcpThread::~FileTcpThread()
{
    // The thread uses the queue, mutex and client, so it must have ended before those members are
    // destroyed.
    StopThread();
}

void FileTcpThread::setHost(const QString &ip, int port)
{
    QMutexLocker lock(&m_mutex);
    m_host = ip;
    m_port = port;
}

void FileTcpThread::sendFile(const FileTcpTask &job)
{
    QMutexLocker lock(&m_mutex);
    m_queue.enqueue(job);
    m_queued.wakeAll();
}

void FileTcpThread::setAutoFinish(int on)
{
    m_autoFinish = on;
}

void FileTcpThread::startWork()
{
    // Set before start(), or run() could find the flag false and leave at once.
    m_running = true;
    start(QThread::InheritPriority);
}

void FileTcpThread::startWork(const QString &ip, int port)
{
    setHost(ip, port);
    startWork();
}

void FileTcpThread::StopThread()
{
    // Cleared before the wake-up, so a woken worker sees it and leaves the loop.
    m_running = false;
    {
        QMutexLocker lock(&m_mutex);
        m_queue.clear();
        m_queued.wakeAll();
    }
    // run() has no event loop for quit() to end; the cleared flag stops it, and wait() blocks
    // until it has returned.
    if (m_inRun || isRunning()) {
        quit();
        wait();
    }
}

int FileTcpThread::queuedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.size();
}

void FileTcpThread::run()
{
    m_inRun = true;
    while (m_running) {
        FileTcpTask job;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty()) {
                if (m_autoFinish == 1) {
                    // The mutex is not recursive: a directly connected slot that calls sendFile()
                    // would deadlock if it were still held.
                    lock.unlock();
                    emit finish(false);
                    break;
                }
                // Releases the mutex while waiting. The 10 ms limit also lets a later
                // setAutoFinish(1), which wakes nobody, take effect.
                m_queued.wait(&m_mutex, kIdlePollMs);
                continue;
            }
            job = m_queue.dequeue();
        }
        bool connectFailed = false;
        const bool ok = transfer(job, &connectFailed);
        // A job cut off by StopThread() emits no finish().
        if (!m_running)
            break;
        // One signal covers both the failed job and the end of the thread; jobs behind it stay in
        // the queue.
        if (connectFailed && m_autoFinish == 1) {
            emit finish(false);
            break;
        }
        emit finish(ok);
    }
    m_client->close();
    m_connected = false;
    m_running = false;
    m_inRun = false;
    qDebug() << "FileTcpThread::run() exit--------->";
}

bool FileTcpThread::transfer(const FileTcpTask &job, bool *connectFailed)
{
    // The file is opened before connecting, so a missing file costs the node
    // no idle connection.
    QFile file(job.path);
    if (job.path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "FileTcpThread: cannot open" << job.path;
        return false;
    }
    const qint64 fileSize = file.size();
    const QByteArray head = FileTransCodec::buildHead(job.code, fileSize);
    if (head.isEmpty()) {
        qDebug() << "FileTcpThread: no upload for code" << Qt::hex << job.code << "size" << Qt::dec << fileSize;
        return false;
    }

    QString host;
    int port = 0;
    {
        // Copied under the lock, so a setHost() during a transfer applies from the next file on.
        QMutexLocker lock(&m_mutex);
        host = m_host;
        port = m_port;
    }
    TcpClient &client = *m_client;
    if (!client.create(host, port) || !client.connectWithTimeout(kConnectTimeoutMs)) {
        qDebug() << "FileTcpThread: connect" << host << port << "fail";
        client.close();
        m_connected = false;
        *connectFailed = true;
        return false;
    }
    m_connected = true;
    TransferIo::prepare(client);
    const auto stop = [this] { return !m_running; };

    bool ok = TransferIo::waitWritable(client, kWritableTimeoutMs, stop) == TransferIo::Wait::Ready
              && TransferIo::sendAll(client, head.constData(), head.size(), kStallLimitMs, stop) == head.size();
    std::vector<char> piece(kPieceSize);
    // Counts down from the size in the header, so bytes appended to the file meanwhile are not
    // sent. 150000 bytes go out as 65536, 65536 and 18928; an empty file is complete after its
    // header.
    qint64 left = fileSize;
    while (ok && left > 0) {
        const qint64 n = file.read(piece.data(), qMin<qint64>(left, kPieceSize));
        // A file that shrank or failed under us sends less than its header
        // promised: the job failed.
        if (n <= 0) {
            ok = false;
            break;
        }
        ok = TransferIo::sendAll(client, piece.data(), int(n), kStallLimitMs, stop) == int(n);
        left -= n;
    }
    client.close();
    m_connected = false;
    return ok;
}
