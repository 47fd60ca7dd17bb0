#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

#include <QFile>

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
Object.defineProperty(this, "slowGetter", { get: function () { for (;;) {} } });
function bridges(hex) {
    var names = ["console", "Qt", "print", "require", "XMLHttpRequest", "process", "gc", "qsTr", "import"];
    var found = 0;
    for (var i = 0; i < names.length; ++i)
        if (typeof this[names[i]] !== "undefined") found |= (1 << i);
    return found;
}
)";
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
    void oneWarningPerStoppedScript();
    void theScriptRunsInALimitedHelper();
    void singleton();

private:
    std::unique_ptr<JsManager> m_js;
};

void TstJsManager::init()
{
    m_js.reset(new JsManager);
    m_js->setCallTimeLimit(200);
}

void TstJsManager::noScriptFailsSilently()
{
    QVERIFY(!m_js->hasScript());
    LogCapture log;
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

void TstJsManager::results_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");

    QTest::newRow("fraction cut") << "fraction" << true << 1 << "";
    QTest::newRow("negative") << "negative" << true << -2 << "";
    QTest::newRow("integer args added") << "sum" << true << 6 << "";
    QTest::newRow("text result") << "text" << false << 99 << "string text 0AFF 1";
    QTest::newRow("boolean result") << "yes" << false << 99 << "bool yes 0AFF true";
    QTest::newRow("null result") << "nothing" << false << 99 << "null nothing 0AFF false";
    QTest::newRow("undefined result") << "undef" << false << 99 << "other result";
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
    LogCapture log;
    int out = 99;
    QCOMPARE(m_js->callWithIntArgs(function, "0AFF", {1, 2, 3}, &out), ok);
    QCOMPARE(out, result);
    if (logged.isEmpty())
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('|')));
    else
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join('|')));
}

void TstJsManager::stringArgsLogNothing()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    for (const char *f : {"text", "yes", "nothing", "undef", "thrower", "notAFunction"})
        QVERIFY(!m_js->callWithStringArgs(f, "0AFF", {"x"}, &out));
    QCOMPARE(out, 99);
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('|')));
    QVERIFY(m_js->callWithStringArgs("negative", "0AFF", {}, &out));
    QCOMPARE(out, -2);
}

void TstJsManager::stringArgsReachScript()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    int out = 0;
    QVERIFY(m_js->callWithStringArgs("argsSeen", "0AFF", {"on", "off"}, &out));
    QCOMPARE(out, 7);
}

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
    b.write(QByteArray(int(JsManager::kMaxScriptBytes) + 1, ' '));
    b.close();
    QVERIFY(!m_js->loadScriptFile(big, &why));
    QVERIFY(why.contains("larger"));
}

void TstJsManager::noHostBridges()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    int out = -1;
    QVERIFY(m_js->callWithIntArgs("bridges", "00", {}, &out));
    QCOMPARE(out, 0);
}

void TstJsManager::watchdogDisarmedInTime()
{
    std::atomic<int> fired{0};
    ScriptWatchdog dog([&] { ++fired; });
    for (int i = 0; i < 50; ++i) {
        dog.arm(std::chrono::milliseconds(1000));
        QVERIFY(!dog.disarm());
    }
    QCOMPARE(fired.load(), 0);
    dog.arm(std::chrono::milliseconds(20));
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
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("an array grown without end") << "grow" << 1500;
    QTest::newRow("a text doubled without end") << "doubling" << 3000;
    QTest::newRow("a growing array sorted again and again") << "growAndSort" << 1500;
    QTest::newRow("one long built-in call") << "oneLongBuiltIn" << 300;
}

void TstJsManager::runawayScriptsAreStopped()
{
    QFETCH(QString, function);
    QFETCH(int, limitMs);
    m_js->setCallTimeLimit(limitMs);
    QVERIFY(m_js->loadScript(kScript, "t.js"));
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
    QVERIFY2(log.warnings().first().contains("interrupted after") || log.warnings().first().contains("memory limit of 256 MiB"),
             qPrintable(log.warnings().first()));
    QVERIFY(!m_js->host()->isRunning());
    QCOMPARE(::kill(first, 0), -1);
    QVERIFY(m_js->callWithIntArgs("negative", "00", {}, &out));
    QCOMPARE(out, -2);
    QVERIFY(m_js->host()->pid() != first);
}

void TstJsManager::oneWarningPerStoppedScript()
{
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    LogCapture log;
    int out = 99;
    for (int i = 0; i < 3; ++i)
        QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    QVERIFY(!m_js->callWithStringArgs("forever", "00", {}, &out));
    QCOMPARE(log.warnings().size(), 1);
    QVERIFY(!m_js->callWithIntArgs("slowGetter", "00", {}, &out));
    QCOMPARE(log.warnings().size(), 2);
    // A script loaded again is a new script.
    QVERIFY(m_js->loadScript(kScript, "t.js"));
    QVERIFY(!m_js->callWithIntArgs("forever", "00", {}, &out));
    QCOMPARE(log.warnings().size(), 3);
    QCOMPARE(out, 99);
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
        if (line.startsWith("Max address space"))
            space = line.simplified();
    }
    QCOMPARE(space, QByteArray("Max address space 268435456 268435456 bytes"));
    // Unloading ends it.
    m_js->unloadScript();
    QVERIFY(!m_js->host()->isRunning());
    QCOMPARE(::kill(helper, 0), -1);
}

void TstJsManager::singleton()
{
    JsManager *a = JsManager::getInstance();
    QCOMPARE(JsManager::getInstance(), a);
    QVERIFY(!a->isRunning());
    QCOMPARE(a->callTimeLimit(), JsManager::kDefaultCallTimeLimitMs);
}

QTEST_GUILESS_MAIN(TstJsManager)
#include "tst_jsmanager.moc"
