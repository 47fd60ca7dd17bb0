#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <memory>

class FakeTcpNodeWorker;
class QThread;

// A TCP node for tests of blocking clients: it listens on 127.0.0.N in a thread
// of its own (so a test may block in a client call while it answers), records
// what every connection sends and answers each one from a script.
//
//   FakeTcpNode node;
//   node.setScript({FakeTcpNode::expect(20), FakeTcpNode::send(part1),
//                   FakeTcpNode::delay(30), FakeTcpNode::send(part2), FakeTcpNode::close()});
//   QVERIFY(node.listen());
//
// When a script ends without close() the connection stays open and silent.
class FakeTcpNode
{
public:
    struct Step
    {
        enum Kind { Expect, Send, Delay, Close, Reset };
        Kind kind = Expect;
        QByteArray data;
        int value = 0;
    };
    // Waits until this many more bytes have arrived on the connection.
    static Step expect(int bytes) { return Step{Step::Expect, QByteArray(), bytes}; }
    static Step send(const QByteArray &data) { return Step{Step::Send, data, 0}; }
    static Step delay(int ms) { return Step{Step::Delay, QByteArray(), ms}; }
    // Closes the connection after what was sent has gone out.
    static Step close() { return Step{Step::Close, QByteArray(), 0}; }
    // Resets the connection (RST): what the client still sends fails.
    static Step reset() { return Step{Step::Reset, QByteArray(), 0}; }

    FakeTcpNode();
    ~FakeTcpNode();
    FakeTcpNode(const FakeTcpNode &) = delete;
    FakeTcpNode &operator=(const FakeTcpNode &) = delete;

    // The script of every connection accepted from now on.
    void setScript(const QVector<Step> &steps);
    // Port 0 picks a free one.
    bool listen(const QString &address = QStringLiteral("127.0.0.1"), quint16 port = 0);
    quint16 port() const;
    QString address() const;

    int connectionCount() const;
    // Bytes received on each connection, in the order they were accepted.
    QList<QByteArray> received() const;
    bool waitForConnections(int count, int timeoutMs) const;
    // Closes every open connection (the node keeps listening).
    void closeConnections();

private:
    std::unique_ptr<QThread> m_thread;
    FakeTcpNodeWorker *m_worker = nullptr;
};

Q_DECLARE_METATYPE(FakeTcpNode::Step)
