// One central-control answer through the page script, as elements make it:
// through the helper process (JsManager) against the in-process engine the
// program used before (a QJSEngine on the GUI thread, armed by the same
// watchdog), in one run. Target: a median of at most 1 ms per answer.
// Also: how long one answer bound to six elements whose function never ends
// holds the thread, with the answer's shared budget against calls that each
// have the time limit; target at most the limit and 100 ms.
#include <QtTest>

#include <QElapsedTimer>
#include <QJSEngine>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "panel/jsmanager.h"
#include "panel/scriptwatchdog.h"

namespace {
constexpr int kCalls = 3000;
constexpr double kTargetMedianMs = 1.0;

const char kScript[] = R"(
function forever(hex) { while (true) {} }
function level(hex, index) {
    var v = parseInt(hex.substr(index * 2, 2), 16);
    return v > 127 ? 1 : 0;
}
)";

double medianMs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

QString answerHex(int i)
{
    return QStringLiteral("AA%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class BenchScriptCall : public QObject
{
    Q_OBJECT
private slots:
    void helperAgainstInProcess();
    void sixElementsOnASpinningFunction();
};

void BenchScriptCall::helperAgainstInProcess()
{
    JsManager js;
    QVERIFY(js.loadScript(QString::fromLatin1(kScript), QStringLiteral("feedback.js")));

    QJSEngine engine;
    QVERIFY(!engine.evaluate(QString::fromLatin1(kScript)).isError());
    QJSValue function = engine.globalObject().property(QStringLiteral("level"));
    ScriptWatchdog watchdog([&engine] { engine.setInterrupted(true); });

    std::vector<qint64> helper;
    std::vector<qint64> inProcess;
    helper.reserve(kCalls);
    inProcess.reserve(kCalls);
    QElapsedTimer timer;
    for (int i = 0; i < kCalls; ++i) {
        const QString hex = answerHex(i);
        int viaHelper = -1;
        timer.start();
        QVERIFY(js.callWithIntArgs(QStringLiteral("level"), hex, {1}, &viaHelper));
        helper.push_back(timer.nsecsElapsed());

        timer.start();
        watchdog.arm(std::chrono::milliseconds(JsManager::kDefaultCallTimeLimitMs));
        const QJSValue value = function.call({QJSValue(hex), QJSValue(1)});
        watchdog.disarm();
        const int direct = value.toInt();
        inProcess.push_back(timer.nsecsElapsed());
        QCOMPARE(viaHelper, direct);
        QCOMPARE(direct, (i % 256) > 127 ? 1 : 0);
    }
    const double viaHelper = medianMs(helper);
    const double direct = medianMs(inProcess);
    qInfo("median of %d answers: helper process %.3f ms, in-process engine %.3f ms, ratio %.1f (target <= %.1f ms)",
          kCalls, viaHelper, direct, viaHelper / direct, kTargetMedianMs);
    QVERIFY2(viaHelper <= kTargetMedianMs, qPrintable(QString("median %1 ms").arg(viaHelper)));
}

void BenchScriptCall::sixElementsOnASpinningFunction()
{
    constexpr int kLimitMs = 200;
    constexpr int kAnswers = 3;
    JsManager js;
    js.setCallTimeLimit(kLimitMs);
    qint64 longest[2] = {0, 0};
    for (int shared = 0; shared < 2; ++shared) {
        for (int answer = 0; answer < kAnswers; ++answer) {
            // A fresh script each time: no function is disabled yet.
            QVERIFY(js.loadScript(QString::fromLatin1(kScript), QStringLiteral("feedback.js")));
            QElapsedTimer held;
            held.start();
            {
                std::unique_ptr<JsManager::AnswerScope> scope(shared ? new JsManager::AnswerScope(&js) : nullptr);
                int result = 0;
                for (int element = 0; element < 6; ++element)
                    js.callWithIntArgs(QStringLiteral("forever"), QStringLiteral("00"), {element}, &result);
            }
            longest[shared] = std::max(longest[shared], held.elapsed());
        }
    }
    qInfo("six elements on a spinning function, limit %d ms: one answer holds the thread at most %lld ms with its "
          "budget, %lld ms with a limit per call (target <= %d ms)",
          kLimitMs, longest[1], longest[0], kLimitMs + 100);
    QVERIFY2(longest[1] <= kLimitMs + 100, qPrintable(QString::number(longest[1])));
}

QTEST_GUILESS_MAIN(BenchScriptCall)
#include "bench_scriptcall.moc"
