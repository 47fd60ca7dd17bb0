/*
 * Checks which scheduled tasks send a reset, to which devices and how often, without waiting for
 * real time. Each test stores tasks, sets m_now and calls checkNow, which returns how many tasks
 * fired. The worker reads the time through a function that returns m_now, so assigning m_now moves
 * its clock. Two fake devices on loopback addresses collect the datagrams, and resetCounts turns
 * them into totals per device. The tests also read back the stamp of the last firing from
 * dp_power, since it and the datagrams can differ.
 */
#include <QtTest>

#include <QUdpSocket>

#include "db/uidata.h"
#include "deviceconfig/powerplanworker.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Used both for the fake devices and for the markers, which must arrive at the same sockets as the
// commands.
const quint16 kPort = 6004;
const QByteArray kReset = R"({"cmd":"reset"})";
const QByteArray kMarker = "marker";

// 2024-05-07 is a Tuesday.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

// One object serves all the tests, so what init and cleanup do not reset carries over from one
// test to the next.
class TstPowerPlanWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firesOnceInItsMinuteAndAgainNextWeek();
    void tasksThatAreNotDue_data();
    void tasksThatAreNotDue();
    void twoDueTasksFireInOneCheck();
    void emptyDeviceListIsStillStamped();
    void entriesThatAreNoAddressesAreSkipped();
    void refusedStampDoesNotFireTwice();
    void enabledDuringItsMinuteFiresAtTheNextCheck();
    void monthlyTaskFiresOnItsWeekdaysEveryMonth();
    void noDatabaseSendsNothing();

private:
    void addTask(int id, const QString &week, const QString &time, int status, const QString &ip, int mode = 0,
                 const QString &months = QString());
    QString stampOf(int id);
    // Every reset each device has received so far: a marker sent after the
    // checks arrives behind whatever they sent. Any other datagram adds 1000.
    QList<int> resetCounts();

    // The database, the devices and the worker are renewed for each test and each data row.
    TestDatabase *m_db = nullptr;
    QList<FakeJsonDevice *> m_devices;
    // The worker's clock. Set it before checkNow.
    QDateTime m_now;
    PowerPlanWorker *m_worker = nullptr;
    // Runs on through all the tests and is not reset, so no two markers carry the same number.
    int m_markers = 0;
};

void TstPowerPlanWorker::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPowerPlanWorker::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    UIData::getInstance()->m_vlanMode = 0;
    for (const char *ip : {"127.0.0.2", "127.0.0.3"}) {
        auto *d = new FakeJsonDevice(QHostAddress(QString::fromLatin1(ip)), kPort, this);
        QVERIFY(d->start());
        m_devices << d;
    }
    // The lambda captures this and reads m_now at each call, so a later assignment takes effect
    // without rebuilding the worker.
    m_worker = new PowerPlanWorker([this] { return m_now; });
}

// The worker goes first, before the devices and the database it works with. The list is cleared
// because init appends to it, and the deleted devices would otherwise stay in front of the new
// ones.
void TstPowerPlanWorker::cleanup()
{
    delete m_worker;
    qDeleteAll(m_devices);
    m_devices.clear();
    delete m_db;
}

void TstPowerPlanWorker::addTask(int id, const QString &week, const QString &time, int status, const QString &ip,
                                 int mode, const QString &months)
{
    QVERIFY(m_db->exec("INSERT INTO dp_power (id, name, ip, mouth, week, time, mode, status) "
                       "VALUES (?1, 'task', ?2, ?3, ?4, ?5, ?6, ?7)",
                       {id, ip, months, week, time, mode, status}));
}

QString TstPowerPlanWorker::stampOf(int id)
{
    return m_db->value("SELECT excute_data_time FROM dp_power WHERE id = ?1", {id});
}

// The counts add up from the start of the test, so a second call in the same test includes what
// the first one saw.
QList<int> TstPowerPlanWorker::resetCounts()
{
    QUdpSocket socket;
    // A fresh number for each call, so the wait below cannot be met by the marker of an earlier
    // call.
    const QByteArray marker = kMarker + QByteArray::number(++m_markers);
    QList<int> counts;
    for (FakeJsonDevice *d : qAsConst(m_devices)) {
        socket.writeDatagram(marker, d->address(), kPort);
        // QTRY_VERIFY leaves the enclosing function with a bare return when it fails, which does
        // not compile in a function that returns a list. The lambda returns nothing and takes that
        // return.
        [&] { QTRY_VERIFY(!d->texts().isEmpty() && d->texts().last() == marker); }();
        int others = 0;
        for (const QByteArray &text : d->texts()) {
            if (text != kReset && !text.startsWith(kMarker))
                ++others;
        }
        // One reset and one unexpected datagram give 1001, which no test expects, so stray traffic
        // fails the comparison.
        counts << d->texts().count(kReset) + 1000 * others;
    }
    return counts;
}

// The first check in the minute fires. Those at 08:05:05 and 08:05:59 find the task already fired,
// and 08:06:00 is past its minute. The later Thursday and Tuesday firings bring each device to 3.
void TstPowerPlanWorker::firesOnceInItsMinuteAndAgainNextWeek()
{
    addTask(1, ",2,4", "8:5", 1, "127.0.0.2,127.0.0.3");
    m_now = at("2024-05-07 08:05:03");
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(stampOf(1), QString("2024-05-07 08:05:03"));
    for (const char *later : {"2024-05-07 08:05:05", "2024-05-07 08:05:59", "2024-05-07 08:06:00"}) {
        m_now = at(later);
        QCOMPARE(m_worker->checkNow(), 0);
    }
    QCOMPARE(resetCounts(), (QList<int> {1, 1}));
    QCOMPARE(m_devices[0]->received().first().data, kReset);
    QCOMPARE(stampOf(1), QString("2024-05-07 08:05:03"));

    m_now = at("2024-05-09 08:05:00"); // Thursday
    QCOMPARE(m_worker->checkNow(), 1);
    m_now = at("2024-05-14 08:05:01"); // Tuesday a week later
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(stampOf(1), QString("2024-05-14 08:05:01"));
    QCOMPARE(resetCounts(), (QList<int> {3, 3}));
}

// The clock stands at Tuesday 08:05:03, when ",2", "8:5" and status 1 would be due. Each row
// changes one of these.
void TstPowerPlanWorker::tasksThatAreNotDue_data()
{
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("status");
    QTest::newRow("disabled") << ",2" << "8:5" << 0;
    QTest::newRow("status 2") << ",2" << "8:5" << 2;
    QTest::newRow("time with leading zeros") << ",2" << "08:05" << 1;
    QTest::newRow("another weekday") << "1,3" << "8:5" << 1;
}

void TstPowerPlanWorker::tasksThatAreNotDue()
{
    QFETCH(QString, week);
    QFETCH(QString, time);
    QFETCH(int, status);
    addTask(1, week, time, status, "127.0.0.2");
    m_now = at("2024-05-07 08:05:03");
    QCOMPARE(m_worker->checkNow(), 0);
    // A task that did not fire must not be stamped either.
    QCOMPARE(stampOf(1), QString());
    QCOMPARE(resetCounts(), (QList<int> {0, 0}));
}

void TstPowerPlanWorker::twoDueTasksFireInOneCheck()
{
    addTask(1, "2", "10:15", 1, "127.0.0.3");
    addTask(2, "2", "10:15", 1, "127.0.0.2,,127.0.0.3");
    addTask(3, "2", "10:16", 1, "127.0.0.2");
    m_now = at("2024-05-07 10:15:03");
    QCOMPARE(m_worker->checkNow(), 2);
    QCOMPARE(stampOf(1), QString("2024-05-07 10:15:03"));
    QCOMPARE(stampOf(2), QString("2024-05-07 10:15:03"));
    QCOMPARE(stampOf(3), QString());
    QCOMPARE(resetCounts(), (QList<int> {1, 2}));
}

void TstPowerPlanWorker::emptyDeviceListIsStillStamped()
{
    addTask(1, "2", "8:5", 1, "");
    addTask(2, "2", "8:5", 1, "not-an-address, 127.0.0.2,127.000.0.3,127.0.0.3");
    m_now = at("2024-05-07 08:05:03");
    // checkNow counts due tasks, not datagrams: task 1 has no device at all and still counts and
    // is stamped.
    QCOMPARE(m_worker->checkNow(), 2);
    QCOMPARE(stampOf(1), QString("2024-05-07 08:05:03"));
    // Stored items are taken as they stand: " 127.0.0.2" and "127.000.0.3"
    // are no address texts.
    QCOMPARE(resetCounts(), (QList<int> {0, 1}));
}

void TstPowerPlanWorker::entriesThatAreNoAddressesAreSkipped()
{
    // A list stored before the form checked it: the addresses still get the
    // reset, each other entry one log line.
    addTask(4, ",2", "8:5", 1, "127.0.0.2,host-a,,127.0.0.3, 127.0.0.2");
    m_now = at("2024-05-07 08:05:03");
    // Created before the check so that it catches the warnings the check writes.
    LogCapture log;
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(resetCounts(), (QList<int> {1, 1}));
    const QStringList skipped = log.warnings().filter(QStringLiteral("not an IPv4 address"));
    QCOMPARE(skipped.size(), 3);
    QVERIFY(skipped.at(0).contains(QStringLiteral("task 4 skips \"host-a\"")));
    QVERIFY(skipped.at(1).contains(QStringLiteral("skips \"\"")));
    QVERIFY(skipped.at(2).contains(QStringLiteral("skips \" 127.0.0.2\"")));
    QCOMPARE(stampOf(4), QString("2024-05-07 08:05:03"));
}

// The trigger refuses the stamp, so the database goes on saying that the task has not fired. What
// holds back the later checks in that minute must then be kept by the worker itself.
void TstPowerPlanWorker::refusedStampDoesNotFireTwice()
{
    addTask(1, "2", "8:5", 1, "127.0.0.2,127.0.0.3");
    QVERIFY(m_db->exec("CREATE TRIGGER refuse_stamp BEFORE UPDATE OF excute_data_time ON dp_power "
                       "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"));
    LogCapture log;
    m_now = at("2024-05-07 08:05:03");
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(stampOf(1), QString());
    QVERIFY(!log.warnings().filter("task 1").isEmpty());
    for (const char *later : {"2024-05-07 08:05:05", "2024-05-07 08:05:07", "2024-05-07 08:05:59"}) {
        m_now = at(later);
        QCOMPARE(m_worker->checkNow(), 0);
    }
    QCOMPARE(resetCounts(), (QList<int> {1, 1}));
    // A week later the same task fires again, so what the worker remembers covers that one minute
    // and not the task for good.
    m_now = at("2024-05-14 08:05:03");
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(resetCounts(), (QList<int> {2, 2}));
}

// The check at 08:05:01 finds the task disabled and must not mark the minute as done. The change
// of status is then picked up by the next check.
void TstPowerPlanWorker::enabledDuringItsMinuteFiresAtTheNextCheck()
{
    addTask(1, "2", "8:5", 0, "127.0.0.2");
    m_now = at("2024-05-07 08:05:01");
    QCOMPARE(m_worker->checkNow(), 0);
    QVERIFY(m_db->exec("UPDATE dp_power SET status = 1 WHERE id = 1"));
    m_now = at("2024-05-07 08:05:03");
    QCOMPARE(m_worker->checkNow(), 1);
    QCOMPARE(resetCounts(), (QList<int> {1, 0}));
}

// The task has mode 1 and the month list ",3", and it fires in May all the same: neither holds it
// back on its weekday.
void TstPowerPlanWorker::monthlyTaskFiresOnItsWeekdaysEveryMonth()
{
    addTask(1, "2", "8:5", 1, "127.0.0.2", 1, ",3");
    m_now = at("2024-05-07 08:05:03"); // May, not March
    QCOMPARE(m_worker->checkNow(), 1);
}

void TstPowerPlanWorker::noDatabaseSendsNothing()
{
    // The worker from init is kept while the database is replaced under it, so it has to cope with
    // the missing files at the check itself.
    delete m_db;
    m_db = new TestDatabase(TestDatabase::Files::None);
    m_now = at("2024-05-07 08:05:03");
    QCOMPARE(m_worker->checkNow(), 0);
    QCOMPARE(resetCounts(), (QList<int> {0, 0}));
}

// A QCoreApplication is enough: the sockets need an event loop but no widgets are used.
QTEST_GUILESS_MAIN(TstPowerPlanWorker)
#include "tst_powerplanworker.moc"
