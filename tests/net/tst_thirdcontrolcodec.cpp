#include <QtTest>

#include <QJsonObject>
#include <QRandomGenerator>

#include "net/thirdcontrolcodec.h"

Q_DECLARE_METATYPE(ThirdControlCommand::Kind)

class TstThirdControlCodec : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void keepsEveryKey();
    void mutatedDatagramsEndInNone();
    void loggable_data();
    void loggable();
};

void TstThirdControlCodec::decode_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<ThirdControlCommand::Kind>("kind");
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");

    using K = ThirdControlCommand::Kind;
    QTest::newRow("callscene") << QByteArray(R"({"cmd":"callscene","wallid":3,"walltype":1,"id":5})")
                               << K::CallScene << 1 << 3;
    QTest::newRow("callscene without id") << QByteArray(R"({"cmd":"callscene","wallid":3,"walltype":1})")
                                          << K::None << 0 << 0;
    QTest::newRow("callscene without walltype") << QByteArray(R"({"cmd":"callscene","wallid":3,"id":5})")
                                                << K::None << 0 << 0;
    QTest::newRow("callscene numbers as strings refused")
        << QByteArray(R"({"cmd":"callscene","wallid":"3","walltype":"1","id":5})") << K::Invalid << 0 << 0;
    QTest::newRow("callscene id as an array refused")
        << QByteArray(R"({"cmd":"callscene","wallid":3,"walltype":1,"id":[5]})") << K::Invalid << 0 << 0;
    QTest::newRow("callscene fraction reads 0")
        << QByteArray(R"({"cmd":"callscene","wallid":3.5,"walltype":1,"id":5})") << K::CallScene << 1 << 0;
    for (const char *cmd : {"ele_select", "ele_unselect", "ele_hide", "ele_show", "text_append", "text_set",
                            "text_delete", "text_clear"}) {
        QTest::addRow("%s", cmd) << QByteArray(R"({"cmd":")" + QByteArray(cmd) + R"(","name":"b1","page":"p"})")
                                 << K::SetWidget << 0 << 0;
    }
    QTest::newRow("ele_show without page") << QByteArray(R"({"cmd":"ele_show","name":"b1"})") << K::None << 0 << 0;
    QTest::newRow("text_set without name") << QByteArray(R"({"cmd":"text_set","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("video_change_source")
        << QByteArray(R"({"cmd":"video_change_source","name":"v","page":"p","url":"rtsp://10.0.0.2/a"})")
        << K::ChangeVideo << 0 << 0;
    QTest::newRow("video_change_source without url")
        << QByteArray(R"({"cmd":"video_change_source","name":"v","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("page_change") << QByteArray(R"({"cmd":"page_change","page":"主页"})") << K::ChangePage << 0 << 0;
    QTest::newRow("page_change with null page refused")
        << QByteArray(R"({"cmd":"page_change","page":null})") << K::Invalid << 0 << 0;
    QTest::newRow("ele_select with null name refused")
        << QByteArray(R"({"cmd":"ele_select","name":null,"page":"p"})") << K::Invalid << 0 << 0;
    QTest::newRow("text_set with an array page refused")
        << QByteArray(R"({"cmd":"text_set","name":"t","page":[1,2]})") << K::Invalid << 0 << 0;
    QTest::newRow("ele_hide with a number page refused")
        << QByteArray(R"({"cmd":"ele_hide","name":"b","page":3})") << K::Invalid << 0 << 0;
    QTest::newRow("video_change_source with an object url refused")
        << QByteArray(R"({"cmd":"video_change_source","name":"v","page":"p","url":{"a":1}})") << K::Invalid << 0
        << 0;
    QTest::newRow("wrong type and a key missing: incomplete")
        << QByteArray(R"({"cmd":"video_change_source","name":null,"page":"p"})") << K::None << 0 << 0;
    QTest::newRow("other keys of any type") << QByteArray(R"({"cmd":"page_change","page":"p","text":null})")
                                            << K::ChangePage << 0 << 0;
    QTest::newRow("unknown cmd") << QByteArray(R"({"cmd":"reboot","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("cmd not a string") << QByteArray(R"({"cmd":1,"page":"p"})") << K::None << 0 << 0;
    QTest::newRow("cmd upper case") << QByteArray(R"({"cmd":"PAGE_CHANGE","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("no cmd") << QByteArray(R"({"page":"p"})") << K::None << 0 << 0;
    QTest::newRow("empty") << QByteArray() << K::None << 0 << 0;
    QTest::newRow("leading blank") << QByteArray(R"( {"cmd":"page_change","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("array") << QByteArray(R"([{"cmd":"page_change","page":"p"}])") << K::None << 0 << 0;
    QTest::newRow("truncated object") << QByteArray(R"({"cmd":"page_change","page":)") << K::None << 0 << 0;
    QTest::newRow("junk after object") << QByteArray(R"({"cmd":"page_change","page":"p"}xyz)") << K::None << 0 << 0;
    QTest::newRow("zero byte then junk")
        << QByteArray(R"({"cmd":"page_change","page":"p"})") + QByteArray("\0\xff\x01junk", 7) << K::ChangePage << 0
        << 0;
    QTest::newRow("zero byte inside the object")
        << QByteArray(R"({"cmd":"page)") + '\0' + QByteArray(R"(_change","page":"p"})") << K::None << 0 << 0;
    QTest::newRow("repeated key")
        << QByteArray(R"({"cmd":"page_change","page":"p","page":"q"})") << K::None << 0 << 0;
    QTest::newRow("deep nesting") << QByteArray("{\"a\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}")
                                  << K::None << 0 << 0;
    QTest::newRow("padded to the largest datagram")
        << QByteArray(R"({"cmd":"page_change",)" + QByteArray(65507 - 32, ' ') + R"("page":"p"})")
        << K::ChangePage << 0 << 0;
}

void TstThirdControlCodec::decode()
{
    QFETCH(QByteArray, datagram);
    QFETCH(ThirdControlCommand::Kind, kind);
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    const ThirdControlCommand c = ThirdControlCodec::decode(datagram);
    QCOMPARE(c.kind, kind);
    QCOMPARE(c.wallType, wallType);
    QCOMPARE(c.wallId, wallId);
    QCOMPARE(c.object.isEmpty(), kind == ThirdControlCommand::None || kind == ThirdControlCommand::Invalid);
}

void TstThirdControlCodec::keepsEveryKey()
{
    const ThirdControlCommand c = ThirdControlCodec::decode(
        R"({"cmd":"callscene","wallid":3,"walltype":1,"id":5,"extra":"保留"})");
    QCOMPARE(c.kind, ThirdControlCommand::CallScene);
    QCOMPARE(c.object.value("id").toInt(), 5);
    QCOMPARE(c.object.value("extra").toString(), QString("保留"));
    QCOMPARE(c.object.size(), 5);
}

void TstThirdControlCodec::mutatedDatagramsEndInNone()
{
    // Flipped, dropped and inserted bytes of valid commands: every result is
    // either a command whose keys are all there or None, never a crash.
    const QList<QByteArray> seeds = {
        R"({"cmd":"callscene","wallid":3,"walltype":1,"id":5})",
        R"({"cmd":"video_change_source","name":"v","page":"p","url":"u"})",
        R"({"cmd":"text_append","name":"t","page":"p"})",
    };
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        QByteArray d = seeds[rng.bounded(seeds.size())];
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits && !d.isEmpty(); ++e) {
            const int at = int(rng.bounded(d.size()));
            switch (rng.bounded(3)) {
            case 0: d[at] = char(rng.bounded(256)); break;
            case 1: d.remove(at, 1); break;
            default: d.insert(at, char(rng.bounded(256))); break;
            }
        }
        const ThirdControlCommand c = ThirdControlCodec::decode(d);
        if (c.kind == ThirdControlCommand::None || c.kind == ThirdControlCommand::Invalid)
            continue;
        QVERIFY(c.object.contains("cmd"));
        if (c.kind == ThirdControlCommand::CallScene)
            QVERIFY(c.object.value("id").isDouble() && c.object.value("wallid").isDouble()
                    && c.object.value("walltype").isDouble());
        else
            QVERIFY(c.object.value("page").isString());
    }
}

void TstThirdControlCodec::loggable_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray(R"({"cmd":"page_change","page":"主页"})")
                           << R"({"cmd":"page_change","page":"主页"})";
    QTest::newRow("line breaks and zero byte escaped")
        << QByteArray("{\"a\":1}\r\n2020-01-01 fake line", 29) + QByteArray("\0\x7f", 2)
        << R"({"a":1}\x0d\x0a2020-01-01 fake line\x00\x7f)";
    QTest::newRow("long datagram cut")
        << QByteArray(ThirdControlCodec::kLoggedBytes + 100, 'x')
        << QString(ThirdControlCodec::kLoggedBytes, 'x') + QStringLiteral("... (%1 bytes)").arg(ThirdControlCodec::kLoggedBytes + 100);
    QTest::newRow("empty") << QByteArray() << QString();
    // Secrets are hidden before the cut, which would otherwise part a
    // password from the "@" that marks it.
    const QByteArray head = R"({"cmd":"video_change_source","x":")" + QByteArray(ThirdControlCodec::kLoggedBytes - 60, 'p')
        + R"(","url":")";
    const QByteArray straddling = head + R"(rtsp://u:VerySecretPassword@cam/1"})";
    QTest::newRow("URL password across the cut")
        << straddling
        << QString::fromLatin1((head + "rtsp://u:***@cam/1").left(ThirdControlCodec::kLoggedBytes))
               + QStringLiteral("... (%1 bytes)").arg(straddling.size());
    QTest::newRow("escaped URL, stream key")
        << QByteArray(R"({"cmd":"video_change_source","url":"rtmp:\/\/u:pw@h\/live\/KEY"})")
        << R"({"cmd":"video_change_source","url":"rtmp:\/\/u:***@h\/live\/***"})";
}

void TstThirdControlCodec::loggable()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, shown);
    QCOMPARE(ThirdControlCodec::loggable(datagram), shown);
}

QTEST_GUILESS_MAIN(TstThirdControlCodec)
#include "tst_thirdcontrolcodec.moc"
