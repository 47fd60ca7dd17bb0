/*
 * Runs PlaceController against a TestDatabase and compares what it returns with what the tables
 * hold afterwards. Qt Test calls init() and cleanup() around each test function and data row, so a
 * test starts from a new database and seeds its own rows by SQL. The controller reads walls
 * through loadWalls(), so tests that assign walls call it after seeding. UIData and PollManager
 * are singletons that outlive a test: init() sets the user id and change flag that the code under
 * test reads or writes. The last test also listens on loopback devices for the datagrams that
 * deleteWall() sends.
 */
#include <QtTest>

#include <QJsonDocument>

#include <memory>
#include <vector>

#include "db/uidata.h"
#include "scenes/pollmanager.h"
#include "sources/placecontroller.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testdatabase.h"

using Row = PlaceController::Row;

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table that QFETCH reads in the slot of the same name without the suffix.
class TstPlaceController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newPlaceName_data();
    void newPlaceName();
    void storedNameKeepsWholeCharacters();
    void newPlaceSeesEverything();
    void assignKeepsOnePlaceEach();
    void assignStopsAtUnknownWall();
    void deletePlaceReleasesItsWalls();
    void deleteWallTellsItsNodes_data();
    void deleteWallTellsItsNodes();

private:
    // Owned for the length of one test: replaced in init() and released in cleanup().
    std::unique_ptr<TestDatabase> m_db;
};

void TstPlaceController::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // User 0 is the one newPlaceSeesEverything() seeds sources for and expects the new place to be
    // linked to.
    UIData::getInstance()->m_currentUserId = 0;
    // Cleared because the flag sits in a singleton: a true left by an earlier test would satisfy
    // the check after createPlace() by itself.
    UIData::getInstance()->m_dataChanged = false;
}

void TstPlaceController::cleanup()
{
    UIData::getInstance()->m_currentUserId = -1;
    m_db.reset();
}

void TstPlaceController::newPlaceName_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first place") << QStringList() << "场所_1";
    // The next number is the highest one plus one, so the gap from 2 to 6 is not filled.
    QTest::newRow("one and seven give eight") << QStringList{"场所_1", "场所_7"} << "场所_8";
    QTest::newRow("bare prefix counts as zero") << QStringList{"场所"} << "场所_1";
    // If the leading digit of 9a were taken, the result would be 10. The suffix has to be digits
    // throughout, so 7 stays the highest.
    QTest::newRow("non-digit does not count") << QStringList{"场所_7", "场所_9a", "场所_x"} << "场所_8";
    QTest::newRow("other names ignored") << QStringList{"会议室", "大厅_4"} << "场所_1";
    // The prefix is found in the middle of a name too, so the 3 counts and the result is 4.
    QTest::newRow("prefix inside a name") << QStringList{"东场所_3"} << "场所_4";
    // The long number does not fit a 64-bit integer. It is left out of the maximum, which makes 2
    // the highest and 3 the answer.
    QTest::newRow("huge number does not wrap") << QStringList{"场所_99999999999999999999999", "场所_2"} << "场所_3";
}

void TstPlaceController::newPlaceName()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    // A static call on plain strings: the prefix and the existing names are its whole input, with
    // no controller object needed.
    QCOMPARE(PlaceController::newPlaceName(QStringLiteral("场所"), texts), expected);
}

void TstPlaceController::storedNameKeepsWholeCharacters()
{
    // 86 three-byte characters are 258 bytes: the cut must fall before the
    // 86th, not inside it.
    const QByteArray stored = PlaceController::storedName(QString(86, QChar(0x573A)));
    // 85 characters of three bytes make exactly 255 bytes, the longest a stored name can get.
    QCOMPARE(stored.size(), 255);
    // Decoding the bytes again shows that the last character is complete; a cut inside it would
    // not decode to the same text.
    QCOMPARE(QString::fromUtf8(stored), QString(85, QChar(0x573A)));
    QCOMPARE(PlaceController::storedName(QStringLiteral("场所_1")), QString("场所_1").toUtf8());
}

void TstPlaceController::newPlaceSeesEverything()
{
    // Group 2 lies under group 1 and each holds one source, so the links checked below must cover
    // the nested group as well. Place 4 makes 5 the next id.
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G', 0), (2, 'H', 1);"
                       "INSERT INTO dp_source (id, name, group_id) VALUES ('s1', 'A', 1), ('s2', 'B', 2);"
                       "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 's1'), (0, 's2');"
                       "INSERT INTO dp_place (id, name) VALUES (4, 'old');"));
    PlaceController c;
    int id = 0;
    // The return value is the status, 0 here, and the new id comes back through the pointer.
    QCOMPARE(c.createPlace(QStringLiteral("场所_1"), &id), 0);
    QCOMPARE(id, 5);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    QCOMPARE(m_db->value("SELECT name FROM dp_place WHERE id = 5"), QStringLiteral("场所_1"));
    QCOMPARE(m_db->column("SELECT group_id FROM dp_place_sourcegroup WHERE place_id = 5 ORDER BY group_id"),
             (QStringList{"1", "2"}));
    QCOMPARE(m_db->column("SELECT source_id FROM dp_place_source WHERE place_id = 5 ORDER BY source_id"),
             (QStringList{"s1", "s2"}));
    // The place is linked to the current user, whose id init() set to 0.
    QCOMPARE(m_db->column("SELECT user_id FROM dp_user_place WHERE place_id = 5"), QStringList{"0"});
}

void TstPlaceController::assignKeepsOnePlaceEach()
{
    // W2 has place 0 and W4 has place -1; both count as unassigned and may be taken. W1 and W5
    // belong to place 1 and W3 to the target place 2.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, 'A'), (2, 'B');"
                       "INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'W1', 1), (2, 'W2', 0), (3, 'W3', 2),"
                       " (4, 'W4', -1), (5, 'W5', 1);"
                       "INSERT INTO dp_matrix (id, name, place_id) VALUES (1, 'M1', 0);"));
    PlaceController c;
    c.loadWalls();
    const QVector<Row> rows{{PlaceController::MatrixKind, 1, "M1"}, {PlaceController::WallKind, 1, "W1"},
                            {PlaceController::WallKind, 2, "W2"}, {PlaceController::WallKind, 3, "W3"},
                            {PlaceController::WallKind, 4, "W4"}, {PlaceController::WallKind, 5, "W5"}};
    const PlaceController::AssignOutcome outcome = c.assign(2, rows);
    // A conflict is noted but does not end the loop: W1 raises it, and W2 and W4 further on are
    // still assigned.
    QVERIFY(outcome.conflict);
    QVERIFY(!outcome.unknown);
    QStringList assigned;
    for (const Row &r : outcome.assigned)
        assigned << r.name;
    // W3 is in place 2 already; W1 and W5 stay in place 1.
    QCOMPARE(assigned, (QStringList{"M1", "W2", "W4"}));
    // In id order: W1 keeps 1, W2 goes from 0 to 2, W3 keeps 2, W4 goes from -1 to 2 and W5 keeps
    // 1.
    QCOMPARE(m_db->column("SELECT place_id FROM dp_wall ORDER BY id"), (QStringList{"1", "2", "2", "2", "1"}));
    QCOMPARE(m_db->value("SELECT place_id FROM dp_matrix WHERE id = 1"), QStringLiteral("2"));
    int place = 0;
    // Asked without a second loadWalls(), so assign() has to leave the controller's own answer in
    // step with the table.
    QVERIFY(c.placeOf(PlaceController::WallKind, 4, &place));
    QCOMPARE(place, 2);
}

void TstPlaceController::assignStopsAtUnknownWall()
{
    QVERIFY(m_db->exec("INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'W1', 0), (2, 'W2', 0);"));
    PlaceController c;
    c.loadWalls();
    // A matrix 1 does not exist: the wall 2 after it is never reached.
    const PlaceController::AssignOutcome outcome = c.assign(
        3, {{PlaceController::WallKind, 1, "W1"}, {PlaceController::MatrixKind, 1, "W1"}, {PlaceController::WallKind, 2, "W2"}});
    QVERIFY(outcome.unknown);
    // Wall 1 was assigned before the unknown row was met and stays so; the stop does not undo
    // earlier rows.
    QCOMPARE(outcome.assigned.size(), 1);
    QCOMPARE(m_db->column("SELECT place_id FROM dp_wall ORDER BY id"), (QStringList{"3", "0"}));
}

void TstPlaceController::deletePlaceReleasesItsWalls()
{
    // The place has a source link, a wall and a matrix, one for each table that refers to it here.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, 'A');"
                       "INSERT INTO dp_place_source (place_id, source_id) VALUES (1, 's');"
                       "INSERT INTO dp_wall (id, name, place_id) VALUES (1, 'W1', 1);"
                       "INSERT INTO dp_matrix (id, name, place_id) VALUES (1, 'M1', 1);"));
    PlaceController c;
    c.loadPlaces(0);
    c.loadWalls();
    // The caller passes the walls and matrices to release along with the place id.
    c.deletePlace(1, {{PlaceController::WallKind, 1, "W1"}, {PlaceController::MatrixKind, 1, "M1"}});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place"), QStringLiteral("0"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place_source"), QStringLiteral("0"));
    // The wall and the matrix outlive their place: their rows remain and place_id returns to 0,
    // the unassigned value.
    QCOMPARE(m_db->rows("SELECT id, place_id FROM dp_wall"), (QList<QStringList>{{"1", "0"}}));
    QCOMPARE(m_db->rows("SELECT id, place_id FROM dp_matrix"), (QList<QStringList>{{"1", "0"}}));
    QVERIFY(c.places().isEmpty());
}

void TstPlaceController::deleteWallTellsItsNodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected"); // the addresses told
    // Of the three wall nodes and two audio nodes seeded below, one of each has an empty ip, which
    // leaves three to tell.
    QTest::newRow("wall: nodes with an IP, then audio nodes")
        << int(PlaceController::WallKind) << QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    QTest::newRow("matrix: every output") << int(PlaceController::MatrixKind) << QStringList{"127.0.0.2", "127.0.0.4"};
}

void TstPlaceController::deleteWallTellsItsNodes()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    // The wall and the matrix share id 9, so a delete that ignored the kind would hit the wrong
    // table and show up in the counts at the end.
    QVERIFY(m_db->exec("INSERT INTO dp_wall (id, name) VALUES (9, 'W');"
                       "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('127.0.0.3', 9, 0, 0), ('', 9, 0, 1),"
                       " ('127.0.0.2', 9, 1, 0);"
                       "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('', 9), ('127.0.0.4', 9);"
                       "INSERT INTO dp_wall_window (id, wall_id) VALUES (1, 9);"
                       "INSERT INTO dp_matrix (id, name) VALUES (9, 'M');"
                       "INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (9, '127.0.0.4', 0), (9, '127.0.0.2', 1);"
                       "INSERT INTO dp_matrix_window (id, wall_id, ip) VALUES (1, 9, '127.0.0.4');"));
    std::vector<std::unique_ptr<FakeJsonDevice>> devices;
    QStringList arrivals;
    for (const char *ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        // The devices share one port on different loopback addresses, and they must be listening
        // before deleteWall() sends, as a datagram is not repeated.
        devices.emplace_back(new FakeJsonDevice(QHostAddress(QString::fromLatin1(ip)), 6004));
        FakeJsonDevice *d = devices.back().get();
        QVERIFY(d->start());
        // The lambda copies the raw pointer. It stays valid when the vector grows, because that
        // moves the unique_ptr and not the device.
        connect(d, &FakeJsonDevice::datagramReceived, this, [&arrivals, d] { arrivals << d->ip(); });
    }
    // A spy records from its creation on, so it has to exist before the delete.
    QSignalSpy ended(PollManager::getInstance(), &PollManager::signalEndWallPlan);
    PlaceController c;
    QCOMPARE(c.deleteWall(kind, 9), 0);
    // Checked with no waiting: the polling plan is ended before deleteWall() returns.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first(), (QVariantList{kind, 9}));
    // Datagrams come in through the event loop, hence the wait: three for the wall, two for the
    // matrix. Their order across sockets is not fixed, so the list is sorted before comparing.
    QTRY_COMPARE(arrivals.size(), expected.size());
    // Each device told once (the node without an IP is not).
    arrivals.sort();
    QCOMPARE(arrivals, expected);
    for (const auto &d : devices) {
        for (const FakeJsonDevice::Datagram &g : d->received())
            QCOMPARE(g.data, QByteArray("{\"cmd\":\"deletewall\",\"id\":9}"));
    }
    // The deleted kind loses its row and its windows, while the other kind's row with the same id
    // stays.
    if (kind == PlaceController::WallKind) {
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall"), QStringLiteral("0"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window"), QStringLiteral("0"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix"), QStringLiteral("1"));
    } else {
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix"), QStringLiteral("0"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QStringLiteral("0"));
        QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall"), QStringLiteral("1"));
    }
}

// Sets up a QCoreApplication without a GUI, which is enough for the event loop the sockets need.
QTEST_GUILESS_MAIN(TstPlaceController)
#include "tst_placecontroller.moc"
