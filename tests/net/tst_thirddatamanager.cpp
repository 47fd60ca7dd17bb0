#include <QtTest>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "net/myudpserverworker.h"
#include "net/thirddatamanager.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
const quint16 kPort = 6104;
const QByteArray kError = "{\"cmd\": 1, \"msg\": \"error msg\"}";

struct Emitted
{
    QString signal;
    QJsonObject object;
    int wallType = 0;
    int wallId = 0;
    QString text;
};

QByteArray pageChange(const QString &page)
{
    return QJsonDocument(QJsonObject{{"cmd", "page_change"}, {"page", page}}).toJson(QJsonDocument::Compact);
}
} // namespace

// Records what the manager emits; `recorded` lets a test wait for it.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(ThirdDataManager *m)
    {
        connect(m, &ThirdDataManager::signalThirdCallSceneProcess, this,
                [this](QJsonObject &o, int wallType, int wallId, QString text) {
                    add({"callscene", o, wallType, wallId, text});
                });
        connect(m, &ThirdDataManager::signalThirdSetWidgetProcess, this,
                [this](QJsonObject &o) { add({"setwidget", o, 0, 0, QString()}); });
        connect(m, &ThirdDataManager::signalThirdChangeVideoProcess, this,
                [this](QJsonObject &o) { add({"video", o, 0, 0, QString()}); });
        connect(m, &ThirdDataManager::signalThirdChangePageProcess, this,
                [this](QJsonObject &o) { add({"page", o, 0, 0, QString()}); });
    }

    // Waits until the page_change marker `page` has been emitted; true when
    // it came. Everything sent before it has been handled by then.
    bool waitForMarker(const QString &page)
    {
        QSignalSpy spy(this, &Recorder::recorded);
        for (;;) {
            if (!list.isEmpty() && list.last().signal == "page" && list.last().object.value("page") == page)
                return true;
            if (!spy.wait(5000))
                return false;
        }
    }

    QList<Emitted> list;

signals:
    void recorded();

private:
    void add(const Emitted &e)
    {
        list.append(e);
        emit recorded();
    }
};

class TstThirdDataManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsReachTheirSignals_data();
    void commandsReachTheirSignals();
    void refusedDatagramsGetTheErrorText_data();
    void refusedDatagramsGetTheErrorText();
    void largestDatagram();
    void storedValues_data();
    void storedValues();
    void floodIsAnsweredAtABoundedRate();

private:
    // Sends `datagram` and then a marker; returns what was emitted before the marker.
    QList<Emitted> sendAndCollect(const QByteArray &datagram);

    TestWorkDir m_dir;
    QUdpSocket m_client;
    int m_marker = 0;
};

void TstThirdDataManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_dir.isValid());
    QVERIFY(m_client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ThirdDataManager *m = ThirdDataManager::getInstance();
    QCOMPARE(GlobalData::getInstance()->getMidCtrlFilePath(), m_dir.filePath("home/Documents/Trivane/mid_ctrl.json"));
    m->startUdpServer();
    m->startUdpServer(); // a second call keeps the running server
    Recorder r(m);
    QSignalSpy spy(&r, &Recorder::recorded);
    for (int i = 0; i < 100 && r.list.isEmpty(); ++i) {
        m_client.writeDatagram(pageChange("ping"), QHostAddress::LocalHost, kPort);
        spy.wait(50);
    }
    QVERIFY(!r.list.isEmpty());
    m_client.writeDatagram(pageChange("listening"), QHostAddress::LocalHost, kPort);
    QVERIFY(r.waitForMarker("listening"));
}

QList<Emitted> TstThirdDataManager::sendAndCollect(const QByteArray &datagram)
{
    Recorder r(ThirdDataManager::getInstance());
    const QString marker = QStringLiteral("marker %1").arg(++m_marker);
    m_client.writeDatagram(datagram, QHostAddress::LocalHost, kPort);
    m_client.writeDatagram(pageChange(marker), QHostAddress::LocalHost, kPort);
    if (!r.waitForMarker(marker))
        return {{"no marker", {}, 0, 0, {}}};
    r.list.removeLast();
    return r.list;
}

void TstThirdDataManager::commandsReachTheirSignals_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("signal"); // empty: nothing emitted
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");

    QTest::newRow("callscene") << QByteArray(R"({"cmd":"callscene","wallid":3,"walltype":1,"id":5})")
                               << "callscene" << 1 << 3;
    QTest::newRow("callscene without id") << QByteArray(R"({"cmd":"callscene","wallid":3,"walltype":1})") << ""
                                          << 0 << 0;
    QTest::newRow("ele_hide") << QByteArray(R"({"cmd":"ele_hide","name":"b1","page":"主页"})") << "setwidget" << 0
                              << 0;
    QTest::newRow("text_clear") << QByteArray(R"({"cmd":"text_clear","name":"t","page":"p"})") << "setwidget" << 0
                                << 0;
    QTest::newRow("ele_show without page") << QByteArray(R"({"cmd":"ele_show","name":"b1"})") << "" << 0 << 0;
    QTest::newRow("video_change_source")
        << QByteArray(R"({"cmd":"video_change_source","name":"v","page":"p","url":"rtsp://10.0.0.2/a"})") << "video"
        << 0 << 0;
    QTest::newRow("page_change") << QByteArray(R"({"cmd":"page_change","page":"p2"})") << "page" << 0 << 0;
    QTest::newRow("unknown cmd") << QByteArray(R"({"cmd":"reboot"})") << "" << 0 << 0;
    QTest::newRow("object, zero byte, junk")
        << QByteArray(R"({"cmd":"callscene","wallid":7,"walltype":2,"id":1})") + QByteArray("\0junk{", 6)
        << "callscene" << 2 << 7;
    QTest::newRow("broken JSON") << QByteArray(R"({"cmd":"page_change","page":)") << "" << 0 << 0;
}

void TstThirdDataManager::commandsReachTheirSignals()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, signal);
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    const QList<Emitted> got = sendAndCollect(datagram);
    QVERIFY(!m_client.hasPendingDatagrams()); // objects are never answered
    if (signal.isEmpty()) {
        QCOMPARE(got.size(), 0);
        return;
    }
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].signal, signal);
    QCOMPARE(got[0].wallType, wallType);
    QCOMPARE(got[0].wallId, wallId);
    QVERIFY(got[0].text.isEmpty());
    const int zero = datagram.indexOf('\0');
    QCOMPARE(got[0].object, QJsonDocument::fromJson(zero < 0 ? datagram : datagram.left(zero)).object());
}

void TstThirdDataManager::refusedDatagramsGetTheErrorText_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("hello") << QByteArray("hello");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("object after a blank") << QByteArray(R"( {"cmd":"page_change","page":"p"})");
    // Commands whose keys have the wrong type go no further than the answer.
    QTest::newRow("name null") << QByteArray(R"({"cmd":"ele_show","name":null,"page":"p"})");
    QTest::newRow("page an array") << QByteArray(R"({"cmd":"text_set","name":"t","page":[1,2]})");
    QTest::newRow("page a number") << QByteArray(R"({"cmd":"page_change","page":7})");
    QTest::newRow("wall id a text") << QByteArray(R"({"cmd":"callscene","wallid":"3","walltype":1,"id":1})");
}

void TstThirdDataManager::refusedDatagramsGetTheErrorText()
{
    QFETCH(QByteArray, datagram);
    const QList<Emitted> got = sendAndCollect(datagram);
    QCOMPARE(got.size(), 0);
    QVERIFY(m_client.waitForReadyRead(5000) || m_client.hasPendingDatagrams());
    const QNetworkDatagram reply = m_client.receiveDatagram();
    QCOMPARE(reply.data(), kError);
    QCOMPARE(reply.data().size(), 30);
    QCOMPARE(reply.senderPort(), int(kPort));
    QVERIFY(!m_client.hasPendingDatagrams());
}

void TstThirdDataManager::largestDatagram()
{
    QByteArray valid = R"({"cmd":"callscene","wallid":4,"walltype":1,)";
    const QByteArray tail = R"("id":9})";
    valid += QByteArray(65507 - valid.size() - tail.size(), ' ') + tail;
    QCOMPARE(valid.size(), 65507);
    const QList<Emitted> got = sendAndCollect(valid);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].wallId, 4);
    QCOMPARE(got[0].object.value("id").toInt(), 9);
}

void TstThirdDataManager::storedValues_data()
{
    QTest::addColumn<QByteArray>("file"); // "-" : no file
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("logsParserError");
    QTest::newRow("number and digit string") << QByteArray(R"({"a":5,"b":"7"})") << 5 << 0 << false;
    QTest::newRow("fraction and bool") << QByteArray(R"({"a":2.5,"b":true})") << 0 << 0 << false;
    QTest::newRow("negative number, Chinese key")
        << QByteArray(R"({"a":-3,"b":1,"名称":"x"})") << -3 << 1 << false;
    QTest::newRow("invalid JSON") << QByteArray(R"({"a":5,)") << 0 << 0 << true;
    QTest::newRow("array") << QByteArray(R"([{"a":5}])") << 0 << 0 << false;
    QTest::newRow("no file") << QByteArray("-") << 0 << 0 << false;
}

void TstThirdDataManager::storedValues()
{
    QFETCH(QByteArray, file);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, logsParserError);
    const QString rel = QStringLiteral("home/Documents/Trivane/mid_ctrl.json");
    ThirdDataManager *m = ThirdDataManager::getInstance();
    // Start from values that must disappear.
    QVERIFY(m_dir.writeFile(rel, R"({"a":99,"b":99})"));
    m->loadFile();
    QCOMPARE(m->getIntValue("a"), 99);

    if (file == "-")
        QVERIFY(QFile::remove(m_dir.filePath(rel)));
    else
        QVERIFY(m_dir.writeFile(rel, file));
    if (logsParserError) {
        QJsonParseError error;
        QJsonDocument::fromJson(file, &error);
        QTest::ignoreMessage(QtWarningMsg, qPrintable("mid_ctrl file: " + error.errorString()));
    }
    m->loadFile();
    QCOMPARE(m->getIntValue("a"), a);
    QCOMPARE(m->getIntValue("b"), b);
    QCOMPARE(m->getIntValue("missing"), 0);
    // Nothing marks the values changed, so saving writes nothing.
    m->slotSaveFile();
    if (file != "-")
        QCOMPARE(m_dir.readFile(rel), file);
    else
        QVERIFY(!QFile::exists(m_dir.filePath(rel)));
}

void TstThirdDataManager::floodIsAnsweredAtABoundedRate()
{
    // 10 000 malformed datagrams from one sender, with a marker after every
    // 50 (the kernel keeps that many for the server) and a real command in
    // the middle of the flood.
    QUdpSocket flooder;
    QVERIFY(flooder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    Recorder r(ThirdDataManager::getInstance());
    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    const int total = 10000;
    const int chunk = 50;
    for (int sent = 0; sent < total;) {
        for (int i = 0; i < chunk; ++i, ++sent) {
            flooder.writeDatagram("garbage " + QByteArray::number(sent), QHostAddress::LocalHost, kPort);
            if (sent == total / 2)
                m_client.writeDatagram(R"({"cmd":"callscene","wallid":11,"walltype":1,"id":2})",
                                       QHostAddress::LocalHost, kPort);
        }
        const QString marker = QStringLiteral("flood %1").arg(sent);
        m_client.writeDatagram(pageChange(marker), QHostAddress::LocalHost, kPort);
        QVERIFY2(r.waitForMarker(marker), qPrintable(marker));
    }
    const qint64 elapsedMs = clock.elapsed();

    int scenes = 0;
    for (const Emitted &e : r.list)
        scenes += e.signal == "callscene" && e.wallId == 11 ? 1 : 0;
    QCOMPARE(scenes, 1);

    int replies = 0;
    while (flooder.hasPendingDatagrams()) {
        QCOMPARE(flooder.receiveDatagram().data(), kError);
        ++replies;
    }
    const int bound = MyUDPServerWorker::kErrorReplyBurst
        + int(MyUDPServerWorker::kErrorRepliesPerSecond * (elapsedMs + 999) / 1000);
    qInfo("%d error answers to %d malformed datagrams in %lld ms (bound %d)", replies, total, elapsedMs, bound);
    QVERIFY(replies >= 1);
    QVERIFY2(replies <= bound, qPrintable(QString::number(replies)));

    // Each command is logged, but only as fast as the log may grow; the rest is counted.
    // The earlier cases may have spent the burst already, so the flood itself
    // may log nothing; logging must come back once the limit has refilled.
    const int logged = log.starting("onThirdPartyServerData: {").size();
    const int logBound = 20 + int(10 * (elapsedMs + 999) / 1000);
    QVERIFY2(logged <= logBound, qPrintable(QString::number(logged)));
    QVERIFY(r.list.size() > logged);
    QElapsedTimer refill;
    refill.start();
    bool loggedAgain = false;
    for (int probe = 1; !loggedAgain && refill.elapsed() < 3000; ++probe) {
        const QString marker = QStringLiteral("after flood %1").arg(probe);
        m_client.writeDatagram(pageChange(marker), QHostAddress::LocalHost, kPort);
        QVERIFY(r.waitForMarker(marker));
        loggedAgain = !log.starting("onThirdPartyServerData: " + QString::fromUtf8(pageChange(marker))).isEmpty();
        if (!loggedAgain)
            QTest::qWait(50);
    }
    QVERIFY(loggedAgain);
}

QTEST_GUILESS_MAIN(TstThirdDataManager)
#include "tst_thirddatamanager.moc"
