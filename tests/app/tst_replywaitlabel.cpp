/*
 * Checks the line of text that reports a wait to the user. The label watches a controller and is
 * rewritten as that controller's state changes: a waiting text while an answer is due, a warning
 * once time has run out, and hidden when there is nothing to tell. With a list of parts, the
 * warning names those whose keys went unanswered. A small step script drives the controller, so a
 * new case needs only a new row.
 */
#include <QtTest>

#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"

// What the line says for a run of queries, answers and run-out waits:
// "+k" asks k, "=k" is k's answer, "~" lets the wait run out, "0" stops.
class TstReplyWaitLabel : public QObject
{
    Q_OBJECT
private slots:
    void tellsWhatTheWaitCameTo_data();
    void tellsWhatTheWaitCameTo();
    void followsTheWaitItIsGiven();
};

namespace {
const QString kWaiting = QStringLiteral("正在等待设备应答…");
const QString kSilent = QStringLiteral("设备未应答，所示内容并非读自设备");
} // namespace

void TstReplyWaitLabel::tellsWhatTheWaitCameTo_data()
{
    QTest::addColumn<bool>("withParts");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text"); // empty: hidden

    QTest::newRow("nothing asked") << false << QStringList{} << QString();
    // A bare "+" leaves an empty key, which is the controller's keyless use.
    QTest::newRow("one asked") << false << QStringList{"+"} << kWaiting;
    QTest::newRow("one unanswered") << false << QStringList{"+", "~"} << kSilent;
    QTest::newRow("one answered") << false << QStringList{"+", "="} << QString();
    QTest::newRow("one answered late") << false << QStringList{"+", "~", "="} << QString();
    QTest::newRow("answered, asked again, silent") << false << QStringList{"+", "=", "+", "~"} << kSilent;
    QTest::newRow("stopped") << false << QStringList{"+", "~", "0"} << QString();
    // When no part was answered, the general warning is used instead of a list of every part.
    QTest::newRow("parts, none answered") << true << QStringList{"+a", "+b", "~"} << kSilent;
    // "a" and "c" are missing, so their two names are joined. "a" is listed twice in the parts,
    // yet its name appears once.
    QTest::newRow("parts, one answered")
        << true << QStringList{"+a", "+b", "+c", "=b", "~"}
        << QStringLiteral("设备未应答，以下部分并非读自设备：串口、本地端口");
    QTest::newRow("parts, still waiting for one") << true << QStringList{"+a", "+b", "=a"} << kWaiting;
    // "x" goes unanswered but belongs to no part, so there is nothing to name and the label stays
    // hidden.
    QTest::newRow("parts, missing fills no part") << true << QStringList{"+a", "+x", "=a", "~"} << QString();
    QTest::newRow("parts, all in") << true << QStringList{"+a", "+b", "~", "=a", "=b"} << QString();
}

void TstReplyWaitLabel::tellsWhatTheWaitCameTo()
{
    QFETCH(bool, withParts);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);

    ReplyWaitController wait;
    // Kept short because each "~" step has to sit through it.
    wait.setTimeout(20);
    ReplyWaitLabel label;
    // "c" and "a" fill the same part, which is told once.
    label.watch(&wait, withParts ? ReplyWaitLabel::Parts{{"a", "串口"}, {"b", "远端地址"}, {"c", "本地端口"}, {"a", "串口"}}
                                 : ReplyWaitLabel::Parts{});
    for (const QString &step : steps) {
        // Whatever follows the sign is the key; for "~" and "0" it is empty and unused.
        const QString key = step.mid(1);
        if (step.startsWith('+'))
            wait.expect(key);
        else if (step.startsWith('='))
            wait.answered(key);
        else if (step == "~")
            QTRY_VERIFY(!wait.isWaiting());
        else
            wait.stop();
    }
    // An empty expected text also stands for a hidden label, so both are checked from one column.
    QCOMPARE(label.isHidden(), text.isEmpty());
    QCOMPARE(label.text(), text);
}

void TstReplyWaitLabel::followsTheWaitItIsGiven()
{
    ReplyWaitController first;
    ReplyWaitController second;
    ReplyWaitLabel label;
    label.watch(&first);
    // A second watch() replaces the first, so the query on the first controller below must not
    // show the label.
    label.watch(&second);
    first.expect();
    QVERIFY(label.isHidden());
    second.expect();
    QCOMPARE(label.text(), kWaiting);
    {
        // Outlived by the label: it hides and stays usable.
        auto *gone = new ReplyWaitController;
        label.watch(gone);
        gone->expect();
        QVERIFY(!label.isHidden());
        // Deleted in the middle of a wait, while the label is showing its text; the label must
        // keep no use of the dead controller.
        delete gone;
        // Null is accepted and means that nothing is watched, which leaves the label hidden.
        label.watch(nullptr);
        QVERIFY(label.isHidden());
    }
}

// The label is a widget and needs the QApplication made here; a guiless main would not do.
QTEST_MAIN(TstReplyWaitLabel)
#include "tst_replywaitlabel.moc"
