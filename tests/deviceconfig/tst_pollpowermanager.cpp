#include <QtTest>

#include <QElapsedTimer>
#include <QMutex>
#include <QUdpSocket>

#include "db/uidata.h"
#include "deviceconfig/pollpowermanager.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// The clock the checker's thread reads, set from the test's thread.
class SharedClock
{
public:
    QDateTime now() const
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void set(const QDateTime &now)
    {
        QMutexLocker lock(&m_mutex);
        m_now = now;
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};
} // namespace

// The singleton as the start-up runs it: its own thread, its timer and socket
// there, stopped by quit() at exit. One run per process, so one test.
class TstPollPowerManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void runsChecksOnItsThreadAndQuitsPromptly();
};

void TstPollPowerManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPollPowerManager::runsChecksOnItsThreadAndQuitsPromptly()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UIData::getInstance()->m_vlanMode = 0;
    QVERIFY(db.exec("INSERT INTO dp_power (id, name, ip, mouth, week, time, status) "
                    "VALUES (1, 'nightly', '127.0.0.2', '', ',2,4', '8:5', 1)"));
    FakeJsonDevice device(QHostAddress("127.0.0.2"), 6004);
    QVERIFY(device.start());

    SharedClock clock;
    clock.set(QDateTime(QDate(2024, 5, 7), QTime(8, 5, 3))); // a Tuesday
    LogCapture log;
    PollPowerManager *checker = PollPowerManager::getInstance();
    QCOMPARE(PollPowerManager::getInstance(), checker);
    checker->setClock([&clock] { return clock.now(); });
    checker->setCheckInterval(20);
    int checks = 0;
    int fired = 0;
    const QMetaObject::Connection counting = connect(checker, &PollPowerManager::signalCheckDone, this, [&](int n) {
        ++checks;
        fired += n;
    });
    checker->startWork();
    checker->startWork(); // later calls do nothing
    QVERIFY(checker->isRunning());

    QTRY_VERIFY(checks >= 10);
    QCOMPARE(fired, 1);
    QTRY_COMPARE(device.count(), 1);
    QCOMPARE(device.texts().first(), QByteArray(R"({"cmd":"reset"})"));
    QCOMPARE(db.value("SELECT excute_data_time FROM dp_power WHERE id = 1"), QString("2024-05-07 08:05:03"));

    // A week later the same task fires again.
    clock.set(QDateTime(QDate(2024, 5, 14), QTime(8, 5, 1)));
    QTRY_COMPARE(fired, 2);
    QTRY_COMPARE(device.count(), 2);

    QElapsedTimer stopping;
    stopping.start();
    checker->quit();
    QVERIFY(checker->wait(3000));
    QVERIFY2(stopping.elapsed() < 3000, qPrintable(QString::number(stopping.elapsed())));
    QVERIFY(checker->isFinished());
    disconnect(counting);
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join('\n')));
}

QTEST_GUILESS_MAIN(TstPollPowerManager)
#include "tst_pollpowermanager.moc"
