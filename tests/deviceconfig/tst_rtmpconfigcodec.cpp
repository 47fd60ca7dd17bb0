/*
 * Pins down the JSON exchanged for stream push settings and the hiding of stream keys in logs. The
 * request rows compare finished bytes, the reply rows feed JSON through the parser and flatten
 * each entry to one line of text, and the redaction rows map an address to its loggable form. The
 * last test joins parsing and redaction on a whole reply. The codec is called through static
 * functions, so the tests share no state and can run in any order.
 */
#include <QtTest>

#include <QJsonDocument>

#include "deviceconfig/rtmpconfigcodec.h"

Q_DECLARE_METATYPE(QVector<RtmpConfigInfo>)

class TstRtmpConfigCodec : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void parseConfigList_data();
    void parseConfigList();
    void longAddressesAreCutAtACharacter();
    void redactStreamUrl_data();
    void redactStreamUrl();
    void logTextHidesKeysEvenWhenSlashesAreEscaped();
};

void TstRtmpConfigCodec::requests_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    // QJsonObject keeps its keys sorted, so the expected text lists them alphabetically, whatever
    // order the codec inserts them in.
    QTest::newRow("read") << RtmpConfigCodec::queryRequest() << QByteArray(R"({"cmd":"getrtmpconfig"})");
    QTest::newRow("delete") << RtmpConfigCodec::deleteRequest(7)
                            << QByteArray(R"({"cmd":"deletertmpconfig","id":7})");
    // Id 0 leaves sourceurl out although an address is passed in, and the two empty server slots
    // vanish from the array.
    QTest::newRow("own stream: no source address")
        << RtmpConfigCodec::writeRequest(0, 1, "rtsp://10.0.0.1/main", {"rtmp://a/live/x", "", ""})
        << QByteArray(R"({"cmd":"setrtmpconfig","id":0,"serverurlarr":["rtmp://a/live/x"],"status":1})");
    // With an id other than 0 the sourceurl key is written even when it is empty. Three empty
    // servers still give an empty array, not a missing key.
    QTest::newRow("external stream with an empty source address")
        << RtmpConfigCodec::writeRequest(3, 0, "", {"", "", ""})
        << QByteArray(R"({"cmd":"setrtmpconfig","id":3,"serverurlarr":[],"sourceurl":"","status":0})");
    // The empty middle slot closes up: slots 1 and 3 become elements 0 and 1. A reader of this
    // array can no longer tell that the second slot was the empty one.
    QTest::newRow("first and third server in slot order")
        << RtmpConfigCodec::writeRequest(10, 1, "rtsp://s", {"rtmp://one/a/k1", "", "rtmp://three/a/k3"})
        << QByteArray(R"({"cmd":"setrtmpconfig","id":10,"serverurlarr":["rtmp://one/a/k1","rtmp://three/a/k3"],)"
                      R"("sourceurl":"rtsp://s","status":1})");
}

void TstRtmpConfigCodec::requests()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QCOMPARE(actual, expected);
}

void TstRtmpConfigCodec::parseConfigList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("isListReply");
    // One line per entry: "id status local audio maxserver|source|s1|s2|s3".
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("full entry")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"data":[{"id":2,"status":1,"local":1,"audio":1,)"
                      R"("maxserver":3,"sourceurl":"rtsp://s","serverurlarr":["rtmp://a","rtmp://b"]}]})")
        << true << QStringList {"2 1 1 1 3|rtsp://s|rtmp://a|rtmp://b|"};
    QTest::newRow("non-object element skipped, entry without id is number 0, status 2 kept")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"data":[5,{"status":2},"x"]})") << true
        << QStringList {"0 2 0 0 0||||"};
    QTest::newRow("empty first server keeps its slot, non-strings skipped, fourth server dropped")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"data":[{"id":1,)"
                      R"("serverurlarr":["",7,"rtmp://b","rtmp://c","rtmp://d"]}]})")
        << true << QStringList {"1 0 0 0 0|||rtmp://b|rtmp://c"};
    QTest::newRow("wrong types leave defaults")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"data":[{"id":"4","sourceurl":9,"serverurlarr":"x"}]})")
        << true << QStringList {"0 0 0 0 0||||"};
    // A failed read still counts as a list reply: the result is true and the list is emptied,
    // unlike the answer to a write, which leaves the list alone.
    QTest::newRow("code 1 gives an empty list")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":1,"data":[{"id":2}]})") << true << QStringList();
    QTest::newRow("missing code gives an empty list")
        << QByteArray(R"({"cmd":"getrtmpconfig","data":[{"id":2}]})") << true << QStringList();
    QTest::newRow("code as text gives an empty list")
        << QByteArray(R"({"cmd":"getrtmpconfig","code":"0","data":[{"id":2}]})") << true << QStringList();
    QTest::newRow("data not an array") << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"data":{}})") << true
                                       << QStringList();
    QTest::newRow("answer to a write changes nothing")
        << QByteArray(R"({"cmd":"setrtmpconfig","code":0,"data":[{"id":2}]})") << false << QStringList();
    QTest::newRow("no cmd") << QByteArray(R"({"code":0,"data":[{"id":2}]})") << false << QStringList();
}

void TstRtmpConfigCodec::parseConfigList()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, isListReply);
    QFETCH(QStringList, entries);
    // The list starts with one default entry, so the test can tell a list that was cleared (size
    // 0) from one that was not touched (size 1).
    QVector<RtmpConfigInfo> list {RtmpConfigInfo()};
    QCOMPARE(RtmpConfigCodec::parseConfigList(QJsonDocument::fromJson(reply).object(), &list), isListReply);
    if (!isListReply) {
        QCOMPARE(list.size(), 1); // untouched
        return;
    }
    QStringList actual;
    for (const RtmpConfigInfo &e : list) {
        // The four addresses go into one multi-argument arg() call, which fills %6 to %9 in a
        // single pass. Chained calls would treat a percent sign and digit inside an address as a
        // further place marker.
        actual << QStringLiteral("%1 %2 %3 %4 %5|%6|%7|%8|%9")
                      .arg(e.id)
                      .arg(e.status)
                      .arg(e.local)
                      .arg(e.audio)
                      .arg(e.maxserver)
                      .arg(e.sourceurl, e.serverurl[0], e.serverurl[1], e.serverurl[2]);
    }
    QCOMPARE(actual, entries);
}

void TstRtmpConfigCodec::longAddressesAreCutAtACharacter()
{
    // 254 ASCII bytes then a three-byte character: 257 bytes; the character
    // does not fit the 255 bytes and goes whole.
    const QString url = QString(254, QLatin1Char('a')) + QStringLiteral("流");
    QJsonObject entry {{"id", 1}, {"sourceurl", url}, {"serverurlarr", QJsonArray {url}}};
    QJsonObject reply {{"cmd", "getrtmpconfig"}, {"code", 0}, {"data", QJsonArray {entry}}};
    QVector<RtmpConfigInfo> list;
    QVERIFY(RtmpConfigCodec::parseConfigList(reply, &list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].sourceurl, QString(254, QLatin1Char('a')));
    QCOMPARE(list[0].serverurl[0], QString(254, QLatin1Char('a')));
    // 252 + 3 = 255 bytes is exactly the limit and must survive whole. The limit counts UTF-8
    // bytes, not characters, of which there are 253 here.
    const QString fits = QString(252, QLatin1Char('b')) + QStringLiteral("流");
    entry["sourceurl"] = fits;
    reply["data"] = QJsonArray {entry};
    // The same list is passed again, and entry 0 must now be the new one: parsing replaces the old
    // contents and does not append.
    QVERIFY(RtmpConfigCodec::parseConfigList(reply, &list));
    QCOMPARE(list[0].sourceurl, fits);
}

void TstRtmpConfigCodec::redactStreamUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("application kept, key hidden") << "rtmp://push.example/live/Sk3yZ" << "rtmp://push.example/live/***";
    QTest::newRow("key with query") << "rtmp://h:1935/live/key?auth=abc" << "rtmp://h:1935/live/***";
    // User and password are hidden as one unit before the @, and everything after the first path
    // part collapses into a single ***.
    QTest::newRow("credentials and deeper path")
        << "rtmp://user:pw@h/app/inst/key" << "rtmp://***@h/app/***";
    // With one path part there is no telling an application from a key, so the part is hidden.
    QTest::newRow("one path part") << "rtsp://10.0.0.2:554/stream1" << "rtsp://10.0.0.2:554/***";
    // A query directly after the host is hidden too, and the result gains a slash that the input
    // did not have.
    QTest::newRow("query only") << "rtmp://h?key=1" << "rtmp://h/***";
    QTest::newRow("host only") << "rtmp://h" << "rtmp://h";
    QTest::newRow("host and slash") << "rtmp://h/" << "rtmp://h/";
    // Nothing follows the slash after "live", so this counts as a single path part and is hidden
    // like one.
    QTest::newRow("trailing slash after the application") << "rtmp://h/live/" << "rtmp://h/***";
    QTest::newRow("empty") << "" << "";
    // Without a scheme the text cannot be split reliably, so none of it is kept.
    QTest::newRow("no scheme") << "h/live/key" << "***";
}

void TstRtmpConfigCodec::redactStreamUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(RtmpConfigCodec::redactStreamUrl(url), expected);
}

void TstRtmpConfigCodec::logTextHidesKeysEvenWhenSlashesAreEscaped()
{
    // The raw string keeps the backslashes, so the JSON parser is what turns \/ into a plain
    // slash. The three keys sit in a plain field, in an array and inside free text under a key the
    // list parser does not read, so redaction has to cover the whole reply.
    const QByteArray reply = R"({"cmd":"getrtmpconfig","code":0,"data":[{"id":1,)"
                             R"("sourceurl":"rtmp:\/\/h\/live\/SECRETKEY1","serverurlarr":["rtmp://x/live/SECRETKEY2"]},)"
                             R"({"note":"see rtmp://y/app/SECRETKEY3"}]})";
    const QString log = RtmpConfigCodec::redactForLog(QJsonDocument::fromJson(reply).object());
    QVERIFY2(!log.contains("SECRETKEY"), qPrintable(log));
    QVERIFY2(log.contains("rtmp://h/live/***") && log.contains("rtmp://x/live/***"), qPrintable(log));
    // Fields without an address must stay readable, or the log line would be of no use.
    QVERIFY(log.contains(R"("id":1)"));
}

QTEST_GUILESS_MAIN(TstRtmpConfigCodec)
#include "tst_rtmpconfigcodec.moc"
