/*
 * Tests the gate that sends a control's command list, postpones the bound feedback query meanwhile
 * and turns the box's answers into an int. A list goes in through sendWithPostponement(), the
 * postponement comes out of the delay hook, the list comes out of the sender's sink, and react()
 * runs an answer through the script function named in the binding. The hooks and the script engine
 * belong to the process, not to a gate, so init() sets them and cleanup() takes them down around
 * each test.
 */
#include <QtTest>

#include "panel/elements/cmdelementsender.h"
#include "panel/elements/cmdfeedbackgate.h"
#include "panel/jsmanager.h"

namespace {

// Entries differ only in their pause, which is the part of an entry that the expected postponement
// is computed from.
CmdMessageNode entry(int ms)
{
    CmdMessageNode n;
    n.port = 5000;
    n.setIp("127.0.0.2");
    n.data = "x";
    n.dataLen = 1;
    n.pauseMs = ms;
    return n;
}

// The ids 4 and 9 must both match for react() to take an answer. The default arguments "3,x,"
// split into three parts: a number, a text that is no number, and an empty one.
FeedBackBinding binding(const QString &args = QStringLiteral("3,x,"), int inArgsType = 0)
{
    FeedBackBinding b;
    b.feedbackUuid = 4;
    b.feedbackEventUuid = 9;
    b.setFunctionName(QStringLiteral("decode"));
    b.setFunctionArgs(args);
    b.inArgsType = inArgsType;
    return b;
}

struct Delay
{
    int feedUuid, feedEventUuid, delayMs;
    bool operator==(const Delay &o) const
    {
        return feedUuid == o.feedUuid && feedEventUuid == o.feedEventUuid && delayMs == o.delayMs;
    }
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(Delay)

class TstCmdFeedbackGate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sendingPostponesTheQueryAndPausesAnswers();
    void unboundOrEmptyListsPostponeNothing();
    void answersGoThroughTheScript_data();
    void answersGoThroughTheScript();

private:
    QList<Delay> m_delays;
    QList<CmdMessageList> m_sent;
};

// The script tells its cases apart by the answer's hexadecimal text. It compares with upper-case
// "AB" and "CD", so the tests also rely on the gate passing upper-case digits, although the data
// rows write "ab" and "cd".
void TstCmdFeedbackGate::init()
{
    m_delays.clear();
    m_sent.clear();
    // Both lambdas capture this test object, so they must not stay installed once it is gone;
    // cleanup() replaces them with null.
    CmdFeedbackGate::setDelayHook([this](int a, int b, int ms) { m_delays.append({a, b, ms}); });
    CmdElementSender::setSink([this](const CmdMessageList &list) { m_sent.append(list); });
    // The answer's hexadecimal text, and what the arguments arrived as.
    QVERIFY(JsManager::getInstance()->loadScript(QStringLiteral(R"(
        function decode(hex, a, b, c) {
            if (hex === "0102") return 1;
            if (hex === "00") return 0;
            if (hex === "AB") return a * 100 + (b === 0 ? 10 : 0) + (c === 0 ? 1 : 0);
            if (hex === "CD") return (typeof a === "string" && a === "3" && b === "x" && c === "") ? 7 : -7;
            return "not a number";
        })"), QStringLiteral("feedback.js")));
}

void TstCmdFeedbackGate::cleanup()
{
    CmdFeedbackGate::setDelayHook(nullptr);
    CmdElementSender::setSink(nullptr);
    JsManager::getInstance()->unloadScript();
}

void TstCmdFeedbackGate::sendingPostponesTheQueryAndPausesAnswers()
{
    CmdFeedbackGate gate;
    gate.setBinding(binding());
    gate.sendWithPostponement({entry(300), entry(0)});
    // 500 + (300 + 100) + (0 + 100).
    QCOMPARE(m_delays, QList<Delay>({{4, 9, 1000}}));
    QCOMPARE(m_sent.size(), 1);
    QVERIFY(gate.isPaused());
    // No script branch used here returns -1, so finding it unchanged proves that a refused answer
    // does not write to the result.
    int value = -1;
    QVERIFY(!gate.react(4, 9, QByteArray::fromHex("0102"), &value));
    QCOMPARE(value, -1);
    // The pause ends on its own with time; the macro keeps the event loop running while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(!gate.isPaused(), 5000);
    QVERIFY(gate.react(4, 9, QByteArray::fromHex("0102"), &value));
    QCOMPARE(value, 1);
    // Sending nothing does not start a pause again.
    gate.sendWithPostponement({});
    QVERIFY(!gate.isPaused());
    // Sliders: a fixed postponement and a longer pause.
    gate.postpone(CmdFeedbackGate::kSliderDelayMs, CmdFeedbackGate::kSliderPauseMs);
    QCOMPARE(m_delays.last(), (Delay{4, 9, 5000}));
    QVERIFY(gate.isPaused());
}

void TstCmdFeedbackGate::unboundOrEmptyListsPostponeNothing()
{
    // A gate without a binding still sends its list, but has no query to postpone and so starts no
    // pause.
    CmdFeedbackGate unbound;
    unbound.sendWithPostponement({entry(10)});
    QCOMPARE(m_sent.size(), 1);
    QVERIFY(m_delays.isEmpty());
    QVERIFY(!unbound.isPaused());
    int value = -1;
    QVERIFY(!unbound.react(0, 0, QByteArray::fromHex("0102"), &value));

    CmdFeedbackGate halfBound;
    FeedBackBinding b = binding();
    // One zero id is enough to make the binding count as absent. The later react(4, 0) matches
    // both stored ids and is refused all the same.
    b.feedbackEventUuid = 0;
    halfBound.setBinding(b);
    halfBound.sendWithPostponement({entry(10)});
    QVERIFY(m_delays.isEmpty());
    QVERIFY(!halfBound.react(4, 0, QByteArray::fromHex("0102"), &value));
    QCOMPARE(value, -1);
}

// The column "applied" is what react() must return; "value" counts only in rows where that is
// true.
void TstCmdFeedbackGate::answersGoThroughTheScript_data()
{
    QTest::addColumn<int>("feedUuid");
    QTest::addColumn<int>("eventUuid");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("args");
    QTest::addColumn<int>("inArgsType");
    QTest::addColumn<int>("outArgsType");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("value");
    QTest::newRow("own answer") << 4 << 9 << QByteArray::fromHex("0102") << "" << 0 << 0 << true << 1;
    QTest::newRow("result 0 is a value") << 4 << 9 << QByteArray::fromHex("00") << "" << 0 << 0 << true << 0;
    // Read as integers, "3,x," gives a = 3, b = 0 and c = 0, so the script returns 3 * 100 + 10 +
    // 1 = 311.
    QTest::newRow("integers: parts that do not convert read 0") << 4 << 9 << QByteArray::fromHex("ab") << "3,x,"
                                                                 << 0 << 0 << true << 311;
    // The same arguments arrive as the strings "3", "x" and ""; numbers or a dropped last part
    // would make the script return -7.
    QTest::newRow("texts: empty parts kept") << 4 << 9 << QByteArray::fromHex("cd") << "3,x," << 1 << 0 << true
                                             << 7;
    QTest::newRow("another definition") << 5 << 9 << QByteArray::fromHex("0102") << "" << 0 << 0 << false << 0;
    QTest::newRow("another query") << 4 << 8 << QByteArray::fromHex("0102") << "" << 0 << 0 << false << 0;
    QTest::newRow("no numeric result") << 4 << 9 << QByteArray::fromHex("ff") << "" << 0 << 0 << false << 0;
    // The script does return 1 for this answer; only the output type 1 keeps the gate from
    // applying it.
    QTest::newRow("result meant as text") << 4 << 9 << QByteArray::fromHex("0102") << "" << 0 << 1 << false << 0;
}

void TstCmdFeedbackGate::answersGoThroughTheScript()
{
    QFETCH(int, feedUuid);
    QFETCH(int, eventUuid);
    QFETCH(QByteArray, answer);
    QFETCH(QString, args);
    QFETCH(int, inArgsType);
    QFETCH(int, outArgsType);
    QFETCH(bool, applied);
    QFETCH(int, value);
    CmdFeedbackGate gate;
    FeedBackBinding b = binding(args, inArgsType);
    b.outArgsType = outArgsType;
    gate.setBinding(b);
    // A start value that no row expects, so a refused answer that wrote 0 would be noticed.
    int result = -99;
    QCOMPARE(gate.react(feedUuid, eventUuid, answer, &result), applied);
    QCOMPARE(result, applied ? value : -99);
}

QTEST_GUILESS_MAIN(TstCmdFeedbackGate)
#include "tst_cmdfeedbackgate.moc"
