/*
 * Runs a TCP listener in a thread of its own and plays a list of steps against each accepted
 * connection. The public calls either enter the worker's slots through blocking queued calls or
 * take its mutex to reach the shared record. Each connection gets a Runner with its own copy of
 * the script, driven by incoming bytes and timers. Runners append what they read to the record and
 * wake waiting callers. Teardown has an order: the sockets are closed inside the thread before it
 * is told to quit.
 */
#include "tests/support/faketcpnode.h"

#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

// Lives in the node's thread; the façade reaches it only through queued calls
// and the mutex-guarded record.
class FakeTcpNodeWorker : public QObject
{
    Q_OBJECT
public:
    // Guards received, script, port and address. The server and socket list are used only by slots
    // in the worker's thread and need no lock.
    mutable QMutex mutex;
    mutable QWaitCondition changed;
    // One entry per accepted connection, never removed, so a Runner's index stays valid after
    // other connections close.
    QList<QByteArray> received;
    QVector<FakeTcpNode::Step> script;
    quint16 port = 0;
    QString address;

public slots:
    bool slotListen(const QString &addr, quint16 wantedPort)
    {
        // Created here and not in a constructor, so that the server belongs to the thread the
        // worker was moved to.
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &FakeTcpNodeWorker::slotNewConnection);
        if (!m_server->listen(QHostAddress(addr), wantedPort))
            return false;
        QMutexLocker lock(&mutex);
        port = m_server->serverPort();
        address = addr;
        return true;
    }

    void slotCloseConnections()
    {
        // Entries stay after a connection ends; the QPointer turns null once the socket has
        // deleted itself.
        for (const QPointer<QTcpSocket> &s : qAsConst(m_sockets)) {
            if (s)
                s->abort();
        }
    }

    void slotStop()
    {
        slotCloseConnections();
        // Accepted sockets are children of the server, so this deletes them and their Runners too.
        delete m_server;
        m_server = nullptr;
    }

private slots:
    void slotNewConnection()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            int index = 0;
            QVector<FakeTcpNode::Step> steps;
            {
                QMutexLocker lock(&mutex);
                // Index and script are taken under one lock. A later setScript() does not affect
                // this connection.
                index = received.size();
                received.append(QByteArray());
                steps = script;
                changed.wakeAll();
            }
            m_sockets.append(socket);
            auto *run = new Runner(socket, index, steps, this);
            Q_UNUSED(run);
        }
    }

private:
    // Runs one connection's script.
    class Runner : public QObject
    {
    public:
        Runner(QTcpSocket *socket, int index, const QVector<FakeTcpNode::Step> &steps, FakeTcpNodeWorker *worker)
            : QObject(socket)
            , m_socket(socket)
            , m_index(index)
            , m_steps(steps)
            , m_worker(worker)
        {
            connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
            // Deleting the socket also deletes its child Runner, which cancels a delay still
            // pending.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Starts from the event loop, without waiting for data, so a script may begin by
            // sending.
            QTimer::singleShot(0, this, [this] { next(); });
        }

    private:
        void onReadyRead()
        {
            const QByteArray bytes = m_socket->readAll();
            m_seen += bytes.size();
            {
                QMutexLocker lock(&m_worker->mutex);
                m_worker->received[m_index].append(bytes);
                m_worker->changed.wakeAll();
            }
            // Bytes that arrive during a delay are only counted; they do not cut it short.
            if (m_waiting && m_seen >= m_mark)
                next();
        }

        // Runs steps until one has to wait, then returns; onReadyRead() or a timer calls it again.
        // m_pos moves on before a step runs, so a met Expect is not evaluated twice, which would
        // raise the mark again.
        void next()
        {
            m_waiting = false;
            while (m_pos < m_steps.size()) {
                const FakeTcpNode::Step step = m_steps.at(m_pos++);
                switch (step.kind) {
                case FakeTcpNode::Step::Expect:
                    // The mark is a running total. With expect(20) then expect(5) it goes to 20
                    // and 25, so if 22 bytes come at once the first passes and the second waits
                    // for 3 more.
                    m_mark += step.value;
                    if (m_seen < m_mark) {
                        m_waiting = true;
                        return;
                    }
                    break;
                case FakeTcpNode::Step::Send:
                    m_socket->write(step.data);
                    // Pushes the data out now, so that a following delay falls between two sends.
                    m_socket->flush();
                    break;
                case FakeTcpNode::Step::Delay:
                    QTimer::singleShot(step.value, this, [this] { next(); });
                    return;
                case FakeTcpNode::Step::Close:
                    m_socket->disconnectFromHost();
                    return;
                case FakeTcpNode::Step::Reset: {
                    // Linger 0: close sends RST instead of FIN.
                    const linger l{1, 0};
                    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
                    // abort() closes the descriptor, so the linger option has to be set before it.
                    m_socket->abort();
                    return;
                }
                }
            }
        }

        QTcpSocket *m_socket;
        int m_index;
        QVector<FakeTcpNode::Step> m_steps;
        FakeTcpNodeWorker *m_worker;
        int m_pos = 0;
        qint64 m_seen = 0;
        qint64 m_mark = 0;
        bool m_waiting = false;
    };

    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_sockets;
};

FakeTcpNode::FakeTcpNode()
    : m_thread(new QThread)
    , m_worker(new FakeTcpNodeWorker)
{
    // Works only because the worker has no parent; Qt refuses to move a child object.
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

FakeTcpNode::~FakeTcpNode()
{
    // Needs the thread's event loop still running, hence before quit(). The worker itself is
    // deleted when the thread finishes.
    QMetaObject::invokeMethod(m_worker, "slotStop", Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void FakeTcpNode::setScript(const QVector<Step> &steps)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->script = steps;
}

bool FakeTcpNode::listen(const QString &address, quint16 port)
{
    bool ok = false;
    // Blocks until the slot has run, so port() and address() are valid as soon as this returns
    // true.
    QMetaObject::invokeMethod(m_worker, "slotListen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QString, address), Q_ARG(quint16, port));
    return ok;
}

quint16 FakeTcpNode::port() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->port;
}

QString FakeTcpNode::address() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->address;
}

int FakeTcpNode::connectionCount() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->received.size();
}

QList<QByteArray> FakeTcpNode::received() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->received;
}

bool FakeTcpNode::waitForConnections(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_worker->mutex);
    while (m_worker->received.size() < count) {
        // Received bytes wake this condition too, so the count is checked again each time. The
        // deadline is fixed at entry, so such wake-ups do not extend the wait.
        if (!m_worker->changed.wait(&m_worker->mutex, deadline))
            return m_worker->received.size() >= count;
    }
    return true;
}

void FakeTcpNode::closeConnections()
{
    QMetaObject::invokeMethod(m_worker, "slotCloseConnections", Qt::BlockingQueuedConnection);
}

#include "faketcpnode.moc"
