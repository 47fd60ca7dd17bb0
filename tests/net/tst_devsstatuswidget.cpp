/*
 * Tests the table of DevsStatusWidget, which lists input and output devices from the database and
 * keeps their state, protocol and load up to date. What a row shows comes from three sources: the
 * scripted monitor reports online flags and figures, a device search sends online queries, and a
 * JSON query on port 6004 asks for the protocol. The page takes up its monitor and asks for
 * protocols while it is being constructed, so database rows, monitor and JSON fakes must be ready
 * before that. Reports reach the cells with a delay, which is why the checks poll for a cell text
 * before they compare the rest of the row.
 */
#include <QtTest>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtMath>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include "app/globaldata.h"
#include "db/uidata.h"

#include "net/devsstatuswidget.h"
#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedconnmoudle.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
using C = DevsStatusWidget;

// Fills the slots the table reads. Memory is in units of 1/1024 MB, the rates in kbit/s and the
// CPU load in hundredths of a percent, so 1234 is shown as 12.34%. Receive comes before send here,
// while the table shows send first.
DEV_SysInfo sysInfo(int memTotal, int memUsed, int recv, int send, int cpu)
{
    DEV_SysInfo info;
    info.values[2] = memTotal;
    info.values[3] = memUsed;
    info.values[5] = recv;
    info.values[6] = send;
    info.values[7] = cpu;
    return info;
}

// Reads top to bottom in the order shown, so the result reflects sorting. It relies on each cell
// having an item, since item() gives null for an empty one.
QStringList column(const QTableWidget *t, int col)
{
    QStringList out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << t->item(row, col)->text();
    return out;
}

// The texts follow the column order, so mid(C::ColSend) of the result gives the last four cells:
// send, receive, CPU and memory.
QStringList rowTexts(const QTableWidget *t, int row)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->item(row, c)->text();
    return out;
}

int rowOf(const QTableWidget *t, const QString &ip)
{
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, C::ColIp)->text() == ip)
            return row;
    }
    return -1;
}
} // namespace

class TstDevsStatusWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsInputsThenOutputs();
    void tableSetUp();
    void figures_data();
    void figures();
    void onlineFlagAndOffline();
    void monitorWithoutFigures();
    void answersSearchesButNotWatched();
    void unknownAddressesChangeNothing();
    void protocol_data();
    void protocol();
    void headerClicksSort();
    void refillOnShowing();
    void destroyWhileMonitorReports();
    void cellsShowTheirWholeTexts_data();
    void cellsShowTheirWholeTexts();

private:
    void fillDatabase();
    std::unique_ptr<TestDatabase> m_db;
};

void TstDevsStatusWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Registered under its name so that a queued connection can carry the figures from one thread
    // to another.
    qRegisterMetaType<DEV_SysInfo>("DEV_SysInfo");
}

// The monitor is installed last but still before a page exists, because a page registers its
// handler on construction. The argument true selects a monitor that sends figures as well as
// online flags.
void TstDevsStatusWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    fillDatabase();
    ScriptedConnMoudle::install(true);
}

void TstDevsStatusWidget::cleanup()
{
    ScriptedConnMoudle::uninstall();
    m_db.reset();
}

void TstDevsStatusWidget::fillDatabase()
{
    // Two encoders, one input source of type 6, one source of another type,
    // a splicing source and three output devices.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, sort) VALUES "
                       "('s1', 11, 'enc B', 1, '127.0.0.12', 2),"
                       "('s2', 12, 'enc A', 1, '127.0.0.11', 1),"
                       "('s3', 13, 'camera', 6, '127.0.0.13', 3),"
                       "('s4', 14, 'stream', 17, '127.0.0.14', 4),"
                       "('s5', 15, 'splice', 93, '127.0.0.15', 5)"));
    QVERIFY(m_db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES "
                       "(3, '127.0.0.23', '输出三'), (1, '127.0.0.21', 'out one'), (20, '127.0.0.3', 'out twenty')"));
}

// Six of the eight stored devices are listed, inputs first in the order of their sort column, then
// the outputs in the order 3, 1, 20 in which they were stored.
void TstDevsStatusWidget::listsInputsThenOutputs()
{
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    QCOMPARE(t->rowCount(), 6);
    QCOMPARE(column(t, C::ColType), (QStringList{"输入", "输入", "输入", "输出", "输出", "输出"}));
    QCOMPARE(column(t, C::ColIp), (QStringList{"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.23",
                                               "127.0.0.21", "127.0.0.3"}));
    QCOMPARE(column(t, C::ColId), (QStringList{"12", "11", "13", "3", "1", "20"}));
    // A row before its first report: offline, protocol unknown, and figures of 0, since this
    // monitor is able to send figures.
    QCOMPARE(rowTexts(t, 3),
             (QStringList{"3", "127.0.0.23", "输出三", "输出", "离线", "N/A", "0", "0", "0", "0"}));
    QCOMPARE(page.devices().size(), 6);
    // Type 1 marks an input and type 2 an output; the first and the last device stand for the two
    // groups.
    QCOMPARE(page.devices().at(0).type, 1);
    QCOMPARE(page.devices().at(5).type, 2);

    // Every device is watched at port 9722 with mode 1 and asked its protocol.
    ScriptedConnMoudle *monitor = ScriptedConnMoudle::current();
    QVERIFY(monitor && monitor->hasHandler());
    const auto inserted = monitor->inserted();
    QCOMPARE(inserted.size(), 6);
    for (const auto &i : inserted) {
        QCOMPARE(i.port, 9722);
        QCOMPARE(i.mode, 1);
    }
    // The monitor got the devices in the order of the table rows.
    QCOMPARE(monitor->nodes(), column(t, C::ColIp));
}

// Pins the fixed look of the table: headers, widths, row height and selection by whole rows.
void TstDevsStatusWidget::tableSetUp()
{
    DevsStatusWidget page;
    QCOMPARE(page.objectName(), QStringLiteral("DevsStatusWidget"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page.size(), QSize(1155, 493));
    QTableWidget *t = page.table();
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"ID", "IP", "名称", "类型", "状态", "流协议", "发送", "接收", "CPU", "内存"}));
    QCOMPARE(t->columnWidth(C::ColId), 50);
    QCOMPARE(t->columnWidth(C::ColIp), 140);
    QCOMPARE(t->columnWidth(C::ColName), 200);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(C::ColId), QHeaderView::Fixed);
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QVERIFY(!t->verticalHeader()->isVisible());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->rowHeight(0), 28);
    // The indicator stands on the ID column from the start, although the rows are still in their
    // stored order. Sorting begins with the first click.
    QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    for (int c = 0; c < t->columnCount(); ++c)
        QVERIFY(!(t->item(0, c)->flags() & Qt::ItemIsEditable));
}

void TstDevsStatusWidget::figures_data()
{
    QTest::addColumn<DEV_SysInfo>("info");
    QTest::addColumn<QStringList>("shown"); // send, receive, CPU, memory
    QTest::newRow("below 1000 kbit/s")
        << sysInfo(2048000, 1024000, 850, 999, 1234)
        << QStringList{"999.00 Kbps", "850.00 Kbps", "12.34%", "total:2000.00 MB, used:1000.00 MB"};
    QTest::newRow("megabits") << sysInfo(1024, 512, 1000, 12500, 0)
                              << QStringList{"12.50 Mbps", "1.00 Mbps", "0.00%", "total:1.00 MB, used:0.50 MB"};
    // A total of 0 is allowed, because memory is shown as two amounts and no ratio is formed.
    QTest::newRow("full load") << sysInfo(0, 0, 0, 0, 10000)
                               << QStringList{"0.00 Kbps", "0.00 Kbps", "100.00%", "total:0.00 MB, used:0.00 MB"};
}

void TstDevsStatusWidget::figures()
{
    QFETCH(DEV_SysInfo, info);
    QFETCH(QStringList, shown);
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    const int row = rowOf(t, QStringLiteral("127.0.0.21"));
    ScriptedConnMoudle::current()->reportSysInfo(QStringLiteral("127.0.0.21"), info);
    // The state cell serves as the sign that the report has been applied; after that the four
    // figure cells can be read directly.
    QTRY_COMPARE(t->item(row, C::ColState)->text(), QStringLiteral("在线"));
    QCOMPARE((QStringList{t->item(row, C::ColSend)->text(), t->item(row, C::ColRecv)->text(),
                          t->item(row, C::ColCpu)->text(), t->item(row, C::ColMem)->text()}),
             shown);
    // The two values on either side of the change of unit.
    QCOMPARE(C::rateText(999), QStringLiteral("999.00 Kbps"));
    QCOMPARE(C::rateText(1000), QStringLiteral("1.00 Mbps"));
}

// With a monitor that sends figures, a device goes online through its first figures and offline
// through the flag.
void TstDevsStatusWidget::onlineFlagAndOffline()
{
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    ScriptedConnMoudle *monitor = ScriptedConnMoudle::current();
    const int row = rowOf(t, QStringLiteral("127.0.0.11"));
    const QStringList before = rowTexts(t, row);
    // With a monitor that sends figures, the online flag alone changes
    // nothing: the figures follow as their own report.
    monitor->reportOnline(QStringLiteral("127.0.0.11"), true);
    monitor->waitDelivered();
    // Lets pending events run, so that a change made by mistake would be in the table before the
    // rows are compared.
    QCoreApplication::processEvents();
    QCOMPARE(rowTexts(t, row), before);

    monitor->reportSysInfo(QStringLiteral("127.0.0.11"), sysInfo(2048000, 1024000, 850, 999, 1234));
    QTRY_COMPARE(t->item(row, C::ColState)->text(), QStringLiteral("在线"));
    const QStringList online = rowTexts(t, row);
    // Offline keeps the last figures, only the state changes.
    monitor->reportOnline(QStringLiteral("127.0.0.11"), false);
    QTRY_COMPARE(t->item(row, C::ColState)->text(), QStringLiteral("离线"));
    // The expected row is the online row with one cell replaced, so a figure that was reset on
    // going offline would show up here.
    QStringList expected = online;
    expected[C::ColState] = QStringLiteral("离线");
    QCOMPARE(rowTexts(t, row), expected);
}

// The monitor has to be exchanged before the page is built, since the page decides by it what to
// show in the figure cells.
void TstDevsStatusWidget::monitorWithoutFigures()
{
    ScriptedConnMoudle::uninstall();
    ScriptedConnMoudle::install(false);
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    const int row = rowOf(t, QStringLiteral("127.0.0.3"));
    // Figures it never reports are unavailable, not zero.
    QCOMPARE(rowTexts(t, row).mid(C::ColSend), (QStringList{"N/A", "N/A", "N/A", "N/A"}));
    // Without figures to wait for, the online flag alone is enough to switch the state.
    ScriptedConnMoudle::current()->reportOnline(QStringLiteral("127.0.0.3"), true);
    QTRY_COMPARE(t->item(row, C::ColState)->text(), QStringLiteral("在线"));
    QCOMPARE(rowTexts(t, row).mid(C::ColSend), (QStringList{"N/A", "N/A", "N/A", "N/A"}));
    ScriptedConnMoudle::current()->reportOnline(QStringLiteral("127.0.0.3"), false);
    QTRY_COMPARE(t->item(row, C::ColState)->text(), QStringLiteral("离线"));
}

// The state combines two sources. Figures from the monitor mean online; offline there but
// answering the search means not watched; silent to both means offline.
void TstDevsStatusWidget::answersSearchesButNotWatched()
{
    // 127.0.0.21 answers the device search's online query but its status
    // port is closed; 127.0.0.23 answers nothing at all.
    FakeDevice::Options options;
    options.multicast = false;
    options.broadcast = false;
    FakeDevice alive(QHostAddress("127.0.0.21"));
    QString error;
    QVERIFY2(alive.start(options, &error), qPrintable(error));
    DevsStatusWidget page;
    // A short search timing, so that several search cycles fit into the waits of 5 seconds.
    page.setSearchTiming(100, 4);
    QTableWidget *t = page.table();
    const int aliveRow = rowOf(t, QStringLiteral("127.0.0.21"));
    const int deadRow = rowOf(t, QStringLiteral("127.0.0.23"));
    ScriptedConnMoudle::current()->reportOnline(QStringLiteral("127.0.0.21"), false);
    // Waits for the search itself first, so that a failure tells whether the answer was missing or
    // the state was derived wrongly from it.
    QTRY_VERIFY_WITH_TIMEOUT(page.searchAnswered().contains(QStringLiteral("127.0.0.21")), 5000);
    QTRY_COMPARE(t->item(aliveRow, C::ColState)->text(), QStringLiteral("未监控"));
    // The tooltip has to name the port that could not be reached, the one at which the devices are
    // watched.
    QVERIFY(t->item(aliveRow, C::ColState)->toolTip().contains(QStringLiteral("9722")));
    QCOMPARE(t->item(deadRow, C::ColState)->text(), QStringLiteral("离线"));
    QVERIFY(alive.count(DeviceMsg::kOnlineQuery) >= 1);

    // Once the monitor reaches it, it is watched and online.
    ScriptedConnMoudle::current()->reportSysInfo(QStringLiteral("127.0.0.21"), sysInfo(1024, 512, 1, 1, 100));
    QTRY_COMPARE(t->item(aliveRow, C::ColState)->text(), QStringLiteral("在线"));
    // Silent to both: offline again after the next search cycle.
    alive.setSilent(DeviceMsg::kOnlineQuery);
    ScriptedConnMoudle::current()->reportOnline(QStringLiteral("127.0.0.21"), false);
    // The state can change only after a search cycle has ended without an answer, hence the longer
    // limit.
    QTRY_COMPARE_WITH_TIMEOUT(t->item(aliveRow, C::ColState)->text(), QStringLiteral("离线"), 5000);
}

void TstDevsStatusWidget::unknownAddressesChangeNothing()
{
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    QList<QStringList> before;
    for (int row = 0; row < t->rowCount(); ++row)
        before << rowTexts(t, row);
    ScriptedConnMoudle *monitor = ScriptedConnMoudle::current();
    monitor->reportSysInfo(QStringLiteral("127.0.0.99"), sysInfo(1, 1, 1, 1, 1));
    monitor->reportSysInfo(QStringLiteral("127.0.0.1"), sysInfo(1, 1, 1, 1, 1)); // a prefix of listed ones
    monitor->report(QStringLiteral("127.0.0.11"), QByteArray(10, '\1'));              // too short to be a report
    // The right content cut to 40 bytes, so it is refused for its length, although it begins like
    // a valid report.
    monitor->report(QStringLiteral("127.0.0.11"), ConnMsg::makeSysInfo(sysInfo(1, 1, 1, 1, 1)).left(40));
    monitor->waitDelivered();
    // The last report for a listed device shows that everything before it
    // was handled.
    monitor->reportSysInfo(QStringLiteral("127.0.0.12"), sysInfo(1, 1, 1, 1, 1));
    QTRY_COMPARE(t->item(rowOf(t, QStringLiteral("127.0.0.12")), C::ColState)->text(), QStringLiteral("在线"));
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, C::ColIp)->text() != QLatin1String("127.0.0.12"))
            QCOMPARE(rowTexts(t, row), before.at(row));
    }
}

// Values 0, 1 and 2 have a name, others are shown as N/A. An answer without the member counts as 0
// and therefore reads like UDP multicast.
void TstDevsStatusWidget::protocol_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("udp multicast") << QByteArray(R"({"cmd":"getprotocol","protocol":0})") << QStringLiteral("udp组播");
    QTest::newRow("tcp") << QByteArray(R"({"cmd":"getprotocol","code":0,"protocol":1})") << QStringLiteral("tcp");
    QTest::newRow("automatic") << QByteArray(R"({"cmd":"getprotocol","protocol":2})") << QStringLiteral("自动协议");
    QTest::newRow("unknown value") << QByteArray(R"({"cmd":"getprotocol","protocol":3})") << QStringLiteral("N/A");
    QTest::newRow("without protocol") << QByteArray(R"({"cmd":"getprotocol"})") << QStringLiteral("udp组播");
}

// The page asks once, during construction, so both fakes have to be listening before it is built.
void TstDevsStatusWidget::protocol()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    FakeJsonDevice device(QHostAddress("127.0.0.21"), 6004);
    FakeJsonDevice other(QHostAddress("127.0.0.3"), 6004);
    QVERIFY(device.start());
    QVERIFY(other.start());
    device.setReplies({{QStringLiteral("getprotocol"), reply}});
    // The other device answers with a malformed text, then another command:
    // both are dropped.
    other.setResponder([](const FakeJsonDevice::Datagram &) {
        // Both texts carry the value 1. If either were accepted, the cell would read "tcp" instead
        // of N/A.
        return QList<QByteArray>{QByteArray(R"({"cmd":"getprotocol","protocol":1,"protocol":1})"),
                                 QByteArray(R"({"cmd":"getvencattr","protocol":1})")};
    });
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    QTRY_COMPARE(device.count(), 1);
    QCOMPARE(device.texts(), QList<QByteArray>{R"({"cmd":"getprotocol"})"});
    QTRY_COMPARE(t->item(rowOf(t, QStringLiteral("127.0.0.21")), C::ColProtocol)->text(), shown);
    QTRY_COMPARE(other.count(), 1);
    // The query having arrived does not mean its answers were handled; pending events get their
    // turn before the cell is read.
    QCoreApplication::processEvents();
    QCOMPARE(t->item(rowOf(t, QStringLiteral("127.0.0.3")), C::ColProtocol)->text(), QStringLiteral("N/A"));
}

void TstDevsStatusWidget::headerClicksSort()
{
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    QHeaderView *header = t->horizontalHeader();
    // Only a shown header is laid out, and the clicks need real section positions.
    page.show();
    // Mouse events of an item view go to its viewport. The middle of the section is used because a
    // press near its edge could be taken for resizing.
    auto click = [header](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                                 header->height() / 2));
    };
    // The indicator already stood on this column in ascending order, yet the first click sorts
    // ascending; the second reverses it. IDs compare as numbers, so 3 comes before 11.
    click(C::ColId);
    QCOMPARE(column(t, C::ColId), (QStringList{"1", "3", "11", "12", "13", "20"}));
    click(C::ColId);
    QCOMPARE(column(t, C::ColId), (QStringList{"20", "13", "12", "11", "3", "1"}));
    // Addresses sort by value: 127.0.0.3 before 127.0.0.11.
    click(C::ColIp);
    QCOMPARE(column(t, C::ColIp), (QStringList{"127.0.0.3", "127.0.0.11", "127.0.0.12", "127.0.0.13",
                                               "127.0.0.21", "127.0.0.23"}));
    QCOMPARE(header->sortIndicatorSection(), int(C::ColIp));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Status reports still find their rows after sorting.
    ScriptedConnMoudle::current()->reportSysInfo(QStringLiteral("127.0.0.21"), sysInfo(1024, 1024, 1, 1, 1));
    QTRY_COMPARE(t->item(4, C::ColState)->text(), QStringLiteral("在线"));
}

// Changes in the database do not reach the page by themselves. Setting the pending mark makes the
// next showing refill the table, and the refill clears the mark.
void TstDevsStatusWidget::refillOnShowing()
{
    DevsStatusWidget page;
    QTableWidget *t = page.table();
    QVERIFY(m_db->exec("DELETE FROM dp_output_id WHERE id = 20"));
    QVERIFY(m_db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES (7, '127.0.0.27', 'new')"));
    page.show();
    QCOMPARE(t->rowCount(), 6); // not marked: no refill
    page.hide();
    page.setRefreshPending(true);
    page.show();
    QVERIFY(!page.refreshPending());
    QCOMPARE(t->rowCount(), 6);
    // One output was deleted and one added, so the number of rows stays at 6 and the addresses are
    // what shows the refill. The new device comes last, as it was stored last.
    QCOMPARE(column(t, C::ColIp).mid(3), (QStringList{"127.0.0.23", "127.0.0.21", "127.0.0.27"}));
    ScriptedConnMoudle *monitor = ScriptedConnMoudle::current();
    QCOMPARE(monitor->removed().size(), 6);
    QVERIFY(!monitor->nodes().contains(QStringLiteral("127.0.0.3")));
    QVERIFY(monitor->nodes().contains(QStringLiteral("127.0.0.27")));
    // The inputs of the refill are all inputs, as at construction.
    QCOMPARE(column(t, C::ColType).count(QStringLiteral("输入")), 3);
}

void TstDevsStatusWidget::destroyWhileMonitorReports()
{
    // The monitor outlives the pages and never stops reporting: a page that
    // went without unregistering its handler would be reached after its end.
    ScriptedConnMoudle::uninstall();
    ScriptedConnMoudle::installShared(true);
    ScriptedConnMoudle *monitor = ScriptedConnMoudle::current();
    monitor->startFlood();
    LogCapture log;
    for (int i = 0; i < 20; ++i) {
        auto page = std::make_unique<DevsStatusWidget>();
        QVERIFY(monitor->hasHandler());
        const int start = monitor->delivered();
        // At least 50 reports have been delivered while the page is alive, so it is taken down in
        // the middle of steady traffic.
        QTRY_VERIFY(monitor->delivered() > start + 50);
        QCoreApplication::processEvents();
        page.reset();
        QVERIFY(!monitor->hasHandler());
        QCOMPARE(ScriptedConnMoudle::destroyed(), i + 1);
        // passes() goes on counting while no handler is set. Ten more passes with an unchanged
        // number of deliveries show that the monitor kept running and that none of its reports
        // went to the destroyed page.
        const int delivered = monitor->delivered();
        const int passes = monitor->passes();
        QTRY_VERIFY(monitor->passes() > passes + 10);
        QCOMPARE(monitor->delivered(), delivered);
    }
    monitor->stopFlood();
    // One line for each of the 20 pages, so each destructor ran to its end.
    QCOMPARE(log.starting(QStringLiteral("DevsStatusWidget release ok")).size(), 20);
}

// Language 2 is English and 3 is Russian; their texts are longer than the Chinese ones, which
// makes cut cells likely.
void TstDevsStatusWidget::cellsShowTheirWholeTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("shown"); // state of the watched-less device, its protocol, the other protocol
    QTest::newRow("English") << 2 << QStringList{"Not watched", "UDP Multicast", "Automatic"};
    QTest::newRow("Russian") << 3 << QStringList{"Не отслеживается", "UDP многоадресная", "Автоматически"};
}

// In the program's font and a longer language, no cell of a column that has
// room to grow is cut: the column is as wide as its widest text.
void TstDevsStatusWidget::cellsShowTheirWholeTexts()
{
    QFETCH(int, language);
    QFETCH(QStringList, shown);
    for (const char *file : {"language_en.qm", "language_ru.qm"})
        QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + QLatin1String(file)));
    // The font belongs to the whole application and is put back at the end, so later tests measure
    // with the same font as before.
    const QFont before = QGuiApplication::font();
    GlobalData::getInstance()->initFonts();
    // Chosen away from another language: the translation is read now.
    UIData::getInstance()->setLanguage(language == 3 ? 2 : 3);
    // For Russian the step before chose 2, for English it chose 3, so this call is a real change
    // in both rows.
    UIData::getInstance()->setLanguage(language);
    FakeDevice::Options options;
    options.multicast = false;
    options.broadcast = false;
    FakeDevice alive(QHostAddress("127.0.0.21"));
    QVERIFY(alive.start(options));
    FakeJsonDevice multicast(QHostAddress("127.0.0.21"), 6004);
    FakeJsonDevice automatic(QHostAddress("127.0.0.3"), 6004);
    multicast.setReplies({{QStringLiteral("getprotocol"), QByteArray(R"({"cmd":"getprotocol","protocol":0})")}});
    automatic.setReplies({{QStringLiteral("getprotocol"), QByteArray(R"({"cmd":"getprotocol","protocol":2})")}});
    QVERIFY(multicast.start() && automatic.start());
    {
        // The inner scope destroys the page before the language and the font are set back below.
        DevsStatusWidget page;
        page.setSearchTiming(100, 4);
        page.show();
        QTableWidget *t = page.table();
        const int watchless = rowOf(t, QStringLiteral("127.0.0.21"));
        const int other = rowOf(t, QStringLiteral("127.0.0.3"));
        ScriptedConnMoudle::current()->reportOnline(QStringLiteral("127.0.0.21"), false);
        QTRY_COMPARE_WITH_TIMEOUT(t->item(watchless, C::ColState)->text(), shown.at(0), 10000);
        QTRY_COMPARE(t->item(watchless, C::ColProtocol)->text(), shown.at(1));
        QTRY_COMPARE(t->item(other, C::ColProtocol)->text(), shown.at(2));
        // Large values give wide texts: a send rate of 123456 is shown as 123.46 Mbps, and 9999 as
        // 99.99%.
        ScriptedConnMoudle::current()->reportSysInfo(QStringLiteral("127.0.0.3"),
                                                     sysInfo(4096000, 2048000, 987654, 123456, 9999));
        QTRY_VERIFY(t->item(other, C::ColSend)->text().endsWith(QStringLiteral("Mbps")));
        // The text margins the item views keep on either side, and the grid
        // line that a cell's right edge gives up.
        const int margins = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1)
                            + (t->showGrid() ? 1 : 0);
        QStringList cut;
        for (int row = 0; row < t->rowCount(); ++row) {
            // Starts after the ID and IP columns, whose widths are set to 50 and 140, and stops
            // before the memory column, which is the last one and stretches to fill the table.
            for (int c = C::ColName; c < C::ColMem; ++c) {
                const QString text = t->item(row, c)->text();
                // Rounded up, because a fraction of a pixel too little is enough for the text to
                // be cut.
                const int needed = qCeil(QFontMetricsF(t->font()).horizontalAdvance(text)) + margins;
                if (needed > t->columnWidth(c))
                    cut << QStringLiteral("\"%1\" needs %2, has %3").arg(text).arg(needed).arg(t->columnWidth(c));
            }
        }
        // Cut cells are collected first, so one failure names them all with the width they need
        // and have.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
    // The language is kept in a singleton, and the other tests compare Chinese texts.
    UIData::getInstance()->setLanguage(0);
    QGuiApplication::setFont(before);
}

// Widgets need a full application object, unlike tests that get by with an event loop alone.
QTEST_MAIN(TstDevsStatusWidget)
#include "tst_devsstatuswidget.moc"
