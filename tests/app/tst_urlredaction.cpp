#include <QtTest>

#include "app/urlredaction.h"

class TstUrlRedaction : public QObject
{
    Q_OBJECT
private slots:
    void redact_data();
    void redact();
};

void TstUrlRedaction::redact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rtsp with path") << "open rtsp://admin:12345@10.0.0.5:554/live failed"
                                    << "open rtsp://admin:***@10.0.0.5:554/live failed";
    QTest::newRow("password with @ and /") << "rtsp://admin:p@ss/w@cam/live"
                                           << "rtsp://admin:***@cam/live";
    QTest::newRow("password with colon") << "rtmp://u:a:b@h/app" << "rtmp://u:***@h/app";
    QTest::newRow("two URLs, one line") << "main rtsp://a:x1@h1/1 sub rtsp://b:x2@h2/2"
                                        << "main rtsp://a:***@h1/1 sub rtsp://b:***@h2/2";
    QTest::newRow("URLs joined by a comma") << "rtsp://a:x1@h1/1,rtsp://b:x2@h2/2"
                                            << "rtsp://a:***@h1/1,rtsp://b:***@h2/2";
    QTest::newRow("quoted in JSON") << R"({"url":"http://u:pw@h/x","n":"a@b"})"
                                    << R"({"url":"http://u:***@h/x","n":"a@b"})";
    QTest::newRow("FFmpeg quoting") << "Opening 'rtsp://u:pw@h/x' for reading"
                                    << "Opening 'rtsp://u:***@h/x' for reading";
    QTest::newRow("percent-encoded password") << "rtsp://u:p%40ss%3A@h/" << "rtsp://u:***@h/";
    QTest::newRow("Chinese text around") << QString::fromUtf8("打开 rtsp://用户:密码@h/ 失败")
                                         << QString::fromUtf8("打开 rtsp://用户:***@h/ 失败");
    QTest::newRow("user only kept") << "rtsp://viewer@h/live" << "rtsp://viewer@h/live";
    QTest::newRow("no credentials") << "rtsp://10.0.0.5:554/live" << "rtsp://10.0.0.5:554/live";
    QTest::newRow("@ in query without colon") << "http://h/p?mail=a@b.c" << "http://h/p?mail=a@b.c";
    QTest::newRow("empty password") << "rtsp://u:@h/" << "rtsp://u:***@h/";
    QTest::newRow("ends after @") << "rtsp://u:pw@" << "rtsp://u:***@";
    QTest::newRow("bare scheme") << "rtsp://" << "rtsp://";
    QTest::newRow("no URL") << "user:pw@host" << "user:pw@host";

    // JSON writers may escape the slashes.
    QTest::newRow("JSON-escaped URL") << R"({"url":"rtsp:\/\/admin:12345@10.0.0.5:554\/live"})"
                                      << R"({"url":"rtsp:\/\/admin:***@10.0.0.5:554\/live"})";
    QTest::newRow("JSON-escaped, password with an escaped slash") << R"("rtsp:\/\/u:a\/b@h\/x")"
                                                                  << R"("rtsp:\/\/u:***@h\/x")";
    QTest::newRow("colon and backslash only") << R"(a:\b:\/c)" << R"(a:\b:\/c)";

    // Password parameters of a query or a form.
    QTest::newRow("password in a query") << "GET http://h/api?user=admin&password=s3cret&x=1 failed"
                                         << "GET http://h/api?user=admin&password=***&x=1 failed";
    QTest::newRow("password in a form body") << "body: user=a&Password=p%26w" << "body: user=a&Password=***";
    QTest::newRow("password at the end, upper case") << "PASSWORD=abc" << "PASSWORD=***";
    QTest::newRow("empty password parameter kept") << "password=&x=1" << "password=&x=1";
    QTest::newRow("password parameter in JSON text") << R"({"cmd":"x","url":"http://h/?password=pw"})"
                                                     << R"({"cmd":"x","url":"http://h/?password=***"})";
    QTest::newRow("other parameters kept") << "user=admin&mode=2" << "user=admin&mode=2";

    // RTMP stream names are the keys of push services.
    QTest::newRow("RTMP stream key") << "push rtmp://live.example:1935/app/ab12-cd34-ef56 started"
                                     << "push rtmp://live.example:1935/app/*** started";
    QTest::newRow("RTMP key with query") << "rtmp://push.example/live/KEY?token=T0KEN"
                                         << "rtmp://push.example/live/***";
    QTest::newRow("RTMP key in the query") << "rtmp://push.example/live?key=K" << "rtmp://push.example/live?***";
    QTest::newRow("RTMPS, escaped, with credentials") << R"(["rtmps:\/\/u:pw@h\/live\/KEY"])"
                                                      << R"(["rtmps:\/\/u:***@h\/live\/***"])";
    QTest::newRow("RTMP application only") << "rtmp://h/live" << "rtmp://h/live";
    QTest::newRow("RTMP application and slash") << "rtmp://h/live/" << "rtmp://h/live/";
    QTest::newRow("RTMP upper case") << "RTMP://h/live/KEY" << "RTMP://h/live/***";
    QTest::newRow("RTSP path kept") << "rtsp://h/live/main?channel=1" << "rtsp://h/live/main?channel=1";
    QTest::newRow("RTMP key followed by another URL") << "rtmp://h/a/k1,rtmp://h/b/k2" << "rtmp://h/a/***,rtmp://h/b/***";
    QTest::newRow("empty") << "" << "";
}

void TstUrlRedaction::redact()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(redactUrlCredentials(text), expected);
    // Redacting twice changes nothing more.
    QCOMPARE(redactUrlCredentials(expected), expected);
}

QTEST_GUILESS_MAIN(TstUrlRedaction)
#include "tst_urlredaction.moc"
