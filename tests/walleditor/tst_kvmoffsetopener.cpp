/*
 * Checks that KvmOffsetOpener::open() passes a source id and its offset to the installed function
 * and hands back the answer. Without such a function it returns false, leaves the offset alone and
 * logs one line.
 */
#include <QtTest>

#include "tests/support/logcapture.h"
#include "walleditor/kvmoffsetopener.h"

class TstKvmOffsetOpener : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void withoutEditorTheOffsetStaysAndTheLogSaysSo();
    void theEditorsAnswerComesBack_data();
    void theEditorsAnswerComesBack();
};

void TstKvmOffsetOpener::cleanup()
{
    // The opener is static and would otherwise stay installed for the next test or row.
    KvmOffsetOpener::setOpener({});
}

void TstKvmOffsetOpener::withoutEditorTheOffsetStaysAndTheLogSaysSo()
{
    int x = 12;
    int y = 34;
    LogCapture log;
    QVERIFY(!KvmOffsetOpener::open(QStringLiteral("kvm1"), &x, &y));
    QCOMPARE(QPoint(x, y), QPoint(12, 34));
    QCOMPARE(log.starting(QStringLiteral("KVM offset:")).size(), 1);
}

void TstKvmOffsetOpener::theEditorsAnswerComesBack_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("accepted: the new offset") << true << QPoint(100, 50);
    QTest::newRow("cancelled: the offset stays") << false << QPoint(12, 34);
}

void TstKvmOffsetOpener::theEditorsAnswerComesBack()
{
    QFETCH(bool, accepted);
    QFETCH(QPoint, offset);
    QString asked;
    QPoint shown;
    // The lambda refers to locals of this function, so it must not be called once the row has
    // ended; cleanup() removes it. It records what it was given before it changes anything.
    KvmOffsetOpener::setOpener([&](const QString &sourceId, int *x, int *y) {
        asked = sourceId;
        shown = QPoint(*x, *y);
        if (accepted) {
            *x = 100;
            *y = 50;
        }
        return accepted;
    });
    int x = 12;
    int y = 34;
    QCOMPARE(KvmOffsetOpener::open(QStringLiteral("kvm1"), &x, &y), accepted);
    QCOMPARE(asked, QStringLiteral("kvm1"));
    QCOMPARE(shown, QPoint(12, 34));
    QCOMPARE(QPoint(x, y), offset);
}

QTEST_GUILESS_MAIN(TstKvmOffsetOpener)
#include "tst_kvmoffsetopener.moc"
