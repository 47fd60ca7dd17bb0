/*
 * Checks WebSocket framing, connecting and the opening handshake, mostly over a Unix socket pair:
 * the test writes raw bytes into one end and looks at what the WsSocket on the other end makes of
 * them. Receiving has a fixed order. recvFrameHeader() fills a WsHeadInfo, then recvPayload()
 * works on that same structure, over several calls if need be, until the declared length has been
 * read. Some cases call the frame codec or the handshake functions directly, and the connect test
 * uses TCP on loopback. Printed messages are captured where they are part of the expected
 * behaviour.
 */
#include <QtTest>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/wsframecodec.h"
#include "net/wshandshake.h"
#include "net/wssocket.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testenv.h"

namespace {
// The far end of a socket pair, driven by the test itself.
struct Peer
{
    // Stays -1 until makePair() succeeds, and the destructor then has nothing to close.
    int fd = -1;
    ~Peer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // MSG_NOSIGNAL turns a write to a closed socket into an error return; the default SIGPIPE
    // would end the test program. A partial send fails the comparison.
    void write(const QByteArray &bytes) const
    {
        QCOMPARE(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Loops because a stream may hand over fewer bytes than asked for. It blocks until n bytes
    // have come, and returns a shorter array on end of stream or error, so callers see a size
    // mismatch.
    QByteArray readExactly(int n) const
    {
        QByteArray out;
        out.resize(n);
        int got = 0;
        while (got < n) {
            const ssize_t r = ::recv(fd, out.data() + got, size_t(n - got), 0);
            if (r <= 0)
                break;
            got += int(r);
        }
        out.resize(got);
        return out;
    }
    // True when the other side has closed: end of stream, or a reset when it
    // closed with our bytes still unread.
    bool sawClose() const
    {
        char c;
        // Waits if the other side is still open and silent. A byte of data gives 1, which counts
        // as not closed.
        const ssize_t r = ::recv(fd, &c, 1, 0);
        return r == 0 || (r < 0 && errno == ECONNRESET);
    }
};

// A WsSocket over one end of a socket pair.
std::unique_ptr<WsSocket> makePair(Peer &peer)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return nullptr;
    // Each end gets one owner: the peer closes fds[1], and fds[0] is handed over to the WsSocket.
    peer.fd = fds[1];
    return std::make_unique<WsSocket>(fds[0]);
}

// Finds a loopback port on which nobody listens. Port 0 in the zeroed address makes the kernel
// choose a free one, getsockname() reads it back, and closing the socket frees it, so that a
// connect is refused at once and does not run into its timeout.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Gives the bytes 3, 10, 17 and so on; at i = 37 the sum 262 wraps to 6. As 7 is odd, the sequence
// repeats only after 256 bytes, so lost or shifted data shows up in a comparison.
QByteArray pattern(int n)
{
    QByteArray p(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        p[i] = char((i * 7 + 3) & 0xFF);
    return p;
}

// Masking is an XOR with the repeating key and so its own inverse: the same call masks and
// unmasks. It works on a copy, since data() detaches it from the payload.
QByteArray masked(const QByteArray &payload, const uint8_t key[4])
{
    QByteArray out = payload;
    WsFrameCodec::applyMask(reinterpret_cast<uint8_t *>(out.data()), size_t(out.size()), key);
    return out;
}
} // namespace

class TstWsSocket : public QObject
{
    Q_OBJECT
private slots:
    void frameHeaders_data();
    void frameHeaders();
    void decodeRoundTrip_data();
    void decodeRoundTrip();
    void maskedFrameUnmaskedWhenComplete();
    void payloadInThreeReads();
    void declaredLengthAboveCap_data();
    void declaredLengthAboveCap();
    void payloadLargerThanBuffer();
    void emptyPayloadCompletesAtOnce();
    void nonFinalFrameDeliveredWithNotice();
    void truncatedHeaderFails_data();
    void truncatedHeaderFails();
    void connectWithTimeout();
    void handshakeAcceptValue();
    void handshakeRequestRefusesInjection_data();
    void handshakeRequestRefusesInjection();
    void handshakeOverSocket();
    void handshakeWrongAccept();
};

void TstWsSocket::frameHeaders_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("header");
    // 0x82 is the FIN bit plus the binary opcode, and 0x7d is the length 125 itself. In the next
    // rows 0x7e announces a 16-bit length and 0x7f a 64-bit one, both in network byte order.
    QTest::newRow("125: 7-bit form") << 125 << QByteArray::fromHex("827d");
    QTest::newRow("126: 16-bit form") << 126 << QByteArray::fromHex("827e007e");
    QTest::newRow("65535: 16-bit form") << 65535 << QByteArray::fromHex("827effff");
    QTest::newRow("65536: 64-bit form, upper bytes 0") << 65536 << QByteArray::fromHex("827f0000000000010000");
    QTest::newRow("0: empty") << 0 << QByteArray::fromHex("8200");
}

void TstWsSocket::frameHeaders()
{
    QFETCH(int, length);
    QFETCH(QByteArray, header);
    const QByteArray payload = pattern(length);
    // Both send calls, masked and unmasked, must produce the same header apart from the mask bit,
    // so each row runs four times on a new pair.
    for (const bool all : {false, true}) {
        for (const bool mask : {false, true}) {
            Peer peer;
            auto ws = makePair(peer);
            QVERIFY(ws);
            ws->setMaskFrames(mask);
            // Nobody reads the other end until the call returns, so the frame has to fit into the
            // socket buffers. Much longer rows could block here.
            const int r = all ? ws->sendFrameAll(payload.constData(), length, WsFrameCodec::kOpBinary)
                              : ws->sendFrame(payload.constData(), length, WsFrameCodec::kOpBinary);
            // The result counts payload bytes only: for 125 masked bytes 131 go out on the wire,
            // with 2 for the header and 4 for the key, yet the call returns 125.
            QCOMPARE(r, length);
            // The mask flag is the top bit of the second byte, so 0x7d becomes 0xfd.
            QByteArray expected = header;
            if (mask)
                expected[1] = char(expected.at(1) | 0x80);
            QCOMPARE(peer.readExactly(header.size()).toHex(), expected.toHex());
            if (mask) {
                // The sender chooses the key, so the test takes it off the wire, where it stands
                // between the header and the payload.
                const QByteArray keyBytes = peer.readExactly(4);
                QCOMPARE(keyBytes.size(), 4);
                const auto *key = reinterpret_cast<const uint8_t *>(keyBytes.constData());
                QCOMPARE(masked(peer.readExactly(length), key), payload);
            } else {
                QCOMPARE(peer.readExactly(length), payload);
            }
        }
    }
}

void TstWsSocket::decodeRoundTrip_data()
{
    QTest::addColumn<quint64>("length");
    QTest::addColumn<bool>("withKey");
    QTest::newRow("125 unmasked") << quint64(125) << false;
    QTest::newRow("126 masked") << quint64(126) << true;
    QTest::newRow("65535 masked") << quint64(65535) << true;
    QTest::newRow("65536 unmasked") << quint64(65536) << false;
    // Longer than 32 bits can express, hence the quint64 column. Only the header is encoded, so no
    // payload of this size is allocated.
    QTest::newRow("4 GiB + 1 masked") << (quint64(1) << 32) + 1 << true;
}

void TstWsSocket::decodeRoundTrip()
{
    QFETCH(quint64, length);
    QFETCH(bool, withKey);
    const uint8_t key[4] = {0xde, 0xad, 0xbe, 0xef};
    const QByteArray h = WsFrameCodec::encodeHeader(WsFrameCodec::kOpText, length, withKey ? key : nullptr);
    const auto *data = reinterpret_cast<const uint8_t *>(h.constData());
    WsHeadInfo head;
    size_t used = 0;
    // The third argument is the payload cap; all bits set lets any length through, so the limit
    // plays no part in this test.
    QCOMPARE(WsFrameCodec::decodeHeader(data, size_t(h.size()), ~quint64(0), head, &used),
             WsFrameCodec::Status::Complete);
    QCOMPARE(used, size_t(h.size()));
    QCOMPARE(head.payloadLength, length);
    QCOMPARE(head.opcode, WsFrameCodec::kOpText);
    QCOMPARE(head.fin, uint8_t(1));
    QCOMPARE(bool(head.masked), withKey);
    if (withKey)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(head.maskKey), 4), QByteArray::fromHex("deadbeef"));
    // Every shorter prefix asks for more.
    for (int n = 0; n < h.size(); ++n)
        QCOMPARE(WsFrameCodec::decodeHeader(data, size_t(n), ~quint64(0), head, &used), WsFrameCodec::Status::NeedMore);
    QCOMPARE(WsFrameCodec::swap64(Q_UINT64_C(0x0102030405060708)), Q_UINT64_C(0x0807060504030201));
}

void TstWsSocket::maskedFrameUnmaskedWhenComplete()
{
    Peer peer;
    auto ws = makePair(peer);
    const uint8_t key[4] = {0x01, 0x02, 0x03, 0x04};
    const QByteArray payload("Hello, wall!");
    const QByteArray wire = masked(payload, key);
    // 0x81 is FIN plus text; 0x8c is the mask bit plus length 12. The key follows, then only 5 of
    // the 12 payload bytes.
    peer.write(QByteArray::fromHex("818c") + QByteArray::fromHex("01020304") + wire.left(5));
    WsHeadInfo head;
    QVERIFY(ws->recvFrameHeader(head));
    QCOMPARE(head.masked, uint8_t(1));
    QCOMPARE(head.payloadLength, quint64(payload.size()));
    QByteArray buf(payload.size(), '\0');
    OutputCapture out;
    // Takes the 5 bytes that are there and returns false. The key repeats by position in the
    // payload, so unmasking waits until the payload is whole.
    QVERIFY(!ws->recvPayload(buf.data(), quint64(buf.size()), head));
    out.stop();
    QCOMPARE(head.payloadRead, quint64(5));
    // Still as it came off the wire.
    QCOMPARE(buf.left(5), wire.left(5));
    peer.write(wire.mid(5));
    // Buffer start and head are the same as before: reading resumes at payloadRead, 5, adds the
    // last 7 bytes, and then the whole payload is unmasked.
    QVERIFY(ws->recvPayload(buf.data(), quint64(buf.size()), head));
    QCOMPARE(buf, payload);
}

void TstWsSocket::payloadInThreeReads()
{
    Peer peer;
    auto ws = makePair(peer);
    const QByteArray payload = pattern(300);
    // 0x012c is 300. The payload follows in pieces of 100, 150 and 50 bytes, so the reads end at
    // 100, 250 and 300.
    peer.write(QByteArray::fromHex("827e012c"));
    WsHeadInfo head;
    QVERIFY(ws->recvFrameHeader(head));
    QCOMPARE(head.payloadLength, quint64(300));
    QByteArray buf(300, '\0');
    OutputCapture out;
    peer.write(payload.left(100));
    QVERIFY(!ws->recvPayload(buf.data(), 300, head));
    peer.write(payload.mid(100, 150));
    QVERIFY(!ws->recvPayload(buf.data(), 300, head));
    peer.write(payload.mid(250));
    const bool third = ws->recvPayload(buf.data(), 300, head);
    const QByteArray printed = out.stop();
    QVERIFY(third);
    QCOMPARE(buf, payload);
    // One line for each of the two unfinished reads and none for the third. The text is compared
    // letter by letter, spelling included.
    QCOMPARE(printed, QByteArray("wait reed error!!!! \nwait reed error!!!! \n"));
}

void TstWsSocket::declaredLengthAboveCap_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<quint64>("cap");
    // 0x03e9 is 1001, one byte above the cap.
    QTest::newRow("16-bit length above a 1000-byte cap") << QByteArray::fromHex("827e03e9") << quint64(1000);
    QTest::newRow("64-bit length above the default cap")
        << QByteArray::fromHex("827f0000000001000001") << quint64(WsFrameCodec::kDefaultMaxPayload);
    // The length is 2 to the power of 63, which would turn negative in a signed type and slip
    // under a signed comparison. 0xff is the mask bit plus the 64-bit marker, and the last four
    // bytes are the key.
    QTest::newRow("64-bit length with the top bit set")
        << QByteArray::fromHex("82ff8000000000000000a1b2c3d4") << quint64(WsFrameCodec::kDefaultMaxPayload);
}

void TstWsSocket::declaredLengthAboveCap()
{
    QFETCH(QByteArray, header);
    QFETCH(quint64, cap);
    Peer peer;
    auto ws = makePair(peer);
    ws->setMaxPayload(cap);
    // The bytes after the header are never read, so the close may reach the peer as a reset, which
    // sawClose() accepts as well.
    peer.write(header + "some payload bytes");
    WsHeadInfo head;
    OutputCapture out;
    const bool ok = ws->recvFrameHeader(head);
    const QByteArray printed = out.stop();
    QVERIFY(!ok);
    QVERIFY2(printed.contains("above limit"), printed.constData());
    // A refused length ends the connection: the socket is closed and its descriptor goes back to
    // -1.
    QCOMPARE(ws->descriptor(), -1);
    QVERIFY(peer.sawClose());
}

void TstWsSocket::payloadLargerThanBuffer()
{
    Peer peer;
    auto ws = makePair(peer);
    peer.write(QByteArray::fromHex("8210") + pattern(16));
    WsHeadInfo head;
    QVERIFY(ws->recvFrameHeader(head));
    char small[8];
    OutputCapture out;
    // The frame declares 16 bytes and the buffer holds 8. The call must refuse before it takes
    // anything off the socket, which is why payloadRead stays 0.
    QVERIFY(!ws->recvPayload(small, sizeof small, head));
    out.stop();
    QCOMPARE(head.payloadRead, quint64(0));
}

void TstWsSocket::emptyPayloadCompletesAtOnce()
{
    Peer peer;
    auto ws = makePair(peer);
    // 0x89 is FIN plus ping; 0x80 is the mask bit with length 0. The key is still sent for an
    // empty payload and belongs to the header.
    peer.write(QByteArray::fromHex("8980"));
    peer.write(QByteArray::fromHex("01020304"));
    WsHeadInfo head;
    QVERIFY(ws->recvFrameHeader(head));
    QCOMPARE(head.opcode, WsFrameCodec::kOpPing);
    QCOMPARE(head.payloadLength, quint64(0));
    QElapsedTimer t;
    t.start();
    // With nothing to copy a null buffer is allowed. The time limit shows that the call does not
    // wait for bytes that will never come.
    QVERIFY(ws->recvPayload(nullptr, 0, head));
    QVERIFY(t.elapsed() < 50);
}

void TstWsSocket::nonFinalFrameDeliveredWithNotice()
{
    Peer peer;
    auto ws = makePair(peer);
    // 0x01 is the text opcode without the FIN bit, followed by length 5. The fragment is handed
    // over by itself, not held back for a continuation frame.
    peer.write(QByteArray::fromHex("0105") + "hello");
    WsHeadInfo head;
    OutputCapture out;
    const bool ok = ws->recvFrameHeader(head);
    const QByteArray printed = out.stop();
    QVERIFY(ok);
    QCOMPARE(head.fin, uint8_t(0));
    QCOMPARE(printed, QByteArray("FIN not set! TODO: handle this scenario\nNon-FIN length: 5\n"));
    char buf[5];
    QVERIFY(ws->recvPayload(buf, 5, head));
    QCOMPARE(QByteArray(buf, 5), QByteArray("hello"));
}

void TstWsSocket::truncatedHeaderFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("one byte") << QByteArray::fromHex("82") << QByteArray("read head 2 byte fail");
    QTest::newRow("16-bit length cut") << QByteArray::fromHex("827e01") << QByteArray("126 read head_info->lenght fail");
    QTest::newRow("64-bit length cut") << QByteArray::fromHex("827f000000") << QByteArray("127 read head_info->lenght fail");
    // 0x85 is the mask bit plus length 5, but only two of the four key bytes follow.
    QTest::newRow("mask key cut") << QByteArray::fromHex("8285aabb") << QByteArray("read head_info->mask fail");
}

void TstWsSocket::truncatedHeaderFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, message);
    Peer peer;
    auto ws = makePair(peer);
    // Shutting down the sending half afterwards lets the reader see end of stream after these
    // bytes, so it can fail at once and need not wait for the rest.
    peer.write(bytes);
    ::shutdown(peer.fd, SHUT_WR);
    WsHeadInfo head;
    QElapsedTimer t;
    OutputCapture out;
    t.start();
    const bool ok = ws->recvFrameHeader(head);
    const QByteArray printed = out.stop();
    QVERIFY(!ok);
    // Each row expects its own text, which shows that the header was given up at the intended
    // step.
    QVERIFY2(printed.contains(message), printed.constData());
    QVERIFY(t.elapsed() < 500);
}

void TstWsSocket::connectWithTimeout()
{
    TRIVANE_REQUIRE_NETNS();
    FakeTcpNode node;
    QVERIFY(node.listen());
    // A timeout of 0 must also lead to a finished connection, not to an immediate failure.
    for (const int timeoutMs : {500, 0}) {
        WsSocket ws;
        QVERIFY(ws.create() >= 0);
        QCOMPARE(ws.connectWithTimeout("127.0.0.1", node.port(), timeoutMs), 0);
    }
    const quint16 port = closedPort();
    WsSocket refused;
    QVERIFY(refused.create() >= 0);
    QElapsedTimer t;
    t.start();
    QCOMPARE(refused.connectWithTimeout("127.0.0.1", port, 500), -1);
    QVERIFY(t.elapsed() < 600);
    // The socket stays open for the caller to close.
    QVERIFY(refused.descriptor() >= 0);
    // create() was not called, so there is no descriptor to connect and the call must fail.
    WsSocket none;
    QCOMPARE(none.connectWithTimeout("127.0.0.1", node.port(), 500), -1);
    WsSocket badIp;
    QVERIFY(badIp.create() >= 0);
    QCOMPARE(badIp.connectWithTimeout("not an ip", node.port(), 500), -1);
}

void TstWsSocket::handshakeAcceptValue()
{
    // The example of RFC 6455 section 1.3.
    QCOMPARE(WsHandshake::acceptFor("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
    const QByteArray key = WsHandshake::makeKey();
    // The key is 16 bytes in Base64, as the WebSocket handshake demands. The next check shows that
    // a new one is made for each call.
    QCOMPARE(QByteArray::fromBase64(key).size(), 16);
    QVERIFY(key != WsHandshake::makeKey());
}

void TstWsSocket::handshakeRequestRefusesInjection_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << QByteArray("127.0.0.1") << QByteArray("/live?id=3") << true;
    // The line break would end the request line, and the rest would be sent as a header of its
    // own.
    QTest::newRow("line break in path") << QByteArray("127.0.0.1") << QByteArray("/a\r\nX-Evil: 1") << false;
    // In an HTTP request line a space ends the target, so the server would read only /a.
    QTest::newRow("space in path") << QByteArray("127.0.0.1") << QByteArray("/a b") << false;
    QTest::newRow("relative path") << QByteArray("127.0.0.1") << QByteArray("live") << false;
    QTest::newRow("line break in host") << QByteArray("h\nX: y") << QByteArray("/") << false;
}

void TstWsSocket::handshakeRequestRefusesInjection()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, path);
    QFETCH(bool, accepted);
    const QByteArray r = WsHandshake::request(host, 9788, path, "dGhlIHNhbXBsZSBub25jZQ==");
    // A refusal is reported as an empty request.
    QCOMPARE(!r.isEmpty(), accepted);
    if (accepted) {
        QVERIFY(r.startsWith("GET " + path + " HTTP/1.1\r\nHost: " + host + ":9788\r\n"));
        QVERIFY(r.contains("\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"));
        QVERIFY(r.endsWith("\r\n\r\n"));
    }
}

void TstWsSocket::handshakeOverSocket()
{
    Peer peer;
    auto ws = makePair(peer);
    // The server side: read the request head, answer it, and send the first frame
    // right behind the reply so an over-read would swallow it.
    std::thread server([fd = peer.fd] {
        // Reads byte by byte up to the blank line, so it stops exactly at the end of the request
        // head.
        QByteArray head;
        char c;
        while (!head.endsWith("\r\n\r\n") && ::recv(fd, &c, 1, 0) == 1)
            head.append(c);
        QByteArray key;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes along with the space after the colon. 18 is the length of the header name with
        // its colon.
        for (const QByteArray &line : head.split('\n'))
            if (line.startsWith("Sec-WebSocket-Key:"))
                key = line.mid(18).trimmed();
        const QByteArray reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Accept: "
            + WsHandshake::acceptFor(key) + "\r\n\r\n" + QByteArray::fromHex("8103") + "abc";
        ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    });
    // Blocks until the reply has come, which is why the server side runs on a thread of its own.
    const bool ok = ws->handshake("127.0.0.1", 9788, "/live", 2000);
    // Joined before the check: a failing QVERIFY returns from the function, and destroying a
    // thread that is still joinable ends the program.
    server.join();
    QVERIFY(ok);
    WsHeadInfo head;
    QVERIFY(ws->recvFrameHeader(head));
    char buf[3];
    QVERIFY(ws->recvPayload(buf, 3, head));
    QCOMPARE(QByteArray(buf, 3), QByteArray("abc"));
}

void TstWsSocket::handshakeWrongAccept()
{
    const QByteArray key = "dGhlIHNhbXBsZSBub25jZQ==";
    const QByteArray good = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                            "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
    QVERIFY(WsHandshake::checkReply(good, key));
    QString why;
    // The replacement keeps the length, so only the value differs from the one computed for the
    // key.
    QVERIFY(!WsHandshake::checkReply(QByteArray(good).replace("s3pP", "AAAA"), key, &why));
    QCOMPARE(why, QStringLiteral("wrong Sec-WebSocket-Accept"));
    QVERIFY(!WsHandshake::checkReply(QByteArray(good).replace("101", "200"), key));
    QVERIFY(!WsHandshake::checkReply(QByteArray(good).replace("Upgrade: websocket", "Upgrade: h2c"), key));

    Peer peer;
    auto ws = makePair(peer);
    std::thread server([fd = peer.fd] {
        char buf[512];
        ::recv(fd, buf, sizeof buf, 0);
        const QByteArray reply = "HTTP/1.1 200 OK\r\n\r\n";
        ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    });
    OutputCapture out;
    const bool ok = ws->handshake("127.0.0.1", 9788, "/live", 2000);
    out.stop();
    server.join();
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TstWsSocket)
#include "tst_wssocket.moc"
