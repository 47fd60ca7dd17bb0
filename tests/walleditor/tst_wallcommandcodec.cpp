/*
 * Compares the JSON built by WallCommandCodec with texts written out by hand. The fixture
 * functions at the top fill zeroed records with fixed values, so that the expected text of a
 * command can be read off them. One table covers whole commands; the other tests take up the rules
 * behind single keys: the kind of stream, the colours and positions of labels, and texts that fill
 * their field to the last byte. The codec is called without an instance and returns its result
 * directly, so nothing is sent, waited for or shared between tests.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

#include "db/recordfield.h"
#include "walleditor/wallcommandcodec.h"

using SQLiteDB::setField;

namespace {

const QString kStreamIp = QStringLiteral("10.0.0.99");

// QJsonObject keeps its keys sorted, so the text does not depend on the order of insertion. That
// is why the expected texts list their keys alphabetically, with "b_server" before "cmd".
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

SourceInfo source(int type, int bServer)
{
    SourceInfo s;
    // Clearing comes before the fields are set; the other way round would wipe them. Fields not
    // named below are then zero or empty instead of undefined.
    std::memset(&s, 0, sizeof s);
    s.dev_id = 12;
    setField(s.id, "src-1");
    setField(s.name, "门厅");
    s.type = type;
    setField(s.media_url, "rtsp://10.0.0.5/main");
    setField(s.sub_media_url, "rtsp://10.0.0.5/sub");
    s.stream_type = 1;
    // The field is one byte wide. The values used in these tests, 0, 1 and 2, fit.
    s.b_server = uint8_t(bServer);
    setField(s.server_ip, "10.0.0.50");
    // This one address comes back twice in a window command, as "mcast_ip" and as "scast_ip"; the
    // two differ in their ports, 1000 and 2000.
    setField(s.m_multicast_ip, "239.9.9.9");
    return s;
}

// The two parameters are the values that decide the kind of stream; the rest is fixed. stream_type
// is 0 here and 1 in source(), so "stream" differs between the two sets of expected texts.
SQLiteDB::SceneWindowInfo sceneWindow(int sourceType, int bServer)
{
    SQLiteDB::SceneWindowInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = 3;
    w.wall_id = 7;
    w.scene_id = 4;
    w.left = 10;
    w.top = 20;
    w.width = 1920;
    w.height = 1080;
    w.input_id = 12;
    w.level = 2;
    w.source_type = sourceType;
    setField(w.media_url, "rtsp://10.0.0.5/main");
    setField(w.sub_media_url, "rtsp://10.0.0.5/sub");
    w.stream_type = 0;
    w.protocol = 9; // the wall's protocol goes out, not this one
    w.b_server = bServer;
    setField(w.server_ip, "10.0.0.50");
    setField(w.m_multicast_ip, "239.9.9.9");
    return w;
}

// A status of 0 means that the scene is silent, and a winId of -1 that the sound belongs to no
// window. Both change which keys are sent, not just their values.
SQLiteDB::AudioStateInfo audio(int status, int winId, int bServer)
{
    SQLiteDB::AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = 7;
    a.win_id = winId;
    a.volume = 60;
    a.scene_id = 4;
    a.status = status;
    a.source_type = 5;
    setField(a.source_url, "rtsp://10.0.0.5/main");
    a.b_server = bServer;
    setField(a.server_ip, "10.0.0.50");
    setField(a.m_multicast_ip, "239.8.8.8");
    setField(a.source_name, "门厅");
    return a;
}

// Font, height and width are fixed because the codec passes them on unchanged. The parameters are
// what it converts: position, colours and opacity, besides the text itself.
MarkInfo mark(const QByteArray &text, int left, int top, const QByteArray &fcolor, const QByteArray &bcolor,
              int opacity)
{
    MarkInfo m;
    setField(m.text, text);
    m.font = 24;
    m.left = left;
    m.top = top;
    m.height = 100;
    m.width = 360;
    setField(m.fcolor, fcolor);
    setField(m.bcolor, bcolor);
    m.opacity = opacity;
    return m;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data has filled in.
// The last two slots have no table and run once.
class TstWallCommandCodec : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void streamKind_data();
    void streamKind();
    void markColours_data();
    void markColours();
    void labelsScaleFromTheLayoutSpace();
    void fixedWidthTextsStopAtTheirField();
};

// The commands are built while the table is being filled, so a row carries a finished object. A
// crash inside the codec would therefore show up here, before the first row is compared.
void TstWallCommandCodec::commands_data()
{
    QTest::addColumn<QJsonObject>("command");
    QTest::addColumn<QByteArray>("text");
    using C = WallCommandCodec;

    // The arguments 2, 0 and 1 come out as "level", "wintype" and "protocol", while "stream" is
    // the source's own stream_type. As b_server is 0, kStreamIp appears nowhere and there is no
    // "ip" or "port".
    QTest::newRow("openwindow of a device source")
        << C::openWindow(5, QRect(0, 0, 1920, 1080), source(1, 0), 2, 0, 1, kStreamIp)
        << QByteArray(R"({"cmd":"openwindow","devid":12,"height":1080,"id":5,"level":2,"mcast_ip":"239.9.9.9",)"
                      R"("mcast_port":1000,"protocol":1,"scast_ip":"239.9.9.9","scast_port":2000,"source_id":"src-1",)"
                      R"("source_type":1,"stream":1,"suburl":"rtsp://10.0.0.5/sub","type":0,)"
                      R"("url":"rtsp://10.0.0.5/main","width":1920,"wintype":0,"x":0,"y":0})");
    QTest::newRow("switchvideo") << C::switchVideo(5, 1) << QByteArray(R"({"cmd":"switchvideo","id":5,"stream":1})");
    QTest::newRow("closewindow") << C::closeWindow(5) << QByteArray(R"({"cmd":"closewindow","id":5})");
    // A window may start left of the wall: the -10 goes out as it is and is not clamped to 0.
    QTest::newRow("changewindow") << C::changeWindow(5, QRect(-10, 20, 300, 400))
                                  << QByteArray(R"({"cmd":"changewindow","height":400,"id":5,"width":300,"x":-10,"y":20})");
    QTest::newRow("clearwindows") << C::clearWindows() << QByteArray(R"({"cmd":"clearwindows"})");
    QTest::newRow("top") << C::top(5) << QByteArray(R"({"cmd":"top","id":5})");
    QTest::newRow("bottom") << C::bottom(6) << QByteArray(R"({"cmd":"bottom","id":6})");
    // The list keeps the order in which it was given, here id 6 before id 5, and the flag goes out
    // as the number 0 or 1 instead of a JSON boolean.
    QTest::newRow("updatewinlevel lowered")
        << C::updateWinLevel(false, {{6, 1}, {5, 2}})
        << QByteArray(R"({"cmd":"updatewinlevel","list":[{"id":6,"level":1},{"id":5,"level":2}],"raise":0})");
    QTest::newRow("updatewinlevel raised") << C::updateWinLevel(true, {{5, 1}})
                                           << QByteArray(R"({"cmd":"updatewinlevel","list":[{"id":5,"level":1}],"raise":1})");
    // The four measures have different values so that a mix-up would show. In "ids" the sizes are
    // called "w" and "h", not "width" and "height" as in "openwindow".
    SQLiteDB::WindowInfo stored;
    std::memset(&stored, 0, sizeof stored);
    stored.id = 5;
    stored.left = 1;
    stored.top = 2;
    stored.width = 3;
    stored.height = 4;
    QTest::newRow("check with a stored window")
        << C::check({stored}) << QByteArray(R"({"cmd":"check","ids":[{"h":4,"id":5,"w":3,"x":1,"y":2}]})");
    QTest::newRow("check without stored windows has no ids") << C::check({}) << QByteArray(R"({"cmd":"check"})");

    QTest::newRow("callscene for the wall") << C::scene("callscene", 4, WallCmd::kSceneForWall)
                                            << QByteArray(R"({"cmd":"callscene","id":4,"type":1})");
    // kNoType leaves "type" out altogether. It has to differ from 0, because 0 is a real type:
    // "clearscenes" sends it for the wall.
    QTest::newRow("deletescene for the peers") << C::scene("deletescene", 4, WallCmd::kNoType)
                                               << QByteArray(R"({"cmd":"deletescene","id":4})");
    QTest::newRow("savescene for the wall") << C::saveScene(4, QStringLiteral("早"), WallCmd::kSceneForWall)
                                            << QByteArray(R"({"cmd":"savescene","id":4,"name":"早","type":1})");
    // QString() is null, while the QStringLiteral("") two rows further on is empty but not null.
    // Qt treats the two as equal, so the codec has to ask isNull(); with isEmpty() the key would
    // be lost in both rows.
    QTest::newRow("savescene for the audio nodes has no name")
        << C::saveScene(4, QString(), WallCmd::kSceneForAudio) << QByteArray(R"({"cmd":"savescene","id":4,"type":2})");
    QTest::newRow("savescene with an empty name keeps the key")
        << C::saveScene(4, QStringLiteral(""), WallCmd::kNoType) << QByteArray(R"({"cmd":"savescene","id":4,"name":""})");
    QTest::newRow("clearscenes for the wall") << C::clearScenes(WallCmd::kClearScenesForWall)
                                              << QByteArray(R"({"cmd":"clearscenes","type":0})");
    QTest::newRow("clearscenes for the peers") << C::clearScenes(WallCmd::kNoType)
                                               << QByteArray(R"({"cmd":"clearscenes"})");
    // The codec writes the wall as "wall_id", with an underscore. This is a different key from the
    // "wallid" that WallCommandSender adds when it sends.
    QTest::newRow("syncscene") << C::syncScene(7, 4, QStringLiteral("早"))
                               << QByteArray(R"({"cmd":"syncscene","id":4,"name":"早","wall_id":7})");
    // Even a window that is not relayed has an "ip" here, its stored server_ip, whereas
    // "openwindow" would leave the key out. Only "port" is missing.
    QTest::newRow("syncscenevideo takes the wall's protocol")
        << C::syncSceneVideo(sceneWindow(0, 0), 1, kStreamIp)
        << QByteArray(R"({"b_server":0,"cmd":"syncscenevideo","devid":12,"height":1080,"id":3,"ip":"10.0.0.50",)"
                      R"("level":2,"mcast_ip":"239.9.9.9","mcast_port":1000,"protocol":1,"scast_ip":"239.9.9.9",)"
                      R"("scast_port":2000,"sceneid":4,"source_type":0,"stream":0,"suburl":"rtsp://10.0.0.5/sub",)"
                      R"("type":0,"url":"rtsp://10.0.0.5/main","width":1920,"x":10,"y":20})");
    // Source type 5 alone would give "type" 2; the relay flag overrides it with 3 and adds the
    // port.
    QTest::newRow("syncscenevideo relayed: the server's address replaces the window's")
        << C::syncSceneVideo(sceneWindow(5, 1), 1, kStreamIp)
        << QByteArray(R"({"b_server":1,"cmd":"syncscenevideo","devid":12,"height":1080,"id":3,"ip":"10.0.0.99",)"
                      R"("level":2,"mcast_ip":"239.9.9.9","mcast_port":1000,"port":9705,"protocol":1,)"
                      R"("scast_ip":"239.9.9.9","scast_port":2000,"sceneid":4,"source_type":5,"stream":0,)"
                      R"("suburl":"rtsp://10.0.0.5/sub","type":3,"url":"rtsp://10.0.0.5/main","width":1920,"x":10,"y":20})");
    QTest::newRow("syncsceneaudio playing, to the audio nodes")
        << C::syncSceneAudioForNodes(audio(1, 3, 0), 1, kStreamIp)
        << QByteArray(R"({"b_server":0,"cmd":"syncsceneaudio","id":3,"ip":"10.0.0.50","mcast_ip":"239.8.8.8",)"
                      R"("mcast_port":3000,"protocol":1,"sceneid":4,"source_type":5,"type":2,)"
                      R"("url":"rtsp://10.0.0.5/main","vol":60})");
    QTest::newRow("syncsceneaudio without window has no id")
        << C::syncSceneAudioForNodes(audio(1, -1, 1), 1, kStreamIp)
        << QByteArray(R"({"b_server":1,"cmd":"syncsceneaudio","ip":"10.0.0.99","mcast_ip":"239.8.8.8",)"
                      R"("mcast_port":3000,"port":9705,"protocol":1,"sceneid":4,"source_type":5,"type":3,)"
                      R"("url":"rtsp://10.0.0.5/main","vol":60})");
    // A silent scene becomes a different command. It names the scene in "sceneid", unlike the
    // "deletescene" built by scene(), which uses "id".
    QTest::newRow("syncsceneaudio silent: the audio nodes drop the scene's audio")
        << C::syncSceneAudioForNodes(audio(0, 3, 1), 1, kStreamIp)
        << QByteArray(R"({"cmd":"deletescene","sceneid":4,"type":2})");
    QTest::newRow("syncsceneaudio silent, to the peers: source type in type, no port")
        << C::syncSceneAudioForPeers(audio(0, 3, 1), 1)
        << QByteArray(R"({"b_server":1,"cmd":"syncsceneaudio","id":3,"ip":"10.0.0.50","mcast_ip":"239.8.8.8",)"
                      R"("mcast_port":3000,"protocol":1,"sceneid":4,"status":0,"type":5,)"
                      R"("url":"rtsp://10.0.0.5/main","vol":60})");
    QTest::newRow("syncscenefinish") << C::syncSceneFinish() << QByteArray(R"({"cmd":"syncscenefinish"})");
    // Here the relay flag is called "server", not "b_server", and the name of the source goes
    // along.
    QTest::newRow("openaudio")
        << C::openAudio(audio(1, 3, 0), kStreamIp)
        << QByteArray(R"({"cmd":"openaudio","id":3,"mcast_ip":"239.8.8.8","mcast_port":3000,"name":"门厅",)"
                      R"("server":0,"source_type":5,"type":2,"url":"rtsp://10.0.0.5/main","vol":60})");
    QTest::newRow("closeaudio") << C::closeAudio(QStringLiteral("rtsp://x"), 3)
                                << QByteArray(R"({"cmd":"closeaudio","id":3,"url":"rtsp://x"})");
    // Window id 0 is sent; the key is left out for -1, as the next row shows. A null URL still
    // goes out as an empty text, unlike the null name in "savescene".
    QTest::newRow("adjustaudio from the volume control") << C::adjustAudio(40, QString(), 0, 0)
                                                         << QByteArray(R"({"cmd":"adjustaudio","id":0,"type":0,"url":"","vol":40})");
    QTest::newRow("adjustaudio without window has no id") << C::adjustAudio(40, QStringLiteral("u"), -1, 2)
                                                          << QByteArray(R"({"cmd":"adjustaudio","type":2,"url":"u","vol":40})");
    QTest::newRow("clearosdlabel") << C::clearOsdLabel() << QByteArray(R"({"cmd":"clearosdlabel","type":0})");
}

// The whole text is compared, so a key too many fails a row just as a wrong value does.
void TstWallCommandCodec::commands()
{
    QFETCH(QJsonObject, command);
    QFETCH(QByteArray, text);
    QCOMPARE(json(command), text);
}

// A b_server of exactly 1 gives type 3 whatever the source type is. Otherwise the source type
// decides: 5 gives 2 and 1 gives 0, with no address or port.
void TstWallCommandCodec::streamKind_data()
{
    QTest::addColumn<int>("bServer");
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("relayed RTSP source") << 1 << 5 << QByteArray(R"({"ip":"10.0.0.99","port":9705,"type":3})");
    QTest::newRow("relayed device source") << 1 << 1 << QByteArray(R"({"ip":"10.0.0.99","port":9705,"type":3})");
    QTest::newRow("direct RTSP source") << 0 << 5 << QByteArray(R"({"type":2})");
    QTest::newRow("device source") << 0 << 1 << QByteArray(R"({"type":0})");
    // A plain test for non-zero would take 2 as relayed and answer with type 3.
    QTest::newRow("other b_server values are not relayed") << 2 << 5 << QByteArray(R"({"type":2})");
}

void TstWallCommandCodec::streamKind()
{
    QFETCH(int, bServer);
    QFETCH(int, sourceType);
    QFETCH(QByteArray, keys);
    // Starting from an empty object, the text shows exactly which keys putStreamKind() adds.
    QJsonObject o;
    WallCommandCodec::putStreamKind(o, bServer, sourceType, kStreamIp);
    QCOMPARE(json(o), keys);

    // The same through "openwindow", which carries the source's own "ip"
    // nowhere else: only a relayed source has "ip" and "port" at all.
    const QJsonObject open =
        WallCommandCodec::openWindow(1, QRect(0, 0, 1, 1), source(sourceType, bServer), 0, 0, 0, kStreamIp);
    QCOMPARE(open.value("type"), o.value("type"));
    // For a direct source the key is missing on both sides, and two undefined values compare
    // equal. The contains() check below makes sure that "port" is really there or really absent.
    QCOMPARE(open.value("ip"), o.value("ip"));
    QCOMPARE(open.value("port"), o.value("port"));
    QCOMPARE(open.contains("port"), bServer == 1);

    // The peers' copy says the relay flag in the key the receiver stores, next
    // to the server's address.
    const QJsonObject mirrored = WallCommandCodec::mirroredOpenWindow(open, bServer);
    // The default of -1 tells a missing key from a flag that is 0.
    QCOMPARE(mirrored.value("b_server").toInt(-1), bServer);
    QCOMPARE(mirrored.value("ip"), o.value("ip"));
    // Exactly one key more: the mirrored copy gains the flag and loses nothing.
    QCOMPARE(mirrored.size(), open.size() + 1);
}

// An opacity of 1 means a transparent background and wins over the stored colour. Otherwise the
// "#" becomes "0x", and a fully opaque black background is replaced by the near-black 0xff010101.
// The text colour gets the new prefix and nothing else.
void TstWallCommandCodec::markColours_data()
{
    QTest::addColumn<QByteArray>("fcolor");
    QTest::addColumn<QByteArray>("bcolor");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QString>("sentF");
    QTest::addColumn<QString>("sentB");
    QTest::newRow("colours as stored, # to 0x") << QByteArray("#FF0000FF") << QByteArray("#FFFFFFFF") << 0
                                                << "0xFF0000FF" << "0xFFFFFFFF";
    // The stored colour is matched without regard to case, but the replacement is one fixed text,
    // so upper-case input gives lower-case output too.
    QTest::newRow("opaque black, upper case") << QByteArray("#FFFFFFFF") << QByteArray("#FF000000") << 0
                                              << "0xFFFFFFFF" << "0xff010101";
    QTest::newRow("opaque black, lower case") << QByteArray("#ffffffff") << QByteArray("#ff000000") << 0
                                              << "0xffffffff" << "0xff010101";
    QTest::newRow("transparent black") << QByteArray("#FFFFFFFF") << QByteArray("#ff000000") << 1 << "0xFFFFFFFF"
                                       << "0x00000000";
    QTest::newRow("transparent of any colour") << QByteArray("#FFFFFFFF") << QByteArray("#FF123456") << 1
                                               << "0xFFFFFFFF" << "0x00000000";
    // The first two digits are the alpha value. With 80 instead of FF the colour is not opaque, so
    // it passes through.
    QTest::newRow("half-transparent black is no opaque black") << QByteArray("#FFFFFFFF") << QByteArray("#80000000")
                                                               << 0 << "0xFFFFFFFF" << "0x80000000";
    // An empty colour is not left empty: the prefix is sent with nothing behind it.
    QTest::newRow("empty colour") << QByteArray() << QByteArray() << 0 << "0x" << "0x";
}

// Wall and layout have the same size, which keeps scaling out of this test.
void TstWallCommandCodec::markColours()
{
    QFETCH(QByteArray, fcolor);
    QFETCH(QByteArray, bcolor);
    QFETCH(int, opacity);
    QFETCH(QString, sentF);
    QFETCH(QString, sentB);
    const QJsonObject o =
        WallCommandCodec::setOsdLabel({mark("A", 0, 0, fcolor, bcolor, opacity)}, 3840, 2160, 3840, 2160);
    // If "data" were missing or empty, this would be an empty object and the comparisons would
    // fail, since no expected colour is an empty text.
    const QJsonObject entry = o.value("data").toArray().at(0).toObject();
    QCOMPARE(entry.value("fcolor").toString(), sentF);
    QCOMPARE(entry.value("bcolor").toString(), sentB);
}

// A position is multiplied by the size of the wall and divided by that of the layout: 1919 * 3840
// / 1920 = 3838 and 1079 * 2160 / 1080 = 2158. The "id" of a label is its index in the list.
void TstWallCommandCodec::labelsScaleFromTheLayoutSpace()
{
    // A 3840 x 2160 wall with a layout drawn in 1920 x 1080: positions double,
    // sizes go as stored.
    const QVector<MarkInfo> marks = {mark("大厅", 100, 50, "#FF0000FF", "#FFFFFFFF", 0),
                                     mark("B", 1919, 1079, "#FF0000FF", "#FFFFFFFF", 1)};
    const QJsonObject o = WallCommandCodec::setOsdLabel(marks, 3840, 2160, 1920, 1080);
    QCOMPARE(json(o),
             QByteArray(R"({"cmd":"setosdlabel","data":[)"
                        R"({"bcolor":"0xFFFFFFFF","fcolor":"0xFF0000FF","fontsize":24,"height":100,"id":0,)"
                        R"("status":1,"text":"大厅","type":0,"width":360,"x":200,"y":100},)"
                        R"({"bcolor":"0x00000000","fcolor":"0xFF0000FF","fontsize":24,"height":100,"id":1,)"
                        R"("status":1,"text":"B","type":0,"width":360,"x":3838,"y":2158}]})"));

    // Integer arithmetic truncates; a layout without a stated space is 1920 x 1080.
    const QJsonObject odd = WallCommandCodec::setOsdLabel({mark("C", 1000, 333, "#0", "#0", 0)}, 1000, 1000, 0, -5);
    const QJsonObject entry = odd.value("data").toArray().at(0).toObject();
    // 1000 * 1000 / 1920 is 520 and 333 * 1000 / 1080 is 308. The product has to come first: 1000
    // / 1920 alone would already be 0. The sizes 0 and -5 both count as not stated.
    QCOMPARE(entry.value("x").toInt(), 1000 * 1000 / 1920);
    QCOMPARE(entry.value("y").toInt(), 333 * 1000 / 1080);
    // A wall of 16384 pixels does not overflow the product.
    const QJsonObject wide = WallCommandCodec::setOsdLabel({mark("D", 200000, 0, "#0", "#0", 0)}, 16384, 1, 1, 1);
    // The product is 3,276,800,000, beyond the 2,147,483,647 an int can hold. It is read as a
    // double because toInt() would fall back to its default for such a value.
    QCOMPARE(wide.value("data").toArray().at(0).toObject().value("x").toDouble(), 200000.0 * 16384);
}

void TstWallCommandCodec::fixedWidthTextsStopAtTheirField()
{
    // Both URLs start out as normal texts; the first is then overwritten together with its
    // terminator, while the second has to come through unchanged.
    SourceInfo s = source(1, 0);
    // A URL filling its whole field without a terminator is read to the
    // field's end, not into the next field.
    std::memset(s.media_url, 'u', sizeof s.media_url);
    // The rectangle plays no part here, so a default one is enough.
    const QJsonObject o = WallCommandCodec::openWindow(1, QRect(), s, 0, 0, 0, kStreamIp);
    // One byte gives one character for 'u', so the length of the text equals the size of the
    // field.
    QCOMPARE(o.value("url").toString(), QString(int(sizeof s.media_url), QLatin1Char('u')));
    QCOMPARE(o.value("suburl").toString(), QStringLiteral("rtsp://10.0.0.5/sub"));
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included below because
// the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstWallCommandCodec)
#include "tst_wallcommandcodec.moc"
