#include <QtTest>

#include <cstring>

#include "db/uidata.h"
#include "net/devicemessagecodec.h"
#include "net/devsmantain.h"
#include "net/devsmantainjsonproc.h"
#include "net/devsmantainproc.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

using namespace DeviceMsg;

namespace {
constexpr int kQuietSlices = 4; // 200 ms of silence ends a test cycle

// With both group options off, the tests rest on queries sent to a fake's own address, so the
// query counts of two fakes stay independent.
FakeDevice::Options deviceOptions()
{
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    return o;
}

// Stream id 0 is the main stream and id 1 the sub stream. Each arg() call fills the lowest
// numbered marker still left, so the calls have to stay in the order of %1 to %6. For (1920, 1080,
// 30, 640, 360, 30) the first entry becomes {"id":0,"width":1920,"height":1080,"fps":30}.
QByteArray vencAttrJson(int mainWidth, int mainHeight, int mainFps, int subWidth, int subHeight, int subFps)
{
    return QStringLiteral(R"({"code":0,"cmd":"getvencattr","vencattr":[{"id":0,"width":%1,"height":%2,"fps":%3},)"
                          R"({"id":1,"width":%4,"height":%5,"fps":%6}]})")
        .arg(mainWidth)
        .arg(mainHeight)
        .arg(mainFps)
        .arg(subWidth)
        .arg(subHeight)
        .arg(subFps)
        .toLatin1();
}

QStringList ipsOf(const QVector<DevNetState> &states)
{
    QStringList out;
    for (const DevNetState &s : states)
        out << QStringLiteral("%1=%2").arg(QString::fromLatin1(s.ip)).arg(s.online);
    return out;
}

// A signal spy keeps arguments as QVariant; this unpacks the vector that updateDevsState carried.
QStringList ipsOf(const QVariant &v)
{
    return ipsOf(v.value<QVector<DevNetState>>());
}

// Clears the whole field before copying at most size - 1 characters, so a longer text is cut and
// the last byte stays 0. The size must be at least 1, because size - 1 is unsigned and would wrap
// around.
void copy(char *field, std::size_t size, const char *text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}
} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so a row starts with a
// fresh database, fresh transports and fakes whose counts are 0.
class TstDevsMantain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlineCycle();
    void noOutputDeviceKeepsTimer();
    void pauseDuringCycle();
    void encoderAnswers_data();
    void encoderAnswers();
    void encoderAnswerWhilePausedIsIgnored();
    void failedWriteIsTriedAgain();
    void clearEncoderList();

private:
    bool addOutput(int id, const QString &ip);
    bool addSource(const QString &id, int type, const QString &ip, int w, int h, int subW, int subH, int fps);
    QStringList sourceSizes(const QString &id);

    // Members are destroyed in reverse order of declaration. m_mantain works on plain pointers to
    // m_binary and m_json and so has to stay below them, and the database above them goes last.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DevsMantainProc> m_binary;
    std::unique_ptr<DevsMantainJsonProc> m_json;
    std::unique_ptr<DevsMantain> m_mantain;
    std::unique_ptr<FakeDevice> m_a;
    std::unique_ptr<FakeDevice> m_b;
    // Their JSON sides (UDP 6004); the second never answers.
    std::unique_ptr<FakeJsonDevice> m_aJson;
    std::unique_ptr<FakeJsonDevice> m_bJson;
};

void TstDevsMantain::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Builds from the bottom up: the database first, then the two transports, then the DevsMantain
// that is handed pointers to them. Ownership of the transports stays with this class.
void TstDevsMantain::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_binary.reset(new DevsMantainProc);
    m_json.reset(new DevsMantainJsonProc);
    m_binary->setQuietSlices(kQuietSlices);
    m_json->setQuietSlices(kQuietSlices);
    m_mantain.reset(new DevsMantain(m_binary.get(), m_json.get()));
    // Short intervals make the cycles follow each other quickly, so several of them fit into the
    // 10 second waits.
    m_mantain->setIntervals(50, 50);
    m_a.reset(new FakeDevice(QHostAddress("127.0.0.2")));
    m_b.reset(new FakeDevice(QHostAddress("127.0.0.3")));
    QString error;
    QVERIFY2(m_a->start(deviceOptions(), &error), qPrintable(error));
    QVERIFY2(m_b->start(deviceOptions(), &error), qPrintable(error));
    // The second device still receives and counts online queries, it just sends nothing back. That
    // makes it the device that stays offline.
    m_b->setSilent(kOnlineQuery);
    m_aJson.reset(new FakeJsonDevice(QHostAddress("127.0.0.2"), 6004));
    m_bJson.reset(new FakeJsonDevice(QHostAddress("127.0.0.3"), 6004));
    QVERIFY2(m_aJson->start(&error), qPrintable(error));
    QVERIFY2(m_bJson->start(&error), qPrintable(error));
}

// Takes things down from the top: m_mantain before the transports it points to, the transports
// before the fakes they talk to, and the database at the end.
void TstDevsMantain::cleanup()
{
    m_mantain.reset();
    m_binary.reset();
    m_json.reset();
    m_a.reset();
    m_b.reset();
    m_aJson.reset();
    m_bJson.reset();
    // UIData is a singleton and outlives the test. Without clearing, the id that encoderAnswers()
    // selects would still be selected in the next row or test.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    m_db.reset();
}

// The values are bound by position to ?1 to ?3, and the name is derived from the id, "out 1" for
// id 1. The result must be checked by the caller, as a missing row would only show up later as a
// device nobody polls.
bool TstDevsMantain::addOutput(int id, const QString &ip)
{
    return m_db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES (?1, ?2, ?3)",
                      {id, ip, QStringLiteral("out %1").arg(id)});
}

// dev_id and sort are fixed at 1 for each source, so the tests tell sources apart by id, type and
// address.
bool TstDevsMantain::addSource(const QString &id, int type, const QString &ip, int w, int h, int subW, int subH,
                               int fps)
{
    return m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, width, height, sub_width, sub_height, fps, "
                      "sort) VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 1)",
                      {id, QStringLiteral("src %1").arg(id), type, ip, w, h, subW, subH, fps});
}

// The order is main width, main height, sub width, sub height, fps, the same as in the expected
// lists, for example {"1920", "1080", "640", "360", "30"}. A missing row gives an empty list,
// which fails the comparison instead of calling first() on nothing.
QStringList TstDevsMantain::sourceSizes(const QString &id)
{
    const auto rows = m_db->rows("SELECT width, height, sub_width, sub_height, fps FROM dp_source WHERE id = ?1", {id});
    return rows.isEmpty() ? QStringList() : rows.first();
}

// Follows one device from offline to online and back while another stays silent and a stranger
// floods the port. The report of a cycle carries changes only, whereas outputStates() carries the
// full list.
void TstDevsMantain::onlineCycle()
{
    QVERIFY(addOutput(1, QStringLiteral("127.0.0.2")));
    QVERIFY(addOutput(2, QStringLiteral("127.0.0.3")));
    // The answering device answers twice; a device nobody polls keeps
    // sending online answers as well.
    m_a->setHandler(kOnlineQuery, [](const FakeDevice::Datagram &) {
        return QList<QByteArray>{FakeDevice::encodeOnlineReply(), FakeDevice::encodeOnlineReply()};
    });
    FakeDevice stranger(QHostAddress("127.0.0.9"));
    QVERIFY(stranger.start(deviceOptions()));
    // Declared after stranger, so the timer is destroyed first and cannot fire into a sender that
    // is gone, even if a failed check leaves the test early.
    QTimer flood;
    connect(&flood, &QTimer::timeout, this, [&] {
        stranger.sendFromOwnAddress(FakeDevice::encodeOnlineReply(), QHostAddress("127.0.0.1"),
                                    quint16(m_binary->localPort()));
    });
    flood.start(20);

    // The spy has to exist before the check is resumed, or the first report could be missed.
    QSignalSpy changes(m_mantain.get(), &DevsMantain::updateDevsState);
    m_mantain->loadOutputList();
    // Loading hands the addresses to the transport at once, before a cycle has run.
    QCOMPARE(m_binary->ipList(), (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    m_mantain->resumeOnlineCheck();

    // First cycle: the answering device comes online, once.
    QVERIFY(changes.wait(10000));
    QCOMPARE(ipsOf(changes.at(0).at(0)), QStringList{QStringLiteral("127.0.0.2=1")});
    // Second cycle: nothing changed.
    QVERIFY(changes.wait(10000));
    // A cycle without changes still emits the signal, with an empty list. That is why the signal
    // can serve as the end mark of a cycle.
    QCOMPARE(ipsOf(changes.at(1).at(0)), QStringList());
    // Two cycles give two queries for each listed device. The doubled answers of the first do not
    // add any, and the silence of the second is not met with a repeat inside the cycle.
    QCOMPARE(m_a->count(kOnlineQuery), 2);
    QCOMPARE(m_b->count(kOnlineQuery), 2);
    QCOMPARE(stranger.count(kOnlineQuery), 0);

    // It stops answering: the next cycle lists it offline.
    m_a->setSilent(kOnlineQuery);
    const int before = changes.size();
    // Two more reports are needed. With before = 2 the loop waits until there are at least 4:
    // report 3 may belong to a cycle that already had its answer, report 4 comes from a cycle
    // asked after the device fell silent.
    QTRY_VERIFY_WITH_TIMEOUT(changes.size() > before + 1, 10000); // the cycle under way may have had its answer
    // Joining the reports makes it irrelevant which of them held the change, and also shows that
    // going offline is reported once and not again in the following cycle.
    QStringList reported;
    for (int i = before; i < changes.size(); ++i)
        reported += ipsOf(changes.at(i).at(0));
    QCOMPARE(reported, QStringList{QStringLiteral("127.0.0.2=0")});
    const auto states = m_mantain->outputStates();
    QCOMPARE(ipsOf(states), (QStringList{QStringLiteral("127.0.0.2=0"), QStringLiteral("127.0.0.3=0")}));
    flood.stop();
}

// An empty list must not stop the timer, otherwise a device stored afterwards would wait for a
// resume that nobody calls.
void TstDevsMantain::noOutputDeviceKeepsTimer()
{
    QSignalSpy changes(m_mantain.get(), &DevsMantain::updateDevsState);
    m_mantain->loadOutputList();
    m_mantain->resumeOnlineCheck();
    // Several periods pass: nothing is sent, nothing reported.
    QTRY_VERIFY(m_mantain->idleOnlineTicks() >= 3);
    QVERIFY(m_mantain->isOnlineTimerActive());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(m_a->count(kOnlineQuery), 0);
    QVERIFY(!m_mantain->isOnlineCycleRunning());

    // A device stored later is polled without a new resume.
    QVERIFY(addOutput(1, QStringLiteral("127.0.0.2")));
    m_mantain->loadOutputList();
    QVERIFY(changes.wait(10000));
    QCOMPARE(ipsOf(changes.at(0).at(0)), QStringList{QStringLiteral("127.0.0.2=1")});
}

// Pausing stops the next cycle from being armed but does not cut off the one under way.
void TstDevsMantain::pauseDuringCycle()
{
    QVERIFY(addOutput(1, QStringLiteral("127.0.0.2")));
    QSignalSpy changes(m_mantain.get(), &DevsMantain::updateDevsState);
    m_mantain->loadOutputList();
    m_mantain->resumeOnlineCheck();
    // A cycle stays open for at least its 200 ms of silence, which leaves time for the pause to
    // fall inside it.
    QTRY_VERIFY(m_mantain->isOnlineCycleRunning());
    m_mantain->pauseOnlineCheck();
    // The cycle under way ends and reports, but arms no next one.
    QVERIFY(changes.wait(10000));
    QCOMPARE(changes.size(), 1);
    const int asked = m_a->count(kOnlineQuery);
    QCOMPARE(asked, 1);
    QVERIFY(!m_mantain->isOnlineTimerActive());
    QVERIFY(!m_mantain->isOnlineCycleRunning());
    // Resuming twice starts one cycle.
    m_mantain->resumeOnlineCheck();
    m_mantain->resumeOnlineCheck();
    QVERIFY(changes.wait(10000));
    // The earlier count plus one: a second resume that started a cycle of its own would have asked
    // the device twice.
    QCOMPARE(m_a->count(kOnlineQuery), asked + 1);
}

// Rows that expect the list "before" are answers that must leave the source as encoderAnswers()
// stored it: 1280x720, 640x360, 25 fps.
void TstDevsMantain::encoderAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("stored");
    const QStringList before{"1280", "720", "640", "360", "25"};
    QByteArray padded = vencAttrJson(1920, 1080, 30, 640, 360, 30);
    // Inserting at size - 1 puts the extra member in front of the closing brace, so the text stays
    // valid JSON while 1500 filler characters take it past 1024 bytes.
    padded.insert(padded.size() - 1, QByteArray(",\"note\":\"") + QByteArray(1500, 'x') + "\"");
    QTest::newRow("main and sub") << vencAttrJson(1920, 1080, 30, 640, 360, 30)
                                  << QStringList{"1920", "1080", "640", "360", "30"};
    QTest::newRow("longer than 1024 bytes") << padded << QStringList{"1920", "1080", "640", "360", "30"};
    // The sizes are the same as in the accepted row, so the code of 1 is the one thing that can
    // cause the refusal.
    QTest::newRow("error code")
        << QByteArray(R"({"code":1,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30},{"id":1,"width":640,"height":360,"fps":30}]})")
        << before;
    // Half an answer is not stored in part: the valid main size of 1920x1080 is left out as well.
    QTest::newRow("no sub stream")
        << QByteArray(R"({"code":0,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30}]})")
        << before;
    QTest::newRow("a size 0")
        << vencAttrJson(1920, 0, 30, 640, 360, 30) << before;
    // The sub stream's 30 fps differs from the stored 25, but the row has a single fps value and
    // keeps 25, as the main stream sends it.
    QTest::newRow("unchanged") << vencAttrJson(1280, 720, 25, 640, 360, 30) << before;
}

// Runs one answer through a whole cycle and looks for its effect in three places: the database
// row, the record in memory and the selected source. The silent encoder and the source of type 17
// must come out untouched.
void TstDevsMantain::encoderAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, stored);
    const QString id = QStringLiteral("5eb63bbbe01eeed093cb22bb8f5acdc3");
    QVERIFY(addSource(id, 1, QStringLiteral("127.0.0.2"), 1280, 720, 640, 360, 25));
    QVERIFY(addSource(QStringLiteral("b2"), 1, QStringLiteral("127.0.0.3"), 1280, 720, 640, 360, 25)); // silent
    QVERIFY(addSource(QStringLiteral("c3"), 17, QStringLiteral("127.0.0.4"), 1, 1, 1, 1, 1)); // not an encoder
    m_aJson->setReplies({{QStringLiteral("getvencattr"), answer}});
    // A reference into the singleton, so a change made during the cycle is visible here without
    // reading it again. Only id and width are set, as these two are compared below.
    SourceInfo &selected = UIData::getInstance()->m_selectedSource;
    copy(selected.id, sizeof selected.id, id.toLatin1().constData());
    selected.width = 1280;

    m_mantain->loadEncoderList(0);
    QCOMPARE(m_json->ipList(), (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}));
    QSignalSpy finished(m_mantain.get(), &DevsMantain::sourceAttrFinish);
    m_mantain->resumeEncoderCheck();
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_aJson->texts(), QList<QByteArray>{R"({"cmd":"getvencattr"})"});
    QCOMPARE(m_bJson->count(), 1);

    QCOMPARE(sourceSizes(id), stored);
    QCOMPARE(sourceSizes(QStringLiteral("b2")), (QStringList{"1280", "720", "640", "360", "25"}));
    QCOMPARE(sourceSizes(QStringLiteral("c3")), (QStringList{"1", "1", "1", "1", "1"}));
    // In memory too, and the selected source follows its record.
    SourceInfo mine{};
    for (const SourceInfo &s : m_mantain->userSources()) {
        if (id == QLatin1String(s.id))
            mine = s;
    }
    QCOMPARE((QStringList{QString::number(mine.width), QString::number(mine.height), QString::number(mine.sub_width),
                          QString::number(mine.sub_height), QString::number(mine.fps)}),
             stored);
    // For a refused answer stored.first() is "1280", the width set above, so this also checks that
    // the selected source is left alone.
    QCOMPARE(QString::number(selected.width), stored.first());
    QCOMPARE(QByteArray(selected.id), id.toLatin1());

    // The cycle repeats.
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_aJson->count(), 2);
}

// No reply is set up, so the fake merely records the query and the test sends the answer by hand
// once the check is paused. That has to happen before 200 ms of silence close the cycle.
void TstDevsMantain::encoderAnswerWhilePausedIsIgnored()
{
    QVERIFY(addSource(QStringLiteral("a1"), 1, QStringLiteral("127.0.0.2"), 1280, 720, 640, 360, 25));
    m_mantain->loadEncoderList(0);
    QSignalSpy finished(m_mantain.get(), &DevsMantain::sourceAttrFinish);
    m_mantain->resumeEncoderCheck();
    QTRY_COMPARE(m_aJson->count(), 1);
    m_mantain->pauseEncoderCheck();
    // The answer comes while the cycle is paused.
    QVERIFY(m_aJson->replyToLast(vencAttrJson(1920, 1080, 30, 640, 360, 30)));
    // The cycle still reports its end although its answer was dropped, and no timer is armed for
    // another.
    QVERIFY(finished.wait(10000));
    QVERIFY(!m_mantain->isEncoderTimerActive());
    QCOMPARE(m_aJson->count(), 1);
    QCOMPARE(sourceSizes(QStringLiteral("a1")), (QStringList{"1280", "720", "640", "360", "25"}));
}

// The row and the record in memory have to change together. If the record moved to 1920 while the
// write failed, the next identical answer could pass for unchanged and the row would stay behind.
void TstDevsMantain::failedWriteIsTriedAgain()
{
    QVERIFY(addSource(QStringLiteral("a1"), 1, QStringLiteral("127.0.0.2"), 1280, 720, 640, 360, 25));
    // The trigger aborts each UPDATE on dp_source, so writing fails while reading for the checks
    // below still works.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON dp_source BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    m_aJson->setReplies({{QStringLiteral("getvencattr"), vencAttrJson(1920, 1080, 30, 640, 360, 30)}});
    m_mantain->loadEncoderList(0);
    QSignalSpy finished(m_mantain.get(), &DevsMantain::sourceAttrFinish);
    m_mantain->resumeEncoderCheck();
    QVERIFY(finished.wait(10000));
    QCOMPARE(sourceSizes(QStringLiteral("a1")), (QStringList{"1280", "720", "640", "360", "25"}));
    QCOMPARE(m_mantain->userSources().first().width, 1280); // the record did not change without its row
    QVERIFY(m_db->exec("DROP TRIGGER refuse;"));
    // The fake gives the same answer again; with the trigger gone, this time it reaches both the
    // row and the record.
    QVERIFY(finished.wait(10000));
    QCOMPARE(sourceSizes(QStringLiteral("a1")), (QStringList{"1920", "1080", "640", "360", "30"}));
    QCOMPARE(m_mantain->userSources().first().width, 1920);
}

// Source and output use different addresses, so each transport has a list of its own to lose.
// Clearing affects what is polled and the output states, not the loaded source records.
void TstDevsMantain::clearEncoderList()
{
    QVERIFY(addSource(QStringLiteral("a1"), 1, QStringLiteral("127.0.0.2"), 1280, 720, 640, 360, 25));
    QVERIFY(addOutput(1, QStringLiteral("127.0.0.3")));
    m_mantain->loadEncoderList(0);
    m_mantain->loadOutputList();
    m_mantain->clearEncoderList();
    m_mantain->clearOutputList();
    QVERIFY(m_json->ipList().isEmpty());
    QVERIFY(m_binary->ipList().isEmpty());
    QVERIFY(m_mantain->outputStates().isEmpty());
    QCOMPARE(m_mantain->userSources().size(), 1); // the records stay
}

// Timers and spies need an event loop but no GUI. The class is declared in a source file, so its
// moc code has to be included below or the meta-object is missing at link time.
QTEST_GUILESS_MAIN(TstDevsMantain)
#include "tst_devsmantain.moc"
