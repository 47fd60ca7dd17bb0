/*
 * Tests the readers that turn JSON wall commands into window and audio records or plain values.
 * Each reader returns false when a required key is absent, and optional keys fall back to
 * defaults. Command texts go through parse() into an object, then into one PeerWallCommand reader,
 * and the tests compare the filled outputs. Rectangles are cut to the wall size passed in by the
 * caller. The openwindow reader clears its record first, while the openaudio reader updates an
 * existing one.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "walleditor/peerwallcommand.h"

namespace {

// Text that is not valid JSON gives an empty object and no error, so a typo in a fixture shows up
// as a refused command.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// A complete openwindow command. The tests splice extra keys in before its last character or
// remove keys from it, so the text has to end with the closing brace.
const char *const kOpen = R"({"cmd":"openwindow","id":3,"x":100,"y":200,"width":1920,"height":1080,"devid":5,)"
                          R"("url":"rtsp://a/1","suburl":"rtsp://a/1s","type":1,"level":4,"wallid":7,"walltype":1})";

} // namespace

class TstPeerWallCommand : public QObject
{
    Q_OBJECT
private slots:
    void openWindowRecord_data();
    void openWindowRecord();
    void rectanglesFitTheWall_data();
    void rectanglesFitTheWall();
    void requiredKeys_data();
    void requiredKeys();
    void windowLevelChoice_data();
    void windowLevelChoice();
    void openAudioState_data();
    void openAudioState();
};

void TstPeerWallCommand::openWindowRecord_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("sourceId");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("bServer");
    const QString md5 = md5Hex("rtsp://a/1");
    QTest::newRow("no source id: the MD5 of the URL") << QByteArray() << md5 << 0 << 0;
    // An empty text and a number are treated like an absent source id, so the record still gets an
    // id derived from its URL.
    QTest::newRow("empty source id: the MD5 of the URL as well")
        << QByteArray(R"(,"source_id":"")") << md5 << 0 << 0;
    QTest::newRow("source id as a number: the MD5") << QByteArray(R"(,"source_id":12)") << md5 << 0 << 0;
    QTest::newRow("source id, stream and server given")
        << QByteArray(R"(,"source_id":"abc","stream":1,"b_server":1,"protocol":2)") << "abc" << 1 << 1;
    // A value of the wrong type falls back to 0 and does not make the command fail.
    QTest::newRow("stream as a text reads 0") << QByteArray(R"(,"stream":"1")") << md5 << 0 << 0;
}

void TstPeerWallCommand::openWindowRecord()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, sourceId);
    QFETCH(int, stream);
    QFETCH(int, bServer);
    QByteArray text(kOpen);
    // The text goes in just before the final brace, which is why the extra text in the rows begins
    // with a comma.
    text.insert(text.size() - 1, extra);
    SQLiteDB::WindowInfo info;
    // Filled with non-zero bytes so that a field the reader leaves alone shows up: user_id and
    // server_ip must come back cleared.
    std::memset(&info, 0x55, sizeof info);
    // The wall of 7680 x 4320 contains the whole rectangle, so nothing is cut off here.
    QVERIFY(PeerWallCommand::readOpenWindow(parse(text.constData()), 7680, 4320, &info));
    QCOMPARE(info.id, 3);
    QCOMPARE(QRect(info.left, info.top, info.width, info.height), QRect(100, 200, 1920, 1080));
    QCOMPARE(info.level, 4);
    QCOMPARE(info.wall_id, 7);
    QCOMPARE(info.input_id, 5);
    QCOMPARE(info.source_type, 1);
    QCOMPARE(fieldText(info.media_url), QStringLiteral("rtsp://a/1"));
    QCOMPARE(fieldText(info.sub_media_url), QStringLiteral("rtsp://a/1s"));
    QCOMPARE(fieldText(info.source_id), sourceId);
    QCOMPARE(info.stream_type, stream);
    QCOMPARE(info.b_server, bServer);
    // Everything else cleared.
    QCOMPARE(info.user_id, 0);
    QCOMPARE(fieldText(info.server_ip), QString());
}

void TstPeerWallCommand::rectanglesFitTheWall_data()
{
    QTest::addColumn<QRect>("in");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QRect>("out");
    QTest::newRow("inside") << QRect(10, 20, 300, 400) << true << QRect(10, 20, 300, 400);
    // The origin stays, and what is left of the wall sets the size: 3840 - 3000 = 840 and 2160 -
    // 2000 = 160.
    QTest::newRow("past the right and bottom edges") << QRect(3000, 2000, 4000, 4000) << true
                                                    << QRect(3000, 2000, 840, 160);
    // The window is cut, not shifted: the 100 pixels left of the wall are lost and the width falls
    // from 300 to 200.
    QTest::newRow("left of the wall") << QRect(-100, 0, 300, 100) << true << QRect(0, 0, 200, 100);
    QTest::newRow("zero width") << QRect(0, 0, 0, 100) << false << QRect();
    QTest::newRow("negative height") << QRect(0, 0, 100, -5) << false << QRect();
    // The wall ends at x 3839, so nothing of this rect would remain and it is refused, not kept
    // with an empty size.
    QTest::newRow("wholly outside") << QRect(4000, 0, 100, 100) << false << QRect();
    QTest::newRow("sizes past the int range do not wrap") << QRect(0, 0, 2147483647, 2147483647) << true
                                                          << QRect(0, 0, 3840, 2160);
}

void TstPeerWallCommand::rectanglesFitTheWall()
{
    QFETCH(QRect, in);
    QFETCH(bool, kept);
    QFETCH(QRect, out);
    QRect fitted;
    QCOMPARE(PeerWallCommand::fitToWall(in, 3840, 2160, &fitted), kept);
    // For a refused rectangle the expected value is a placeholder, so it is not compared.
    if (kept)
        QCOMPARE(fitted, out);

    // The same through "changewindow", with numbers too big for an int.
    QJsonObject change{{"id", 2}, {"x", in.x()}, {"y", in.y()}, {"width", double(in.width())},
                       {"height", double(in.height())}, {"wallid", 7}};
    int id = -1;
    QRect rect;
    QCOMPARE(PeerWallCommand::readChangeWindow(change, 3840, 2160, &id, &rect), kept);
    if (kept) {
        QCOMPARE(id, 2);
        QCOMPARE(rect, out);
    }
}

void TstPeerWallCommand::requiredKeys_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dropped");
    for (const char *key : {"id", "x", "y", "width", "height", "devid", "url", "suburl", "type", "level", "wallid",
                            "walltype"})
        QTest::addRow("openwindow without %s", key) << "openwindow" << key;
    for (const char *key : {"id", "x", "y", "width", "height", "wallid"})
        QTest::addRow("changewindow without %s", key) << "changewindow" << key;
    for (const char *key : {"id", "stream"})
        QTest::addRow("switchvideo without %s", key) << "switchvideo" << key;
    for (const char *key : {"list", "wallid", "walltype"})
        QTest::addRow("updatewinlevel without %s", key) << "updatewinlevel" << key;
    // id is not among the required keys, because openaudio without it is accepted and means no
    // window.
    for (const char *key : {"type", "vol", "url", "wallid"})
        QTest::addRow("openaudio without %s", key) << "openaudio" << key;
    for (const char *key : {"vol", "wallid"})
        QTest::addRow("adjustaudio without %s", key) << "adjustaudio" << key;
}

void TstPeerWallCommand::requiredKeys()
{
    QFETCH(QString, command);
    QFETCH(QString, dropped);
    // Every key any of the commands needs, of any type.
    QJsonObject full = parse(kOpen);
    // A text instead of a number: switchvideo still has to accept the full object, so its check of
    // this key looks at presence and not at type.
    full.insert("stream", "1");
    full.insert("list", QJsonArray{QJsonObject{{"id", 1}, {"level", 0}}});
    full.insert("vol", 50);
    // Runs the reader that belongs to the row's command, with throwaway outputs. The last return
    // serves adjustaudio, so a misspelled command name in a row would end up there without notice.
    const auto read = [&command](const QJsonObject &o) {
        SQLiteDB::WindowInfo info{};
        SQLiteDB::AudioStateInfo audio{};
        int a = 0;
        int b = 0;
        bool up = false;
        QRect r;
        if (command == "openwindow")
            return PeerWallCommand::readOpenWindow(o, 7680, 4320, &info);
        if (command == "changewindow")
            return PeerWallCommand::readChangeWindow(o, 7680, 4320, &a, &r);
        if (command == "switchvideo")
            return PeerWallCommand::readSwitchVideo(o, &a, &b);
        if (command == "updatewinlevel")
            return PeerWallCommand::readWinLevel(o, &a, &up);
        if (command == "openaudio")
            return PeerWallCommand::readOpenAudio(o, &audio);
        return PeerWallCommand::readAdjustAudio(o, &a, &b);
    };
    // Accepting the full object first ties the refusal below to the one key that was removed.
    QVERIFY(read(full));
    full.remove(dropped);
    QVERIFY(!read(full));
}

// The list runs from window 4 to window 2. With raise 0 the first element that counts is taken and
// lowered; with raise absent or not 0 the last one is taken and raised.
void TstPeerWallCommand::windowLevelChoice_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("windowId");
    QTest::addColumn<bool>("raise");
    const QByteArray list = R"("list":[{"id":4,"level":0},{"id":2,"level":1}])";
    QTest::newRow("raise 0: the first, lowered")
        << R"({"raise":0,)" + list + R"(,"wallid":7,"walltype":1})" << true << 4 << false;
    QTest::newRow("no raise: the last, raised") << "{" + list + R"(,"wallid":7,"walltype":1})" << true << 2 << true;
    QTest::newRow("raise 3 raises") << R"({"raise":3,)" + list + R"(,"wallid":7,"walltype":1})" << true << 2 << true;
    // Only the first element has both id and level, so it is also the last that counts and window
    // 4 is raised. The number and the text in the list are skipped without failing the command.
    QTest::newRow("elements without a level do not count")
        << QByteArray(R"({"list":[{"id":4,"level":0},{"id":2},5,"x"],"wallid":7,"walltype":1})") << true << 4 << true;
    QTest::newRow("no element counts")
        << QByteArray(R"({"list":[{"id":4},{"level":1}],"wallid":7,"walltype":1})") << false << 0 << false;
    // The key is present, so this refusal comes from its type.
    QTest::newRow("list is no array") << QByteArray(R"({"list":{"id":4,"level":0},"wallid":7,"walltype":1})")
                                      << false << 0 << false;
}

void TstPeerWallCommand::windowLevelChoice()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, found);
    QFETCH(int, windowId);
    QFETCH(bool, raise);
    // No row uses -9, so finding it again after a refusal shows that the reader left the id alone.
    int id = -9;
    bool up = false;
    QCOMPARE(PeerWallCommand::readWinLevel(parse(command.constData()), &id, &up), found);
    if (found) {
        QCOMPARE(id, windowId);
        QCOMPARE(up, raise);
    } else {
        QCOMPARE(id, -9);
    }
}

void TstPeerWallCommand::openAudioState_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("winId");
    QTest::addColumn<int>("bServer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mcast");
    QTest::newRow("all given")
        << QByteArray(R"({"id":3,"type":1,"vol":40,"url":"rtsp://a","wallid":7,"server":1,"name":"甲",)"
                      R"("mcast_ip":"239.1.1.1"})")
        << 3 << 1 << "甲" << "239.1.1.1";
    // name and mcast_ip are numbers here and read as empty texts, and the command is still
    // accepted.
    QTest::newRow("no id: no window; server as a text reads 0")
        << QByteArray(R"({"type":1,"vol":40,"url":"rtsp://a","wallid":7,"server":"1","name":5,"mcast_ip":1})")
        << -1 << 0 << "" << "";
}

void TstPeerWallCommand::openAudioState()
{
    QFETCH(QByteArray, command);
    QFETCH(int, winId);
    QFETCH(int, bServer);
    QFETCH(QString, name);
    QFETCH(QString, mcast);
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    // These three values exist before the command arrives. The old name has to go, even when the
    // new one reads as empty, while mute and server_ip have to survive.
    state.mute = 1;
    copyUtf8Field(state.source_name, QStringLiteral("old name"));
    copyUtf8Field(state.server_ip, QStringLiteral("10.1.1.1"));
    QVERIFY(PeerWallCommand::readOpenAudio(parse(command.constData()), &state));
    QCOMPARE(state.win_id, winId);
    QCOMPARE(state.wall_id, 7);
    QCOMPARE(state.volume, 40);
    QCOMPARE(state.source_type, 1);
    // The command carries no status; the reader itself turns the 0 from the memset into 1.
    QCOMPARE(state.status, 1);
    QCOMPARE(state.b_server, bServer);
    QCOMPARE(fieldText(state.source_url), QStringLiteral("rtsp://a"));
    // The id is the MD5 of the URL, as for a window opened without a source id.
    QCOMPARE(fieldText(state.source_id), md5Hex("rtsp://a"));
    QCOMPARE(fieldText(state.source_name), name);
    QCOMPARE(fieldText(state.m_multicast_ip), mcast);
    // What the command does not carry stays.
    QCOMPARE(state.mute, 1);
    QCOMPARE(fieldText(state.server_ip), QStringLiteral("10.1.1.1"));
}

QTEST_GUILESS_MAIN(TstPeerWallCommand)
#include "tst_peerwallcommand.moc"
