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
