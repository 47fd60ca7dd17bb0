/*
 * Answers known queries over UDP and TCP from a table and records every query, known or not. Both
 * transports feed the same list and the same table, and answerLater() applies the common delay. A
 * query is recorded before its answer is sent or scheduled, and signalQuery comes after that.
 * Everything runs in the event loop of the box's thread, so there are no locks.
 */
#include "tests/support/fakecontrolbox.h"

#include <functional>

#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include "tests/support/arrivalclock.h"

FakeControlBox::FakeControlBox(QObject *parent) : QObject(parent)
{
    m_clock.start();
}

FakeControlBox::~FakeControlBox() = default;

bool FakeControlBox::listenUdp(const QString &address, quint16 port)
{
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(QHostAddress(address), port))
        return false;
    connect(m_udp, &QUdpSocket::readyRead, this, &FakeControlBox::slotUdpReadyRead);
    ArrivalClock::start(*m_udp);
    return true;
}

bool FakeControlBox::listenTcp(const QString &address, quint16 port)
{
    m_tcp = new QTcpServer(this);
    connect(m_tcp, &QTcpServer::newConnection, this, &FakeControlBox::slotNewConnection);
    return m_tcp->listen(QHostAddress(address), port);
}

void FakeControlBox::setAnswer(const QByteArray &query, const QByteArray &answer)
{
    m_answers.insert(query, answer);
}

bool FakeControlBox::setStranger(const QString &address, quint16 port, const QByteArray &bytes)
{
    m_stranger = new QUdpSocket(this);
    m_strangerBytes = bytes;
    return m_stranger->bind(QHostAddress(address), port);
}

void FakeControlBox::answerLater(const std::function<void()> &send)
{
    // With no delay the answer leaves within the call, before signalQuery. A delayed one is tied
    // to the box and is dropped if the box is destroyed first.
    if (m_delayMs <= 0)
        send();
    else
        QTimer::singleShot(m_delayMs, this, send);
}

void FakeControlBox::slotUdpReadyRead()
{
    while (m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_udp->receiveDatagram();
        Query q;
        q.data = d.data();
        // Moves the arrival time onto the clock of now(): a datagram that arrived at 5250 ms, for
        // a box made at 5000 ms, gets 250.
        q.atMs = ArrivalClock::steadyNs(*m_udp) / 1000000 - m_clock.msecsSinceReference();
        q.from = d.senderAddress();
        q.fromPort = quint16(d.senderPort());
        m_queries.append(q);
        if (m_answers.contains(q.data)) {
            const QByteArray answer = m_answers.value(q.data);
            // The stranger's bytes skip the delay, so they leave ahead of the real answer even
            // when that is late.
            if (m_stranger)
                m_stranger->writeDatagram(m_strangerBytes, q.from, q.fromPort);
            answerLater([this, answer, q] { m_udp->writeDatagram(answer, q.from, q.fromPort); });
        }
        emit signalQuery();
    }
}

void FakeControlBox::slotNewConnection()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        // The box takes the socket over from the server; it goes when the peer disconnects or with
        // the box.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!m_greeting.isEmpty())
            socket->write(m_greeting);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            Query q;
            q.data = socket->readAll();
            q.atMs = now();
            q.from = socket->peerAddress();
            q.fromPort = socket->peerPort();
            q.tcp = true;
            m_queries.append(q);
            if (m_answers.contains(q.data)) {
                const QByteArray answer = m_answers.value(q.data);
                // A late answer may find the socket already deleted, so the lambda holds a guarded
                // pointer and not the raw one.
                QPointer<QTcpSocket> alive(socket);
                answerLater([alive, answer] {
                    if (alive && alive->state() == QAbstractSocket::ConnectedState)
                        alive->write(answer);
                });
            }
            emit signalQuery();
        });
    }
}
