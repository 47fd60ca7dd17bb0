#include <QtTest>

#include <QJsonDocument>

#include <cstring>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "matrix/matrixcommandcodec.h"

using SQLiteDB::setField;

namespace {

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

SourceInfo camera()
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.dev_id = 3;
    setField(s.id, "abc");
    setField(s.name, "Cam2");
    s.type = 5;
    setField(s.media_url, "rtsp://127.0.0.40/abc");
    setField(s.sub_media_url, "rtsp://127.0.0.40/abc/sub");
    setField(s.m_multicast_ip, "239.9.9.9");
    s.stream_type = 1;
    return s;
}

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class TstMatrixCommandCodec : public QObject
{
    Q_OBJECT
private slots:
    void deviceCommands();
    void relayedSource();
    void peerOpenWindow_data();
    void peerOpenWindow();
    void peerOpenWindowValues();
    void peerAudio();
};

void TstMatrixCommandCodec::deviceCommands()
{
    QCOMPARE(compact(MatrixCommandCodec::openWindow(2, QRect(960, 540, 960, 540), camera(), 0, "10.9.9.9")),
             QByteArray("{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":2,\"level\":0,"
                        "\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":1000,\"scast_ip\":\"239.9.9.9\",\"scast_port\":2000,"
                        "\"source_id\":\"abc\",\"stream\":1,\"suburl\":\"rtsp://127.0.0.40/abc/sub\",\"type\":2,"
                        "\"url\":\"rtsp://127.0.0.40/abc\",\"width\":960,\"wintype\":0,\"x\":960,\"y\":540}"));
    // No window without a size.
    QVERIFY(MatrixCommandCodec::openWindow(2, QRect(0, 0, 0, 540), camera(), 0, QString()).isEmpty());
    QVERIFY(MatrixCommandCodec::openWindow(2, QRect(0, 0, 960, 0), camera(), 0, QString()).isEmpty());

    QCOMPARE(compact(MatrixCommandCodec::adjustAudio(50)),
             QByteArray("{\"cmd\":\"adjustaudio\",\"id\":0,\"type\":0,\"url\":\"\",\"vol\":50}"));
    QCOMPARE(compact(MatrixCommandCodec::closeAudio("rtsp://a", 1)),
             QByteArray("{\"cmd\":\"closeaudio\",\"id\":1,\"type\":0,\"url\":\"rtsp://a\"}"));
    QCOMPARE(compact(MatrixCommandCodec::closeWindow(4)), QByteArray("{\"cmd\":\"closewindow\",\"id\":4}"));
    QCOMPARE(compact(MatrixCommandCodec::clearWindows()), QByteArray("{\"cmd\":\"clearwindows\"}"));

    SQLiteDB::AudioStateInfo state{};
    state.win_id = 2;
    state.volume = 80;
    state.source_type = 5;
    setField(state.source_url, "rtsp://127.0.0.40/abc");
    setField(state.source_name, "Cam2");
    setField(state.m_multicast_ip, "239.9.9.9");
    QCOMPARE(compact(MatrixCommandCodec::openAudio(state, "10.9.9.9")),
             QByteArray("{\"cmd\":\"openaudio\",\"id\":2,\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":3000,"
                        "\"name\":\"Cam2\",\"server\":0,\"source_type\":5,\"type\":2,"
                        "\"url\":\"rtsp://127.0.0.40/abc\",\"vol\":80}"));

    QVector<SQLiteDB::WindowInfo> rows(2);
    rows[0] = SQLiteDB::WindowInfo{};
    rows[1] = SQLiteDB::WindowInfo{};
    rows[0].id = 1;
    rows[0].width = 960;
    rows[0].height = 1080;
    rows[1].id = 3;
    rows[1].left = 960;
    rows[1].width = 960;
    rows[1].height = 1080;
    QCOMPARE(compact(MatrixCommandCodec::check(rows)),
             QByteArray("{\"cmd\":\"check\",\"ids\":[{\"h\":1080,\"id\":1,\"w\":960,\"x\":0,\"y\":0},"
                        "{\"h\":1080,\"id\":3,\"w\":960,\"x\":960,\"y\":0}]}"));
    QCOMPARE(compact(MatrixCommandCodec::check({})), QByteArray("{\"cmd\":\"check\"}"));
}

void TstMatrixCommandCodec::relayedSource()
{
    // Through the stream-forwarding server: its port and address, type 3.
    SourceInfo s = camera();
    s.b_server = 1;
    const QJsonObject o = MatrixCommandCodec::openWindow(0, QRect(0, 0, 1920, 1080), s, 1, "10.9.9.9");
    QCOMPARE(o.value("type").toInt(), 3);
    QCOMPARE(o.value("port").toInt(), 9705);
    QCOMPARE(o.value("ip").toString(), QStringLiteral("10.9.9.9"));
    QCOMPARE(o.value("level").toInt(), 1);
    // An encoder without the server: type 0, no port or address.
    s = camera();
    s.type = 1;
    const QJsonObject plain = MatrixCommandCodec::openWindow(0, QRect(0, 0, 1920, 1080), s, 0, "10.9.9.9");
    QCOMPARE(plain.value("type").toInt(), 0);
    QVERIFY(!plain.contains("port"));
    QVERIFY(!plain.contains("ip"));
}

void TstMatrixCommandCodec::peerOpenWindow_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("read");
    const QByteArray whole = "{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":1,\"level\":0,"
                             "\"suburl\":\"s\",\"type\":2,\"url\":\"rtsp://x\",\"wallid\":4,\"walltype\":0,"
                             "\"width\":960,\"x\":0,\"y\":0}";
    QTest::newRow("every key") << whole << true;
    for (const char *key : {"id", "x", "y", "width", "height", "devid", "url", "suburl", "type", "level", "wallid",
                            "walltype"}) {
        QJsonObject o = QJsonDocument::fromJson(whole).object();
        o.remove(QLatin1String(key));
        QTest::addRow("without %s", key) << compact(o) << false;
    }
    QJsonObject o = QJsonDocument::fromJson(whole).object();
    o.insert("width", "960");
    QTest::newRow("a width as text") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("url", 7);
    QTest::newRow("a number as url") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("id", 1.5);
    QTest::newRow("a fractional id") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("x", 1e12);
    QTest::newRow("an x beyond int") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("stream", "1");
    QTest::newRow("a stream as text") << compact(o) << false;
}

void TstMatrixCommandCodec::peerOpenWindow()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, read);
    SQLiteDB::WindowInfo w{};
    w.id = 77;
    QCOMPARE(MatrixCommandCodec::readPeerOpenWindow(QJsonDocument::fromJson(command).object(), &w), read);
    if (!read)
        QCOMPARE(w.id, 77);
}

void TstMatrixCommandCodec::peerOpenWindowValues()
{
    SQLiteDB::WindowInfo w{};
    QVERIFY(MatrixCommandCodec::readPeerOpenWindow(
        json("{\"devid\":3,\"height\":540,\"id\":1,\"level\":2,\"suburl\":\"s\",\"type\":2,\"url\":\"rtsp://x\","
             "\"wallid\":4,\"walltype\":0,\"width\":960,\"x\":10,\"y\":20,\"stream\":1,\"b_server\":1}"),
        &w));
    QCOMPARE(QRect(w.left, w.top, w.width, w.height), QRect(10, 20, 960, 540));
    QCOMPARE(w.level, 2);
    QCOMPARE(w.wall_id, 4);
    QCOMPARE(w.input_id, 3);
    QCOMPARE(w.source_type, 2);
    QCOMPARE(w.stream_type, 1);
    QCOMPARE(w.b_server, 1);
    // Without "source_id" the source is named by its URL's digest.
    QCOMPARE(fieldText(w.source_id), md5Hex("rtsp://x"));
    QCOMPARE(fieldText(w.media_url), QStringLiteral("rtsp://x"));

    // A URL longer than its field is cut, terminated.
    const QString longUrl = "rtsp://" + QString(400, QLatin1Char('a'));
    QJsonObject o = json("{\"devid\":3,\"height\":540,\"id\":1,\"level\":0,\"suburl\":\"s\",\"type\":2,"
                         "\"wallid\":4,\"walltype\":0,\"width\":960,\"x\":0,\"y\":0,\"source_id\":\"abc\"}");
    o.insert("url", longUrl);
    QVERIFY(MatrixCommandCodec::readPeerOpenWindow(o, &w));
    QCOMPARE(fieldText(w.media_url), longUrl.left(255));
    QCOMPARE(fieldText(w.source_id), QStringLiteral("abc"));
    QCOMPARE(w.stream_type, 0);
}

void TstMatrixCommandCodec::peerAudio()
{
    SQLiteDB::AudioStateInfo state{};
    state.mute = 1;
    QVERIFY(MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":80,\"url\":\"rtsp://y\",\"wallid\":4,\"name\":\"Cam\",\"server\":1,"
             "\"mcast_ip\":\"239.1.1.1\"}"),
        &state));
    QCOMPARE(state.win_id, 1);
    QCOMPARE(state.source_type, 5);
    QCOMPARE(state.volume, 80);
    QCOMPARE(state.status, 1);
    QCOMPARE(state.b_server, 1);
    QCOMPARE(state.mute, 1);
    QCOMPARE(fieldText(state.source_id), md5Hex("rtsp://y"));
    QCOMPARE(fieldText(state.source_name), QStringLiteral("Cam"));
    QCOMPARE(fieldText(state.m_multicast_ip), QStringLiteral("239.1.1.1"));
    // The optional keys of another type count as absent.
    QVERIFY(MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":80,\"url\":\"u\",\"wallid\":4,\"name\":3,\"server\":\"1\"}"), &state));
    QCOMPARE(state.b_server, 0);
    QCOMPARE(fieldText(state.source_name), QString());
    QVERIFY(!MatrixCommandCodec::readPeerOpenAudio(json("{\"id\":1,\"type\":5,\"vol\":80,\"wallid\":4}"), &state));
    QVERIFY(!MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":\"80\",\"url\":\"u\",\"wallid\":4}"), &state));

    int wallId = 0;
    int volume = 0;
    QVERIFY(MatrixCommandCodec::readPeerAdjustAudio(json("{\"vol\":50,\"wallid\":4}"), &wallId, &volume));
    QCOMPARE(volume, 50);
    QVERIFY(!MatrixCommandCodec::readPeerAdjustAudio(json("{\"vol\":50}"), &wallId, &volume));
    int id = -1;
    QVERIFY(!MatrixCommandCodec::readPeerCloseWindow(json("{\"id\":\"2\"}"), &id));
    QVERIFY(MatrixCommandCodec::readPeerCloseWindow(json("{\"id\":2}"), &id));
    QCOMPARE(id, 2);
}

QTEST_MAIN(TstMatrixCommandCodec)
#include "tst_matrixcommandcodec.moc"
