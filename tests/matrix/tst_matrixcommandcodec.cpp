/*
 * Fixes the JSON form of the commands that MatrixCommandCodec builds and reads, with no database
 * or network involved. The builder tests start from a SourceInfo or a zeroed record and mostly
 * compare the whole compact text, so a key added, dropped, renamed or given another type fails
 * them. The reader tests go the other way: a JSON object is parsed into a record and its fields
 * are compared. The tests share no state, but within one test a record is often reused, to show
 * what a second read must overwrite.
 */
#include <QtTest>

#include <QJsonDocument>

#include <cstring>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "matrix/matrixcommandcodec.h"

using SQLiteDB::setField;

namespace {

// QJsonObject keeps its keys sorted, so the text does not depend on the order in which the codec
// inserts them. The expected strings must therefore list their keys alphabetically, inside nested
// objects too.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The common source: type 5, stream 1, both URLs and a multicast address. It is returned by value,
// so a test can alter its copy without touching the others.
SourceInfo camera()
{
    SourceInfo s;
    // Zeroing comes first because the fields not set below must read 0; b_server is one of them,
    // and it decides between the direct and the relayed form of a command.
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

// Text that does not parse gives an empty object. A literal used in a refused case must therefore
// be valid JSON, or the reader refuses it for the wrong reason.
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
    void matrixLevelCommands();
    void sceneCommands();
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

    // A volume change still carries id, type and url, as 0, 0 and an empty string.
    QCOMPARE(compact(MatrixCommandCodec::adjustAudio(50)),
             QByteArray("{\"cmd\":\"adjustaudio\",\"id\":0,\"type\":0,\"url\":\"\",\"vol\":50}"));
    QCOMPARE(compact(MatrixCommandCodec::closeAudio("rtsp://a", 1)),
             QByteArray("{\"cmd\":\"closeaudio\",\"id\":1,\"type\":0,\"url\":\"rtsp://a\"}"));
    QCOMPARE(compact(MatrixCommandCodec::closeWindow(4)), QByteArray("{\"cmd\":\"closewindow\",\"id\":4}"));
    QCOMPARE(compact(MatrixCommandCodec::clearWindows()), QByteArray("{\"cmd\":\"clearwindows\"}"));

    // The braces clear the record, so b_server stays 0 and goes out as "server":0. The source type
    // appears twice in the result: unchanged as "source_type":5 and translated as "type":2. The
    // multicast port is 3000 here, against 1000 for a window.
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

    // Two windows side by side with the ids 1 and 3. The gap shows that the command carries the
    // row's id and not its index in the vector.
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
    // With no rows the "ids" key is left out altogether; it is not sent as an empty array.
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
    // The fresh copy from camera() has b_server back at 0, so the type now follows the source: 1
    // goes out as 0, where 5 goes out as 2.
    s.type = 1;
    const QJsonObject plain = MatrixCommandCodec::openWindow(0, QRect(0, 0, 1920, 1080), s, 0, "10.9.9.9");
    QCOMPARE(plain.value("type").toInt(), 0);
    QVERIFY(!plain.contains("port"));
    QVERIFY(!plain.contains("ip"));
}

// Starts from one complete command and spoils a single key per row, so a refusal can only come
// from that key.
void TstMatrixCommandCodec::peerOpenWindow_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("read");
    const QByteArray whole = "{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":1,\"level\":0,"
                             "\"suburl\":\"s\",\"type\":2,\"url\":\"rtsp://x\",\"wallid\":4,\"walltype\":0,"
                             "\"width\":960,\"x\":0,\"y\":0}";
    QTest::newRow("every key") << whole << true;
    // The twelve keys a peer must send. "cmd" is not among them: peerOpenWindowValues() leaves it
    // out and is still read.
    for (const char *key : {"id", "x", "y", "width", "height", "devid", "url", "suburl", "type", "level", "wallid",
                            "walltype"}) {
        QJsonObject o = QJsonDocument::fromJson(whole).object();
        o.remove(QLatin1String(key));
        QTest::addRow("without %s", key) << compact(o) << false;
    }
    // Parsed again for each case below, since the previous case has changed its copy.
    QJsonObject o = QJsonDocument::fromJson(whole).object();
    o.insert("width", "960");
    QTest::newRow("a width as text") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("url", 7);
    QTest::newRow("a number as url") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    // JSON has a single number type, so an integer key has to be checked for a fraction as well as
    // for range; the next case, 1e12, lies beyond the int maximum of 2147483647.
    o.insert("id", 1.5);
    QTest::newRow("a fractional id") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    o.insert("x", 1e12);
    QTest::newRow("an x beyond int") << compact(o) << false;
    o = QJsonDocument::fromJson(whole).object();
    // "stream" may be absent, as the complete command shows, but when present with the wrong type
    // it refuses the whole command. The audio reader is more lenient: there a mistyped optional
    // key counts as absent.
    o.insert("stream", "1");
    QTest::newRow("a stream as text") << compact(o) << false;
}

void TstMatrixCommandCodec::peerOpenWindow()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, read);
    SQLiteDB::WindowInfo w{};
    // A marker that no command contains (they carry id 1). If it is still 77 after a refusal, the
    // reader has not written the id before finding the fault.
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
    // x and y arrive as left and top, "devid" as input_id. The type is stored as received, 2, with
    // no translation back to a source type.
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
    // Has a source_id, which must win over the URL's digest, but neither "stream" nor "b_server".
    QJsonObject o = json("{\"devid\":3,\"height\":540,\"id\":1,\"level\":0,\"suburl\":\"s\",\"type\":2,"
                         "\"wallid\":4,\"walltype\":0,\"width\":960,\"x\":0,\"y\":0,\"source_id\":\"abc\"}");
    o.insert("url", longUrl);
    // The record still holds the values of the first read. Its stream_type was 1 and must fall
    // back to 0, so a missing optional key is written as its default and not skipped.
    QVERIFY(MatrixCommandCodec::readPeerOpenWindow(o, &w));
    // The URL has 7 + 400 = 407 characters, of which the first 255 are kept.
    QCOMPARE(fieldText(w.media_url), longUrl.left(255));
    QCOMPARE(fieldText(w.source_id), QStringLiteral("abc"));
    QCOMPARE(w.stream_type, 0);
}

void TstMatrixCommandCodec::peerAudio()
{
    SQLiteDB::AudioStateInfo state{};
    // Set before the read and expected unchanged after it: the command says nothing of muting, so
    // the reader leaves the field alone.
    state.mute = 1;
    QVERIFY(MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":80,\"url\":\"rtsp://y\",\"wallid\":4,\"name\":\"Cam\",\"server\":1,"
             "\"mcast_ip\":\"239.1.1.1\"}"),
        &state));
    QCOMPARE(state.win_id, 1);
    QCOMPARE(state.source_type, 5);
    QCOMPARE(state.volume, 80);
    // The command has no status key; reading an open command sets the status to 1 by itself.
    QCOMPARE(state.status, 1);
    QCOMPARE(state.b_server, 1);
    QCOMPARE(state.mute, 1);
    QCOMPARE(fieldText(state.source_id), md5Hex("rtsp://y"));
    QCOMPARE(fieldText(state.source_name), QStringLiteral("Cam"));
    QCOMPARE(fieldText(state.m_multicast_ip), QStringLiteral("239.1.1.1"));
    // The optional keys of another type count as absent.
    QVERIFY(MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":80,\"url\":\"u\",\"wallid\":4,\"name\":3,\"server\":\"1\"}"), &state));
    // The same record held b_server 1 and the name "Cam" from the first read, so 0 and an empty
    // name show that the mistyped keys reset the fields.
    QCOMPARE(state.b_server, 0);
    QCOMPARE(fieldText(state.source_name), QString());
    // Unlike name and server, the url is required, and vol must be a number: missing or mistyped,
    // they refuse the command.
    QVERIFY(!MatrixCommandCodec::readPeerOpenAudio(json("{\"id\":1,\"type\":5,\"vol\":80,\"wallid\":4}"), &state));
    QVERIFY(!MatrixCommandCodec::readPeerOpenAudio(
        json("{\"id\":1,\"type\":5,\"vol\":\"80\",\"url\":\"u\",\"wallid\":4}"), &state));

    int wallId = 0;
    int volume = 0;
    // Both vol and wallid are needed; without the wall id the volume change is refused.
    QVERIFY(MatrixCommandCodec::readPeerAdjustAudio(json("{\"vol\":50,\"wallid\":4}"), &wallId, &volume));
    QCOMPARE(volume, 50);
    QVERIFY(!MatrixCommandCodec::readPeerAdjustAudio(json("{\"vol\":50}"), &wallId, &volume));
    int id = -1;
    // An id sent as text is not converted to a number.
    QVERIFY(!MatrixCommandCodec::readPeerCloseWindow(json("{\"id\":\"2\"}"), &id));
    QVERIFY(MatrixCommandCodec::readPeerCloseWindow(json("{\"id\":2}"), &id));
    QCOMPARE(id, 2);
}

// The two test functions below are declared in the class above, so they run like the others
// although they are defined after the generated main.
QTEST_MAIN(TstMatrixCommandCodec)
#include "tst_matrixcommandcodec.moc"

void TstMatrixCommandCodec::matrixLevelCommands()
{
    // The caller's stream and protocol, no level, and sent without a size.
    const QJsonObject open = MatrixCommandCodec::matrixOpenWindow(0, QRect(0, 0, 0, 1080), camera(), 0, 1, 0, "x");
    // The camera has stream 1, yet "stream":0 goes out because the caller's argument wins. There
    // is no "level" key, and the zero width is sent as it is, where openWindow() gives an empty
    // object.
    QCOMPARE(compact(open),
             QByteArray("{\"cmd\":\"openwindow\",\"devid\":3,\"height\":1080,\"id\":0,"
                        "\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":1000,\"protocol\":1,\"scast_ip\":\"239.9.9.9\","
                        "\"scast_port\":2000,\"source_id\":\"abc\",\"stream\":0,\"suburl\":\"rtsp://127.0.0.40/abc/sub\","
                        "\"type\":2,\"url\":\"rtsp://127.0.0.40/abc\",\"width\":0,\"wintype\":0,\"x\":0,\"y\":0}"));
    // Adds exactly two keys, level and b_server, to the command above. The default of -1 in
    // toInt() tells a missing key from one that holds 0.
    const QJsonObject mirrored = MatrixCommandCodec::mirroredOpenWindow(open, 0);
    QCOMPARE(mirrored.value("level").toInt(-1), 0);
    QCOMPARE(mirrored.value("b_server").toInt(-1), 0);
    QCOMPARE(mirrored.size(), open.size() + 2);

    SourceInfo relayed = camera();
    relayed.b_server = 1;
    // A relayed source gets the same type, port and address as it does from openWindow().
    const QJsonObject viaServer = MatrixCommandCodec::matrixOpenWindow(1, QRect(0, 0, 10, 10), relayed, 1, 0, 0, "10.9.9.9");
    QCOMPARE(viaServer.value("type").toInt(), 3);
    QCOMPARE(viaServer.value("port").toInt(), 9705);
    QCOMPARE(viaServer.value("ip").toString(), QString("10.9.9.9"));

    SQLiteDB::AudioStateInfo state{};
    // With -1 the "id" key is left out. Id 0 is a real window and must be sent, as the check after
    // the next assignment shows.
    state.win_id = -1;
    state.volume = 80;
    setField(state.source_url, "rtsp://a");
    setField(state.source_name, "Cam2");
    QCOMPARE(compact(MatrixCommandCodec::matrixOpenAudio(state, "x")),
             QByteArray("{\"cmd\":\"openaudio\",\"mcast_ip\":\"\",\"mcast_port\":3000,\"source_type\":0,\"type\":0,"
                        "\"url\":\"rtsp://a\",\"vol\":80}"));
    state.win_id = 0;
    QCOMPARE(MatrixCommandCodec::matrixOpenAudio(state, "x").value("id").toInt(-1), 0);
    // Closing differs from opening: here an id of -1 is written into the command, not dropped.
    QCOMPARE(compact(MatrixCommandCodec::matrixCloseAudio(QString(), -1, 0)),
             QByteArray("{\"cmd\":\"closeaudio\",\"id\":-1,\"type\":0,\"url\":\"\"}"));

    QCOMPARE(compact(MatrixCommandCodec::checkIds({})), QByteArray("{\"cmd\":\"check\"}"));
    // Has a width, to show that checkIds() sends ids alone, where check() adds the geometry. Id 0
    // is kept here too.
    SQLiteDB::WindowInfo a{};
    a.id = 0;
    a.width = 5;
    SQLiteDB::WindowInfo b{};
    b.id = 7;
    QCOMPARE(compact(MatrixCommandCodec::checkIds({a, b})),
             QByteArray("{\"cmd\":\"check\",\"ids\":[{\"id\":0},{\"id\":7}]}"));
}

void TstMatrixCommandCodec::sceneCommands()
{
    // A null name is sent as an empty string, so the key is present in any case.
    QCOMPARE(compact(MatrixCommandCodec::saveScene(3, QString())),
             QByteArray("{\"cmd\":\"savescene\",\"id\":3,\"name\":\"\"}"));
    QCOMPARE(compact(MatrixCommandCodec::deleteScene(3)), QByteArray("{\"cmd\":\"deletescene\",\"id\":3}"));
    QCOMPARE(compact(MatrixCommandCodec::callScene(3)), QByteArray("{\"cmd\":\"callscene\",\"id\":3}"));
    QCOMPARE(compact(MatrixCommandCodec::clearScenes()), QByteArray("{\"cmd\":\"clearscenes\"}"));
    QCOMPARE(compact(MatrixCommandCodec::syncScene(3, QString::fromUtf8("大厅"))),
             QString::fromUtf8("{\"cmd\":\"syncscene\",\"id\":3,\"name\":\"大厅\"}").toUtf8());
    QCOMPARE(compact(MatrixCommandCodec::syncSceneFinish()), QByteArray("{\"cmd\":\"syncscenefinish\"}"));

    SQLiteDB::SceneWindowInfo w{};
    w.id = 1;
    w.scene_id = 3;
    w.width = 960;
    w.height = 540;
    w.source_type = 5;
    // Differs from the protocol passed to the call, 1, which is the one expected in the command.
    w.protocol = 9;
    w.level = 2;
    setField(w.server_ip, "10.1.1.1");
    // Without the server the ip is the row's own server_ip, 10.1.1.1. Once b_server is 1 below,
    // the address argument replaces it, the type turns from 2 into 3 and a port is added.
    QCOMPARE(compact(MatrixCommandCodec::syncSceneVideo(w, 1, "10.9.9.9")),
             QByteArray("{\"b_server\":0,\"cmd\":\"syncscenevideo\",\"devid\":0,\"height\":540,\"id\":1,"
                        "\"ip\":\"10.1.1.1\",\"level\":2,\"mcast_ip\":\"\",\"mcast_port\":1000,\"protocol\":1,"
                        "\"scast_ip\":\"\",\"scast_port\":2000,\"sceneid\":3,\"source_type\":5,\"stream\":0,"
                        "\"suburl\":\"\",\"type\":2,\"url\":\"\",\"width\":960,\"x\":0,\"y\":0}"));
    w.b_server = 1;
    const QJsonObject relayed = MatrixCommandCodec::syncSceneVideo(w, 1, "10.9.9.9");
    QCOMPARE(relayed.value("ip").toString(), QString("10.9.9.9"));
    QCOMPARE(relayed.value("type").toInt(), 3);
    QCOMPARE(relayed.value("port").toInt(), 9705);

    SQLiteDB::AudioStateInfo a{};
    a.win_id = -1;
    a.scene_id = 3;
    a.volume = 70;
    a.status = 0;
    // Status 0 with no window: the output is told to delete, by a deletescene command with type 2,
    // while peers get the full syncsceneaudio with "status":0 and no id.
    QCOMPARE(compact(MatrixCommandCodec::syncSceneAudioForOutput(a, 1, "x")),
             QByteArray("{\"cmd\":\"deletescene\",\"sceneid\":3,\"type\":2}"));
    QCOMPARE(compact(MatrixCommandCodec::syncSceneAudioForPeers(a, 1, "x")),
             QByteArray("{\"b_server\":0,\"cmd\":\"syncsceneaudio\",\"ip\":\"\",\"mcast_ip\":\"\",\"mcast_port\":3000,"
                        "\"protocol\":1,\"sceneid\":3,\"source_type\":0,\"status\":0,\"type\":0,\"url\":\"\",\"vol\":70}"));
    a.status = 1;
    a.win_id = 2;
    // With status 1 and a window both sides get syncsceneaudio. The two forms differ in the status
    // key alone, so inserting it into the output's form must give exactly the peers' form.
    QJsonObject toOutput = MatrixCommandCodec::syncSceneAudioForOutput(a, 1, "x");
    QCOMPARE(toOutput.value("cmd").toString(), QString("syncsceneaudio"));
    QCOMPARE(toOutput.value("id").toInt(), 2);
    QVERIFY(!toOutput.contains("status"));
    toOutput.insert("status", 1);
    QCOMPARE(MatrixCommandCodec::syncSceneAudioForPeers(a, 1, "x"), toOutput);
}
