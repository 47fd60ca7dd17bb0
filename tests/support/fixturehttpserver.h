#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients: records
// every request and answers with a fixed body, or never answers (silent), or
// speaks TLS with a given certificate. A handler may answer each request
// itself, with any status, or with a body that never ends.
class FixtureHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/plain";
        QByteArray body;
        // Announces no length and then sends one byte every 50 ms for as
        // long as the client stays.
        bool neverEnds = false;
        // Without a length the body ends when the connection closes.
        bool announceLength = true;
        // Further header lines, as "Name: value" without the line end.
        QList<QByteArray> headers;
    };
    using Handler = std::function<Response(const Request &)>;

    explicit FixtureHttpServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 on a port of the system's choice.
    bool start();
    bool start(const QHostAddress &address, quint16 port);
    // Answers every request from now on (the fixed body is then unused).
    void setHandler(const Handler &handler) { m_handler = handler; }
    // "http://127.0.0.1:<port>" followed by path (or https when TLS is set).
    QString url(const QString &path = QStringLiteral("/")) const;

    void setSilent(bool silent) { m_silent = silent; }
    void setResponseBody(const QByteArray &body) { m_responseBody = body; }
    // Without Content-Length the answer's end is the closed connection.
    void setSendContentLength(bool send) { m_sendContentLength = send; }
    void setTls(const QSslCertificate &certificate, const QSslKey &key);

    QList<Request> requests;
    int connections = 0;
    int tlsErrors = 0;

signals:
    void requestReceived();
    void connectionAccepted();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Response &response);

    bool m_silent = false;
    bool m_sendContentLength = true;
    QByteArray m_responseBody = "ok";
    Handler m_handler;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
