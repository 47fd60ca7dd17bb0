#include <QtTest>

#include <QTcpServer>

#include "app/getnodedatathread.h"
#include "db/uidata.h"
#include "tests/support/testenv.h"

class TstGetNodeDataThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void addressList_data();
    void addressList();
    void reportsReachableNodes();
};

void TstGetNodeDataThread::initTestCase()
{
    // The thread connects to the addresses of the setting.
    TRIVANE_REQUIRE_NETNS();
}

void TstGetNodeDataThread::cleanup()
{
    UIData::getInstance()->m_managerIp.clear();
}

void TstGetNodeDataThread::addressList_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<bool>("started");

    QTest::newRow("empty and non-address parts skipped") << "10.0.0.5,,abc,10.0.0.6"
                                                         << QStringList{"10.0.0.5", "10.0.0.6"} << true;
    QTest::newRow("nothing valid") << ",abc,256.1.1.1, 10.0.0.1" << QStringList{} << false;
    QTest::newRow("empty setting") << "" << QStringList{} << false;
}

void TstGetNodeDataThread::addressList()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, nodes);
    QFETCH(bool, started);

    GetNodeDataThread t;
    // Unroutable in the test namespace: the round ends at once.
    t.setConnectTimeout(200);
    QSignalSpy finished(&t, &GetNodeDataThread::loadDataFinish);
    UIData::getInstance()->m_managerIp = setting;
    t.onStart();
    QCOMPARE(t.nodeAddresses(), nodes);
    if (started) {
        QVERIFY(finished.wait(5000));
    } else {
        QVERIFY(!t.isRunning());
        QVERIFY(!t.isBusy());
    }
}

void TstGetNodeDataThread::reportsReachableNodes()
{
    QTcpServer node;
    QVERIFY(node.listen(QHostAddress("127.0.0.1"), 0));
    GetNodeDataThread t;
    t.setPort(node.serverPort());
    t.setConnectTimeout(1000);
    QSignalSpy started(&t, &GetNodeDataThread::loadDataStart);
    QSignalSpy progress(&t, &GetNodeDataThread::loadDataProcess);
    QSignalSpy finished(&t, &GetNodeDataThread::loadDataFinish);

    UIData::getInstance()->m_managerIp = "127.0.0.1";
    t.onStart();
    QVERIFY(finished.wait(5000));
    QCOMPARE(started.count(), 1);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toString(), QString("127.0.0.1 online"));
    QTRY_VERIFY(!t.isRunning());
    QVERIFY(!t.isBusy());

    // Entries from earlier calls stay; a closed port reads offline.
    node.close();
    UIData::getInstance()->m_managerIp = "127.0.0.2";
    t.onStart();
    QCOMPARE(t.nodeAddresses(), (QStringList{"127.0.0.1", "127.0.0.2"}));
    QVERIFY(finished.wait(5000));
    QCOMPARE(progress.count(), 3);
    QCOMPARE(progress.at(1).at(0).toString(), QString("127.0.0.1 offline"));
    QCOMPARE(progress.at(2).at(0).toString(), QString("127.0.0.2 offline"));
}

QTEST_GUILESS_MAIN(TstGetNodeDataThread)
#include "tst_getnodedatathread.moc"
