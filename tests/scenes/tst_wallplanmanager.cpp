/*
 * Tests what happens when a scene is called on a wall: its nodes are told by UDP datagrams and the
 * wall's current windows in the database are replaced by those of the scene. One socket stands in
 * for all nodes and records who was sent what, and in which order. The tests call WallPlanManager
 * directly, except for the last, which lets a plan step of PollManager trigger the call. Both
 * managers and GlobalData outlive a single test, so init() and cleanup() have to put their state
 * back, while database and socket are made anew.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QNetworkDatagram>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "scenes/pollmanager.h"
#include "scenes/wallplanmanager.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

// Splicing wall 4: cells (0,1) 127.0.0.3 and (0,0) 127.0.0.2, one unbound
// cell, audio node 127.0.0.4; scene 3 holds window 9, the wall shows
// window 1. Matrix 6: outputs 127.0.0.6 (sort 2) and 127.0.0.5 (sort 1),
// scene 3 holds window 9 on 127.0.0.5.
const QByteArray kFixture(
    "INSERT INTO dp_wall (id, name) VALUES (4, 'wall');"
    "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('127.0.0.3', 4, 0, 1), ('127.0.0.2', 4, 0, 0),"
    " ('', 4, 1, 0);"
    "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.4', 4);"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES (3, 'three', 0, 4, 1);"
    "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, left) VALUES (9, 4, 0, 3, 90);"
    "INSERT INTO dp_wall_window (id, wall_id, user_id, left) VALUES (1, 4, 0, 10);"
    "INSERT INTO dp_matrix (id, name) VALUES (6, 'matrix');"
    "INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (6, '127.0.0.6', 2), (6, '127.0.0.5', 1);"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'three', 0, 6, 1);"
    "INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, left) VALUES (9, 6, 3, '127.0.0.5', 90);"
    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left) VALUES (1, 6, '127.0.0.6', 0, 10);");

// A row comes back as a list of strings, such as {"9", "90"}; the ordering keeps comparisons of
// several rows stable.
const QByteArray kWallWindows("SELECT id, left FROM dp_wall_window WHERE wall_id = 4 ORDER BY id");
const QByteArray kMatrixWindows("SELECT id, ip, left FROM dp_matrix_window WHERE wall_id = 6 ORDER BY id");

// Every datagram to port 6004 of any local address, in arrival order, with
// the address it was sent to. Loopback delivers inside the sending call, so
// the order here is the order of sending.
class NodePort : public QObject
{
public:
    // Binding to any IPv4 address lets one socket take datagrams for every 127.x.x.x node. It
    // returns false if the port cannot be bound.
    bool start()
    {
        if (!m_socket.bind(QHostAddress::AnyIPv4, 6004))
            return false;
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            // One readyRead may stand for several datagrams, so the queue is emptied each time.
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_socket.receiveDatagram();
                m_received.append(d.destinationAddress().toString() + QLatin1Char(' ') + QString::fromUtf8(d.data()));
            }
        });
        return true;
    }
    // What arrived before a marker sent now has arrived.
    QStringList receivedUpToNow()
    {
        QUdpSocket marker;
        marker.writeDatagram("marker", QHostAddress(QStringLiteral("127.0.0.99")), 6004);
        // Waiting runs the event loop, which the readyRead handler needs. If the marker does not
        // come, the text returned matches no expected list, so a test expecting silence fails too
        // instead of passing by accident.
        if (!QTest::qWaitFor([this] { return !m_received.isEmpty() && m_received.last().endsWith("marker"); }))
            return {QStringLiteral("no marker")};
        QStringList out = m_received;
        out.removeLast();
        // Clearing makes each call return only what came since the previous one.
        m_received.clear();
        return out;
    }

private:
    QUdpSocket m_socket;
    QStringList m_received;
};

QString call(const char *ip, int scene, int type)
{
    return QStringLiteral("%1 {\"cmd\":\"callscene\",\"id\":%2,\"type\":%3}").arg(QLatin1String(ip)).arg(scene).arg(type);
}

} // namespace

class TstWallPlanManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TRIVANE_REQUIRE_NETNS();
        UIData::getInstance()->m_vlanMode = 0;
    }
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->isValid());
        QVERIFY(m_db->exec(kFixture));
        m_port = std::make_unique<NodePort>();
        QVERIFY(m_port->start());
        // Any page marked as open would suppress the scene call, as the "page shown" rows below
        // demonstrate.
        GlobalData::getInstance()->m_pageOpen = 0;
    }
    void cleanup()
    {
        // The plans belong to a shared instance, so they are ended before the socket and database
        // go; a later step would otherwise run into the next test.
        PollManager::getInstance()->endAllWallPlan();
        // Takes back the shortened second of planStepsReachTheNodes().
        PollManager::getInstance()->setSecondMs(1000);
        GlobalData::getInstance()->m_pageOpen = 0;
        // Frees port 6004, which the next init() has to bind again.
        m_port.reset();
        m_db.reset();
    }

    void splicingWallNodesThenAudioNodes_data()
    {
        QTest::addColumn<int>("wallType");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 2 is a splicing wall too") << 2;
    }

    void splicingWallNodesThenAudioNodes()
    {
        QFETCH(int, wallType);
        WallPlanManager::getInstance()->onCallScene(wallType, 4, 3);
        QCOMPARE(m_port->receivedUpToNow(),
                 (QStringList{call("127.0.0.2", 3, 1), call("127.0.0.3", 3, 1), call("127.0.0.4", 3, 2)}));
        // The scene's window 9 has replaced window 1 rather than joined it.
        QCOMPARE(m_db->rows(kWallWindows), (QList<QStringList>{{"9", "90"}}));
    }

    void matrixOutputsInListOrder()
    {
        WallPlanManager::getInstance()->onCallScene(0, 6, 3);
        QCOMPARE(m_port->receivedUpToNow(), (QStringList{call("127.0.0.5", 3, 0), call("127.0.0.6", 3, 0)}));
        QCOMPARE(m_db->rows(kMatrixWindows), (QList<QStringList>{{"9", "127.0.0.5", "90"}}));
    }

    void nothingSentNorChanged_data()
    {
        QTest::addColumn<int>("pageShown");
        QTest::addColumn<int>("wallType");
        QTest::addColumn<int>("wallId");
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("missing wall") << 0 << 1 << 5 << QByteArray();
        // Id 4 exists, but only as a splicing wall; wall type 0 must look among the matrices.
        QTest::newRow("missing matrix") << 0 << 0 << 4 << QByteArray();
        // Rows left behind by a wall whose own row is gone are not recalled.
        QTest::newRow("wall row gone, its cells and scene left")
            << 0 << 1 << 4 << QByteArray("DELETE FROM dp_wall WHERE id = 4;");
        QTest::newRow("matrix row gone, its outputs and scene left")
            << 0 << 0 << 6 << QByteArray("DELETE FROM dp_matrix WHERE id = 6;");
        QTest::newRow("page shown, wall") << 1 << 1 << 4 << QByteArray();
        QTest::newRow("page shown, matrix") << 1 << 0 << 6 << QByteArray();
    }

    void nothingSentNorChanged()
    {
        QFETCH(int, pageShown);
        QFETCH(int, wallType);
        QFETCH(int, wallId);
        QFETCH(QByteArray, sql);
        if (!sql.isEmpty())
            QVERIFY(m_db->exec(sql));
        GlobalData::getInstance()->m_pageOpen = pageShown;
        // Taken after the row's own SQL, so the comparison covers only what the scene call does.
        const QList<QStringList> wallBefore = m_db->rows(kWallWindows);
        const QList<QStringList> matrixBefore = m_db->rows(kMatrixWindows);
        WallPlanManager::getInstance()->onCallScene(wallType, wallId, 3);
        QCOMPARE(m_port->receivedUpToNow(), QStringList());
        QCOMPARE(m_db->rows(kWallWindows), wallBefore);
        QCOMPARE(m_db->rows(kMatrixWindows), matrixBefore);
    }

    // A scene the database no longer holds changes nothing there; the nodes
    // keep their own scenes and are told all the same.
    void missingSceneStillTellsTheNodes()
    {
        WallPlanManager::getInstance()->onCallScene(1, 4, 8);
        QCOMPARE(m_port->receivedUpToNow(),
                 (QStringList{call("127.0.0.2", 8, 1), call("127.0.0.3", 8, 1), call("127.0.0.4", 8, 2)}));
        // Window 1 stays: the old windows must not be cleared before the scene is known to exist.
        QCOMPARE(m_db->rows(kWallWindows), (QList<QStringList>{{"1", "10"}}));
    }

    // The manager hears the polling engine: a running plan's steps reach the
    // nodes without anyone else in between.
    void planStepsReachTheNodes()
    {
        // The instance has to exist before the plan starts, since it only hears steps once it is
        // connected.
        WallPlanManager::getInstance();
        // With a second of 10 ms, the step's dwell of 10 lasts 100 ms.
        PollManager::getInstance()->setSecondMs(10);
        SQLiteDB::PlanSceneInfo step{};
        step.scene_id = 3;
        step.time = 10;
        PollManager::getInstance()->startWallPlan(WallPlanInfo{0, 6, 1, {step}});
        QSignalSpy steps(PollManager::getInstance(), &PollManager::signalUpdateWindow);
        QVERIFY(steps.wait());
        PollManager::getInstance()->endWallPlan(0, 6);
        // Further steps would repeat the same pair of datagrams, so only the first two are
        // compared.
        QCOMPARE(m_port->receivedUpToNow().mid(0, 2), (QStringList{call("127.0.0.5", 3, 0), call("127.0.0.6", 3, 0)}));
    }

private:
    // Both are set in init() and released in cleanup(), so no test sees rows or datagrams of
    // another.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<NodePort> m_port;
};

QTEST_GUILESS_MAIN(TstWallPlanManager)
#include "tst_wallplanmanager.moc"
