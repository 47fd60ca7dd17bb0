// One feedback answer fanned out to 300 bound labels (each filtering it and
// calling its script function) against 300 direct calls of the same script
// function with the same arguments, in one run. Target: within 1.5 times.
#include <QtTest>

#include <QElapsedTimer>

#include <limits>
#include <memory>
#include <vector>

#include "app/myqlabel.h"
#include "panel/feedback/feedbackattach.h"
#include "panel/feedback/feedbackmessageclient.h"
#include "panel/jsmanager.h"
#include "tests/support/testworkdir.h"

namespace {
constexpr int kLabels = 300;
// An even number, so both answers get the same number of rounds.
constexpr int kRounds = 200;
constexpr double kTargetRatio = 1.5;

// The uuids 3 and 12 must agree with the binding and with the emitted signal below.
const char kDefinitions[] = R"({"MidCtrls":[{"uuid":3,"ip":"127.0.0.2","port":5000,"protocol":0,"cmds":[
  {"uuid":12,"name":"a","data":"AA 01","data_type":0,"ms":100,"send_type":0}]}]})";
// Takes byte i out of a hex string, two characters per byte: for "01" and i = 0 it compares "01"
// and returns 1, for "00" it returns 0.
const char kScript[] = "function isOn(h, i) { return h.substr(i * 2, 2) == \"01\" ? 1 : 0; }";

} // namespace

class BenchFeedBackFanout : public QObject
{
    Q_OBJECT
private slots:
    void fanoutAgainstDirectCalls();
};

void BenchFeedBackFanout::fanoutAgainstDirectCalls()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    // Both files have to be in place before the manager is built on their folder.
    QVERIFY(work.writeFile("cfg/mid_ctrl.dat", kDefinitions));
    QVERIFY(work.writeFile("cfg/feedback.js", kScript));
    // The thread is never started: the answers are emitted here.
    FeedBackMessageClient client;
    JsManager *js = JsManager::getInstance();
    FeedBackManager manager(work.filePath("cfg"), &client, js);
    QVERIFY(js->hasScript());

    FeedBackBinding binding;
    binding.feedbackUuid = 3;
    binding.feedbackEventUuid = 12;
    binding.setFunctionName("isOn");
    binding.setFunctionArgs("0");
    // Declared after the manager, so the labels are destroyed before the manager they are attached
    // to.
    std::vector<std::unique_ptr<MyQLabel>> labels;
    for (int i = 0; i < kLabels; ++i) {
        labels.emplace_back(new MyQLabel);
        attachFeedBack(labels.back().get(), binding, &manager);
    }

    // The explicit length matters for the zero byte: without it the array would end at the
    // terminator and be empty.
    const QByteArray answers[2] = {QByteArray("\x01", 1), QByteArray("\x00", 1)};
    const QString hexes[2] = {QStringLiteral("01"), QStringLiteral("00")};
    qint64 bestFanout = std::numeric_limits<qint64>::max();
    qint64 bestDirect = std::numeric_limits<qint64>::max();
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        // Alternating the answers flips the selection every round, so a label that missed one is
        // caught.
        const int k = round % 2;
        timer.start();
        // The labels are checked right afterwards without running the event loop, so the answer
        // must reach all of them within this emit.
        emit manager.signalFeedBackByteArray(3, 12, answers[k]);
        bestFanout = qMin(bestFanout, timer.nsecsElapsed());
        for (const auto &label : labels)
            QCOMPARE(label->isSelected(), k == 0);

        int sum = 0;
        timer.start();
        for (int i = 0; i < kLabels; ++i) {
            int result = 0;
            if (js->callWithIntArgs(QStringLiteral("isOn"), hexes[k], {0}, &result))
                sum += result;
        }
        bestDirect = qMin(bestDirect, timer.nsecsElapsed());
        // A failed call adds nothing, so in the rounds with "01" the sum would fall short of 300.
        QCOMPARE(sum, k == 0 ? kLabels : 0);
    }
    const double ratio = double(bestFanout) / double(bestDirect);
    qInfo("fan-out to %d labels: %.2f ms; %d direct calls: %.2f ms; ratio %.2f (target <= %.1f)", kLabels,
          bestFanout / 1e6, kLabels, bestDirect / 1e6, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QString("ratio %1").arg(ratio)));
}

QTEST_MAIN(BenchFeedBackFanout)
#include "bench_feedbackfanout.moc"
