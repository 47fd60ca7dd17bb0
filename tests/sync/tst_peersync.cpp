// Two installations kept in step through one management node: this test
// process and a second installation in a child process, each with its own
// database and its real synchronisation manager, both clients of a fake node
// that passes each one's commands on to the other.
#include <memory>

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/peerinstallation.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

namespace {

// Both installations run this text, so they start from the same wall 2 and window 3. The window's
// first place, 10,20,100,50, differs from both places set later, so a match with a later one shows
// that a command arrived. dp_thirdparty_data starts empty, so the panel query finds no row until a
// change lands.
const char kFixture[] = "DELETE FROM dp_wall; DELETE FROM dp_wall_window; DELETE FROM dp_thirdparty_data;"
                        "INSERT INTO dp_wall (id, name) VALUES (2, 'w2');"
                        "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height) "
                        "VALUES (3, 2, 0, 10, 20, 100, 50);";
// Joins the four columns into one text, so a single comparison checks the whole rectangle; right
// after the fixture it gives "10,20,100,50".
const char kRect[] = "SELECT left||','||top||','||width||','||height FROM dp_wall_window WHERE id = 3 AND wall_id = 2";
const char kPanelValue[] =
    "SELECT data FROM dp_thirdparty_data WHERE page_name = '页1' AND element_name = '滑块' AND element_type = 0";

// The id is fixed at 3, the fixture's window. The command carries no wall: the wall's id and type
// go to sendWallCmd as separate arguments.
QJsonObject changeWindow(int x, int y, int w, int h)
{
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("changewindow")},
                       {QStringLiteral("id"), 3},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("width"), w},
                       {QStringLiteral("height"), h}};
}

// No row yet gives an empty string, so the polling comparisons go on waiting instead of indexing
// into an empty list.
QString firstCell(const QList<QStringList> &rows)
{
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

} // namespace

class TestPeerSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TRIVANE_REQUIRE_NETNS(); }

    // Runs after each data row too, and also when a check ended the test early, so what a test set
    // in the singletons does not reach the next one.
    void cleanup()
    {
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        // deleteLater only queues a deletion. This carries out the queued ones now rather than in
        // the next test's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UIData::getInstance()->m_vlanMode = 0;
        GlobalData::getInstance()->m_localCommIp.clear();
    }

    void changesTravelBothWays_data()
    {
        QTest::addColumn<bool>("veth");
        QTest::newRow("on loopback") << false;
        QTest::newRow("over a veth pair, bound to the chosen local address") << true;
    }

    void changesTravelBothWays()
    {
        QFETCH(bool, veth);
        TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(db.exec(kFixture));
        GlobalData::getInstance()->m_userDataDir = db.dir().filePath(QStringLiteral("home/Documents/Trivane"));

        FakeManagementNode node;
        std::unique_ptr<VethPeer> pair;
        QString nodeIp = QStringLiteral("127.0.0.5");
        QString localIp;
        QString why;
        if (veth) {
            pair.reset(new VethPeer);
            QVERIFY2(pair->start(&why), qPrintable(why));
            nodeIp = pair->peerAddress().toString();
            localIp = pair->localAddress().toString();
            bool listening = false;
            // The listen call runs on the peer's side of the pair, where the address belongs. Its
            // result comes out through a captured bool, because a QVERIFY inside the lambda would
            // return from the lambda alone and let the test go on.
            QVERIFY2(pair->runInPeer([&] { listening = node.listen(pair->peerAddress()); }, &why), qPrintable(why));
            QVERIFY(listening);
        } else {
            QVERIFY(node.listen(QHostAddress(nodeIp)));
        }

        PeerInstallation other;
        QVERIFY2(other.start(&why), qPrintable(why));
        QVERIFY(other.exec(QString::fromUtf8(kFixture)));
        if (veth)
            QVERIFY(other.useLocalAddress(localIp));
        QVERIFY(other.connectTo(nodeIp));
        // The other installation has to be connected before this process dials: the checks below
        // take index 0 for it and index 1 for this one.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 10000);
        const int otherConnection = 0;

        if (veth) {
            UIData::getInstance()->m_vlanMode = 1;
            GlobalData::getInstance()->m_localCommIp = localIp;
        }
        SyncTcpJsonDataProcManager *here = SyncTcpJsonDataProcManager::getInstance();
        here->addHost(nodeIp);
        here->startWork(0);
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 2, 10000);
        const int hereConnection = 1;
        // A connection counted at the node does not mean that both clients have noticed it, so
        // each is asked before anything is sent.
        QTRY_VERIFY_WITH_TIMEOUT(here->peer(nodeIp)->isConnected() && other.isConnected(nodeIp), 10000);
        if (veth) {
            // Both installations were given the same local address, so the node sees it twice and
            // only the index tells them apart.
            QCOMPARE(node.peerAddress(otherConnection).toString(), localIp);
            QCOMPARE(node.peerAddress(hereConnection).toString(), localIp);
        }

        // From here to the other installation.
        QJsonObject cmd = changeWindow(0, 0, 960, 540);
        here->sendWallCmd(cmd, 2, 1, QString());
        QTRY_COMPARE_WITH_TIMEOUT(firstCell(other.rows(QString::fromUtf8(kRect))), QStringLiteral("0,0,960,540"),
                                  10000);
        // This setter travels as an "execsql" command, as the list of names further down shows.
        UIData::getInstance()->setThirdPartyData(QStringLiteral("页1"), 2, QStringLiteral("滑块"), 7);
        QTRY_COMPARE_WITH_TIMEOUT(firstCell(other.rows(QString::fromUtf8(kPanelValue))), QStringLiteral("7"), 10000);

        // And back.
        const QJsonObject sent = other.sendWallCmd(changeWindow(5, 6, 70, 80), 2, 1);
        // The returned object is the command with the wall's id and type added to what
        // changeWindow built.
        QCOMPARE(sent.value(QStringLiteral("wallid")).toInt(), 2);
        QCOMPARE(sent.value(QStringLiteral("walltype")).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(db.value(kRect), QStringLiteral("5,6,70,80"), 10000);
        QVERIFY(other.setThirdPartyData(QStringLiteral("页1"), 2, QStringLiteral("滑块"), 9));
        QTRY_COMPARE_WITH_TIMEOUT(db.value(kPanelValue), QStringLiteral("9"), 10000);
        QCOMPARE(UIData::getInstance()->getThirdPartyData(QStringLiteral("页1"), 2, QStringLiteral("滑块")), 9);

        // What was received is not sent on: behind a last command of its
        // own, this installation sent only its own two.
        here->sendCmdToAll(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("marker")}});
        // One connection delivers in order. Once the marker is the last command the node holds,
        // everything sent before it has arrived, so an echo cannot still be on its way when the
        // names are counted.
        QTRY_VERIFY_WITH_TIMEOUT(!node.commands(hereConnection).isEmpty()
                                     && node.commands(hereConnection).last().value(QStringLiteral("cmd"))
                                            == QStringLiteral("marker"),
                                 10000);
        QStringList names;
        for (const QJsonObject &c : node.commands(hereConnection))
            names.append(c.value(QStringLiteral("cmd")).toString());
        // changewindow comes from sendWallCmd and execsql from setThirdPartyData. Passing on the
        // two received changes would make five names instead of three.
        QCOMPARE(names, (QStringList{QStringLiteral("changewindow"), QStringLiteral("execsql"),
                                     QStringLiteral("marker")}));
        QCOMPARE(node.commands(otherConnection).size(), 2);
    }

    // This installation sends its database to the node; the other fetches
    // it because it is newer, and holds this one's rows. A node that dies in
    // the middle of the next file leaves the other's database as it was.
    void aDatabaseTravelsThroughTheNode()
    {
        TestDatabase db;
        QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (7, '这里的场所');"
                        "INSERT INTO dp_sys_config (name, key, value) VALUES ('sys_setting', 'db_version', '500');"));
        const QString nodeIp = QStringLiteral("127.0.0.6");
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(nodeIp)));
        QVERIFY(node.listenFiles(QHostAddress(nodeIp)));

        SyncTcpJsonDataProcManager *here = SyncTcpJsonDataProcManager::getInstance();
        here->addHost(nodeIp);
        // The spy is connected before startWork, so a finish that comes quickly is not missed.
        QSignalSpy sent(here, &SyncTcpJsonDataProcManager::sendDBFileFinish);
        quint64 exchange = 0;
        here->startWork(1, &exchange);
        QVERIFY(sent.wait(20000));
        QCOMPARE(sent.at(0).at(0).toBool(), true);
        // startWork wrote the number of this exchange; the signal has to carry the same one.
        QCOMPARE(sent.at(0).at(1).toULongLong(), exchange);
        // A copy made by the backup API: the same rows, not the same bytes. The
        // node may still be reading when the last byte has left.
        QTRY_VERIFY_WITH_TIMEOUT(node.database().startsWith("SQLite format 3"), 10000);

        PeerInstallation other;
        QString why;
        QVERIFY2(other.start(&why), qPrintable(why));
        // 100 against the 500 in the file at the node makes that file the newer one.
        QVERIFY(other.setDbVersion(100));
        QVERIFY(other.connectTo(nodeIp));
        QCOMPARE(other.exchangeDatabase(3), 0);
        QCOMPARE(firstCell(other.rows(QStringLiteral("SELECT name FROM dp_place WHERE id = 7"))),
                 QStringLiteral("这里的场所"));
        // Not newer any more: nothing is fetched.
        QVERIFY(other.setDbVersion(500));
        // In this test 0 means fetched, 99 nothing to fetch and 3 a transfer that broke off.
        QCOMPARE(other.exchangeDatabase(3), 99);

        const QString before = other.databaseHash();
        QVERIFY(!before.isEmpty());
        // The file now ends at half its size. The hash taken beforehand shows whether any part of
        // it reached the other's database.
        node.setFileCut(node.database().size() / 2, true);
        QCOMPARE(other.exchangeDatabase(2), 3);
        QCOMPARE(other.databaseHash(), before);
    }
};

// Creates a QCoreApplication, so the test runs without a display and still has the event loop that
// sockets and timed waits need.
QTEST_GUILESS_MAIN(TestPeerSync)
#include "tst_peersync.moc"
