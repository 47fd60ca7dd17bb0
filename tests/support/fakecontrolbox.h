#pragma once

#include <functional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// A central-control box for feedback tests: it listens by UDP and/or TCP on
// 127.0.0.N in the test's thread (the query thread blocks in a thread of its
// own), records every query with the time it arrived and answers the queries
// it knows, optionally late, with a TCP greeting, or preceded by a datagram
// from a stranger.
class FakeControlBox : public QObject
{
    Q_OBJECT
public:
    struct Query
    {
        QByteArray data;
        qint64 atMs = 0; // on the box's clock, now(): a datagram's arrival, TCP bytes' reading
        QHostAddress from;
        quint16 fromPort = 0;
        bool tcp = false;
    };

    explicit FakeControlBox(QObject *parent = nullptr);
    ~FakeControlBox() override;

    bool listenUdp(const QString &address, quint16 port);
    bool listenTcp(const QString &address, quint16 port);

    // The answer to a query of exactly these bytes; unknown queries get none.
    void setAnswer(const QByteArray &query, const QByteArray &answer);
    // Every answer goes out this late.
    void setAnswerDelayMs(int ms) { m_delayMs = ms; }
    // Sent on every TCP connection as soon as it is accepted.
    void setGreeting(const QByteArray &greeting) { m_greeting = greeting; }
    // Before every UDP answer, `bytes` reach the asker from another socket
    // bound to (address, port).
    bool setStranger(const QString &address, quint16 port, const QByteArray &bytes);

    QList<Query> queries() const { return m_queries; }
    int queryCount() const { return m_queries.size(); }
    void clearQueries() { m_queries.clear(); }
    // Milliseconds since the box was made.
    qint64 now() const { return m_clock.elapsed(); }

signals:
    void signalQuery();

private:
    void slotUdpReadyRead();
    void slotNewConnection();
    void answerLater(const std::function<void()> &send);

    QElapsedTimer m_clock;
    QUdpSocket *m_udp = nullptr;
    QUdpSocket *m_stranger = nullptr;
    QTcpServer *m_tcp = nullptr;
    QHash<QByteArray, QByteArray> m_answers;
    QByteArray m_greeting;
    QByteArray m_strangerBytes;
    int m_delayMs = 0;
    QList<Query> m_queries;
};
