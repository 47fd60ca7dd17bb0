#include <QtTest>

#include "app/loglinequeue.h"

class TstLogLineQueue : public QObject
{
    Q_OBJECT
private slots:
    void boundedInOrder();
    void wakesOnlyWhenEmpty();
};

void TstLogLineQueue::boundedInOrder()
{
    LogLineQueue queue;
    int accepted = 0;
    for (int i = 0; i < 600; ++i)
        accepted += queue.push(QString::number(i)) ? 1 : 0;
    QCOMPARE(accepted, 501);
    QCOMPARE(queue.size(), 501);
    QCOMPARE(queue.droppedCount(), quint64(99));
    const QStringList lines = queue.takeAll();
    QCOMPARE(lines.size(), 501);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), QString::number(i));
    QCOMPARE(queue.size(), 0);
    QVERIFY(queue.push("again"));
}

void TstLogLineQueue::wakesOnlyWhenEmpty()
{
    LogLineQueue queue(3);
    bool wasEmpty = false;
    QVERIFY(queue.push("a", &wasEmpty));
    QVERIFY(wasEmpty);
    QVERIFY(queue.push("b", &wasEmpty));
    QVERIFY(!wasEmpty);
    queue.takeAll();
    QVERIFY(queue.push("c", &wasEmpty));
    QVERIFY(wasEmpty);
}

QTEST_GUILESS_MAIN(TstLogLineQueue)
#include "tst_loglinequeue.moc"
