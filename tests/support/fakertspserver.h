#pragma once

#include <memory>

#include <QByteArray>
#include <QColor>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QTimer;
class TestStreamMuxer;
class TestVideoEncoder;

// A small RTSP server for tests (RTP over the RTSP connection, interleaved
// channel 0): OPTIONS, DESCRIBE (an SDP from libavformat's RTP muxer), SETUP,
// PLAY, GET_PARAMETER and TEARDOWN. Once a connection plays, it gets RTP
// packets of H.264 pictures of the current colour every frame interval,
// starting at a key picture. It counts connections, can stop sending while
// connections stay open, can be silent (accept, never answer), can answer
// each request only a given time after it came (a slow camera), and can play
// packets that never decode to a picture (garbage).
class FakeRtspServer : public QObject
{
    Q_OBJECT
public:
    FakeRtspServer(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~FakeRtspServer() override;

    // Listens (again); false with a reason when it cannot.
    bool start(QString *error = nullptr);
    // Stops listening and drops every connection.
    void stop();
    QString url(const QString &path = QStringLiteral("live")) const;

    void setColour(const QColor &colour) { m_colour = colour; }
    void setSending(bool sending) { m_sending = sending; }
    void setSilent(bool silent) { m_silent = silent; }
    // Each answer leaves this long after its request came.
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    // Once playing, RTP packets of random bytes in H.264 SEI units instead
    // of pictures.
    void setGarbage(bool garbage) { m_garbage = garbage; }

    int connectionsAccepted() const { return m_accepted; }
    int openConnections() const { return m_sessions.size(); }
    int playingConnections() const;
    // Bytes written to connections that have not left yet.
    qint64 bytesToWrite() const;
    // "METHOD uri" of every request, in order.
    QStringList requests() const { return m_requests; }

signals:
    void signalConnectionClosed();

private:
    struct Session;
    void accept();
    void readRequests(Session *session);
    void answer(Session *session, const QByteArray &method, const QByteArray &uri, int cseq);
    void sendPicture();
    void drop(Session *session);

    QHostAddress m_address;
    quint16 m_port;
    QTcpServer *m_server;
    QTimer *m_timer;
    std::unique_ptr<TestVideoEncoder> m_encoder;
    QList<Session *> m_sessions;
    QColor m_colour = Qt::red;
    bool m_sending = true;
    bool m_silent = false;
    int m_answerDelayMs = 0;
    bool m_garbage = false;
    quint16 m_garbageSequence = 0;
    int m_accepted = 0;
    QStringList m_requests;
};
