/*
 * Times the online cycle and the encoder cycle of DevsMantain against a thousand fake devices
 * each. The setup writes one database row per device and starts two farms that answer requests to
 * those devices' addresses with prepared replies. The test loads both lists, then three times
 * resumes both cycles, runs the event loop on its own thread until each has signalled its end, and
 * pauses them. Device states, database rows and datagram counts must then show that no device was
 * missed or asked twice. Rows and reply handlers match only because both are built from the same
 * address helpers.
 */
#include <QtTest>

#include <QElapsedTimer>

#include "net/devsmantain.h"
#include "net/devsmantainjsonproc.h"
#include "net/devsmantainproc.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakedevicefarm.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
constexpr int kDevices = 1000;

// 127.0.1.1 ... : output devices; 127.1.1.1 ... : encoders.
QString outputIp(int i)
{
    // The last part runs from 1 to 250, so it is not 0 or 255 for any index: index 249 ends in
    // 1.250, index 250 in 2.1 and index 999 in 4.250.
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

QString encoderIp(int i)
{
    // Same split as outputIp(); the different second part keeps the two groups of addresses apart.
    return QStringLiteral("127.1.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

int onlineCount(const QVector<DevNetState> &states)
{
    int n = 0;
    for (const DevNetState &s : states)
        n += s.online;
    return n;
}
} // namespace

// One polling cycle over 1000 output devices and 1000 encoders, both cycles
// at once as the control client runs them: how long a cycle takes against
// its period (15 s, 5 s) and how many devices it missed.
class BenchDevsMantain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cycles();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeDeviceFarm> m_outputs;
    std::unique_ptr<FakeDeviceFarm> m_encoders;
};

void BenchDevsMantain::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    QList<QVariantList> outputs;
    QList<QVariantList> encoders;
    for (int i = 0; i < kDevices; ++i) {
        const int n = i + 1;
        outputs << QVariantList{n, outputIp(i), QStringLiteral("out %1").arg(n)};
        encoders << QVariantList{QStringLiteral("src%1").arg(n), n, QStringLiteral("enc %1").arg(n), encoderIp(i)};
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_output_id (id, ip, name) VALUES (?1, ?2, ?3)", outputs));
    // The rows start at 1280 x 720 with 25 fps, unlike the 1920 x 1080 with 30 fps that the farm
    // answers, so the cycle has to write the answer for a row to be counted. ?2 fills both dev_id
    // and sort.
    QVERIFY(m_db->execEach("INSERT INTO dp_source (id, dev_id, name, type, ip, width, height, sub_width, sub_height, "
                           "fps, sort) VALUES (?1, ?2, ?3, 1, ?4, 1280, 720, 640, 360, 25, ?2)",
                           encoders));

    m_outputs.reset(new FakeDeviceFarm(7000));
    m_encoders.reset(new FakeDeviceFarm(6004));
    QString error;
    QVERIFY2(m_outputs->start(&error), qPrintable(error));
    QVERIFY2(m_encoders->start(&error), qPrintable(error));
    m_outputs->setRecording(false);
    m_encoders->setRecording(false);
    const QByteArray online = FakeDevice::encodeOnlineReply();
    const QByteArray attr = R"({"code":0,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30},)"
                            R"({"id":1,"width":640,"height":360,"fps":30}]})";
    for (int i = 0; i < kDevices; ++i) {
        // The reply is captured by value because the handler is called long after this function
        // has returned.
        m_outputs->setHandler(QHostAddress(outputIp(i)), [online](const FakeDeviceFarm::Datagram &) {
            return QList<QByteArray>{online};
        });
        m_encoders->setHandler(QHostAddress(encoderIp(i)), [attr](const FakeDeviceFarm::Datagram &) {
            return QList<QByteArray>{attr};
        });
    }
}

void BenchDevsMantain::cycles()
{
    DevsMantainProc binary;
    DevsMantainJsonProc json;
    DevsMantain mantain(&binary, &json);
    // One cycle per resume: the next would start only after the period.
    mantain.setIntervals(600000, 600000);
    mantain.loadOutputList();
    mantain.loadEncoderList(0);
    QSignalSpy states(&mantain, &DevsMantain::updateDevsState);
    QSignalSpy attrs(&mantain, &DevsMantain::sourceAttrFinish);

    for (int round = 0; round < 3; ++round) {
        m_outputs->clearReceived();
        m_encoders->clearReceived();
        // The spies keep the signals of all rounds, so the end of this round's cycle shows as
        // growth over these counts.
        const int statesBefore = states.size();
        const int attrsBefore = attrs.size();
        QElapsedTimer timer;
        timer.start();
        mantain.resumeOnlineCheck();
        mantain.resumeEncoderCheck();
        qint64 lastOnline = -1, onlineDone = -1, encoderDone = -1;
        bool started = false;
        // -1 stands for "not seen yet". The 60 s limit ends the wait if a cycle does not finish,
        // and the check after the loop then fails.
        while ((onlineDone < 0 || encoderDone < 0) && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            // A cycle starts with every device offline.
            started = started || mantain.isOnlineCycleRunning();
            // Without started, the states left online by the round before would pass at once for
            // this round's last answer.
            if (started && lastOnline < 0 && onlineCount(mantain.outputStates()) == kDevices)
                lastOnline = timer.elapsed();
            if (onlineDone < 0 && states.size() > statesBefore)
                onlineDone = timer.elapsed();
            if (encoderDone < 0 && attrs.size() > attrsBefore)
                encoderDone = timer.elapsed();
        }
        // Paused before the checks, so that the next round's resume begins a new cycle.
        mantain.pauseOnlineCheck();
        mantain.pauseEncoderCheck();
        QVERIFY2(onlineDone >= 0 && encoderDone >= 0, "a cycle did not end");

        const int online = onlineCount(mantain.outputStates());
        const int updated =
            m_db->value("SELECT count(*) FROM dp_source WHERE width = 1920 AND height = 1080 AND fps = 30").toInt();
        qInfo("round %d: online cycle %lld ms (every answer in after %lld ms), %d of %d online, %d reported as "
              "changed; encoder cycle %lld ms, %d of %d rows hold the answered sizes; %d + %d datagrams sent",
              round, onlineDone, lastOnline, online, kDevices, states.last().at(0).value<QVector<DevNetState>>().size(),
              encoderDone, updated, kDevices, m_outputs->count(), m_encoders->count());
        QCOMPARE(online, kDevices);
        QCOMPARE(updated, kDevices);
        // Exactly one datagram per device: a repeated question would fail this as surely as a
        // skipped device.
        QCOMPARE(m_outputs->count(), kDevices);
        QCOMPARE(m_encoders->count(), kDevices);
        // A cycle ends 2 s after the last answer; it must fit its period
        // with room to spare.
        QVERIFY(onlineDone < DevsMantain::kOnlineIntervalMs / 3);
        // With periods of 15 s and 5 s, both limits come to 5 s.
        QVERIFY(encoderDone < DevsMantain::kEncoderIntervalMs);
    }
}

QTEST_GUILESS_MAIN(BenchDevsMantain)
#include "bench_devsmantain.moc"
