/*
 * Collects bytes per socket until a whole request is there, records it, then replies and normally
 * closes the connection. incomingConnection() wires each socket, plain or TLS, to readFrom(),
 * which sends the fixed body itself or passes the handler's response to answer(). Silent mode
 * still records requests. The socket type is chosen on accept, so setTls() has to come before the
 * client connects.
 */
#include "tests/support/fixturehttpserver.h"

#include <QHostAddress>
#include <QList>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

FixtureHttpServer::FixtureHttpServer(QObject *parent) : QTcpServer(parent) {}

bool FixtureHttpServer::start()
{
    return listen(QHostAddress(QHostAddress::LocalHost), 0);
}

bool FixtureHttpServer::start(const QHostAddress &address, quint16 port)
{
    return listen(address, port);
}

QString FixtureHttpServer::url(const QString &path) const
{
    // A null certificate means plain HTTP, here and in incomingConnection().
    const QString scheme = m_certificate.isNull() ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(serverPort()).arg(path);
}

void FixtureHttpServer::setTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

void FixtureHttpServer::incomingConnection(qintptr descriptor)
{
    ++connections;
    QTcpSocket *socket = nullptr;
    if (m_certificate.isNull()) {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    } else {
        auto *ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        // Certificate and key must be set before startServerEncryption(), which begins the
        // handshake that needs them.
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        connect(ssl, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), this, [this]() { ++tlsErrors; });
        // Counts handshake and internal TLS failures only; a client that just hangs up is not a
        // TLS error. Together with sslErrors, one connection may add more than one.
        connect(ssl, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::SslHandshakeFailedError || e == QAbstractSocket::SslInternalError)
                ++tlsErrors;
        });
        ssl->startServerEncryption();
        socket = ssl;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        // The map is keyed by the raw pointer, so the entry goes before the socket does; a later
        // socket could get the same address.
        m_buffers.remove(socket);
        socket->deleteLater();
    });
    // For TLS this comes before the handshake is complete.
    emit connectionAccepted();
}

void FixtureHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        // Starts after the request line. Trimming removes the '\r' left by the split, and a
        // repeated header keeps its last value.
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing length counts as 0. With the head ending at 60 and a length of 5, the request
        // is complete at 69 bytes.
        const int length = request.headers.value("content-length", "0").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the signal and the handler, so both find this request last in the list.
        requests.append(request);
        emit requestReceived();
        if (m_silent)
            continue;
        if (m_handler) {
            answer(socket, m_handler(requests.last()));
            return;
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (m_sendContentLength)
            head += "Content-Length: " + QByteArray::number(m_responseBody.size()) + "\r\n";
        socket->write(head + "\r\n" + m_responseBody);
        // Closes once the pending bytes are written; without a length, that close marks the end of
        // the body.
        socket->disconnectFromHost();
    }
}

void FixtureHttpServer::answer(QTcpSocket *socket, const Response &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Fixture\r\nContent-Type: "
                      + response.contentType + "\r\nConnection: close\r\n";
    for (const QByteArray &line : response.headers)
        head += line + "\r\n";
    // A body without a length ends when the connection does: never.
    if (m_sendContentLength && response.announceLength && !response.neverEnds)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    socket->write(head + "\r\n" + response.body);
    if (!response.neverEnds) {
        socket->disconnectFromHost();
        return;
    }
    // As a child of the socket the timer ends with it, so the drip stops after the client leaves.
    auto *drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [socket]() { socket->write(" "); });
    drip->start(50);
}
