#include <QtTest>

#include <QThread>

#include "net/tmsgbuf.h"
#include "net/tmsgqueue.h"

namespace {
TMsgBuf numbered(int n)
{
    TMsgBuf m;
    m.length = n;
    m.data[0] = char(n);
    return m;
}
} // namespace

class TstTMsgQueue : public QObject
{
    Q_OBJECT
private slots:
    void readOrder_data();
    void readOrder();
    void emptyRingReturnsNothing();
    void waitingReaderIsWoken();
};

void TstTMsgQueue::readOrder_data()
{
    QTest::addColumn<int>("puts");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("ring full") << 5 << QList<int>{1, 2, 3, 4, 5};
    // The sixth lands in the oldest slot, under the read cursor: it is read
    // first, the second to fifth after it; the first is lost.
    QTest::newRow("sixth replaces the oldest") << 6 << QList<int>{6, 2, 3, 4, 5};
    QTest::newRow("seventh replaces the second") << 7 << QList<int>{6, 7, 3, 4, 5};
    QTest::newRow("two rounds") << 10 << QList<int>{6, 7, 8, 9, 10};
}

void TstTMsgQueue::readOrder()
{
    QFETCH(int, puts);
    QFETCH(QList<int>, expected);
    TMsgQueue<TMsgBuf> ring;
    QCOMPARE(ring.nodeCount(), 5);
    for (int i = 1; i <= puts; ++i)
        ring.putMsg(numbered(i));
    QList<int> got;
    TMsgBuf m;
    while (ring.takeMsg(&m, 0))
        got.append(m.length);
    QCOMPARE(got, expected);
    QCOMPARE(int(m.data[0]), expected.last());
}

void TstTMsgQueue::emptyRingReturnsNothing()
{
    TMsgQueue<TMsgBuf> ring;
    TMsgBuf m = numbered(9);
    QVERIFY(!ring.takeMsg(&m, 20));
    QCOMPARE(m.length, 9); // untouched
    ring.putMsg(numbered(1));
    QVERIFY(ring.takeMsg(&m, 0));
    QVERIFY(!ring.takeMsg(&m, 0)); // read once only
}

void TstTMsgQueue::waitingReaderIsWoken()
{
    TMsgQueue<TMsgBuf> ring;
    std::unique_ptr<QThread> producer(QThread::create([&ring] { ring.putMsg(numbered(3)); }));
    TMsgBuf m;
    producer->start();
    // Woken by the put (or finding it there already), never by the time limit.
    const bool got = ring.takeMsg(&m, 60000);
    producer->wait();
    QVERIFY(got);
    QCOMPARE(m.length, 3);
}

QTEST_GUILESS_MAIN(TstTMsgQueue)
#include "tst_tmsgqueue.moc"
