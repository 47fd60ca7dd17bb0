/*
 * Delivers queued messages to one host and port from a worker thread, with a fresh TCP connection
 * for each message. Other threads add messages through sendData(). run() takes them in order,
 * connects, sends, waits for a reply and reports through recvData or finish. The queue, host and
 * port are shared under m_mutex, and m_queued wakes the worker. With auto-finish set to 1, the run
 * ends once the queue is empty or a connection fails; otherwise it goes on until stop().
 */
#include "net/devmantainthread.h"

#include <cstring>
#include <vector>

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include "net/tcpclient.h"

namespace {
// The device message header: five little-endian words, the payload length at
// offset 12, words 0, 2 and 4 always zero.
const int kHeadSize = 20;
const int kHeadLengthOffset = 12;
const int kHeadZeroOffsets[] = {0, 8, 16};

quint32 readLe32(const char *p)
{
    // Unsigned bytes keep the shifts free of sign extension.
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// The size a reply declares when it begins with a message header, else 0.
int declaredReplySize(const char *data, int size)
{
    if (size < kHeadSize)
        return 0;
    for (int offset : kHeadZeroOffsets) {
        if (readLe32(data + offset) != 0)
            return 0;
    }
    const quint32 payload = readLe32(data + kHeadLengthOffset);
    // The limit keeps the declared size within the receive buffer, so readReply() can reach it,
    // and within int range. A larger length is treated as a reply without a header.
    if (payload > quint32(DevMantainThread::kRecvBufferSize - kHeadSize))
        return 0;
    return kHeadSize + int(payload);
}
} // namespace

DevMantainThread::DevMantainThread()
    : m_client(new TcpClient)
{
}

DevMantainThread::~DevMantainThread()
{
    StopThread();
}

void DevMantainThread::sendData(const char *data, int length, int notifyOnEmptyReply)
{
    if (length <= 0 || !data)
        return;
    DevMantainMsg msg;
    // This constructor copies the bytes, so the caller may reuse its buffer as soon as the call
    // returns.
    msg.data = QByteArray(data, length);
    msg.notifyOnEmptyReply = notifyOnEmptyReply;
    QMutexLocker lock(&m_mutex);
    m_queue.append(msg);
    m_queued.wakeAll();
}

void DevMantainThread::setAutoFinish(int autoFinish)
{
    m_autoFinish = autoFinish;
}

void DevMantainThread::startWork(const QString &host, int port)
{
    {
        QMutexLocker lock(&m_mutex);
        m_host = host;
        m_port = port;
    }
    // Set before start(), since run() tests it first and would otherwise leave at once.
    m_running = true;
    start(QThread::InheritPriority);
}

void DevMantainThread::stop()
{
    m_running = false;
    QMutexLocker lock(&m_mutex);
    m_queue.clear();
    m_queued.wakeAll();
}

void DevMantainThread::StopThread()
{
    qWarning() << "DevMantainThread::StopThread0" << static_cast<void *>(this);
    stop();
    if (m_inRun || isRunning()) {
        quit();
        // Waiting for run() to return matters in the destructor, because the loop uses the members
        // until its last lines.
        wait();
        qWarning() << "DevMantainThread::StopThread" << static_cast<void *>(this);
    }
}

int DevMantainThread::queuedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.size();
}

void DevMantainThread::run()
{
    m_inRun = true;
    std::vector<char> buffer(kRecvBufferSize);
    // Whether every message of this run went out whole; what the auto-finish
    // report at the empty queue tells.
    bool allDelivered = true;

    while (m_running) {
        DevMantainMsg msg;
        QString host;
        int port = 0;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty()) {
                if (m_autoFinish == 1) {
                    // Released before the signal, so a directly connected slot can call sendData()
                    // without blocking on this mutex.
                    lock.unlock();
                    emit finish(allDelivered);
                    break;
                }
                // The wait is bounded because setAutoFinish() wakes nobody; a change is noticed at
                // the next timeout.
                m_queued.wait(&m_mutex, kIdlePollMs);
                continue;
            }
            // The message leaves the queue before the connection is tried, so a failed one is not
            // sent again.
            msg = m_queue.takeFirst();
            host = m_host;
            port = m_port;
        }

        TcpClient &client = *m_client;
        client.create(host, port);
        if (!client.connectWithTimeout(kConnectTimeoutMs)) {
            qDebug() << "connect" << host << " " << port << "fail";
            client.close();
            // Ends the run even if more messages are queued. Without auto-finish the loop moves on
            // to the next one.
            if (m_autoFinish == 1) {
                emit finish(false);
                break;
            }
            continue;
        }
        m_connected = true;

        bool sent = client.waitWritable(kWritableTimeoutMs);
        if (sent)
            sent = client.sendAll(msg.data.constData(), msg.data.size()) == msg.data.size();
        if (!sent) {
            // A failed send emits nothing here. With auto-finish it shows later, as finish(false)
            // at the empty queue.
            allDelivered = false;
            client.close();
            m_connected = false;
            continue;
        }

        // Silence after a complete send counts as success.
        if (!client.waitReadable(kReplyTimeoutMs)) {
            emit finish(true);
        } else {
            const int n = readReply(buffer.data());
            if (n > 0)
                emit recvData(QByteArray(buffer.data(), n));
            else if (msg.notifyOnEmptyReply)
                emit finish(true);
        }
        client.close();
        m_connected = false;
    }

    m_client->close();
    m_connected = false;
    m_running = false;
    m_inRun = false;
    qDebug() << "DevMantainThread::run() exit--------->";
}

int DevMantainThread::readReply(char *buffer)
{
    TcpClient &client = *m_client;
    int got = client.recv(buffer, kRecvBufferSize);
    if (got <= 0)
        return 0;
    // A reply can arrive in several segments: read on until the size its header
    // declares is in, or, for other replies, until the node falls quiet, closes
    // or the buffer is full.
    QElapsedTimer clock;
    clock.start();
    while (got < kRecvBufferSize) {
        const int declared = declaredReplySize(buffer, got);
        if (declared > 0 && got >= declared)
            break;
        // With a declared size, all further segments share one kReplyTimeoutMs budget counted from
        // the first. Without one, each gap may last up to kReplyQuietMs. The choice is made again
        // after every segment, as the first may hold less than a header.
        const int waitMs = declared > 0 ? kReplyTimeoutMs - int(clock.elapsed()) : kReplyQuietMs;
        if (waitMs <= 0 || !client.waitReadable(waitMs))
            break;
        const int n = client.recv(buffer + got, kRecvBufferSize - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}
