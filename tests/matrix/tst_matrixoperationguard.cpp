/*
 * Tests the guard that refuses a matrix operation while another runs or too soon after the last
 * one. A replaced clock supplies the time, so nothing waits. An accepted tryBegin() marks the
 * guard busy until end() is called.
 */
#include <QtTest>

#include "matrix/matrixoperationguard.h"

class TstMatrixOperationGuard : public QObject
{
    Q_OBJECT
private slots:
    void intervals_data();
    void intervals();
    void busyRefuses();
};

// The interval that counts is the new operation's, not the previous one's: after a scene, a hide
// waits 800 ms, but after a hide a scene waits 300.
void TstMatrixOperationGuard::intervals_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("scene 299 ms after a scene") << 300 << qint64(299) << 300 << false;
    QTest::newRow("scene 300 ms after a scene") << 300 << qint64(300) << 300 << true;
    QTest::newRow("hide 799 ms after a scene") << 300 << qint64(799) << 800 << false;
    QTest::newRow("hide 800 ms after a scene") << 300 << qint64(800) << 800 << true;
    QTest::newRow("scene 299 ms after a hide") << 800 << qint64(299) << 300 << false;
    // A negative gap is accepted, or the guard would block until the clock caught up.
    QTest::newRow("clock set back") << 300 << qint64(-5000) << 300 << true;
}

void TstMatrixOperationGuard::intervals()
{
    QFETCH(int, first);
    QFETCH(qint64, after);
    QFETCH(int, second);
    QFETCH(bool, accepted);
    qint64 now = 1000000;
    MatrixOperationGuard guard;
    guard.setClock([&now] { return now; });
    QVERIFY(guard.tryBegin(first));
    QVERIFY(guard.operationBusy);
    QCOMPARE(guard.lastOperationMs, qint64(1000000));
    guard.end();
    now += after;
    QCOMPARE(guard.tryBegin(second), accepted);
    // A refused attempt leaves the time alone, so repeated attempts do not lengthen the wait.
    QCOMPARE(guard.lastOperationMs, accepted ? now : qint64(1000000));
}

void TstMatrixOperationGuard::busyRefuses()
{
    qint64 now = 50000;
    MatrixOperationGuard guard;
    guard.setClock([&now] { return now; });
    QVERIFY(guard.tryBegin(MatrixOperationGuard::kSceneCallMs));
    now += 10000;
    // Re-entered while the first runs.
    QVERIFY(!guard.tryBegin(MatrixOperationGuard::kSceneCallMs));
    guard.end();
    QVERIFY(guard.tryBegin(MatrixOperationGuard::kHideShowMs));
}

QTEST_GUILESS_MAIN(TstMatrixOperationGuard)
#include "tst_matrixoperationguard.moc"
