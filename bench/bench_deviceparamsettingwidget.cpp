#include <QtTest>

#include <QApplication>
#include <QLoggingCategory>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <memory>

#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "deviceconfig/devicerequestsender.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

// 2000 devices answering one search in a burst (one fake device behind a
// veth pair sends 2000 distinct replies back to back): the time from the
// first reply leaving the device until the device configuration window's
// table holds every row, against the same replies inserted into a bare
// QTableWidget (13 text cells per row) by a slot on the same search thread.
// The window asks each new device for its user information once the rows
// stop coming; those questions go out after the measured span, but within
// the round.
class BenchDeviceParamSettingWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fillTable();

private:
    // One round, in milliseconds; -1 when the table did not fill.
    double measure(bool window);

    std::unique_ptr<VethPeer> m_peer;
    std::unique_ptr<FakeDevice> m_device;
    QList<QByteArray> m_burst;
    qint64 m_firstReplyNs = 0;
};

namespace {
constexpr int kDevices = 2000;
constexpr int kMinRounds = 5;
constexpr int kMaxRounds = 15;
constexpr double kTarget = 2.0;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString text(const char *field, int size)
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(size))));
}
} // namespace

void BenchDeviceParamSettingWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // The window logs a line per reply; written to the terminal here, that
    // would measure the terminal (the program queues it to its log writer).
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    QString why;
    m_peer.reset(new VethPeer);
    QVERIFY2(m_peer->start(&why), qPrintable(why));
    m_device.reset(new FakeDevice(m_peer->peerAddress()));
    QVERIFY2(m_peer->startDevice(*m_device, {}, &why), qPrintable(why));
    chooseLocalNic(m_peer->localAddress().toString());
    // Multicast only: one burst per search.
    UIData::getInstance()->m_searchMode = 1;
    m_burst = FakeDevice::distinctSearchReplies(m_device->node, kDevices);
    m_device->setHandler(0x6598, [this](const FakeDevice::Datagram &) {
        m_firstReplyNs = nowNs();
        return m_burst;
    });
}

void BenchDeviceParamSettingWidget::cleanupTestCase()
{
    m_device.reset();
    m_peer.reset();
}

double BenchDeviceParamSettingWidget::measure(bool window)
{
    {
        std::unique_ptr<DeviceParamSettingWidget> w;
        std::unique_ptr<SearchThread> search;
        std::unique_ptr<QTableWidget> bare;
        QTableWidget *table = nullptr;
        QObject receiver;
        if (window) {
            w.reset(new DeviceParamSettingWidget);
            w->show();
            table = w->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        } else {
            search.reset(new SearchThread);
            bare.reset(new QTableWidget(0, DeviceParamSettingWidget::ColumnCount));
            bare->show();
            table = bare.get();
        }
        // Each side's window is painted before the search starts: painting
        // the window's hundred other widgets is not filling its table.
        if (!QTest::qWaitForWindowExposed(table->window()))
            return -1;
        QCoreApplication::processEvents();
        if (!window) {
            connect(search.get(), QOverload<const SearchNode &>::of(&SearchThread::signalGetNode), &receiver,
                    [table](const SearchNode &n) {
                        const int row = table->rowCount();
                        table->insertRow(row);
                        const QString texts[DeviceParamSettingWidget::ColumnCount] = {
                            QString(), QString::number(row + 1), QString::number(n.deviceId),
                            QString::number(n.devType), QString(), text(n.ip, sizeof n.ip),
                            text(n.netmask, sizeof n.netmask), text(n.gateway, sizeof n.gateway),
                            text(n.mac, sizeof n.mac), QString(), text(n.softVersion1, sizeof n.softVersion1),
                            text(n.boardVersion, sizeof n.boardVersion), QString::number(n.linkSpeed)};
                        for (int c = 0; c < DeviceParamSettingWidget::ColumnCount; ++c)
                            table->setItem(row, c, new QTableWidgetItem(texts[c]));
                    });
        }
        QEventLoop loop;
        qint64 fullNs = 0;
        connect(table->model(), &QAbstractItemModel::rowsInserted, &receiver, [&] {
            // The row counts once its cells are written: check on the next
            // insertion or when the burst is over.
            QTimer::singleShot(0, &receiver, [&] {
                if (fullNs == 0 && table->rowCount() == kDevices && table->item(kDevices - 1, 12)) {
                    fullNs = nowNs();
                    loop.quit();
                }
            });
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (window)
            w->onSearchBtnClicked();
        else
            search->startSearch(1);
        loop.exec();
        if (fullNs == 0) {
            qWarning("%s: %d of %d rows", window ? "window" : "bare table", table->rowCount(), kDevices);
            return -1;
        }
        if (search)
            search->stopSearch();
        if (w && !QTest::qWaitFor([&] { return w->requestSender()->heldAskCount() == 0; }))
            return -1;
        return (fullNs - m_firstReplyNs) / 1e6;
    }
}

void BenchDeviceParamSettingWidget::fillTable()
{
    InterleavedRounds rounds;
    QVERIFY(rounds.runUntil(
        kTarget, kMinRounds, kMaxRounds, [this] { return measure(true); }, [this] { return measure(false); }));
    qInfo("%d devices, window table against bare QTableWidget: %s (target %.1f)", kDevices,
          qPrintable(rounds.summary()), kTarget);
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

QTEST_MAIN(BenchDeviceParamSettingWidget)
#include "bench_deviceparamsettingwidget.moc"
