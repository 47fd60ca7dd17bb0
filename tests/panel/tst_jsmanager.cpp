/*
 * Drives JsManager, which runs a project's script functions in a separate helper process and hands
 * back integer results, and tests ScriptWatchdog on its own. A typical test loads kScript, calls a
 * function by name and checks the return value, the out-parameter (which must keep its old value
 * on failure) and the lines LogCapture caught. Process behaviour is checked from outside, through
 * the helper's pid, the host's start counter, signal 0 and /proc. The binary also has a second
 * role: started with a certain environment variable, it acts as a client program and never reaches
 * the tests.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include "panel/jsmanager.h"
#include "panel/scripthostclient.h"
#include "panel/scriptwatchdog.h"
#include "tests/support/logcapture.h"

namespace {
const char kScript[] = R"(
function fraction(hex) { return 1.9; }
function negative(hex) { return -2; }
function text(hex) { return "1"; }
function yes(hex) { return true; }
function nothing(hex) { return null; }
function undef(hex) { }
function thrower(hex) {
    var x = 1;
    throw new Error("bad answer");
}
var notAFunction = 42;
function sum(hex, a, b, c) { return a + b + c; }
function argsSeen(hex, a, b) {
    return (arguments.length === 3 && hex === "0AFF" && typeof a === "string" && a === "on" && b === "off") ? 7 : 0;
}
function forever(hex) { while (true) {} }
function grow(hex) { var a = []; for (;;) a.push(new Array(1000).join("x") + a.length); }
function doubling(hex) { var t = "x"; for (;;) t = t + t; }
function growAndSort(hex) {
    var a = [];
    for (;;) { for (var i = 0; i < 100000; ++i) a.push(Math.random()); a.sort(); }
}
function oneLongBuiltIn(hex) { return new Array(200000000).join("xy").length; }
function recurse(hex) { return recurse(hex) + 1; }
function huge(hex) { return new Array(1 << 20).join("x"); }
Object.defineProperty(this, "slowGetter", { get: function () { for (;;) {} } });
function bridges(hex) {
    var names = ["console", "Qt", "print", "require", "XMLHttpRequest", "process", "gc", "qsTr", "import"];
    var found = 0;
    for (var i = 0; i < names.length; ++i)
        if (typeof this[names[i]] !== "undefined") found |= (1 << i);
    return found;
}
)";
// Any non-empty value switches the binary to its client role; helperEndsWithTheProgram sets it for
// the child it starts.
const char kChildVariable[] = "TRIVANE_TEST_SCRIPT_CLIENT";

// Gone, or a zombie that runs nothing any more.
bool hasEnded(pid_t pid)
{
    // With no such process there is no stat file, so a failed open means the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold brackets, so the last
    // ')' is the one that closes it. In "42 (a) b) R 1" that is index 8, and the state R is at
    // index 10.
    const int close = line.lastIndexOf(')');
    // A process that vanishes between open and read can leave an empty line; 'X' then counts it as
    // ended.
    const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 'X';
    return state == 'Z' || state == 'X';
}

// Run as a program of its own (see helperEndsWithTheProgram): starts a
// helper, says its process id, and waits in a call that never ends.
const bool g_runAsClient = [] {
    // This runs while globals are initialised, before main, so in the client role the test runner
    // never starts. An ordinary test run leaves here.
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        return false;
    ScriptHostClient host(JsManager::defaultHelperProgram(), JsManager::kMemoryLimitMiB);
    QJsonObject reply;
    const QJsonObject load{{QStringLiteral("op"), QStringLiteral("load")},
                           {QStringLiteral("source"), QStringLiteral("function forever(h) { while (true) {} }")},
                           {QStringLiteral("file"), QStringLiteral("t.js")}};
    // Nothing has been printed at this point, so the parent sees the failure as a pid line that
    // does not come.
    if (host.request(load, 5000, &reply) != ScriptHostClient::Status::Answered)
        std::_Exit(2);
    std::printf("%d\n", int(host.pid()));
    // Standard output is a pipe here and therefore buffered; without the flush the pid would stay
    // in this process while the next request blocks.
    std::fflush(stdout);
    // The limit of an hour is far beyond the parent's waits, so the parent's kill arrives while
    // the script is still looping.
    host.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("call")},
                             {QStringLiteral("function"), QStringLiteral("forever")},
                             {QStringLiteral("first"), QStringLiteral("00")}},
                 3600 * 1000, &reply);
    // Ends the process at once, so that the client role cannot fall through into main and run the
    // tests.
    std::_Exit(0);
}();

} // namespace

class TstJsManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void noScriptFailsSilently();
    void results_data();
    void results();
    void stringArgsLogNothing();
    void stringArgsReachScript();
    void endlessLoopIsInterrupted_data();
    void endlessLoopIsInterrupted();
    void loadFailures();
    void loadScriptFileLimits();
    void noHostBridges();
    void watchdogDisarmedInTime();
    void runawayScriptsAreStopped_data();
    void runawayScriptsAreStopped();
    void aFunctionStoppedThreeTimesIsNotCalledAgain();
    void oneAnswersCallsShareTheLimit();
    void aSpentBudgetReachesNoScript();
    void textResultsAreLoggedShort();
    void theScriptRunsInALimitedHelper();
    void helperEndsWithTheProgram();
    void singleton();

private:
    // Replaced before each test, so stop counts, disabled functions and a changed clock do not
    // carry over.
    std::unique_ptr<JsManager> m_js;
};

// Qt Test calls this before each test function and again before each data row.
void TstJsManager::init()
{
    m_js.reset(new JsManager);
    // Short enough to keep the tests of endless functions quick. endlessLoopIsInterrupted expects
    // this number in the log text and measures against it.
    m_js->setCallTimeLimit(200);
}

void TstJsManager::noScriptFailsSilently()
{
    QVERIFY(!m_js->hasScript());
    LogCapture log;
    // 99 is a marker: the function named below returns 1.9, so a changed value would show that
    // something was written on failure.
    int result = 99;
    QVERIFY(!m_js->callWithIntArgs("fraction", "00", {1}, &result));
    QVERIFY(!m_js->callWithStringArgs("fraction", "00", {"a"}, &result));
    QCOMPARE(result, 99);
    QVERIFY(log.lines().isEmpty());

    // A script that loaded and was then dropped behaves the same.
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    m_js->unloadScript();
    QVERIFY(!m_js->callWithIntArgs("fraction", "00", {}, &result));
    QCOMPARE(result, 99);
}

// An empty "logged" demands that the call logs nothing at all; otherwise one line has to contain
// the text. Rows with ok = false expect 99, the value the test puts in beforehand.
void TstJsManager::results_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");

    // 1.9 becomes 1: the fraction is dropped, not rounded.
    QTest::newRow("fraction cut") << "fraction" << true << 1 << "";
    QTest::newRow("negative") << "negative" << true << -2 << "";
    // The test passes 1, 2 and 3 after the hex text, so the sum is 6.
    QTest::newRow("integer args added") << "sum" << true << 6 << "";
    QTest::newRow("text result") << "text" << false << 99 << "string text 0AFF 1";
    QTest::newRow("boolean result") << "yes" << false << 99 << "bool yes 0AFF true";
    QTest::newRow("null result") << "nothing" << false << 99 << "null nothing 0AFF false";
    QTest::newRow("undefined result") << "undef" << false << 99 << "other result";
    // The name exists but holds the number 42, which is logged; a name that does not exist at all,
    // as in the "missing function" row, fails without a line.
    QTest::newRow("property not a function") << "notAFunction" << false << 99 << "other result";
    QTest::newRow("thrown error with its line") << "thrower" << false << 99
                                                << "Uncaught exception at line 10 : Error: bad answer";
    QTest::newRow("missing function") << "nope" << false << 99 << "";
    QTest::newRow("stack overflow") << "recurse" << false << 99 << "Uncaught exception at line";
}

void TstJsManager::results()
{
    QFETCH(QString, function);
    QFETCH(bool, ok);
    QFETCH(int, result);
    QFETCH(QString, logged);

    QVERIFY(m_js->loadScript(kScript, "t.js"));
    // Created after the load, so that only the call's own lines are judged.
    LogCapture log;
    int out = 99;
    QCOMPARE(m_js->callWithIntArgs(function, "0AFF", {1, 2, 3}, &out), ok);
    QCOMPARE(out, result);
    if (logged.isEmpty())
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('|')));
    else
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join('|')));
}

// The same kinds of failure as in results(), but through the text-argument call, which reports
// them by its return value alone.
void TstJsManager::stringArgsLogNothing()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    for (const char *f : {"text", "yes", "nothing", "undef", "thrower", "notAFunction"})
        QVERIFY(!m_js->callWithStringArgs(f, "0AFF", {"x"}, &out));
    QCOMPARE(out, 99);
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('|')));
    // The call is not silent because it is broken: after six failures a good function still
    // delivers its value.
    QVERIFY(m_js->callWithStringArgs("negative", "0AFF", {}, &out));
    QCOMPARE(out, -2);
}

// argsSeen returns 7 only when it gets exactly three arguments, the hex text first and then each
// string in its own place and in order; otherwise it returns 0.
void TstJsManager::stringArgsReachScript()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    int out = 0;
    QVERIFY(m_js->callWithStringArgs("argsSeen", "0AFF", {"on", "off"}, &out));
    QCOMPARE(out, 7);
}

// Both ways of calling are covered, and also a name whose lookup never returns, so the limit has
// to span the lookup as well as the call.
void TstJsManager::endlessLoopIsInterrupted_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("intArgs");
    QTest::newRow("loop, integer args") << "forever" << true;
    QTest::newRow("loop, text args") << "forever" << false;
    QTest::newRow("getter behind the name") << "slowGetter" << true;
}

void TstJsManager::endlessLoopIsInterrupted()
{
    QFETCH(QString, function);
    QFETCH(bool, intArgs);

    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    QElapsedTimer clock;
    clock.start();
    const bool ok = intArgs ? m_js->callWithIntArgs(function, "00", {}, &out)
                            : m_js->callWithStringArgs(function, "00", {}, &out);
    QVERIFY(!ok);
    QCOMPARE(out, 99);
    // The lower bound shows that the call was really cut off by time and did not fail at once; it
    // lies 50 ms under the limit to allow for timer tolerance.
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!log.lines().filter("interrupted after 200 ms").isEmpty());
    // The engine runs the next call normally.
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
}

void TstJsManager::loadFailures()
{
    QString why;
    QVERIFY(!m_js->loadScript("function f( {", "broken.js", &why));
    QVERIFY(why.contains("SyntaxError"));
    QVERIFY(!m_js->hasScript());

    // Top-level code runs during the load, so an endless script has to be stopped there as well,
    // and must not count as loaded.
    QVERIFY(!m_js->loadScript("for (;;) {}", "endless.js", &why));
    QVERIFY(why.contains("did not finish"));
    QVERIFY(!m_js->hasScript());

    // A reload starts from a clean engine: old functions are gone.
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    QVERIFY(m_js->loadScript("function only(h) { return 3; }", "u.js"));
    int out = 0;
    QVERIFY(!m_js->callWithIntArgs("negative", "00", {}, &out));
    QVERIFY(m_js->callWithIntArgs("only", "00", {}, &out));
    QCOMPARE(out, 3);
}

void TstJsManager::loadScriptFileLimits()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath("feedback.js");
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A function name outside ASCII has to survive both the reading of the file and the later call
    // by name.
    f.write("function 状态(h) { return h === \"01\" ? 1 : 0; }\n");
    f.close();
    QVERIFY(m_js->loadScriptFile(good));
    int out = 0;
    QVERIFY(m_js->callWithIntArgs(QStringLiteral("状态"), "01", {}, &out));
    QCOMPARE(out, 1);

    QString why;
    QVERIFY(!m_js->loadScriptFile(dir.filePath("missing.js"), &why));
    QVERIFY(!why.isEmpty());

    const QString big = dir.filePath("big.js");
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    // One byte over the limit, and only spaces, which are valid script text, so the size is the
    // sole reason to refuse it.
    b.write(QByteArray(int(JsManager::kMaxScriptBytes) + 1, ' '));
    b.close();
    QVERIFY(!m_js->loadScriptFile(big, &why));
    QVERIFY(why.contains("larger"));
}

// The script sets bit i for each name in its list that exists: console is bit 0 and require bit 3,
// so those two together would give 9. Zero means none was found, and a failing value tells which
// ones were.
void TstJsManager::noHostBridges()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    // Starts at -1 so that the 0 expected below can only come from the script.
    int out = -1;
    QVERIFY(m_js->callWithIntArgs("bridges", "00", {}, &out));
    QCOMPARE(out, 0);
}

void TstJsManager::watchdogDisarmedInTime()
{
    // Atomic, so that the count stays well defined whichever thread the callback runs on.
    std::atomic<int> fired{0};
    ScriptWatchdog dog([&] { ++fired; });
    // Each round disarms long before its 1000 ms are up, so disarm() has to answer false, meaning
    // not expired.
    for (int i = 0; i < 50; ++i) {
        dog.arm(std::chrono::milliseconds(1000));
        QVERIFY(!dog.disarm());
    }
    QCOMPARE(fired.load(), 0);
    dog.arm(std::chrono::milliseconds(20));
    // Polls until the 20 ms have run out and the callback has counted once; disarm() then answers
    // true for that arming.
    QTRY_COMPARE(fired.load(), 1);
    QVERIFY(dog.disarm());
    // Re-armed after an expiry, it reports only the new arming.
    dog.arm(std::chrono::milliseconds(1000));
    QVERIFY(!dog.disarm());
    QCOMPARE(fired.load(), 1);
}

// What froze the program and took its memory: each is stopped at the time
// limit (or at the helper's memory cap, whichever comes first), the caller
// keeps its value, the program's own memory stays as it was, and the next
// answer is served by a new helper.
void TstJsManager::runawayScriptsAreStopped_data()
{
    // limitMs replaces the 200 ms set in init(), since these functions need time to use up memory.
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("an array grown without end") << "grow" << 1500;
    QTest::newRow("a text doubled without end") << "doubling" << 3000;
    QTest::newRow("a growing array sorted again and again") << "growAndSort" << 1500;
    // The time is spent inside a single join, not in a loop of script statements, so stopping must
    // not depend on the script reaching its next statement.
    QTest::newRow("one long built-in call") << "oneLongBuiltIn" << 300;
}

void TstJsManager::runawayScriptsAreStopped()
{
    QFETCH(QString, function);
    QFETCH(int, limitMs);
    m_js->setCallTimeLimit(limitMs);
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    // Kept to show later that this very process is gone and that another one has taken its place.
    const pid_t first = m_js->host()->pid();
    LogCapture log;
    int out = 99;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!m_js->callWithIntArgs(function, "00", {}, &out));
    const qint64 took = clock.elapsed();
    QCOMPARE(out, 99);
    // Never longer than the limit, with room for a busy machine.
    QVERIFY2(took < limitMs + 500, qPrintable(QString::number(took)));
    QCOMPARE(log.warnings().size(), 1);
    // Whether time or memory runs out first depends on the machine, so either message will do.
    QVERIFY2(log.warnings().first().contains("interrupted after") || log.warnings().first().contains("memory limit of 256 MiB"),
             qPrintable(log.warnings().first()));
    // Signal 0 sends nothing and only asks whether the pid exists. An ended child that nobody has
    // waited for still exists, so -1 also shows that it was reaped.
    QCOMPARE(::kill(first, 0), -1);
    // The next helper is started at once.
    QVERIFY(m_js->host()->isRunning());
    QVERIFY(m_js->host()->pid() != first);
    // No load happens in this test after the stop, so the new helper must have been given the
    // script again by the manager.
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
}

// One warning at a function's first stop; at its third it is no longer
// called for this script (one more warning), so no helper is spent on it.
void TstJsManager::aFunctionStoppedThreeTimesIsNotCalledAgain()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    QCOMPARE(log.warnings().size(), 1);
    QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    // Calls with integer and with text arguments share one count: two of the former and this one
    // make three.
    QVERIFY(!m_js->callWithStringArgs("forever", "00", {}, &out));
    QCOMPARE(m_js->stops("forever"), 3);
    QVERIFY(m_js->isDisabled("forever"));
    // The stops logged one, none and one warning, so the second stop was silent.
    QCOMPARE(log.warnings().size(), 2);
    QVERIFY2(log.warnings().last().contains("not called again"), qPrintable(log.warnings().last()));
    // Taken after the third stop, so that any helper started for a disabled function would show as
    // a difference.
    const int starts = m_js->host()->starts();
    QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    QVERIFY(!m_js->callWithStringArgs("forever", "00", {}, &out));
    QCOMPARE(m_js->host()->starts(), starts);
    QCOMPARE(m_js->stops("forever"), 3);
    QCOMPARE(log.warnings().size(), 2);
    // Another function is called as before.
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
    QVERIFY(!m_js->callWithIntArgs("slowGetter", "00", {}, &out));
    // Stops are counted per function: slowGetter's first one brings its own warning, although
    // forever is already disabled.
    QCOMPARE(log.warnings().size(), 3);
    // A script loaded again is a new script.
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    QVERIFY(!m_js->isDisabled("forever"));
    out = 99;
    QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    // The count restarted with the load, so this is a first stop again and is reported as one.
    QCOMPARE(log.warnings().size(), 4);
    QCOMPARE(out, 99);
}

// Six elements bound to one answer and to a function that never ends: the
// first call is stopped when the answer's budget is spent, the other five
// fail without reaching a helper. So one answer costs one helper, and after
// three answers the function is not called at all.
void TstJsManager::oneAnswersCallsShareTheLimit()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    const int starts = m_js->host()->starts();
    int out = 99;
    // Over the four answers the stop count goes 1, 2, 3, 3, and the helper starts grow by the same
    // amounts: the fourth answer finds the function disabled and costs nothing.
    for (int answer = 1; answer <= 4; ++answer) {
        // The helper started after a stop is up before the answer comes.
        QCOMPARE(m_js->host()->ready(5000), ScriptHostClient::Status::Answered);
        // The scope ends with each round of the loop, which gives the next answer a full budget.
        // Kept alive across rounds, it would leave the later answers with nothing to spend.
        const JsManager::AnswerScope scope(m_js.get());
        for (int label = 0; label < 6; ++label)
            QVERIFY(!m_js->callWithIntArgs("forever", "00", {label}, &out));
        QCOMPARE(m_js->stops("forever"), qMin(answer, JsManager::kStopsBeforeDisabled));
        QCOMPARE(m_js->host()->starts(), starts + qMin(answer, JsManager::kStopsBeforeDisabled));
    }
    QCOMPARE(log.warnings().size(), 2);
    QCOMPARE(out, 99);
    // Elements of one answer before and after the one that spends its budget.
    QCOMPARE(m_js->host()->ready(5000), ScriptHostClient::Status::Answered);
    const JsManager::AnswerScope scope(m_js.get());
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
    // Uses up what is left of the budget, so the next call fails although negative itself is a
    // good function.
    QVERIFY(!m_js->callWithIntArgs("slowGetter", "00", {}, &out));
    out = 99;
    QVERIFY(!m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, 99);
    QCOMPARE(m_js->stops("slowGetter"), 1);
}

// The budget is measured on the manager's clock: an answer whose time is
// spent calls no script, and the next answer has its own.
void TstJsManager::aSpentBudgetReachesNoScript()
{
    QElapsedTimer real;
    real.start();
    qint64 skipped = 0;
    // The lambda reads skipped by reference, so adding to it moves the manager's clock at once and
    // no test time is spent waiting.
    m_js->setClock([&] { return real.elapsed() + skipped; });
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    int out = 99;
    {
        const JsManager::AnswerScope scope(m_js.get());
        // Exactly one whole limit passes after the scope was opened, which leaves no budget.
        skipped += m_js->callTimeLimit();
        const int starts = m_js->host()->starts();
        QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
        QVERIFY(!m_js->callWithIntArgs("negative", "00", {}, &out));
        // A call refused for lack of budget is not a stop, so it brings the function no closer to
        // being disabled.
        QCOMPARE(m_js->stops("forever"), 0);
        QCOMPARE(m_js->host()->starts(), starts);
        QCOMPARE(out, 99);
        // A nested scope belongs to the answer.
        const JsManager::AnswerScope inner(m_js.get());
        QVERIFY(!m_js->callWithIntArgs("negative", "00", {}, &out));
    }
    // The block above has closed the outer scope. Without that block this scope would be nested
    // and would share the spent budget.
    const JsManager::AnswerScope next(m_js.get());
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
}

// A function that returns a long text, for a long answer: the log gets a
// few hundred characters of it.
void TstJsManager::textResultsAreLoggedShort()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    // Both parts are long: the hex text has 100000 characters and the result 1048575, as joining 1
    // << 20 empty items yields one x fewer. The line must stay under 1000 characters, so neither
    // may go in whole.
    QVERIFY(!m_js->callWithIntArgs("huge", QString(100000, QLatin1Char('A')), {}, &out));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith("string huge AAAA"), qPrintable(log.lines().first().left(100)));
    QVERIFY2(log.lines().first().size() < 1000, qPrintable(QString::number(log.lines().first().size())));
}

void TstJsManager::theScriptRunsInALimitedHelper()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    const pid_t helper = m_js->host()->pid();
    QVERIFY(helper > 0 && helper != ::getpid());
    QFile limits(QStringLiteral("/proc/%1/limits").arg(helper));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = limits.readAll().split('\n');
    QByteArray space;
    for (const QByteArray &line : lines) {
        // The columns are padded with spaces; simplified() reduces them to single ones for the
        // comparison.
        if (line.startsWith("Max address space"))
            space = line.simplified();
    }
    // 268435456 is 256 * 1024 * 1024, the 256 MiB named in the memory message. Soft and hard limit
    // are equal, so the helper cannot raise its own limit without privileges.
    QCOMPARE(space, QByteArray("Max address space 268435456 268435456 bytes"));
    // Unloading ends it.
    m_js->unloadScript();
    QVERIFY(!m_js->host()->isRunning());
    QCOMPARE(::kill(helper, 0), -1);
}

// A program killed while its helper runs a script that never ends: the
// helper ends with it.
void TstJsManager::helperEndsWithTheProgram()
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    // Starts this same binary; the variable set above makes it take the client role before main.
    client.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(client.waitForStarted());
    // Waits longer than the 5000 ms the client allows for its load.
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 10000);
    const pid_t helper = pid_t(client.readLine().trimmed().toInt());
    QVERIFY(helper > 0);
    QVERIFY(!hasEnded(helper));
    // kill() ends the client without running any of its cleanup code, so the helper's end cannot
    // depend on the client's destructors.
    client.kill();
    QVERIFY(client.waitForFinished());
    // The helper is not this process's child and may remain a zombie for a while after its end. A
    // check with signal 0 would still find it, so hasEnded() looks at the state instead.
    QTRY_VERIFY(hasEnded(helper));
}

void TstJsManager::singleton()
{
    JsManager *a = JsManager::getInstance();
    QCOMPARE(JsManager::getInstance(), a);
    QVERIFY(!a->isRunning());
    // The 200 ms that init() sets belong to m_js; the shared instance keeps its default.
    QCOMPARE(a->callTimeLimit(), JsManager::kDefaultCallTimeLimitMs);
}

// Only a QCoreApplication is created, so these tests need no display.
QTEST_GUILESS_MAIN(TstJsManager)
#include "tst_jsmanager.moc"
