#include <QtTest>

#include <QDateTime>
#include <QLoggingCategory>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "app/draglistwidget.h"
#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "db/walltable.h"
#include "net/devicemessagecodec.h"
#include "net/searchthreadbase.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakedevicefarm.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "wallnodes/bindnodedlg.h"
#include "wallnodes/nodebindingdlg.h"

// One online refresh of a binding dialog listing 500 nodes that all answer
// from a fake device farm: the list marked offline, a search request to each
// node, and every reply read, parsed and turning its node green. Against a
// baseline in the same run: one bare socket sending the same 500 requests and
// parsing the same 500 replies.
class BenchNodeBindingDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refresh();

private:
    qint64 dialogRefresh();
    qint64 bareRefresh();
    int greenItems() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<FakeDeviceFarm> m_farm;
    std::unique_ptr<BindNodeDlg> m_dlg;
    std::shared_ptr<std::atomic<bool>> m_answering = std::make_shared<std::atomic<bool>>(true);
    QStringList m_ips;
};

namespace {
constexpr int kNodes = 500;
constexpr int kModel = 53;
constexpr int kRounds = 15;

QString nodeIp(int index)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + index / 200).arg(1 + index % 200);
}
} // namespace

void BenchNodeBindingDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    UIData::getInstance()->m_vlanMode = 0;
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();

    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof wall);
    wall.id = 1;
    wall.rows = 1;
    wall.cols = 2;
    wall.ledw = 3840;
    wall.ledh = 1080;
    QCOMPARE(SQLiteDB::WallTable().insertOne(&wall), 0);

    m_farm.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QString why;
    QVERIFY2(m_farm->start(&why), qPrintable(why));
    m_farm->setRecording(false);
    QList<QVariantList> outputs;
    for (int i = 0; i < kNodes; ++i) {
        m_ips << nodeIp(i);
        outputs << QVariantList{i + 1, m_ips.last(), kModel};
        SearchNode node;
        const QByteArray ip = m_ips.last().toLatin1();
        qstrncpy(node.ip, ip.constData(), sizeof node.ip);
        node.devModel = kModel;
        const QByteArray reply = FakeDevice::encodeSearchReply(node, true);
        const auto answering = m_answering;
        m_farm->setHandler(QHostAddress(m_ips.last()), [reply, answering](const FakeDeviceFarm::Datagram &) {
            return *answering ? QList<QByteArray>{reply} : QList<QByteArray>();
        });
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_output_id (id, ip, dev_model) VALUES (?1, ?2, ?3)", outputs));

    m_dlg.reset(new BindNodeDlg);
    m_dlg->setRefreshInterval(24 * 3600 * 1000);
    m_dlg->loadWall(1, kModel);
    m_dlg->initGrid(1, 2, 1920, 1080);
    QCOMPARE(m_dlg->findChild<DragListWidget *>("listWidget")->count(), kNodes);
    QTRY_COMPARE_WITH_TIMEOUT(greenItems(), kNodes, 30000);
}

void BenchNodeBindingDlg::cleanupTestCase()
{
    m_dlg.reset();
    m_farm.reset();
    m_notifier.reset();
    m_db.reset();
}

int BenchNodeBindingDlg::greenItems() const
{
    const DragListWidget *list = m_dlg->findChild<DragListWidget *>("listWidget");
    int green = 0;
    for (int i = 0; i < list->count(); ++i)
        green += list->item(i)->data(NodeBindingDlg::kOnlineRole).toInt();
    return green;
}

qint64 BenchNodeBindingDlg::dialogRefresh()
{
    // A silent refresh first, unmeasured: afterwards no node counts as having
    // answered, so the measured one starts from an all-red list.
    *m_answering = false;
    const int before = m_farm->count();
    m_dlg->onTimeOut();
    QElapsedTimer silent;
    silent.start();
    while (m_farm->count() < before + kNodes) {
        if (silent.elapsed() > 30000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    *m_answering = true;

    QElapsedTimer timer;
    timer.start();
    m_dlg->onTimeOut();
    if (greenItems() != 0)
        return -1;

    while (greenItems() < kNodes) {
        if (timer.elapsed() > 30000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return timer.nsecsElapsed();
}

qint64 BenchNodeBindingDlg::bareRefresh()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return -1;
    // As the search thread's socket does: 500 replies outgrow the default.
    SearchThreadBase::setReceiveBuffer(&socket, SearchThreadBase::kReceiveBufferBytes);
    QVector<QHostAddress> targets;
    for (const QString &ip : qAsConst(m_ips))
        targets << QHostAddress(ip);
    QByteArray datagram(1500, Qt::Uninitialized);

    QElapsedTimer timer;
    timer.start();
    const QByteArray request = DeviceMessageCodec::buildSearch(uint32_t(QDateTime::currentSecsSinceEpoch()));
    for (const QHostAddress &to : qAsConst(targets))
        socket.writeDatagram(request, to, DeviceMsg::kDevicePort);
    int parsed = 0;
    while (parsed < kNodes) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(5000))
            return -1;
        while (socket.hasPendingDatagrams()) {
            const qint64 n = socket.readDatagram(datagram.data(), datagram.size());
            SearchNode node;
            bool longForm = false;
            if (n > 0 && DeviceMessageCodec::parseSearchReply(datagram.left(int(n)), &node, &longForm) && longForm)
                ++parsed;
        }
    }
    return timer.nsecsElapsed();
}

void BenchNodeBindingDlg::refresh()
{
    QVector<double> dialog;
    QVector<double> bare;
    for (int round = 0; round < kRounds; ++round) {
        // Alternating which goes first, so neither always meets a warm farm.
        const bool dialogFirst = round % 2 == 0;
        const qint64 b1 = dialogFirst ? 0 : bareRefresh();
        const qint64 d = dialogRefresh();
        const qint64 b = dialogFirst ? bareRefresh() : b1;
        QVERIFY2(d > 0, "not every node turned green");
        QVERIFY2(b > 0, "not every reply arrived");
        dialog << d / 1e6;
        bare << b / 1e6;
    }
    InterleavedRounds rounds;
    for (int i = 0; i < dialog.size(); ++i)
        rounds.add(dialog.at(i), bare.at(i));
    qInfo("%d nodes, one refresh, dialog against bare socket: %s", kNodes, qPrintable(rounds.summary()));
    // A refresh is over in a few milliseconds, and its end is the last reply
    // of the farm's thread: on a machine busy with other work, one side's
    // single luckiest round says more about the moment than about the
    // dialog, so each side is judged by its trimmed mean.
    QTest::setBenchmarkResult(rounds.measuredTrimmed(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.trimmedRatio() <= 2.0, qPrintable(QString::number(rounds.trimmedRatio())));
}

QTEST_MAIN(BenchNodeBindingDlg)
#include "bench_nodebindingdlg.moc"
