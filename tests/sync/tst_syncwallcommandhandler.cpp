/*
 * Drives SyncTcpJsonDataProcManager with JSON commands and checks, through SQL probes, which rows
 * they leave and which signals they raise. Before a test row runs, init() opens a TestDatabase and
 * loads kFixture; receive() then hands a command to the manager, and SignalLog notes what the
 * database held while a signal was being emitted. Single commands are checked for whether the
 * signal precedes the change, and scene pushes for being held back until "syncscenefinish". The
 * database lives for one row, but the manager and its SyncWallCommandHandler are shared by the
 * whole run, so cleanup() restores the limits that tests lower.
 */
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "db/syncedscenestep.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "sync/syncwallcommandhandler.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"

namespace {

const char kFixture[] =
    "DELETE FROM dp_wall; DELETE FROM dp_matrix; DELETE FROM dp_wall_window; DELETE FROM dp_matrix_window;"
    "DELETE FROM dp_wall_audiostate; DELETE FROM dp_matrix_audiostate; DELETE FROM dp_wall_scene;"
    "DELETE FROM dp_wall_scene_window; DELETE FROM dp_wall_scene_audiostate;"
    "DELETE FROM dp_matrix_scene_window; DELETE FROM dp_matrix_scene_audiostate;"
    "INSERT INTO dp_wall (id, name) VALUES (2, 'w2');"
    "INSERT INTO dp_matrix (id, name) VALUES (2, 'm2');"
    "DELETE FROM dp_matrix_outputs; INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (2, '10.0.0.9');"
    "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level) VALUES"
    " (1, 2, 0, 0, 0, 10, 10, 1), (2, 2, 0, 0, 0, 10, 10, 2), (3, 2, 0, 10, 20, 100, 50, 1);"
    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, level) VALUES"
    " (3, 2, '10.0.0.9', 0, 10, 20, 100, 50, 1), (3, 2, '10.0.0.8', 0, 10, 20, 100, 50, 1);"
    "INSERT INTO dp_wall_audiostate (wall_id, win_id, volume, mute, delay, status) VALUES (2, 5, 40, 1, 7, 1);"
    "INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume, mute, delay, status) VALUES"
    " (2, '10.0.0.9', 5, 40, 1, 7, 1);"
    "INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (4, 0, 2, 1, 'four');";

// Gives the lowercase hex digest of the UTF-8 bytes, the form in which the tests expect source_id
// to be stored when a command brings no id of its own.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Merges two objects, with "more" winning: insert() replaces the value of a key that is already
// there. The tests depend on this to vary a command, as in changing "walltype" from 1 to 0 and
// adding "outputip" to send the same command to a matrix output. The first argument is taken by
// value, so the caller's object stays as it was.
QJsonObject withKeys(QJsonObject o, const QJsonObject &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// A complete command that moves fixture window 3 of wall 2 from 10,20,100,50 to 0,0,960,540. Every
// value of the rectangle differs from the fixture, so a partial update would show in a probe.
QJsonObject changeWindow()
{
    return QJsonObject{{"cmd", "changewindow"}, {"id", 3},   {"x", 0},      {"y", 0},
                       {"width", 960},          {"height", 540}, {"wallid", 2}, {"walltype", 1}};
}

// Every wall signal of the manager, with what a probe of the database read
// while it was emitted.
class SignalLog : public QObject
{
public:
    struct Entry
    {
        QString name;
        int wallType;
        int wallId;
        QString ip;
        // Result of the probe query run inside the slot. Comparing it with the values before and
        // after the command tells whether the row was changed before or after the signal.
        QString probeAtSignal;
    };

    // Connects to the manager at once, so a log must be built before the command it is to observe.
    // It keeps a reference to the database and must not outlive it; the tests hold it as a local
    // variable, which is gone before cleanup() resets m_db. An empty probe means that signals are
    // recorded without querying.
    SignalLog(TestDatabase &db, const QByteArray &probe) : m_db(db), m_probe(probe)
    {
        using M = SyncTcpJsonDataProcManager;
        watch("openwindow", &M::signalOpenWindowProcess);
        watch("closewindow", &M::signalCloseWindowProcess);
        watch("changewindow", &M::signalChangeWindowProcess);
        watch("clearwindows", &M::signalClearWindowsProcess);
        watch("switchvideo", &M::signalSwitchVideoProcess);
        watch("updatewinlevel", &M::signalSyncUpdateWinLevelProcess);
        watch("adjustaudio", &M::signalAdjustAudioProcess);
        watch("openaudio", &M::signalOpenAudioProcess);
        watch("closeaudio", &M::signalCloseAudioProcess);
        watch("callscene", &M::signalCallSceneProcess);
        watch("savescene", &M::signalSaveSceneProcess);
        watch("deletescene", &M::signalDeleteSceneProcess);
        watch("syncscenefinish", &M::signalSyncSceneFinishProcess);
        watch("clearscenes", &M::signalClearScenesProcess);
        watch("syncscene", &M::signalSyncSceneProcess);
        watch("syncscenevideo", &M::signalSyncSceneVideoProcess);
        watch("syncsceneaudio", &M::signalSyncSceneAudioProcess);
    }
    QList<Entry> entries;

private:
    using WallSignal = void (SyncTcpJsonDataProcManager::*)(QJsonObject &, int, int, const QString &);
    // One slot body serves every signal because they share the signature named by WallSignal. The
    // name is copied into the lambda, as the signal itself does not tell which command raised it.
    void watch(const char *name, WallSignal signal)
    {
        const QString n = QString::fromLatin1(name);
        // Passing "this" as context ends the connection when the log is destroyed, so the shared
        // manager does not call into a log of an earlier test. The slot has to run during the
        // emission: a queued call would read the database too late, and the entries would be
        // missing when the test counts them right after receive().
        connect(SyncTcpJsonDataProcManager::getInstance(), signal, this,
                [this, n](QJsonObject &, int type, int id, const QString &ip) {
                    entries.append({n, type, id, ip, m_probe.isEmpty() ? QString() : m_db.value(m_probe)});
                });
    }
    TestDatabase &m_db;
    QByteArray m_probe;
};

// Sends a command through the manager's entry point for raw JSON text, so parsing and dispatch are
// tested along with the handler. The serialized bytes are a temporary that lives only until the
// call returns. Signals are expected to have been delivered by then, since the tests look at their
// log without running an event loop.
void receive(const QJsonObject &cmd)
{
    SyncTcpJsonDataProcManager::getInstance()->processJsonReqData(
        QString(), QJsonDocument(cmd).toJson(QJsonDocument::Compact).constData());
}

} // namespace

class TestSyncWallCommandHandler : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for every data row. Rows therefore
    // cannot affect each other through the database, and a trigger created for one refusal is not
    // there for the next row.
    void init()
    {
        m_db.reset(new TestDatabase);
        QVERIFY(m_db->isValid());
        QVERIFY(m_db->exec(kFixture));
    }
    void cleanup()
    {
        // The handler belongs to the shared manager and survives the test. Without this, the small
        // byte bound or the 50 ms stall time set by one test would drop pushes in the tests that
        // follow. It is done here so that it also happens when a check has failed and returned
        // early.
        SyncTcpJsonDataProcManager::getInstance()->wallCommands()->setLimits(
            SyncWallCommandHandler::kMaxStagedBytes, SyncWallCommandHandler::kPushStallMs);
        // Destroys the database before the next init() creates one. reset(new ...) alone would
        // construct the new database while the old one still existed.
        m_db.reset();
    }

    // Rows give a command, a query, its result before and after, whether the signal comes first,
    // and the address the signal carries. With "first" true, receivers still find the old row: for
    // "changewindow" the probe reads 10,20,100,50 during the signal and 0,0,960,540 once receive()
    // returns.
    void theSignalComesBeforeOrAfterTheChange_data()
    {
        QTest::addColumn<QJsonObject>("cmd");
        QTest::addColumn<QByteArray>("probe");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("ip");

        const QByteArray wallRect = "SELECT left||','||top||','||width||','||height FROM dp_wall_window "
                                    "WHERE id = 3 AND wall_id = 2";
        const QByteArray matrixRect = "SELECT left||','||top||','||width||','||height FROM dp_matrix_window "
                                      "WHERE id = 3 AND wall_id = 2 AND ip = '10.0.0.9'";
        // Laid over a wall command, this turns it into one for the matrix output: "walltype"
        // becomes 0 and the output's address is added.
        const QJsonObject matrix{{"walltype", 0}, {"outputip", "10.0.0.9"}};
        QTest::newRow("changewindow on a wall") << changeWindow() << wallRect << "10,20,100,50" << "0,0,960,540"
                                                << true << "";
        QTest::newRow("changewindow on a matrix output")
            << withKeys(changeWindow(), matrix) << matrixRect << "10,20,100,50" << "0,0,960,540" << true
            << "10.0.0.9";
        const QJsonObject close{{"cmd", "closewindow"}, {"id", 3}, {"wallid", 2}, {"walltype", 1}};
        QTest::newRow("closewindow") << close << QByteArray("SELECT count(*) FROM dp_wall_window WHERE id = 3")
                                     << "1" << "0" << true << "";
        QTest::newRow("closewindow on a matrix output keeps the other output's window")
            << withKeys(close, matrix) << QByteArray("SELECT group_concat(ip) FROM dp_matrix_window WHERE id = 3")
            << "10.0.0.9,10.0.0.8" << "10.0.0.8" << true << "10.0.0.9";
        QTest::newRow("switchvideo")
            << QJsonObject{{"cmd", "switchvideo"}, {"id", 3}, {"stream", 1}, {"wallid", 2}, {"walltype", 1}}
            << QByteArray("SELECT stream_type FROM dp_wall_window WHERE id = 3") << "0" << "1" << true << "";
        QTest::newRow("clearwindows")
            << QJsonObject{{"cmd", "clearwindows"}, {"wallid", 2}, {"walltype", 1}}
            << QByteArray("SELECT count(*) FROM dp_wall_window WHERE wall_id = 2") << "3" << "0" << false << "";
        // Of the three entries only the first has both an id and a level. The bare 5 and the entry
        // without "level" are skipped and do not spoil the rest, so the levels of windows 1, 2 and
        // 3 go from 1,2,1 to 3,2,1.
        const QJsonObject levels{{"cmd", "updatewinlevel"},
                                 {"list", QJsonArray{QJsonObject{{"id", 1}, {"level", 3}}, 5, QJsonObject{{"id", 2}}}},
                                 {"wallid", 2},
                                 {"walltype", 1}};
        // The inner ORDER BY fixes the order in which group_concat sees the rows, so the result
        // can be compared as one string.
        const QByteArray levelProbe = "SELECT group_concat(level) FROM (SELECT level FROM dp_wall_window "
                                      "WHERE wall_id = 2 ORDER BY id)";
        QTest::newRow("updatewinlevel takes whole pairs only") << levels << levelProbe << "1,2,1" << "3,2,1"
                                                               << false << "";
        // Before and after are the same here, so this row checks the signal and its address but
        // cannot tell in which order signal and change came.
        QTest::newRow("updatewinlevel on a matrix output changes no row")
            << withKeys(levels, matrix) << levelProbe << "1,2,1" << "1,2,1" << false << "10.0.0.9";
        const QByteArray audioProbe = "SELECT win_id||','||volume||','||mute||','||delay||','||status||','||"
                                      "b_server||','||source_id FROM dp_wall_audiostate WHERE wall_id = 2";
        // The two relay keys disagree on purpose: "server" is 1 and "b_server" is 0, and 1 is
        // stored. Without an "id" the window becomes -1. Opening also starts afresh: the fixture's
        // mute 1 and delay 7 turn into 0 and 0, while status is 1.
        QTest::newRow("openaudio without id, relay flag in \"server\"")
            << QJsonObject{{"cmd", "openaudio"}, {"type", 5},     {"vol", 60},      {"url", "rtsp://a/1"},
                           {"server", 1},        {"b_server", 0}, {"wallid", 2},    {"walltype", 1}}
            << audioProbe << "5,40,1,7,1,0," << "-1,60,0,0,1,1," + md5("rtsp://a/1") << true << "";
        QTest::newRow("openaudio with id, relay flag in \"b_server\"")
            << QJsonObject{{"cmd", "openaudio"}, {"id", 8},       {"type", 5}, {"vol", 60},
                           {"url", "rtsp://a/1"}, {"b_server", 1}, {"wallid", 2}, {"walltype", 1}}
            << audioProbe << "5,40,1,7,1,0," << "8,60,0,0,1,1," + md5("rtsp://a/1") << true << "";
        QTest::newRow("adjustaudio on a matrix output")
            << QJsonObject{
                   {"cmd", "adjustaudio"}, {"vol", 80}, {"wallid", 2}, {"walltype", 0}, {"outputip", "10.0.0.9"}}
            << QByteArray("SELECT volume FROM dp_matrix_audiostate WHERE ip = '10.0.0.9'") << "40" << "80" << true
            << "10.0.0.9";
        // The row is kept and marked as closed instead of being deleted: status goes from 1 to 0
        // and the window from 5 to -1.
        QTest::newRow("closeaudio")
            << QJsonObject{{"cmd", "closeaudio"}, {"wallid", 2}, {"walltype", 1}}
            << QByteArray("SELECT status||','||win_id FROM dp_wall_audiostate") << "1,5" << "0,-1" << true << "";
        const QByteArray scene9 = "SELECT count(*) FROM dp_wall_scene_window WHERE wall_id = 2 AND scene_id = 9";
        // The command names no windows. The three saved ones are copied from the wall's live
        // windows, and the signal is raised when the copies are already there.
        QTest::newRow("savescene stores the live windows")
            << QJsonObject{{"cmd", "savescene"}, {"id", 9}, {"name", "nine"}, {"wallid", 2}, {"walltype", 1}}
            << scene9 << "0" << "3" << false << "";
        // The command has an "outputip", yet the signal is expected with an empty address, unlike
        // the window and audio commands on a matrix output. The scene is looked up by matrix and
        // id, without an output.
        QTest::newRow("savescene on a matrix output carries no address")
            << QJsonObject{{"cmd", "savescene"}, {"id", 9},       {"name", "nine"},
                           {"wallid", 2},        {"walltype", 0}, {"outputip", "10.0.0.9"}}
            << QByteArray("SELECT count(*) FROM dp_matrix_scene WHERE wall_id = 2 AND id = 9") << "0" << "1"
            << false << "";
        QTest::newRow("deletescene")
            << QJsonObject{{"cmd", "deletescene"}, {"id", 4}, {"wallid", 2}, {"walltype", 1}}
            << QByteArray("SELECT count(*) FROM dp_wall_scene") << "1" << "0" << false << "";
        // Scene 4 has no saved windows, so calling it replaces the three live windows with none.
        // Receivers of the signal already see the new state.
        QTest::newRow("callscene")
            << QJsonObject{{"cmd", "callscene"}, {"id", 4}, {"wallid", 2}, {"walltype", 1}}
            << QByteArray("SELECT count(*) FROM dp_wall_window WHERE wall_id = 2") << "3" << "0" << false << "";
        // With no push open there is nothing to store, but the command is still announced. The
        // empty probe makes the test stop after checking the signal's name, wall and address.
        QTest::newRow("syncscenefinish") << QJsonObject{{"cmd", "syncscenefinish"}, {"wallid", 2}, {"walltype", 1}}
                                         << QByteArray() << "" << "" << false << "";
    }

    void theSignalComesBeforeOrAfterTheChange()
    {
        QFETCH(QJsonObject, cmd);
        QFETCH(QByteArray, probe);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, first);
        QFETCH(QString, ip);
        // Makes sure that the row's "before" value is really what the fixture gives. Otherwise a
        // wrong query could make the order check below pass or fail for the wrong reason.
        if (!probe.isEmpty())
            QCOMPARE(m_db->value(probe), before);
        SignalLog log(*m_db, probe);
        receive(cmd);
        // Exactly one signal is allowed: a second one, or one of another command, would make
        // receivers act twice on the same change.
        QCOMPARE(log.entries.size(), 1);
        const SignalLog::Entry e = log.entries.at(0);
        QCOMPARE(e.name, cmd.value("cmd").toString());
        QCOMPARE(e.wallType, cmd.value("walltype").toInt());
        QCOMPARE(e.wallId, 2);
        QCOMPARE(e.ip, ip);
        if (probe.isEmpty())
            return;
        // The first line checks the order, the second the final state. Both are needed, as a
        // command that announces correctly but never writes would pass the first one whenever
        // "first" is true.
        QCOMPARE(e.probeAtSignal, first ? before : after);
        QCOMPARE(m_db->value(probe), after);
    }

    // Each row spoils one thing in a command that would otherwise be accepted. The handler must
    // then neither write nor announce.
    void incompleteOrForeignCommandsChangeNothing_data()
    {
        QTest::addColumn<QJsonObject>("cmd");
        QJsonObject noHeight = changeWindow();
        noHeight.remove("height");
        QTest::newRow("a required key missing") << noHeight;
        QTest::newRow("wall type 2") << withKeys(changeWindow(), {{"walltype", 2}});
        // A "code" other than 0 marks the object as a reply that reports failure, and such a reply
        // must not be carried out even though it has all the keys of a command.
        QTest::newRow("a failed reply") << withKeys(changeWindow(), {{"code", 1}});
        QTest::newRow("an output address longer than any IPv4 address")
            << withKeys(changeWindow(), {{"walltype", 0}, {"outputip", "10.0.0.9.10.0.0.9"}});
        QTest::newRow("a level list that is no array")
            << QJsonObject{{"cmd", "updatewinlevel"}, {"list", 5}, {"wallid", 2}, {"walltype", 1}};
    }

    void incompleteOrForeignCommandsChangeNothing()
    {
        QFETCH(QJsonObject, cmd);
        // Reads wall and matrix windows together, so that a change in the wrong table is noticed
        // as well. UNION ALL needs the same number of columns on both sides: the matrix list
        // leaves out "ip" and has to follow the column order of dp_wall_window. A column added to
        // that table must be added here too.
        const QByteArray probe = "SELECT group_concat(left||','||width||','||height||','||level) FROM "
                                 "(SELECT * FROM dp_wall_window UNION ALL SELECT id, wall_id, user_id, left, top, "
                                 "width, height, input_id, level, source_id, source_type, media_url, sub_media_url, "
                                 "stream_type, has_audio, protocol, b_server, server_ip FROM dp_matrix_window)";
        const QString before = m_db->value(probe);
        SignalLog log(*m_db, QByteArray());
        receive(cmd);
        QCOMPARE(log.entries.size(), 0);
        QCOMPARE(m_db->value(probe), before);
        // The same command whole is applied.
        receive(changeWindow());
        // The log still holds the count of 0 from the refused command, so 1 means that only the
        // complete command was announced.
        QCOMPARE(log.entries.size(), 1);
        // Proves that the probe can see a change at all. A query that failed or read nothing would
        // give equal results above and hide a write.
        QVERIFY(m_db->value(probe) != before);
    }

    // Rows give a command, the query that reads its record back, the expected text and optional
    // SQL to run first. The scene rows need that setup, because saved windows and audio states are
    // stored only for a scene that exists.
    void recordsAreBuiltFromTheCommand_data()
    {
        QTest::addColumn<QJsonObject>("cmd");
        QTest::addColumn<QByteArray>("probe");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("setup");
        const QByteArray wallScene9 = "INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (9, 0, 2, 1, 'n')";
        const QByteArray matrixScene9 =
            "INSERT INTO dp_matrix_scene (id, user_id, wall_id, sort, name) VALUES (9, 0, 2, 1, 'n')";

        // The values differ from one another wherever that is possible, so that two swapped
        // columns show up in the result. "devid" ends up in input_id, "type" in source_type and
        // "stream" in stream_type.
        const QJsonObject open{{"cmd", "openwindow"}, {"id", 7},      {"x", 1},          {"y", 2},
                               {"width", 3},          {"height", 4},  {"devid", 11},     {"url", "rtsp://s/1"},
                               {"suburl", "rtsp://s/2"}, {"type", 5}, {"level", 6},      {"stream", 1},
                               {"protocol", 2},       {"b_server", 1}, {"ip", "10.1.1.1"}, {"wallid", 2},
                               {"walltype", 1}};
        const QByteArray window = "SELECT left||','||top||','||width||','||height||','||input_id||','||level||','||"
                                  "source_type||','||media_url||','||sub_media_url||','||stream_type||','||"
                                  "has_audio||','||protocol||','||b_server||','||server_ip||','||user_id||','||"
                                  "source_id FROM dp_wall_window WHERE id = 7 AND wall_id = 2";
        // The expected text in the order of the query, up to the source_id that each row appends.
        // Some values have no key in the command: has_audio is stored as 1 and user_id as 0.
        const QString fields = "1,2,3,4,11,6,5,rtsp://s/1,rtsp://s/2,1,1,2,1,10.1.1.1,0,";
        QTest::newRow("openwindow without source_id takes the URL's digest")
            << open << window << fields + md5("rtsp://s/1") << QByteArray();
        // An empty "source_id" counts as a missing one, so the digest of the URL is used here as
        // well.
        QTest::newRow("openwindow with an empty source_id too")
            << withKeys(open, {{"source_id", ""}}) << window << fields + md5("rtsp://s/1") << QByteArray();
        QTest::newRow("openwindow with a source_id keeps it")
            << withKeys(open, {{"source_id", "abc"}}) << window << fields + "abc" << QByteArray();
        // 601 UTF-8 bytes: the field's 255 would end inside a character.
        const QString wide = QStringLiteral("a") + QString(200, QChar(0x754C));
        // The text is one byte for "a" and three for each of the 200 characters after it. Into 255
        // bytes fit 1 + 84 * 3 = 253, and the next character would need byte 256, so 85 characters
        // are kept. length() counts characters and the cast to BLOB counts bytes. The digest is
        // taken from the whole URL and not from the cut one, so long URLs that differ only at the
        // end keep different ids.
        QTest::newRow("a URL longer than its field is cut between characters")
            << withKeys(open, {{"url", wide}})
            << QByteArray("SELECT length(media_url)||','||length(CAST(media_url AS BLOB))||','||source_id "
                          "FROM dp_wall_window WHERE id = 7")
            << "85,253," + md5(wide) << QByteArray();
        QTest::newRow("openwindow on a matrix output")
            << withKeys(open, {{"walltype", 0}, {"outputip", "10.0.0.9"}})
            << QByteArray("SELECT ip||','||left FROM dp_matrix_window WHERE id = 7") << "10.0.0.9,1" << QByteArray();
        // A matrix window is identified by its output as well, so a command without "outputip"
        // cannot be stored.
        QTest::newRow("openwindow on a matrix output without its address stores nothing")
            << withKeys(open, {{"walltype", 0}}) << QByteArray("SELECT count(*) FROM dp_matrix_window WHERE id = 7")
            << "0" << QByteArray();

        const QJsonObject video{{"cmd", "syncscenevideo"}, {"id", 3},     {"sceneid", 9},    {"x", 1},
                                {"y", 2},                  {"width", 3},  {"height", 4},     {"type", 5},
                                {"stream", 1},             {"protocol", 2}, {"devid", 11},   {"url", "rtsp://s/1"},
                                {"suburl", "rtsp://s/2"},  {"b_server", 1}, {"wallid", 2},   {"walltype", 1}};
        // Saved windows get values that the command does not carry: has_audio is 1 and level is 0.
        // The source_id is the digest of "url", as for live windows.
        QTest::newRow("syncscenevideo")
            << video
            << QByteArray("SELECT id||','||scene_id||','||left||','||top||','||width||','||height||','||"
                          "source_type||','||stream_type||','||protocol||','||input_id||','||media_url||','||"
                          "sub_media_url||','||has_audio||','||b_server||','||level||','||source_id "
                          "FROM dp_wall_scene_window WHERE wall_id = 2")
            << "3,9,1,2,3,4,5,1,2,11,rtsp://s/1,rtsp://s/2,1,1,0," + md5("rtsp://s/1") << wallScene9;
        QTest::newRow("syncscenevideo on a matrix output")
            << withKeys(video, {{"walltype", 0}, {"outputip", "10.0.0.9"}})
            << QByteArray("SELECT ip||','||scene_id FROM dp_matrix_scene_window WHERE wall_id = 2") << "10.0.0.9,9" << matrixScene9;
        // As the wall canvas mirrors it: no window rectangle, stream or URLs
        // besides "url", and no "id" when no window plays the audio.
        const QJsonObject audio{{"cmd", "syncsceneaudio"}, {"sceneid", 9}, {"type", 5},    {"vol", 30},
                                {"url", "rtsp://a/9"},     {"protocol", 2}, {"status", 1}, {"ip", "10.1.1.1"},
                                {"b_server", 1},           {"mcast_ip", "238.0.0.1"}, {"mcast_port", 3000},
                                {"wallid", 2},             {"walltype", 1}};
        const QByteArray sceneAudio = "SELECT win_id||','||scene_id||','||volume||','||status||','||protocol||','||"
                                      "source_url||','||b_server||','||server_ip||','||source_id "
                                      "FROM dp_wall_scene_audiostate WHERE wall_id = 2";
        QTest::newRow("syncsceneaudio without id plays no window")
            << audio << sceneAudio << "-1,9,30,1,2,rtsp://a/9,0,," + md5("rtsp://a/9") << wallScene9;
        QTest::newRow("syncsceneaudio with id") << withKeys(audio, {{"id", 4}}) << sceneAudio
                                                << "4,9,30,1,2,rtsp://a/9,0,," + md5("rtsp://a/9") << wallScene9;
        QJsonObject noUrl = audio;
        noUrl.remove("url");
        // Scene 9 exists in this row too, so the missing "url" is the only reason for the count of
        // 0.
        QTest::newRow("syncsceneaudio without url is not stored")
            << noUrl << QByteArray("SELECT count(*) FROM dp_wall_scene_audiostate") << "0" << wallScene9;
    }

    void recordsAreBuiltFromTheCommand()
    {
        QFETCH(QJsonObject, cmd);
        QFETCH(QByteArray, probe);
        QFETCH(QString, stored);
        QFETCH(QByteArray, setup);
        // The setup has to run before the command, since the handler looks for the scene at the
        // moment the command arrives.
        if (!setup.isEmpty())
            QVERIFY(m_db->exec(setup));
        receive(cmd);
        QCOMPARE(m_db->value(probe), stored);
    }

    // A push (as the wall editor and the matrix page send it) is stored at
    // its last frame, whole, and its signals come after the store, in order.
    void scenePushIsStoredAtItsLastFrame_data()
    {
        QTest::addColumn<int>("wallType");
        QTest::addColumn<QByteArray>("scenes");
        QTest::addColumn<QByteArray>("windows");
        QTest::addColumn<QString>("before");
        QTest::newRow("wall") << 1 << QByteArray("SELECT group_concat(id) FROM dp_wall_scene WHERE wall_id = 2")
                              << QByteArray("SELECT count(*) FROM dp_wall_scene_window WHERE scene_id = 8")
                              << "4";
        QTest::newRow("matrix") << 0
                                << QByteArray("SELECT group_concat(id) FROM dp_matrix_scene WHERE wall_id = 2")
                                << QByteArray("SELECT count(*) FROM dp_matrix_scene_window WHERE scene_id = 8")
                                << "5";
    }

    void scenePushIsStoredAtItsLastFrame()
    {
        QFETCH(int, wallType);
        QFETCH(QByteArray, scenes);
        QFETCH(QByteArray, windows);
        QFETCH(QString, before);
        QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 2, 1, 'x')"));
        // The address is sent for the wall as well as for the matrix. The signals of a push are
        // expected to carry none in either case.
        const QJsonObject wall{{"wallid", 2}, {"walltype", wallType}, {"outputip", "10.0.0.9"}};
        // The probe lists the stored scenes, so an entry shows whether the whole push was in the
        // database when its signal was raised.
        SignalLog log(*m_db, scenes);
        receive(withKeys(QJsonObject{{"cmd", "clearscenes"}}, wall));
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 8}, {"name", "八"}}, wall));
        receive(withKeys(sceneVideo(8), wall));
        // Gives the second window id 4 in place of the 3 that sceneVideo() sets, so scene 8 has
        // two distinct saved windows.
        receive(withKeys(sceneVideo(8), withKeys(wall, {{"id", 4}})));
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 9}, {"name", "九"}}, wall));
        // A saved window of a scene neither pushed nor stored is left out.
        receive(withKeys(sceneVideo(6), wall));
        // Until the last frame nothing is stored and nothing is announced.
        QCOMPARE(m_db->value(scenes), before);
        QCOMPARE(m_db->value(windows), QString("0"));
        QCOMPARE(log.entries.size(), 0);
        receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
        QCOMPARE(m_db->value(scenes), QString("8,9"));
        QCOMPARE(m_db->value(windows), QString("2"));
        // Works on a copy, because replace() changes the array it is called on. The query then
        // counts windows of scene 6, which was named by a saved window but never pushed as a
        // scene.
        QCOMPARE(m_db->value(QByteArray(windows).replace("scene_id = 8", "scene_id = 6")), QString("0"));
        QStringList names;
        for (const SignalLog::Entry &e : qAsConst(log.entries)) {
            names << e.name;
            // Even the signal for "clearscenes" finds 8,9 and not an empty table: signals are
            // raised after the whole push is stored, not between its steps.
            QCOMPARE(e.probeAtSignal, QString("8,9"));
            QCOMPARE(e.wallType, wallType);
            QCOMPARE(e.ip, QString());
        }
        // The saved windows have no entry here. The manager does have a signal for
        // "syncscenevideo" and the log listens to it, but within a push only clearing, scenes and
        // the end are announced.
        QCOMPARE(names, QStringList({"clearscenes", "syncscene", "syncscene", "syncscenefinish"}));
    }

    // A push the database refuses part-way, or one that never ends, leaves
    // the scenes as they were.
    void incompletePushKeepsTheOldScenes_data()
    {
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<bool>("finished");
        QTest::newRow("a saved window refused")
            << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall_scene_window "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            << true;
        QTest::newRow("the scene row refused")
            << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall_scene "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            << true;
        QTest::newRow("no last frame") << QByteArray() << false;
    }

    void incompletePushKeepsTheOldScenes()
    {
        QFETCH(QByteArray, refusal);
        QFETCH(bool, finished);
        // Gives scene 4 a saved window, so the probe also notices when only the windows are lost.
        // It has to come before the trigger, which would refuse this insert as well.
        QVERIFY(m_db->exec("INSERT INTO dp_wall_scene_window (id, wall_id, scene_id, user_id) VALUES (1, 2, 4, 0)"));
        if (!refusal.isEmpty())
            QVERIFY(m_db->exec(refusal));
        const QJsonObject wall{{"wallid", 2}, {"walltype", 1}};
        const QByteArray probe = "SELECT (SELECT group_concat(id||name) FROM dp_wall_scene)||'/'||"
                                 "(SELECT count(*) FROM dp_wall_scene_window)";
        SignalLog log(*m_db, QByteArray());
        receive(withKeys(QJsonObject{{"cmd", "clearscenes"}}, wall));
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 8}, {"name", "eight"}}, wall));
        receive(withKeys(sceneVideo(8), wall));
        if (finished)
            receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
        // Scene 4 with its name and one saved window is what stood there before the push. A store
        // without rollback would have lost them to the clearing.
        QCOMPARE(m_db->value(probe), QString("4four/1"));
        if (!finished) {
            // The next push replaces the unfinished one; nothing of it is kept.
            receive(withKeys(QJsonObject{{"cmd", "clearscenes"}}, wall));
            receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 6}, {"name", "six"}}, wall));
            receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
            // Scene 6 with no windows means that scene 4 was cleared by the finished push, and
            // that scene 8 and its window from the unfinished one did not slip in.
            QCOMPARE(m_db->value(probe), QString("6six/0"));
        }
    }

    // A push keeps the records of its frames and its scene names, nothing
    // else of them, and no more than the bound: the frame that would pass
    // it drops the push (one log line), freeing what it held, and the rest
    // of that push is ignored.
    void aPushKeepsNoMoreThanItsBound()
    {
        SyncWallCommandHandler *handler = SyncTcpJsonDataProcManager::getInstance()->wallCommands();
        const qint64 step = sizeof(SQLiteDB::SyncedSceneStep);
        // ASCII only, so the number of characters and the number of UTF-8 bytes are both 4096 and
        // size() can be used in the sums below.
        const QString name(4096, QLatin1Char('n'));
        // Room for the clearing, the named scene and two windows.
        handler->setLimits(4 * step + name.size(), SyncWallCommandHandler::kPushStallMs);
        const QJsonObject wall{{"wallid", 2}, {"walltype", 1}};
        // Adds about a million characters under a key that the record has no use for. If the
        // handler kept the frames as received, stagedBytes() would jump far past the bound with
        // the first of them.
        const QJsonObject padded = withKeys(sceneVideo(8), withKeys(wall, {{"padding", QString(1 << 20, 'p')}}));
        LogCapture log;
        SignalLog signalled(*m_db, QByteArray());
        receive(withKeys(QJsonObject{{"cmd", "clearscenes"}}, wall));
        QCOMPARE(handler->stagedBytes(), step);
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 8}, {"name", name}}, wall));
        QCOMPARE(handler->stagedBytes(), 2 * step + name.size());
        receive(padded);
        receive(padded);
        QCOMPARE(handler->stagedBytes(), 4 * step + name.size());
        // Reaching the bound exactly is no reason for a warning. The filter keeps unrelated
        // warnings out of the comparison.
        QCOMPARE(log.warnings().filter("scene push"), QStringList());
        // This frame passes the bound. The bytes of the earlier frames are given back at once and
        // not only when the last frame arrives.
        receive(padded);
        QCOMPARE(handler->stagedBytes(), qint64(0));
        receive(padded);
        // A new scene after the drop must not start a fresh push, or the last frame would store
        // half of what was sent. It is passed over until "syncscenefinish" ends the dropped push.
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 9}, {"name", "nine"}}, wall));
        QCOMPARE(handler->stagedBytes(), qint64(0));
        receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
        QCOMPARE(handler->openPushes(), 0);
        const QStringList lines = log.warnings().filter("scene push");
        // Three frames were lost to the drop, but the log is not filled with a line for each of
        // them.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("dropped"), qPrintable(lines.first()));
        QCOMPARE(m_db->value("SELECT group_concat(id) FROM dp_wall_scene"), QString("4"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene_window"), QString("0"));
        // Nothing was stored, so neither the clearing nor a scene is announced. The end of the
        // push still is.
        QCOMPARE(signalled.entries.size(), 1);
        QCOMPARE(signalled.entries.first().name, QString("syncscenefinish"));
        // The bound is given back: the next push is stored, and its signals
        // carry what they did.
        QJsonObject scene{{"cmd", "syncscene"}, {"id", 8}, {"name", "eight"}};
        scene = withKeys(scene, wall);
        // Only a small record is staged for a frame, yet receivers must get the object with all
        // its keys. The lambda refers to the local "scene" while its context is the test object,
        // which outlives this function, so the connection has to be cut by hand. No check that
        // could return early stands between connect and disconnect.
        connect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::signalSyncSceneProcess,
                this, [&scene](QJsonObject &obj) { QCOMPARE(obj, scene); });
        // This push starts without "clearscenes", so it adds to the stored scenes. That is why 4
        // and 8 are both found afterwards.
        receive(scene);
        receive(withKeys(sceneVideo(8), wall));
        receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
        disconnect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::signalSyncSceneProcess,
                   this, nullptr);
        QCOMPARE(m_db->value("SELECT group_concat(id) FROM (SELECT id FROM dp_wall_scene ORDER BY id)"),
                 QString("4,8"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene_window"), QString("1"));
        QCOMPARE(handler->stagedBytes(), qint64(0));
    }

    // A push whose sender went silent is dropped (one log line) and frees
    // what it held; its last frame coming late stores nothing.
    void aStalledPushIsDropped()
    {
        SyncWallCommandHandler *handler = SyncTcpJsonDataProcManager::getInstance()->wallCommands();
        // Keeps the normal byte bound and shortens only the wait for the next frame to 50 ms, so
        // the drop comes quickly and can have no other cause.
        handler->setLimits(SyncWallCommandHandler::kMaxStagedBytes, 50);
        const QJsonObject wall{{"wallid", 2}, {"walltype", 0}, {"outputip", "10.0.0.9"}};
        LogCapture log;
        receive(withKeys(QJsonObject{{"cmd", "clearscenes"}}, wall));
        receive(withKeys(QJsonObject{{"cmd", "syncscene"}, {"id", 8}, {"name", "eight"}}, wall));
        receive(withKeys(sceneVideo(8), wall));
        // Shows that the push does hold something, as the later check for 0 would otherwise prove
        // nothing.
        QVERIFY(handler->stagedBytes() > 0);
        // Runs the event loop while it waits. A plain comparison would come too early, and without
        // event processing a timer could not fire.
        QTRY_COMPARE(handler->openPushes(), 0);
        QCOMPARE(handler->stagedBytes(), qint64(0));
        const QStringList lines = log.warnings().filter("scene push");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("no frame"), qPrintable(lines.first()));
        // With the push gone, this is a single command for a scene that is not stored, so it
        // leaves no window. The last frame after it has nothing to store either.
        receive(withKeys(sceneVideo(8), wall));
        receive(withKeys(QJsonObject{{"cmd", "syncscenefinish"}}, wall));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_scene"), QString("0"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_scene_window"), QString("0"));
    }

    // Saved windows and audio states of a scene that is not there, and a
    // matrix window of an output that is not the matrix's, are not stored:
    // nothing would ever remove them.
    void commandsForMissingScenesOrOutputsStoreNothing_data()
    {
        QTest::addColumn<QJsonObject>("cmd");
        QTest::addColumn<QByteArray>("probe");
        QTest::addColumn<QString>("message");
        const QJsonObject wall{{"wallid", 2}, {"walltype", 1}};
        const QJsonObject matrix{{"wallid", 2}, {"walltype", 0}, {"outputip", "10.0.0.9"}};
        QTest::newRow("wall syncscenevideo") << withKeys(sceneVideo(77), wall)
                                             << QByteArray("SELECT count(*) FROM dp_wall_scene_window")
                                             << "syncscenevideo for scene 77 of wall 2 which does not exist";
        QTest::newRow("matrix syncscenevideo") << withKeys(sceneVideo(77), matrix)
                                               << QByteArray("SELECT count(*) FROM dp_matrix_scene_window")
                                               << "syncscenevideo for scene 77 of matrix 2 which does not exist";
        QTest::newRow("wall syncsceneaudio")
            << withKeys(QJsonObject{{"cmd", "syncsceneaudio"}, {"sceneid", 77}, {"type", 5}, {"protocol", 0},
                                    {"url", "rtsp://a/1"}},
                        wall)
            << QByteArray("SELECT count(*) FROM dp_wall_scene_audiostate")
            << "syncsceneaudio for scene 77 of wall 2 which does not exist";
        QTest::newRow("openwindow of another output")
            << withKeys(QJsonObject{{"cmd", "openwindow"}, {"id", 7}, {"x", 1}, {"y", 2}, {"width", 3},
                                    {"height", 4}, {"devid", 11}, {"url", "rtsp://s/1"}, {"suburl", "rtsp://s/2"},
                                    {"type", 5}, {"level", 6}},
                        withKeys(matrix, {{"outputip", "10.0.0.7"}}))
            << QByteArray("SELECT count(*) FROM dp_matrix_window WHERE id = 7")
            << "openwindow for output 10.0.0.7 which is not one of matrix 2";
    }

    void commandsForMissingScenesOrOutputsStoreNothing()
    {
        QFETCH(QJsonObject, cmd);
        QFETCH(QByteArray, probe);
        QFETCH(QString, message);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
        receive(cmd);
        QCOMPARE(m_db->value(probe), QString("0"));
        // The same command for what is there is stored.
        const bool scene = cmd.value("cmd").toString() != QLatin1String("openwindow");
        if (scene) {
            const QByteArray family = cmd.value("walltype").toInt() == 1 ? "wall" : "matrix";
            QVERIFY(m_db->exec("INSERT INTO dp_" + family + "_scene (id, user_id, wall_id, sort, name) VALUES "
                               "(77, 0, 2, 1, 'x')"));
        } else {
            cmd.insert("outputip", "10.0.0.9");
        }
        receive(cmd);
        // The count of 1 shows that the command was complete, and that it was refused before only
        // because its scene or output was not there.
        QCOMPARE(m_db->value(probe), QString("1"));
    }

    // "savescene" deletes and saves again in one transaction: a refused save
    // keeps the old scene with its windows.
    void saveSceneIsAllOrNothing_data()
    {
        QTest::addColumn<int>("wallType");
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QString>("stored");
        const QByteArray wallProbe = "SELECT (SELECT group_concat(name) FROM dp_wall_scene WHERE id = 4)||'/'||"
                                     "(SELECT count(*) FROM dp_wall_scene_window WHERE scene_id = 4)";
        // "new/3" is the new name and a copy of the wall's three live windows. When the save is
        // refused, "four/1" remains: the old name and the one saved window that the test puts in.
        QTest::newRow("wall, stored") << 1 << QByteArray() << "new/3";
        QTest::newRow("wall, the scene row refused")
            << 1
            << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall_scene "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            << "four/1";
        QTest::newRow("wall, a window copy refused")
            << 1
            << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_wall_scene_window "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            << "four/1";
        QTest::newRow("matrix, stored") << 0 << QByteArray() << "new/2";
        QTest::newRow("matrix, a window copy refused")
            << 0
            << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_matrix_scene_window "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            << "four/1";
    }

    void saveSceneIsAllOrNothing()
    {
        QFETCH(int, wallType);
        QFETCH(QByteArray, refusal);
        QFETCH(QString, stored);
        const char *family = wallType == 1 ? "wall" : "matrix";
        // Puts both families into the same state, scene 4 named "four" with one saved window.
        // Deleting first avoids a second scene 4 on the wall, where the fixture already has one.
        // The trigger is created afterwards, since it would refuse these rows too.
        QVERIFY(m_db->exec(QByteArray("DELETE FROM dp_") + family + "_scene;"
                           + "INSERT INTO dp_" + family + "_scene (id, user_id, wall_id, sort, name) "
                           "VALUES (4, 0, 2, 1, 'four');"
                           + "INSERT INTO dp_" + family + "_scene_window (id, wall_id, scene_id, user_id) "
                           "VALUES (1, 2, 4, 0);"));
        if (!refusal.isEmpty())
            QVERIFY(m_db->exec(refusal));
        receive(QJsonObject{{"cmd", "savescene"}, {"id", 4}, {"name", "new"}, {"wallid", 2}, {"walltype", wallType}});
        const QByteArray probe = QByteArray("SELECT (SELECT group_concat(name) FROM dp_") + family
                                 + "_scene WHERE id = 4)||'/'||(SELECT count(*) FROM dp_" + family
                                 + "_scene_window WHERE scene_id = 4)";
        QCOMPARE(m_db->value(probe), stored);
    }

    // A command naming a wall or matrix that does not exist stores nothing
    // (such rows would survive deleting every wall) and is logged.
    void commandsForMissingWallsStoreNothing_data()
    {
        QTest::addColumn<QJsonObject>("cmd");
        const QJsonObject open{{"cmd", "openwindow"}, {"id", 7},      {"x", 1},          {"y", 2},
                               {"width", 3},          {"height", 4},  {"devid", 11},     {"url", "rtsp://s/1"},
                               {"suburl", "rtsp://s/2"}, {"type", 5}, {"level", 6}};
        // Builds four commands for the wall and the same four for the matrix, all with the id 99
        // that the fixture does not have. The address belongs to matrix 2, so a known output does
        // not help a command whose matrix is missing.
        for (int type : {1, 0}) {
            const QJsonObject missing{{"wallid", 99}, {"walltype", type}, {"outputip", "10.0.0.9"}};
            const QByteArray family = type == 1 ? "wall " : "matrix ";
            QTest::newRow(family + "openwindow") << withKeys(open, missing);
            // Scene 4 exists, but on wall 2. The row would be stored if the scene were looked up
            // by its id alone.
            QTest::newRow(family + "syncscenevideo") << withKeys(sceneVideo(4), missing);
            QTest::newRow(family + "syncsceneaudio")
                << withKeys(QJsonObject{{"cmd", "syncsceneaudio"}, {"sceneid", 4}, {"type", 5}, {"protocol", 0},
                                        {"url", "rtsp://a/1"}},
                            missing);
            QTest::newRow(family + "savescene")
                << withKeys(QJsonObject{{"cmd", "savescene"}, {"id", 4}, {"name", "x"}}, missing);
        }
    }

    void commandsForMissingWallsStoreNothing()
    {
        QFETCH(QJsonObject, cmd);
        // Adds up live windows, saved windows and saved audio states of wall 99 in both families,
        // so a row that lands in the table of the wrong family is counted too.
        const QByteArray probe =
            "SELECT (SELECT count(*) FROM dp_wall_window WHERE wall_id = 99) + (SELECT count(*) FROM "
            "dp_matrix_window WHERE wall_id = 99) + (SELECT count(*) FROM dp_wall_scene_window WHERE wall_id = 99)"
            " + (SELECT count(*) FROM dp_matrix_scene_window WHERE wall_id = 99) + (SELECT count(*) FROM "
            "dp_wall_scene_audiostate WHERE wall_id = 99) + (SELECT count(*) FROM dp_matrix_scene_audiostate "
            "WHERE wall_id = 99)";
        SignalLog log(*m_db, QByteArray());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("for (wall|matrix) 99 which does not exist"));
        receive(cmd);
        QCOMPARE(m_db->value(probe), QString("0"));
        // A command that stored nothing must not be announced, or receivers would act on a wall
        // that does not exist.
        QCOMPARE(log.entries.size(), 0);
    }

private:
    // A saved window with id 3 for the given scene. It has no "wallid" or "walltype", so callers
    // merge those in with withKeys(), which also lets them replace the id.
    static QJsonObject sceneVideo(int sceneId)
    {
        return QJsonObject{{"cmd", "syncscenevideo"}, {"id", 3},     {"sceneid", sceneId}, {"x", 1},
                           {"y", 2},                  {"width", 3},  {"height", 4},        {"type", 5},
                           {"stream", 1},             {"protocol", 2}, {"devid", 11},      {"url", "rtsp://s/1"},
                           {"suburl", "rtsp://s/2"}};
    }

    // Owned by the fixture and set only between init() and cleanup(). SignalLog keeps a plain
    // reference to it.
    std::unique_ptr<TestDatabase> m_db;
};

// Provides a QCoreApplication without any GUI, which is enough for the event loop that the stall
// test waits in.
QTEST_GUILESS_MAIN(TestSyncWallCommandHandler)
#include "tst_syncwallcommandhandler.moc"
