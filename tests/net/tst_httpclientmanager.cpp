#include <QtTest>

#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>

#include "net/httpclientmanager.h"
#include "net/httpclientthread.h"
#include "tests/support/fixturehttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

namespace {
const QString kFailed = QStringLiteral("curl_easy_perform() failed: ");
const QString kResponse = QStringLiteral("Response from ");
} // namespace

class TstHttpClientManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void posts_data();
    void posts();
    void getsWithTheUrlEncoded();
    void refusesOtherSchemes_data();
    void refusesOtherSchemes();
    void silentServerTimesOutAndIsReleased();
    void boundsTheRequestsInFlight();
    void emptyUrlStartsNothing();
    void logsAnswersTruncated();
    void refusesOversizedAnswers_data();
    void refusesOversizedAnswers();
    void keepsCredentialsOutOfTheLog();
    void verifiesTlsCertificates();

private:
    // Waits until every request thread has ended and been deleted.
    bool allReleased(const QList<QPointer<HttpClientThread>> &threads, int timeoutMs);

    LogCapture *m_log = nullptr;
    FixtureHttpServer *m_server = nullptr;
    HttpClientManager *m_manager = nullptr;
};

void TstHttpClientManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_manager = HttpClientManager::getInstance();
}

void TstHttpClientManager::init()
{
    m_log = new LogCapture;
    m_server = new FixtureHttpServer(this);
    QVERIFY(m_server->start());
    m_manager->setTimeoutSeconds(HttpClientThread::kDefaultTimeoutSeconds);
}

void TstHttpClientManager::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->liveRequestCount(), 0, 15000);
    delete m_server;
    m_server = nullptr;
    delete m_log;
    m_log = nullptr;
}

bool TstHttpClientManager::allReleased(const QList<QPointer<HttpClientThread>> &threads, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool all = true;
        for (const auto &t : threads)
            all = all && t.isNull();
        if (all)
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
}

void TstHttpClientManager::posts_data()
{
    QTest::addColumn<int>("contentType");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("expectedType");
    QTest::newRow("JSON") << 1 << R"({"a":1})" << QByteArray("application/json");
    QTest::newRow("form") << 0 << "a=1&b=%E4%B8%AD" << QByteArray("application/x-www-form-urlencoded");
    QTest::newRow("other type is form") << 7 << "x=y" << QByteArray("application/x-www-form-urlencoded");
    QTest::newRow("empty body is still a POST") << 1 << "" << QByteArray("application/json");
    QTest::newRow("UTF-8 body") << 1 << R"({"名称":"拼接屏"})" << QByteArray("application/json");
}

void TstHttpClientManager::posts()
{
    QFETCH(int, contentType);
    QFETCH(QString, body);
    QFETCH(QByteArray, expectedType);
    QSignalSpy spy(m_server, &FixtureHttpServer::requestReceived);
    m_manager->request(m_server->url("/cmd"), 1, contentType, body);
    QVERIFY(spy.wait());
    const FixtureHttpServer::Request r = m_server->requests.at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/cmd"));
    QCOMPARE(r.headers.value("content-type"), expectedType);
    QCOMPARE(r.headers.value("content-length"), QByteArray::number(body.toUtf8().size()));
    QCOMPARE(r.body, body.toUtf8());
    QTRY_COMPARE(m_log->starting(kResponse).size(), 1);
}

void TstHttpClientManager::getsWithTheUrlEncoded()
{
    QSignalSpy spy(m_server, &FixtureHttpServer::requestReceived);
    m_manager->request(m_server->url("/a b/中?x='1'%&y=2\r\nX-Injected: 1"), 0, 1, "ignored");
    QVERIFY(spy.wait());
    const FixtureHttpServer::Request r = m_server->requests.at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.target, QByteArray("/a%20b/%E4%B8%AD?x=%271%27%25&y=2%0D%0AX-Injected:%201"));
    QVERIFY(!r.headers.contains("x-injected"));
    QVERIFY(!r.headers.contains("content-type"));
    QVERIFY(r.body.isEmpty());
    QTRY_COMPARE(m_log->starting(kResponse + m_server->url("/a%20b")).size(), 1);
    QVERIFY(m_log->starting(kResponse).at(0).endsWith(": ok"));
}

void TstHttpClientManager::refusesOtherSchemes_data()
{
    QTest::addColumn<QString>("url"); // %1: the fixture's port
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("ftp") << "ftp://127.0.0.1:%1/";
    QTest::newRow("dict") << "dict://127.0.0.1:%1/info";
    QTest::newRow("gopher") << "gopher://127.0.0.1:%1/_GET";
    QTest::newRow("telnet") << "telnet://127.0.0.1:%1";
}

void TstHttpClientManager::refusesOtherSchemes()
{
    QFETCH(QString, url);
    if (url.contains("%1"))
        url = url.arg(m_server->serverPort());
    const auto threads = [&] {
        m_manager->request(url, 0, 0, QString());
        return m_manager->requestsInFlight();
    }();
    QVERIFY(allReleased(threads, 10000));
    const QStringList failed = m_log->starting(kFailed);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].contains("Unsupported protocol"), qPrintable(failed[0]));
    QVERIFY(failed[0].endsWith(", " + url));
    QCOMPARE(m_log->starting(kResponse).size(), 0);
    QCOMPARE(m_server->connections, 0);

    // The thread's own call gives the transfer-failed result.
    HttpClientThread thread;
    QCOMPARE(thread.httpGet(url.toStdString(), 5), int(HttpClientThread::TransferFailed));
}

void TstHttpClientManager::silentServerTimesOutAndIsReleased()
{
    m_server->setSilent(true);
    m_manager->setTimeoutSeconds(1);
    QSignalSpy spy(m_server, &FixtureHttpServer::requestReceived);
    m_manager->request(m_server->url("/slow"), 1, 1, "{}");
    const QList<QPointer<HttpClientThread>> threads = m_manager->requestsInFlight();
    QCOMPARE(threads.size(), 1);
    QVERIFY(spy.wait());
    QCOMPARE(m_log->starting(kFailed).size(), 0);
    QVERIFY(allReleased(threads, 10000));
    QCOMPARE(m_manager->liveRequestCount(), 0);
    const QStringList failed = m_log->starting(kFailed);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].contains("Timeout was reached"), qPrintable(failed[0]));
}

void TstHttpClientManager::boundsTheRequestsInFlight()
{
    m_server->setSilent(true);
    m_manager->setTimeoutSeconds(2);
    for (int i = 0; i < HttpClientManager::kMaxLiveRequests + 10; ++i)
        m_manager->request(m_server->url(QStringLiteral("/r%1").arg(i)), 0, 0, QString());
    // Requests are dropped once more than the limit are in flight.
    QCOMPARE(m_manager->liveRequestCount(), HttpClientManager::kMaxLiveRequests + 1);
    const auto threads = m_manager->requestsInFlight();
    QVERIFY(allReleased(threads, 20000));
    QCOMPARE(m_log->starting(kFailed).size(), HttpClientManager::kMaxLiveRequests + 1);
    QVERIFY(m_server->connections <= HttpClientManager::kMaxLiveRequests + 1);
    // Room again once they have ended.
    m_server->setSilent(false);
    QSignalSpy spy(m_server, &FixtureHttpServer::requestReceived);
    m_manager->request(m_server->url("/again"), 0, 0, QString());
    QVERIFY(spy.wait());
}

void TstHttpClientManager::emptyUrlStartsNothing()
{
    m_manager->request(QString(), 1, 1, "{}");
    QCOMPARE(m_manager->liveRequestCount(), 0);
    QVERIFY(m_manager->requestsInFlight().isEmpty());
}

void TstHttpClientManager::logsAnswersTruncated()
{
    const QByteArray body = QByteArray(HttpClientThread::kLoggedResponseBytes, 'a') + QByteArray(1500, 'b');
    m_server->setResponseBody(body);
    m_manager->request(m_server->url("/big"), 0, 0, QString());
    QTRY_COMPARE(m_log->starting(kResponse).size(), 1);
    const QString line = m_log->starting(kResponse).at(0);
    QCOMPARE(line, kResponse + m_server->url("/big") + ": " + QString(HttpClientThread::kLoggedResponseBytes, 'a')
                       + QStringLiteral("... (%1 bytes)").arg(body.size()));
}

void TstHttpClientManager::refusesOversizedAnswers_data()
{
    QTest::addColumn<bool>("contentLength");
    QTest::addColumn<QString>("why");
    QTest::newRow("announced size") << true << "Maximum file size exceeded";
    QTest::newRow("unannounced size")
        << false << QStringLiteral("answer larger than %1 bytes").arg(HttpClientThread::kMaxResponseBytes);
}

void TstHttpClientManager::refusesOversizedAnswers()
{
    QFETCH(bool, contentLength);
    QFETCH(QString, why);
    m_server->setSendContentLength(contentLength);
    m_server->setResponseBody(QByteArray(int(HttpClientThread::kMaxResponseBytes) + 1, 'z'));
    m_manager->request(m_server->url("/huge"), 0, 0, QString());
    QTRY_COMPARE(m_log->starting(kFailed).size(), 1);
    QCOMPARE(m_log->starting(kFailed).at(0), kFailed + why + ", " + m_server->url("/huge"));
    QCOMPARE(m_log->starting(kResponse).size(), 0);

    // Exactly the cap is still an answer.
    m_log->clear();
    m_server->setResponseBody(QByteArray(int(HttpClientThread::kMaxResponseBytes), 'z'));
    m_manager->request(m_server->url("/cap"), 0, 0, QString());
    QTRY_COMPARE(m_log->starting(kResponse).size(), 1);
}

void TstHttpClientManager::keepsCredentialsOutOfTheLog()
{
    const quint16 port = m_server->serverPort();
    QSignalSpy spy(m_server, &FixtureHttpServer::requestReceived);
    m_manager->request(QStringLiteral("http://admin:s3cret@127.0.0.1:%1/x").arg(port), 0, 0, QString());
    QVERIFY(spy.wait());
    // The credentials still reach the server.
    QCOMPARE(m_server->requests.at(0).headers.value("authorization"), "Basic " + QByteArray("admin:s3cret").toBase64());
    QTRY_COMPARE(m_log->starting(kResponse).size(), 1);
    QCOMPARE(m_log->starting(kResponse).at(0),
             kResponse + QStringLiteral("http://admin:***@127.0.0.1:%1/x: ok").arg(port));

    // Failing transfers: a scheme refused, and a "/" in the password that
    // makes the URL malformed; neither shows the password.
    m_manager->request(QStringLiteral("ftp://admin:s3cret@127.0.0.1:%1/").arg(port), 0, 0, QString());
    m_manager->request(QStringLiteral("http://admin:pa/ss@127.0.0.1:%1/y").arg(port), 0, 0, QString());
    QTRY_COMPARE(m_log->starting(kFailed).size(), 2);
    QTRY_COMPARE(m_manager->liveRequestCount(), 0);
    const QStringList failed = m_log->starting(kFailed);
    QVERIFY(failed.filter(QStringLiteral(", ftp://admin:***@127.0.0.1:%1/").arg(port)).size() == 1);
    QVERIFY(failed.filter(QStringLiteral(", http://admin:***@127.0.0.1:%1/y").arg(port)).size() == 1);
    for (const QString &l : m_log->lines())
        QVERIFY2(!l.contains("s3cret") && !l.contains("pa/ss"), qPrintable(l));

    // An answer naming a camera URL (escaped, as JSON writes it) where the
    // logged part ends: its password is hidden before the answer is cut.
    m_log->clear();
    const QByteArray head = QByteArray(HttpClientThread::kLoggedResponseBytes - 27, 'a') + R"({"url":"rtsp:\/\/)";
    m_server->setResponseBody(head + R"(admin:LongCameraPassword@10.0.0.5\/live"})");
    m_manager->request(m_server->url("/cameras"), 0, 0, QString());
    QTRY_COMPARE(m_log->starting(kResponse).size(), 1);
    const QString answer = m_log->starting(kResponse).at(0);
    QVERIFY2(!answer.contains("LongCam") && !answer.contains("admin:L"), qPrintable(answer.right(80)));
    QVERIFY2(answer.contains(QLatin1String(head.right(20)) + "admin:***"), qPrintable(answer.right(80)));
}

void TstHttpClientManager::verifiesTlsCertificates()
{
    QVERIFY2(QSslSocket::supportsSsl(), "Qt has no TLS here");
    // A self-signed certificate for 127.0.0.1, made for this run only.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                              dir.filePath("cert.pem")});
    QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0, openssl.readAllStandardError().constData());
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile);
    const QSslKey key(&keyFile, QSsl::Ec);
    QVERIFY(!cert.isNull() && !key.isNull());
    m_server->setTls(cert, key);
    QVERIFY(m_server->url().startsWith("https://"));

    m_manager->request(m_server->url("/tls"), 1, 1, "{}");
    QTRY_COMPARE(m_log->starting(kFailed).size(), 1);
    const QString line = m_log->starting(kFailed).at(0);
    QVERIFY2(line.contains("SSL peer certificate"), qPrintable(line));
    QVERIFY(m_server->connections >= 1);
    QVERIFY(m_server->requests.isEmpty());
}

QTEST_GUILESS_MAIN(TstHttpClientManager)
#include "tst_httpclientmanager.moc"
