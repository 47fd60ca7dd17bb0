/*
 * Answers RTSP requests from test clients and, once a client sends PLAY, streams RTP frames over
 * the same TCP socket. Incoming bytes gather in the session's buffer, where readRequests() cuts
 * out complete requests and passes them to answer(), at once or through a delay timer. The PLAY
 * branch there creates the muxer that sendPicture() feeds on later timer ticks. The sessions share
 * one encoder, so a picture is encoded once per tick for all of them. m_sessions owns its raw
 * pointers and drop() is where they are deleted, so code that may have reached drop() must not
 * touch its session afterwards.
 */
#include "tests/support/fakertspserver.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"

namespace {
// 40 ms is 25 pictures a second, or 3600 ticks of the 90 kHz RTP video clock, the step
// sendPicture() uses for its garbage timestamps.
const int kFrameIntervalMs = 40;
const char kSessionId[] = "5a17c0de";
// Checked only while the buffer holds no complete request head.
const int kMaxRequestBytes = 65536;
} // namespace

// State of one connection. The muxer stays null until the first PLAY.
struct FakeRtspServer::Session
{
    QTcpSocket *socket = nullptr;
    QByteArray in;
    bool playing = false;
    // Set at the first key picture sent, which can be several ticks after playing.
    bool started = false;
    std::unique_ptr<TestStreamMuxer> muxer;
};

FakeRtspServer::FakeRtspServer(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent),
      m_address(address),
      m_port(port),
      m_server(new QTcpServer(this)),
      m_timer(new QTimer(this)),
      m_encoder(new TestVideoEncoder(320, 180))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeRtspServer::accept);
    connect(m_timer, &QTimer::timeout, this, &FakeRtspServer::sendPicture);
    // Runs from construction on, even before start(); a tick does nothing while no session plays.
    m_timer->start(kFrameIntervalMs);
}

FakeRtspServer::~FakeRtspServer()
{
    stop();
}

bool FakeRtspServer::start(QString *error)
{
    if (!m_encoder->isValid()) {
        if (error)
            *error = m_encoder->error();
        return false;
    }
    // Starting twice is harmless: the listening socket and its port stay as they are.
    if (m_server->isListening())
        return true;
    if (!m_server->listen(m_address, m_port)) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    // Keeps the port really bound, so url() is right after asking for port 0, and a stop()
    // followed by start() asks for the same port again.
    m_port = m_server->serverPort();
    return true;
}

void FakeRtspServer::stop()
{
    m_server->close();
    // drop() takes the session out of the list, so the loop fetches the first entry anew each time
    // instead of iterating.
    while (!m_sessions.isEmpty())
        drop(m_sessions.first());
}

QString FakeRtspServer::url(const QString &path) const
{
    return QStringLiteral("rtsp://%1:%2/%3").arg(m_address.toString()).arg(m_port).arg(path);
}

int FakeRtspServer::playingConnections() const
{
    int n = 0;
    for (const Session *s : m_sessions)
        n += s->playing ? 1 : 0;
    return n;
}

qint64 FakeRtspServer::bytesToWrite() const
{
    // Counts what Qt still buffers; bytes already handed to the kernel are not included, even if
    // the client has not read them.
    qint64 n = 0;
    for (const Session *s : m_sessions)
        n += s->socket->bytesToWrite();
    return n;
}

void FakeRtspServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *session = new Session;
        session->socket = socket;
        m_sessions.append(session);
        ++m_accepted;
        // Both lambdas hold the raw session pointer. That works because drop() cuts these
        // connections before it deletes the session.
        connect(socket, &QTcpSocket::readyRead, this, [this, session]() { readRequests(session); });
        connect(socket, &QTcpSocket::disconnected, this, [this, session]() { drop(session); });
    }
}

void FakeRtspServer::drop(Session *session)
{
    // Makes a second drop() of the same session a no-op: the pointer is only compared here, not
    // followed.
    if (!m_sessions.removeOne(session))
        return;
    // Must precede abort(), which can emit disconnected and so enter drop() again for this
    // session.
    session->socket->disconnect(this);
    session->socket->abort();
    // Deleted later because drop() may be running inside one of this socket's own signals.
    session->socket->deleteLater();
    delete session;
    emit signalConnectionClosed();
}

void FakeRtspServer::readRequests(Session *session)
{
    session->in += session->socket->readAll();
    if (m_silent) {
        session->in.clear();
        return;
    }
    // One read may bring several requests or only part of one. An incomplete one stays in the
    // buffer until the next readyRead.
    for (;;) {
        QByteArray &in = session->in;
        // Interleaved RTCP from the client: '$', channel, 16-bit length.
        if (in.startsWith('$')) {
            if (in.size() < 4)
                return;
            // Big-endian length of the payload alone: bytes 0x00 0x1C give 28, so the whole frame
            // takes 32 bytes.
            const int length = (uchar(in.at(2)) << 8) | uchar(in.at(3));
            if (in.size() < 4 + length)
                return;
            in.remove(0, 4 + length);
            continue;
        }
        const int end = in.indexOf("\r\n\r\n");
        if (end < 0) {
            // The reference 'in' points into the session, so nothing may use it after this drop().
            if (in.size() > kMaxRequestBytes)
                drop(session);
            return;
        }
        const QList<QByteArray> lines = in.left(end).split('\n');
        int bodyLength = 0;
        int cseq = 0;
        // The request line passes through here too. Its URI has a colon, but the resulting name,
        // such as "describe rtsp", matches neither header.
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "cseq")
                cseq = value.toInt();
            else if (name == "content-length")
                bodyLength = value.toInt();
        }
        // Nothing has been removed yet, so the same head is parsed again when the rest of the body
        // arrives.
        if (in.size() < end + 4 + bodyLength)
            return;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        in.remove(0, end + 4 + bodyLength);
        const QByteArray method = requestLine.value(0);
        const QByteArray uri = requestLine.value(1);
        m_requests.append(QString::fromLatin1(method + ' ' + uri));
        if (m_answerDelayMs > 0) {
            // The session may be gone when the timer fires, so the lambda keeps a guarded socket
            // pointer and looks the session up again by it.
            const QPointer<QTcpSocket> socket = session->socket;
            QTimer::singleShot(m_answerDelayMs, this, [this, socket, method, uri, cseq]() {
                for (Session *s : qAsConst(m_sessions)) {
                    if (socket && s->socket == socket)
                        return answer(s, method, uri, cseq);
                }
            });
            // Later requests do not wait for this answer; each gets its own timer.
            continue;
        }
        answer(session, method, uri, cseq);
        // TEARDOWN makes answer() delete the session, and with it the buffer the next round would
        // read.
        if (!m_sessions.contains(session))
            return;
    }
}

void FakeRtspServer::answer(Session *session, const QByteArray &method, const QByteArray &uri, int cseq)
{
    QByteArray head = "RTSP/1.0 200 OK\r\nCSeq: " + QByteArray::number(cseq) + "\r\n";
    QByteArray body;
    bool close = false;
    if (method == "OPTIONS") {
        head += "Public: OPTIONS, DESCRIBE, SETUP, PLAY, GET_PARAMETER, TEARDOWN\r\n";
    } else if (method == "DESCRIBE") {
        // A temporary muxer, used only for its SDP. It is built from the same encoder as the
        // muxers that carry the stream.
        TestStreamMuxer describe("rtp", *m_encoder, nullptr);
        body = describe.sdp();
        head += "Content-Base: " + uri + "/\r\nContent-Type: application/sdp\r\n";
    } else if (method == "SETUP") {
        // The client's own Transport header is not read: the reply names channels 0-1 whatever was
        // asked.
        head += QByteArray("Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\nSession: ") + kSessionId
            + ";timeout=60\r\n";
    } else if (method == "PLAY") {
        head += QByteArray("Session: ") + kSessionId + "\r\nRange: npt=0.000-\r\n";
    } else if (method == "GET_PARAMETER") {
        head += QByteArray("Session: ") + kSessionId + "\r\n";
    } else if (method == "TEARDOWN") {
        head += QByteArray("Session: ") + kSessionId + "\r\n";
        close = true;
    } else {
        head = "RTSP/1.0 501 Not Implemented\r\nCSeq: " + QByteArray::number(cseq) + "\r\n";
    }
    if (!body.isEmpty())
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    session->socket->write(head + "\r\n" + body);
    // The reply is written before the muxer exists, so it precedes the first RTP frame on the
    // wire. A repeated PLAY is answered but keeps the running muxer.
    if (method == "PLAY" && !session->playing) {
        QTcpSocket *socket = session->socket;
        // Capturing the socket is enough: drop() deletes the session with its muxer at once, the
        // socket only later.
        session->muxer.reset(new TestStreamMuxer("rtp", *m_encoder, [socket](const QByteArray &packet) {
            QByteArray frame(4, Qt::Uninitialized);
            frame[0] = '$';
            frame[1] = 0;
            frame[2] = char((packet.size() >> 8) & 0xff);
            frame[3] = char(packet.size() & 0xff);
            socket->write(frame + packet);
        }));
        session->playing = true;
    }
    if (close) {
        // drop() aborts the socket, which discards unsent data, so the reply is pushed out first.
        session->socket->flush();
        drop(session);
    }
}

void FakeRtspServer::sendPicture()
{
    // Skips encoding as well, so the encoder does not advance while nobody would get the picture.
    if (!m_sending || playingConnections() == 0)
        return;
    if (m_garbage) {
        // Builds a bare 12-byte RTP header by hand; the same packet goes to every playing session,
        // past the muxers.
        QByteArray rtp(12, '\0');
        rtp[0] = char(0x80);
        rtp[1] = char(0x80 | 96); // marker, the SDP's payload type
        ++m_garbageSequence;
        rtp[2] = char(m_garbageSequence >> 8);
        rtp[3] = char(m_garbageSequence & 0xff);
        // The first packet has sequence 1 and timestamp 3600, stored big-endian as 00 00 0E 10.
        const quint32 timestamp = quint32(m_garbageSequence) * 3600;
        for (int i = 0; i < 4; ++i)
            rtp[4 + i] = char((timestamp >> (24 - 8 * i)) & 0xff);
        // A constant SSRC, so the packets all appear to come from one source.
        rtp[8] = 0x12;
        rtp[9] = 0x34;
        rtp[10] = 0x56;
        rtp[11] = 0x78;
        QByteArray payload(1000, Qt::Uninitialized);
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(QRandomGenerator::global()->bounded(256));
        payload[0] = 0x06; // an SEI unit: parsed, never a picture
        const QByteArray packet = rtp + payload;
        QByteArray frame(4, Qt::Uninitialized);
        frame[0] = '$';
        frame[1] = 0;
        // 12 header and 1000 payload bytes make 1012, sent as 0x03 0xF4.
        frame[2] = char((packet.size() >> 8) & 0xff);
        frame[3] = char(packet.size() & 0xff);
        for (Session *session : qAsConst(m_sessions)) {
            if (session->playing)
                session->socket->write(frame + packet);
        }
        return;
    }
    const QList<TestVideoEncoder::Packet> packets = m_encoder->encodeColour(m_colour);
    if (packets.isEmpty())
        return;
    for (Session *session : qAsConst(m_sessions)) {
        if (!session->playing)
            continue;
        // A client that joins midway waits for a key picture, because the others depend on
        // pictures it never received.
        if (!session->started && !packets.first().key)
            continue;
        session->started = true;
        session->muxer->write(packets);
    }
}
