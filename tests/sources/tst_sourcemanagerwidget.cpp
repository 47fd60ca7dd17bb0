#include <QtTest>

#include <cstring>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/globaldata.h"
#include "app/mytreewidget.h"
#include "app/progressdialog.h"
#include "app/uidata.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "net/udpsearchthread.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropdlg.h"
#include "sources/sourcegrouptreeview.h"
#include "sources/sourceinfodlg.h"
#include "sources/sourcemanagerwidget.h"
#include "tests/support/fakedevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

using W = SourceManagerWidget;

namespace {
struct Found
{
    int type;
    QByteArray mac;
    QByteArray ip;
    int id;
};

SearchNode node(const Found &f)
{
    SearchNode n;
    std::strncpy(n.ip, f.ip.constData(), sizeof n.ip - 1);
    std::strncpy(n.mac, f.mac.constData(), sizeof n.mac - 1);
    n.devType = f.type;
    n.deviceId = f.id;
    return n;
}

ViAttrNode viAttr(const QByteArray &mac, const QByteArray &ip, int width, int height, int valid)
{
    ViAttrNode v;
    std::strncpy(v.ip, ip.constData(), sizeof v.ip - 1);
    std::strncpy(v.mac, mac.constData(), sizeof v.mac - 1);
    v.width = width;
    v.height = height;
    v.valid = valid;
    return v;
}

UserDefInfo named(const QByteArray &name)
{
    UserDefInfo info;
    std::strncpy(info.name, name.constData(), sizeof info.name - 1);
    return info;
}

} // namespace

Q_DECLARE_METATYPE(QList<Found>)

class TstSourceManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void listedDevices_data();
    void listedDevices();
    void inputReplies();
    void encoderReplyChangesTheFirstRowShown();
    void names();
    void headerTicksAndSorts();
    void cellClickTicks();
    void searchClearsAndManualAddAppends();
    void searchModes_data();
    void searchModes();
    void destroyedDuringSearch();
    void cropNeedsOneRow_data();
    void cropNeedsOneRow();
    void cropOpensForTheTickedRow();
    void treeButtons();
    void properties();

private:
    QTableWidget *table() const { return m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    QString cell(int row, int col) const { return table()->item(row, col)->text(); }
    template <class T> T *widget(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QStringList column(int col) const;
    FakeDevice *device(int lastOctet);
    bool fillBatchDialog(const QString &from, const QString &to);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<W> m_page;
    QList<FakeDevice *> m_devices;
};

void TstSourceManagerWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    qRegisterMetaType<ViAttrNode>("ViAttrNode");
    qRegisterMetaType<VencAttrNode>("VencAttrNode");
}

void TstSourceManagerWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_searchMode = 0;
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_page.reset(new W);
}

void TstSourceManagerWidget::cleanup()
{
    m_page.reset();
    qDeleteAll(m_devices);
    m_devices.clear();
    m_notifier.reset();
    m_db.reset();
}

QStringList TstSourceManagerWidget::column(int col) const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out << cell(row, col);
    return out;
}

FakeDevice *TstSourceManagerWidget::device(int lastOctet)
{
    auto *d = new FakeDevice(QHostAddress(QStringLiteral("127.0.0.%1").arg(lastOctet)));
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    o.jsonPort = 6004;
    QString why;
    if (!d->start(o, &why))
        qWarning() << why;
    m_devices << d;
    return d;
}

bool TstSourceManagerWidget::fillBatchDialog(const QString &from, const QString &to)
{
    return withModal<BatchAddIpDlg>([this] { widget<QPushButton>("pushButton_7")->click(); },
                                    [&](BatchAddIpDlg *dlg) {
                                        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->setText(from);
                                        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"))->setText(to);
                                        for (QPushButton *b : dlg->findChildren<QPushButton *>()) {
                                            if (b->text() == QStringLiteral("确定"))
                                                b->click();
                                        }
                                    });
}

void TstSourceManagerWidget::form()
{
    W &w = *m_page;
    QCOMPARE(w.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(w.size(), QSize(1310, 674));
    const QList<QPair<const char *, const char *>> buttons{
        {"pushButton", "搜索"},          {"pushButton_7", "手动添加"},     {"pushButton_11", "输入裁剪"},
        {"pushButton_2", "添加"},        {"pushButton_4", "添加分组"},     {"pushButton_3", "删除"},
        {"pushButton_5", "上移"},        {"pushButton_6", "下移"},         {"renameButton", "重命名"},
        {"propertyButton", "属性"},      {"pushButton_10", "模式"},        {"pushButton_13", "关联属性"},
        {"pushButton_8", "添加轮询信号"}, {"pushButton_9", "添加屏组信号"}, {"pushButton_12", "添加显卡拼接"}};
    for (const auto &b : buttons) {
        QPushButton *button = widget<QPushButton>(b.first);
        QVERIFY2(button, b.first);
        QCOMPARE(button->text(), QString::fromUtf8(b.second));
    }
    QCOMPARE(widget<QPushButton>("pushButton")->minimumSize(), QSize(120, 38));
    QCOMPARE(widget<QPushButton>("pushButton_7")->minimumSize(), QSize(120, 35));
    QCOMPARE(widget<QPushButton>("pushButton_2")->minimumSize(), QSize(90, 38));
    QCOMPARE(widget<QPushButton>("pushButton_12")->minimumSize(), QSize(120, 38));
    w.show();
    QVERIFY(widget<QPushButton>("pushButton_9")->isHidden());
    // What this build does not have yet cannot be pressed.
    for (const char *name : {"pushButton_2", "pushButton_10", "pushButton_13", "pushButton_8", "pushButton_12"})
        QVERIFY2(!widget<QPushButton>(name)->isEnabled(), name);

    QTableWidget *t = table();
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "序号", "ID", "IP地址", "设备名称", "输入分辨率", "编码分辨率", "HDMI状态"}));
    const int widths[] = {50, 50, 228, 188, 248, 248};
    for (int c = 1; c < 7; ++c)
        QCOMPARE(t->columnWidth(c), widths[c - 1]);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(t->minimumWidth(), 200);
    QVERIFY(t->showGrid());

    auto *tree = widget<MyTreeWidget>("treeWidget");
    QVERIFY(tree);
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("信号列表"));
    QVERIFY(!tree->dragEnabled());
    QVERIFY(!tree->acceptDrops());
    QCOMPARE(w.adminUserId(), SourceGroupTreeController::lookUpUserId("admin"));
    QVERIFY(w.adminUserId() >= 0);
}

void TstSourceManagerWidget::listedDevices_data()
{
    QTest::addColumn<QList<Found>>("found");
    QTest::addColumn<QStringList>("ips");
    QTest::newRow("encoders and encoder-decoders, no decoder")
        << QList<Found>{{1, "02:00:00:00:00:01", "10.0.0.1", 11},
                        {2, "02:00:00:00:00:02", "10.0.0.2", 12},
                        {3, "02:00:00:00:00:03", "10.0.0.3", 13}}
        << QStringList{"10.0.0.1", "10.0.0.3"};
    QTest::newRow("one MAC and IP twice is one row")
        << QList<Found>{{1, "02:00:00:00:00:01", "10.0.0.1", 11}, {1, "02:00:00:00:00:01", "10.0.0.1", 11}}
        << QStringList{"10.0.0.1"};
    QTest::newRow("another MAC at a listed IP")
        << QList<Found>{{1, "02:00:00:00:00:01", "10.0.0.1", 11}, {1, "02:00:00:00:00:09", "10.0.0.1", 19}}
        << QStringList{"10.0.0.1", "10.0.0.1"};
}

void TstSourceManagerWidget::listedDevices()
{
    QFETCH(QList<Found>, found);
    QFETCH(QStringList, ips);
    for (const Found &f : found)
        m_page->appendDeviceRow(node(f));
    QCOMPARE(column(W::ColIp), ips);
    for (int row = 0; row < table()->rowCount(); ++row) {
        QCOMPARE(cell(row, W::ColNumber), QString::number(row + 1));
        QCOMPARE(cell(row, W::ColName), QString());
        QCOMPARE(cell(row, W::ColInput), QStringLiteral("1920x1080"));
        QCOMPARE(cell(row, W::ColEncode), QStringLiteral("1920x1080"));
        QCOMPARE(cell(row, W::ColHdmi), QStringLiteral("未连接"));
        QCOMPARE(table()->item(row, W::ColCheck)->checkState(), Qt::Unchecked);
        QCOMPARE(table()->rowHeight(row), 22);
        const SourceCheckBoxUserData data = m_page->rowData(row);
        QCOMPARE(data.ip, ips.at(row));
        QCOMPARE(data.encodeWidth, 1920);
        QCOMPARE(data.encodeHeight, 1080);
    }
    if (!ips.isEmpty()) {
        QCOMPARE(cell(0, W::ColId), QStringLiteral("11"));
        QCOMPARE(m_page->rowData(0).mac, QStringLiteral("02:00:00:00:00:01"));
        QCOMPARE(m_page->rowData(0).devType, 1);
    }
}

void TstSourceManagerWidget::inputReplies()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({3, "02:00:00:00:00:02", "10.0.0.2", 2}));
    // A signal: input and encode text and the state; the size later given to
    // the crop dialog stays.
    m_page->onViAtrrReturn(viAttr("02:00:00:00:00:02", "10.0.0.2", 3840, 2160, 1));
    QCOMPARE(cell(1, W::ColInput), QStringLiteral("3840x2160"));
    QCOMPARE(cell(1, W::ColEncode), QStringLiteral("3840x2160"));
    QCOMPARE(cell(1, W::ColHdmi), QStringLiteral("连接"));
    QCOMPARE(m_page->rowData(1).encodeWidth, 1920);
    // No signal: only the state.
    m_page->onViAtrrReturn(viAttr("02:00:00:00:00:02", "10.0.0.2", 720, 576, 0));
    QCOMPARE(cell(1, W::ColInput), QStringLiteral("3840x2160"));
    QCOMPARE(cell(1, W::ColHdmi), QStringLiteral("未连接"));
    // Replies that match no row (MAC or IP differ) change nothing.
    m_page->onViAtrrReturn(viAttr("02:00:00:00:00:09", "10.0.0.1", 1280, 720, 1));
    m_page->onViStateResp(QStringLiteral("10.0.0.9"), QStringLiteral("02:00:00:00:00:01"), 0, 1);
    QCOMPARE(column(W::ColInput), (QStringList{"1920x1080", "3840x2160"}));
    QCOMPARE(column(W::ColHdmi), (QStringList{"未连接", "未连接"}));
    m_page->onViStateResp(QStringLiteral("10.0.0.1"), QStringLiteral("02:00:00:00:00:01"), 3, 1);
    QCOMPARE(column(W::ColHdmi), (QStringList{"连接", "未连接"}));
}

void TstSourceManagerWidget::encoderReplyChangesTheFirstRowShown()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "10.0.0.5", 2}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:03", "10.0.0.5", 3}));
    // Descending by ID: the row of ID 3 shows above the one of ID 2.
    m_page->onTableWidgetHeadClicked(W::ColId);
    m_page->onTableWidgetHeadClicked(W::ColId);
    QCOMPARE(column(W::ColId), (QStringList{"3", "2", "1"}));
    VencAttrNode venc;
    std::strcpy(venc.ip, "10.0.0.5");
    venc.width = 1280;
    venc.height = 720;
    m_page->onVencAtrrReturn(venc);
    QCOMPARE(column(W::ColEncode), (QStringList{"1280x720", "1920x1080", "1920x1080"}));
    QCOMPARE(m_page->rowData(0).encodeWidth, 1280);
    QCOMPARE(m_page->rowData(0).encodeHeight, 720);
    QCOMPARE(m_page->rowData(1).encodeWidth, 1920);
    std::strcpy(venc.ip, "10.0.0.8");
    m_page->onVencAtrrReturn(venc);
    QCOMPARE(column(W::ColEncode), (QStringList{"1280x720", "1920x1080", "1920x1080"}));
}

void TstSourceManagerWidget::names()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip) VALUES ('a', 'old a', '10.0.0.1'), ('b', 'old b', '10.0.0.2'),"
                       " ('c', 'old c', '10.0.0.3')"));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "10.0.0.2", 2}));
    m_page->appendDeviceRow(node({3, "02:00:00:00:00:03", "10.0.0.3", 3}));
    m_page->onGetUserInfo(QStringLiteral("10.0.0.1"), QStringLiteral("02:00:00:00:00:01"), named("N/A"));
    m_page->onGetUserInfo(QStringLiteral("10.0.0.2"), QStringLiteral("02:00:00:00:00:02"), named("大厅"));
    m_page->onGetUserInfo(QStringLiteral("10.0.0.3"), QStringLiteral("02:00:00:00:00:03"), named("codec"));
    // Another device's MAC at a listed IP matches no row.
    m_page->onGetUserInfo(QStringLiteral("10.0.0.2"), QStringLiteral("02:00:00:00:00:07"), named("stranger"));
    QCOMPARE(column(W::ColName), (QStringList{"N/A", "大厅", "codec"}));
    // Encoders only give their name to the stored source.
    QCOMPARE(m_db->column("SELECT name FROM dp_source ORDER BY id"), (QStringList{"old a", "大厅", "old c"}));
}

void TstSourceManagerWidget::headerTicksAndSorts()
{
    for (const Found &f : QList<Found>{{1, "02:00:00:00:00:01", "10.0.0.10", 30},
                                       {1, "02:00:00:00:00:02", "9.0.0.1", 4},
                                       {1, "02:00:00:00:00:03", "10.0.0.9", 100}})
        m_page->appendDeviceRow(node(f));
    auto states = [this] {
        QList<int> out;
        for (int row = 0; row < table()->rowCount(); ++row)
            out << int(table()->item(row, W::ColCheck)->checkState());
        return out;
    };
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    QCOMPARE(states(), (QList<int>{Qt::Checked, Qt::Checked, Qt::Checked}));
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    QCOMPARE(states(), (QList<int>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    // Addresses by octets, not as text; the row data moves with the row.
    m_page->onTableWidgetHeadClicked(W::ColIp);
    QCOMPARE(column(W::ColIp), (QStringList{"9.0.0.1", "10.0.0.9", "10.0.0.10"}));
    QCOMPARE(m_page->rowData(0).ip, QStringLiteral("9.0.0.1"));
    m_page->onTableWidgetHeadClicked(W::ColIp);
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.10", "10.0.0.9", "9.0.0.1"}));
    m_page->onTableWidgetHeadClicked(W::ColId);
    QCOMPARE(column(W::ColId), (QStringList{"4", "30", "100"}));
}

void TstSourceManagerWidget::cellClickTicks()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "10.0.0.2", 2}));
    m_page->show();
    QTableWidget *t = table();
    const QPoint nameCell = t->visualItemRect(t->item(1, W::ColName)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    QCOMPARE(t->item(1, W::ColCheck)->checkState(), Qt::Checked);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    QCOMPARE(t->item(1, W::ColCheck)->checkState(), Qt::Checked);
    QCOMPARE(t->item(0, W::ColCheck)->checkState(), Qt::Unchecked);
    // The check cell itself is left to its box.
    m_page->onTableItemClicked(t->item(0, W::ColCheck));
    QCOMPARE(t->item(0, W::ColCheck)->checkState(), Qt::Unchecked);
}

void TstSourceManagerWidget::searchClearsAndManualAddAppends()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    m_page->createSearchThread();
    m_page->searchThread()->setIdleWait(20, 5);
    m_page->show();
    widget<QPushButton>("pushButton")->click();
    QCOMPARE(table()->rowCount(), 0);
    QTRY_VERIFY(!m_page->progressDialog()->isVisible());

    // The manual add keeps what is listed and asks each device unicast.
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    FakeDevice *d2 = device(2);
    FakeDevice *d3 = device(3);
    d3->node.devType = 2;
    d2->userDefInfo = named("Stage");
    d2->inputs = {viAttr(d2->node.mac, d2->node.ip, 1280, 720, 1)};
    m_page->createUdpSearchThread();
    m_page->udpSearchThread()->setIdleWait(20, 10);
    QVERIFY(fillBatchDialog(QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")));
    QVERIFY(m_page->progressDialog()->isVisible());
    QCOMPARE(m_page->progressDialog()->size(), QSize(100, 100));
    QTRY_COMPARE(table()->rowCount(), 2);
    QTRY_VERIFY(!m_page->progressDialog()->isVisible());
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.1", "127.0.0.2"}));
    QCOMPARE(cell(1, W::ColNumber), QStringLiteral("2"));
    QTRY_COMPARE(cell(1, W::ColName), QStringLiteral("Stage"));
    QTRY_COMPARE(cell(1, W::ColInput), QStringLiteral("1280x720"));
    QCOMPARE(cell(1, W::ColHdmi), QStringLiteral("连接"));
    QCOMPARE(d2->count(0x679A), 1);
    QCOMPARE(d2->received(0x679A).first().localPort, quint16(7000));
    QCOMPARE(d2->count(0x5002), 1);
    QCOMPARE(d3->count(0x5002), 0);
    // Select-all starts again after a search: the first header click ticks.
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    QCOMPARE(table()->item(0, W::ColCheck)->checkState(), Qt::Checked);
}

void TstSourceManagerWidget::searchModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("ports");
    QTest::newRow("multicast only") << 1 << QList<int>{8803};
    QTest::newRow("broadcast only") << 2 << QList<int>{8805};
    QTest::newRow("both") << 0 << QList<int>{8803, 8805};
}

void TstSourceManagerWidget::searchModes()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, ports);
    // The search leaves loopback out: the device sits behind a veth pair.
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    chooseLocalNic(peer.localAddress().toString());
    {
        FakeDevice dev(peer.peerAddress());
        QVERIFY2(peer.startDevice(dev, {}, &why), qPrintable(why));
        UIData::getInstance()->m_searchMode = mode;
        m_page.reset(new W);
        m_page->createSearchThread();
        m_page->searchThread()->setIdleWait(20, 25);
        m_page->show();
        QSignalSpy finished(m_page->searchThread(), &SearchThread::searchFinish);
        widget<QPushButton>("pushButton")->click();
        QVERIFY(m_page->progressDialog()->isVisible());
        QTRY_COMPARE(table()->rowCount(), 1);
        QVERIFY(finished.wait(5000) || !finished.isEmpty());
        QVERIFY(!m_page->progressDialog()->isVisible());
        QList<int> got;
        for (const FakeDevice::Datagram &d : dev.received(0x6598))
            got << d.localPort;
        std::sort(got.begin(), got.end());
        QCOMPARE(got, ports);
        QCOMPARE(cell(0, W::ColIp), peer.peerAddress().toString());
        // Asked for its input and name the way it answered.
        QTRY_COMPARE(dev.count(0x679A), 1);
        QTRY_COMPARE(dev.count(0x5002), 1);
        m_page.reset();
    }
    chooseLocalNic(QString());
}

void TstSourceManagerWidget::destroyedDuringSearch()
{
    device(2);
    m_page->createSearchThread();
    m_page->createUdpSearchThread();
    QPointer<SearchThread> group = m_page->searchThread();
    QPointer<UdpSearchThread> unicast = m_page->udpSearchThread();
    m_page->show();
    widget<QPushButton>("pushButton")->click();
    QVERIFY(unicast->start_ex({QStringLiteral("127.0.0.2")}));
    QTRY_COMPARE(table()->rowCount(), 1);
    QVERIFY(group->isRunning() || group->isSearching());
    QVERIFY(unicast->isSearching());
    m_page.reset();
    QVERIFY(group.isNull());
    QVERIFY(unicast.isNull());
    // Replies still on their way reach nobody.
    QTest::qWait(0);
}

void TstSourceManagerWidget::cropNeedsOneRow_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("none") << QList<int>{};
    QTest::newRow("two") << QList<int>{0, 2};
}

void TstSourceManagerWidget::cropNeedsOneRow()
{
    QFETCH(QList<int>, ticked);
    for (int i = 1; i <= 3; ++i)
        m_page->appendDeviceRow(node({1, "02:00:00:00:00:0" + QByteArray::number(i), "10.0.0." + QByteArray::number(i), i}));
    for (int row : ticked)
        table()->item(row, W::ColCheck)->setCheckState(Qt::Checked);
    QVERIFY(!withModal<SourceCropDlg>([this] { widget<QPushButton>("pushButton_11")->click(); },
                                      [](SourceCropDlg *) {}));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请选择一个输入信号"});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
}

void TstSourceManagerWidget::cropOpensForTheTickedRow()
{
    // The device does not answer (the crop's own tests see answers): the
    // size of the row stays in use.
    FakeDevice *d = device(2);
    d->setSilent(0x679A);
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "127.0.0.2", 2}));
    VencAttrNode venc;
    std::strcpy(venc.ip, "127.0.0.2");
    venc.width = 1280;
    venc.height = 720;
    m_page->onVencAtrrReturn(venc);
    table()->item(1, W::ColCheck)->setCheckState(Qt::Checked);
    QString ip;
    QSize size;
    QVERIFY(withModal<SourceCropDlg>([this] { widget<QPushButton>("pushButton_11")->click(); },
                                     [&](SourceCropDlg *dlg) {
                                         ip = dlg->controller()->sourceIp();
                                         QTRY_COMPARE(d->count(0x679A), 1);
                                         size = QSize(dlg->controller()->inputWidth(), dlg->controller()->inputHeight());
                                     }));
    QCOMPARE(ip, QStringLiteral("127.0.0.2"));
    QCOMPARE(size, QSize(1280, 720));
    QCOMPARE(d->received(0x679A).first().data, SourceCropController::buildQuery());
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstSourceManagerWidget::treeButtons()
{
    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    QSignalSpy nodeChange(m_page.get(), &W::signalSourceNodeChange);
    auto *tree = widget<MyTreeWidget>("treeWidget");
    tree->setCurrentItem(tree->topLevelItem(0));
    widget<QPushButton>("pushButton_4")->click();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("未定义分组_0"));

    // Showing the page reads the database again.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, sort) VALUES ('s', 'stored', '10.0.0.1', 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    m_page->show();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("stored"));

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    widget<QPushButton>("pushButton_5")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"分组无法移动"});
    tree->setCurrentItem(tree->topLevelItem(0));
    widget<QPushButton>("renameButton")->click();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"分组无法移动", "该分组无法重命名"}));

    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_3")->click();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("0"));
    QCOMPARE(sourceChange.size(), 1);
    QCOMPARE(nodeChange.size(), 1);
}

void TstSourceManagerWidget::properties()
{
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'g', 0);"
                       "INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s', 'Lobby', '10.0.0.1', 1, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    m_page->reloadTree();
    auto *tree = widget<MyTreeWidget>("treeWidget");
    QTreeWidgetItem *top = tree->topLevelItem(0);
    QCOMPARE(top->childCount(), 2);
    auto open = [this] { widget<QPushButton>("propertyButton")->click(); };
    // No current item, the top item, a group: nothing to show.
    for (QTreeWidgetItem *current : {static_cast<QTreeWidgetItem *>(nullptr), top, top->child(0)}) {
        tree->setCurrentItem(current);
        QVERIFY(!withModal<SourceInfoDlg>(open, [](SourceInfoDlg *) {}));
    }
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请选择信号", "请选择信号", "请选择信号"}));
    tree->setCurrentItem(top->child(1));
    QString name;
    QVERIFY(withModal<SourceInfoDlg>(open, [&](SourceInfoDlg *dlg) {
        name = dlg->findChild<QLabel *>(QStringLiteral("nameLabel_2"))->text();
    }));
    QCOMPARE(name, QStringLiteral("Lobby"));
}

QTEST_MAIN(TstSourceManagerWidget)
#include "tst_sourcemanagerwidget.moc"
