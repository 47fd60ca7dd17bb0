/*
 * Runs a SourceManagerWidget page against a fresh test database, a recording notifier and fake
 * devices on the network. Tests feed rows and replies straight into the page's slots, or press its
 * buttons and let its search threads talk to FakeDevice objects. Results are read back from the
 * device table, the source tree, the database and the recorded message boxes. init() builds the
 * surroundings before the page and cleanup() takes them down in reverse, so no test depends on
 * what an earlier one left behind.
 */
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

#include <QComboBox>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "app/mytreewidget.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "net/udpsearchthread.h"
#include "scenes/sourceplandlg.h"
#include "sources/setsourceextensioninfodlg.h"
#include "sources/wallsourcedlg.h"
#include "wallnodes/addgraphicssourcedlg.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropdlg.h"
#include "sources/sourcedialogopeners.h"
#include "sources/sourcegrouptreeview.h"
#include "sources/sourceinfodlg.h"
#include "sources/sourcemanagerwidget.h"
#include "tests/support/fakedevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "video/streammodedlg.h"

using W = SourceManagerWidget;

namespace {
// One device as a search would report it. Tests fill it by position as {type, mac, ip, id}, so the
// order of the fields matters. Types 1 and 3 get a table row, type 2 does not.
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
    // The bound leaves the last byte of the array untouched: a longer text is cut there, a shorter
    // one is padded with zeros. The terminator of a cut text therefore comes from the node's
    // initial state.
    std::strncpy(n.ip, f.ip.constData(), sizeof n.ip - 1);
    std::strncpy(n.mac, f.mac.constData(), sizeof n.mac - 1);
    n.devType = f.type;
    n.deviceId = f.id;
    return n;
}

// A device's reply about its input. valid 1 stands for a connected signal and makes the page take
// over the size; valid 0 makes it change the connection state alone, as inputReplies() shows.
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

// The name is handled as bytes, so the bound counts UTF-8 bytes and not characters; a Chinese
// character takes three of them.
UserDefInfo named(const QByteArray &name)
{
    UserDefInfo info;
    std::strncpy(info.name, name.constData(), sizeof info.name - 1);
    return info;
}

// The key under which the page is expected to store an encoder. It depends on the address alone,
// so adding the same IP again meets the same id, whatever the MAC, name or device ID.
QString encoderId(const QString &ip)
{
    return md5Hex(ip + QStringLiteral(":9705/channel=0/stream=0"));
}

// Creation dialogs that only count their runs and answer as told.
struct FakeOpeners : SourceDialogOpeners
{
    // The answer that each run returns. True tells the page that a source was created and makes it
    // rebuild its tree.
    bool changed = false;
    // One entry for each run, in the order of the button presses.
    QStringList runs;
    bool runPlanSourceDialog(QWidget *) override { return run(QStringLiteral("plan")); }
    bool runWallSourceDialog(QWidget *) override { return run(QStringLiteral("wall")); }
    bool runSplicingSourceDialog(QWidget *) override { return run(QStringLiteral("splicing")); }
    bool run(const QString &what)
    {
        runs << what;
        return changed;
    }
};

} // namespace

// Lets a list of devices travel through the test data table as a QVariant. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Found>)

class TstSourceManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots below in the order of declaration. initTestCase() runs once, init()
    // and cleanup() run around each test and each of its data rows, and a slot ending in _data
    // only supplies rows to its namesake.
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
    void addEncoders();
    void addEncodersWithOneDeviceId();
    void addEncodersTargetGroup_data();
    void addEncodersTargetGroup();
    void addEncoderStoredForAnotherUser();
    void streamMode();
    void relatedComputer();
    void creationDialogs_data();
    void creationDialogs();
    void realCreationDialogsOpen();

private:
    // A found encoder row, ticked, with the name its device reported.
    void foundEncoder(const QByteArray &ip, int deviceId, const QString &name, bool ticked = true);
    // Looks the top item up anew on each call, so that tests need not hold a pointer across a
    // rebuild of the tree.
    QTreeWidgetItem *topItem() const { return widget<MyTreeWidget>("treeWidget")->topLevelItem(0); }
    QTableWidget *table() const { return m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    // Needs an existing item at that place, since the pointer is used unchecked.
    QString cell(int row, int col) const { return table()->item(row, col)->text(); }
    // Gives null when no child has both this type and this object name. form() checks for that;
    // the other tests use the result directly, so a renamed button would crash them.
    template <class T> T *widget(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QStringList column(int col) const;
    FakeDevice *device(int lastOctet);
    bool fillBatchDialog(const QString &from, const QString &to);

    // The database, notifier and page sit in smart pointers so that init() can build new ones for
    // each run and cleanup() can choose the order of their end.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<W> m_page;
    // Owned here as raw pointers; device() adds to the list and cleanup() deletes what it holds.
    QList<FakeDevice *> m_devices;
};

void TstSourceManagerWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Queued signals, such as those between threads, copy their arguments through Qt's meta-type
    // system. These structs must be known there by name before the first such signal is delivered.
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    qRegisterMetaType<ViAttrNode>("ViAttrNode");
    qRegisterMetaType<VencAttrNode>("VencAttrNode");
}

// The page comes last, because it reads the database while being built and must find the global
// settings and the notifier already in place. If the database is not valid, QVERIFY leaves early
// and the test itself is not run.
void TstSourceManagerWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The two singletons outlive a test, so settings made by an earlier one, such as the mode set
    // in searchModes(), are put back here. Mode 0 searches by multicast and broadcast together.
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_searchMode = 0;
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_page.reset(new W);
}

// The page goes first, while the devices, the notifier and the database it works with still exist.
// Its destructor also ends its search threads, so nothing is left that could use them.
void TstSourceManagerWidget::cleanup()
{
    m_page.reset();
    qDeleteAll(m_devices);
    m_devices.clear();
    m_notifier.reset();
    m_db.reset();
}

// Goes from the top row down, so after a header click the list follows the sorted order on screen
// and not the order of insertion.
QStringList TstSourceManagerWidget::column(int col) const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out << cell(row, col);
    return out;
}

// Starts a fake device on the loopback net: device(2) answers at 127.0.0.2. Multicast and
// broadcast are off, so only unicast queries reach it. A failed start just prints a warning, and
// the test then fails later where it waits for an answer. The object belongs to m_devices.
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

// Presses the manual add button and fills in the address range while the dialog is open. The click
// blocks until the dialog closes, so the filling has to happen in the second function. The result
// is false when no such dialog appeared.
bool TstSourceManagerWidget::fillBatchDialog(const QString &from, const QString &to)
{
    return withModal<BatchAddIpDlg>([this] { widget<QPushButton>("pushButton_7")->click(); },
                                    [&](BatchAddIpDlg *dlg) {
                                        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->setText(from);
                                        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"))->setText(to);
                                        // The confirm button is found by its caption, so a change
                                        // of that text leaves the dialog unconfirmed.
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
    // Pairs of object name and caption. The other tests find the buttons by these object names, so
    // a name lost from the form shows up here first.
    const QList<QPair<const char *, const char *>> buttons{
        {"pushButton", "搜索"},          {"pushButton_7", "手动添加"},     {"pushButton_11", "输入裁剪"},
        {"pushButton_2", "添加"},        {"pushButton_4", "添加分组"},     {"pushButton_3", "删除"},
        {"pushButton_5", "上移"},        {"pushButton_6", "下移"},         {"renameButton", "重命名"},
        {"propertyButton", "属性"},      {"pushButton_10", "模式"},        {"pushButton_13", "关联属性"},
        {"pushButton_8", "添加轮询信号"}, {"pushButton_9", "添加屏组信号"}, {"pushButton_12", "添加显卡拼接"}};
    for (const auto &b : buttons) {
        QPushButton *button = widget<QPushButton>(b.first);
        // Checked before the caption is read, and reported with the object name, so that a missing
        // button gives a clear failure instead of a crash.
        QVERIFY2(button, b.first);
        QCOMPARE(button->text(), QString::fromUtf8(b.second));
    }
    QCOMPARE(widget<QPushButton>("pushButton")->minimumSize(), QSize(120, 38));
    QCOMPARE(widget<QPushButton>("pushButton_7")->minimumSize(), QSize(120, 35));
    QCOMPARE(widget<QPushButton>("pushButton_2")->minimumSize(), QSize(90, 38));
    QCOMPARE(widget<QPushButton>("pushButton_12")->minimumSize(), QSize(120, 38));
    w.show();
    // isHidden() is about an explicit hide, not about being on screen. The button still exists and
    // reacts to click(), which creationDialogs() relies on.
    QVERIFY(widget<QPushButton>("pushButton_9")->isHidden());
    for (const char *name : {"pushButton_2", "pushButton_10", "pushButton_13", "pushButton_8", "pushButton_12"})
        QVERIFY2(widget<QPushButton>(name)->isEnabled(), name);

    QTableWidget *t = table();
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c)
        headers << t->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "序号", "ID", "IP地址", "设备名称", "输入分辨率", "编码分辨率", "HDMI状态"}));
    // Starts at column 1, hence the index c - 1: the ID column, 2, reads widths[1], which is 50,
    // and the address column, 3, reads widths[2], which is 228. Columns 0 and 7 are left out
    // because the first fits its contents and the last stretches.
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
    // Later tests write this id into dp_user_source to make a source visible to the page, so it
    // has to be the id that the tree controller itself finds for the admin.
    QCOMPARE(w.adminUserId(), SourceGroupTreeController::lookUpUserId("admin"));
    QVERIFY(w.adminUserId() >= 0);
}

// Pairs the devices reported with the addresses that must be listed, in order. Each row begins
// with the same device of type 1 and ID 11, which the end of listedDevices() depends on.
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
    // MAC and IP together identify a row. Two devices set to one address therefore both stay
    // visible, as separate rows.
    QTest::newRow("another MAC at a listed IP")
        << QList<Found>{{1, "02:00:00:00:00:01", "10.0.0.1", 11}, {1, "02:00:00:00:00:09", "10.0.0.1", 19}}
        << QStringList{"10.0.0.1", "10.0.0.1"};
}

// Feeds the nodes in directly, without a search, so the cells show what a row holds before the
// device has answered any further question.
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
        // 1920x1080 is what a new row starts with, both in the text and in the row data, until a
        // reply brings a real size.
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
    // Guards the reads of row 0, which would have no items in an empty table.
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
    // Only row 1 is addressed. The text changes to 3840x2160 while the encode width in the row
    // data stays 1920, so the cell and the row data can differ after an input reply.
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
    // MAC and IP both fit row 0 this time. Its state changes without touching its size, and row 1
    // keeps its own state.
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
    // The second click on the same header turns the order round, which puts ID 3 on top. Without
    // it the expected row would be the one of ID 2.
    m_page->onTableWidgetHeadClicked(W::ColId);
    QCOMPARE(column(W::ColId), (QStringList{"3", "2", "1"}));
    VencAttrNode venc;
    std::strcpy(venc.ip, "10.0.0.5");
    venc.width = 1280;
    venc.height = 720;
    m_page->onVencAtrrReturn(venc);
    QCOMPARE(column(W::ColEncode), (QStringList{"1280x720", "1920x1080", "1920x1080"}));
    // This reply changes the row data along with the text. The crop dialog gets its size from
    // there, see cropOpensForTheTickedRow().
    QCOMPARE(m_page->rowData(0).encodeWidth, 1280);
    QCOMPARE(m_page->rowData(0).encodeHeight, 720);
    QCOMPARE(m_page->rowData(1).encodeWidth, 1920);
    // An address that is not listed leaves the sizes of all three rows as they were.
    std::strcpy(venc.ip, "10.0.0.8");
    m_page->onVencAtrrReturn(venc);
    QCOMPARE(column(W::ColEncode), (QStringList{"1280x720", "1920x1080", "1920x1080"}));
}

void TstSourceManagerWidget::names()
{
    // Each source starts with its own old name, so a write that should not happen shows up as a
    // lost "old" value.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip) VALUES ('a', 'old a', '10.0.0.1'), ('b', 'old b', '10.0.0.2'),"
                       " ('c', 'old c', '10.0.0.3')"));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "10.0.0.2", 2}));
    m_page->appendDeviceRow(node({3, "02:00:00:00:00:03", "10.0.0.3", 3}));
    // "N/A" appears in the table but is not taken as a real name, so the stored source stays 'old
    // a'.
    m_page->onGetUserInfo(QStringLiteral("10.0.0.1"), QStringLiteral("02:00:00:00:00:01"), named("N/A"));
    m_page->onGetUserInfo(QStringLiteral("10.0.0.2"), QStringLiteral("02:00:00:00:00:02"), named("大厅"));
    // A device of type 3: the table shows "codec", yet dp_source keeps 'old c'.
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
    // Gives the check states from the top row down, as plain ints that QCOMPARE can compare as a
    // list.
    auto states = [this] {
        QList<int> out;
        for (int row = 0; row < table()->rowCount(); ++row)
            out << int(table()->item(row, W::ColCheck)->checkState());
        return out;
    };
    // The header of the check column works as select-all: one click ticks every row, the next
    // clears them all.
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
    // The last click on the address header sorted descending; this first click on another header
    // sorts ascending again, by number: 4, 30, 100.
    m_page->onTableWidgetHeadClicked(W::ColId);
    QCOMPARE(column(W::ColId), (QStringList{"4", "30", "100"}));
}

void TstSourceManagerWidget::cellClickTicks()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "10.0.0.2", 2}));
    // The page must be shown first, so that the table is laid out and the cell rectangle below
    // matches the place where the mouse event lands.
    m_page->show();
    QTableWidget *t = table();
    const QPoint nameCell = t->visualItemRect(t->item(1, W::ColName)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    QCOMPARE(t->item(1, W::ColCheck)->checkState(), Qt::Checked);
    // A click on the row sets the tick and does not toggle it, so the second one leaves the row
    // ticked. Clearing is left to the box itself.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, nameCell);
    QCOMPARE(t->item(1, W::ColCheck)->checkState(), Qt::Checked);
    QCOMPARE(t->item(0, W::ColCheck)->checkState(), Qt::Unchecked);
    // The check cell itself is left to its box.
    m_page->onTableItemClicked(t->item(0, W::ColCheck));
    QCOMPARE(t->item(0, W::ColCheck)->checkState(), Qt::Unchecked);
}

// Compares the two ways to fill the table: the search button empties it at once, while the manual
// add appends to it.
void TstSourceManagerWidget::searchClearsAndManualAddAppends()
{
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    // The thread has to exist before its idle wait can be shortened, so it is created here ahead
    // of the click. The short wait lets a search without answers end quickly.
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
    // As type 2 this device may answer but gets no row, so the table ends at two rows: the one
    // kept and the one of d2.
    d3->node.devType = 2;
    // The name and the input size are set before the search starts, because the page asks for both
    // as soon as the device has its row.
    d2->userDefInfo = named("Stage");
    d2->inputs = {viAttr(d2->node.mac, d2->node.ip, 1280, 720, 1)};
    m_page->createUdpSearchThread();
    m_page->udpSearchThread()->setIdleWait(20, 10);
    QVERIFY(fillBatchDialog(QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")));
    QVERIFY(m_page->progressDialog()->isVisible());
    // Over the page, not a window of its own over the whole application.
    QVERIFY(!m_page->progressDialog()->isWindow());
    QCOMPARE(m_page->progressDialog()->geometry(), m_page->rect());
    // The answers arrive through the event loop, which the QTRY macros keep running while they
    // wait.
    QTRY_COMPARE(table()->rowCount(), 2);
    QTRY_VERIFY(!m_page->progressDialog()->isVisible());
    QCOMPARE(column(W::ColIp), (QStringList{"10.0.0.1", "127.0.0.2"}));
    // Numbering goes on from the rows already listed instead of starting again at 1.
    QCOMPARE(cell(1, W::ColNumber), QStringLiteral("2"));
    QTRY_COMPARE(cell(1, W::ColName), QStringLiteral("Stage"));
    QTRY_COMPARE(cell(1, W::ColInput), QStringLiteral("1280x720"));
    QCOMPARE(cell(1, W::ColHdmi), QStringLiteral("连接"));
    QCOMPARE(d2->count(0x679A), 1);
    // The recorded port tells the routes apart: 7000 for this unicast query, against 8803 and 8805
    // for the group searches in searchModes().
    QCOMPARE(d2->received(0x679A).first().localPort, quint16(7000));
    QCOMPARE(d2->count(0x5002), 1);
    // Without a row there is no follow-up either: d3 is not asked for its name.
    QCOMPARE(d3->count(0x5002), 0);
    // Select-all starts again after a search: the first header click ticks.
    m_page->onTableWidgetHeadClicked(W::ColCheck);
    // The header was already clicked once before the search. Had that state been kept, this click
    // would count as the second one and clear the ticks.
    QCOMPARE(table()->item(0, W::ColCheck)->checkState(), Qt::Checked);
}

// Pairs each search mode with the ports on which the device must see the query. The lists must be
// ascending, since the test sorts what it recorded before comparing.
void TstSourceManagerWidget::searchModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("ports");
    QTest::newRow("multicast only") << 1 << QList<int>{8803};
    QTest::newRow("broadcast only") << 2 << QList<int>{8805};
    QTest::newRow("both") << 0 << QList<int>{8803, 8805};
}

// Runs a full group search for each mode against one device and checks by which ports the query
// arrived. The device still gets a single row when both ways reach it.
void TstSourceManagerWidget::searchModes()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, ports);
    // The search leaves loopback out: the device sits behind a veth pair.
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    // The network card is chosen before the page and its thread are built, and the choice is taken
    // back at the end of the test.
    chooseLocalNic(peer.localAddress().toString());
    {
        // The device lives in an inner block whose last step deletes the page. The search thread
        // is thus gone before the device is, and the veth pair outlives both.
        FakeDevice dev(peer.peerAddress());
        QVERIFY2(peer.startDevice(dev, {}, &why), qPrintable(why));
        UIData::getInstance()->m_searchMode = mode;
        // The page from init() was built under mode 0 and without a chosen card, so it is replaced
        // by one built under the settings of this data row.
        m_page.reset(new W);
        m_page->createSearchThread();
        m_page->searchThread()->setIdleWait(20, 25);
        m_page->show();
        // Set up before the click, so that the finish signal cannot be missed.
        QSignalSpy finished(m_page->searchThread(), &SearchThread::searchFinish);
        widget<QPushButton>("pushButton")->click();
        QVERIFY(m_page->progressDialog()->isVisible());
        QTRY_COMPARE(table()->rowCount(), 1);
        // wait() only notices a signal that comes from now on. If the search ended while the row
        // was awaited, wait() returns false and the filled spy makes the check pass.
        QVERIFY(finished.wait(5000) || !finished.isEmpty());
        QVERIFY(!m_page->progressDialog()->isVisible());
        QList<int> got;
        for (const FakeDevice::Datagram &d : dev.received(0x6598))
            got << d.localPort;
        // In mode 0 two queries arrive, and their order is not part of what is tested.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, ports);
        QCOMPARE(cell(0, W::ColIp), peer.peerAddress().toString());
        // Asked for its input and name the way it answered.
        QTRY_COMPARE(dev.count(0x679A), 1);
        // Exactly one question of each kind even in mode 0, where the device receives two search
        // queries.
        QTRY_COMPARE(dev.count(0x5002), 1);
        m_page.reset();
    }
    chooseLocalNic(QString());
}

// Deletes the page while both of its searches are active. The idle waits keep their defaults here,
// since shortened ones could end a search before the page goes.
void TstSourceManagerWidget::destroyedDuringSearch()
{
    device(2);
    m_page->createSearchThread();
    m_page->createUdpSearchThread();
    // A QPointer turns null when its object is deleted. That makes it possible to check after the
    // reset that the page took both threads with it.
    QPointer<SearchThread> group = m_page->searchThread();
    QPointer<UdpSearchThread> unicast = m_page->udpSearchThread();
    m_page->show();
    widget<QPushButton>("pushButton")->click();
    QVERIFY(unicast->start_ex({QStringLiteral("127.0.0.2")}));
    // The row shows that answers are arriving, so the page is deleted in the middle of real
    // traffic.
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

// Cropping works on a single source, so no tick and two ticks are both refused with the same
// message and no dialog.
void TstSourceManagerWidget::cropNeedsOneRow()
{
    QFETCH(QList<int>, ticked);
    for (int i = 1; i <= 3; ++i)
        m_page->appendDeviceRow(node({1, "02:00:00:00:00:0" + QByteArray::number(i), "10.0.0." + QByteArray::number(i), i}));
    for (int row : ticked)
        table()->item(row, W::ColCheck)->setCheckState(Qt::Checked);
    // The function for the dialog is empty because none should come; withModal() then returns
    // false.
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
    // Without an answer to this query, the dialog cannot replace the size it was opened with.
    d->setSilent(0x679A);
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:01", "10.0.0.1", 1}));
    m_page->appendDeviceRow(node({1, "02:00:00:00:00:02", "127.0.0.2", 2}));
    VencAttrNode venc;
    std::strcpy(venc.ip, "127.0.0.2");
    // Differs from the 1920x1080 of a new row, so the size found later can only come from this
    // row's data.
    venc.width = 1280;
    venc.height = 720;
    m_page->onVencAtrrReturn(venc);
    table()->item(1, W::ColCheck)->setCheckState(Qt::Checked);
    QString ip;
    QSize size;
    QVERIFY(withModal<SourceCropDlg>([this] { widget<QPushButton>("pushButton_11")->click(); },
                                     [&](SourceCropDlg *dlg) {
                                         ip = dlg->controller()->sourceIp();
                                         // Waits until the dialog's query has reached the device,
                                         // then reads the size. On failure the macro leaves just
                                         // this function; size then stays invalid and the
                                         // comparison after the dialog fails too.
                                         QTRY_COMPARE(d->count(0x679A), 1);
                                         size = QSize(dlg->controller()->inputWidth(), dlg->controller()->inputHeight());
                                     }));
    QCOMPARE(ip, QStringLiteral("127.0.0.2"));
    QCOMPARE(size, QSize(1280, 720));
    QCOMPARE(d->received(0x679A).first().data, SourceCropController::buildQuery());
    QVERIFY(m_notifier->boxes.isEmpty());
}

// Walks through one session on the tree: add a group, show the page, try a forbidden move and
// rename, then delete. The message list keeps growing, so each check repeats the earlier texts.
void TstSourceManagerWidget::treeButtons()
{
    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    QSignalSpy nodeChange(m_page.get(), &W::signalSourceNodeChange);
    auto *tree = widget<MyTreeWidget>("treeWidget");
    // The new group goes under the current item, so the top item is selected first.
    tree->setCurrentItem(tree->topLevelItem(0));
    widget<QPushButton>("pushButton_4")->click();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("未定义分组_0"));

    // Showing the page reads the database again.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, sort) VALUES ('s', 'stored', '10.0.0.1', 1)"));
    // A source appears in the tree only when dp_user_source links it to the admin; the row in
    // dp_source is not enough.
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    m_page->show();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    // Groups come before sources, so the stored source is child 1 although the group has no source
    // in it.
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("stored"));

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    widget<QPushButton>("pushButton_5")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"分组无法移动"});
    tree->setCurrentItem(tree->topLevelItem(0));
    widget<QPushButton>("renameButton")->click();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"分组无法移动", "该分组无法重命名"}));

    // Ticking the top item stands for everything below it: the deletion removes both the group and
    // the source, while the top item itself stays.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The answer must be waiting before the click, because the question is asked while the click
    // is being handled.
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_3")->click();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("0"));
    // Counted over the whole test: adding a group, the two refused actions and the deletion
    // together give one signal of each kind.
    QCOMPARE(sourceChange.size(), 1);
    QCOMPARE(nodeChange.size(), 1);
}

void TstSourceManagerWidget::properties()
{
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'g', 0);"
                       "INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s', 'Lobby', '10.0.0.1', 1, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    // The page read the database when it was built, so rows inserted since then need a rebuild to
    // appear.
    m_page->reloadTree();
    auto *tree = widget<MyTreeWidget>("treeWidget");
    QTreeWidgetItem *top = tree->topLevelItem(0);
    QCOMPARE(top->childCount(), 2);
    auto open = [this] { widget<QPushButton>("propertyButton")->click(); };
    // No current item, the top item: nothing to show.
    for (QTreeWidgetItem *current : {static_cast<QTreeWidgetItem *>(nullptr), top}) {
        tree->setCurrentItem(current);
        QVERIFY(!withModal<SourceInfoDlg>(open, [](SourceInfoDlg *) {}));
    }
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请选择信号", "请选择信号"}));
    // Another group's id goes to the dialog in digits: a source stored under
    // "1" (never one of the page's own ids) shows that it was asked for.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type) VALUES ('1', 'digits', '', 1)"));
    tree->setCurrentItem(top->child(0));
    QString name;
    QVERIFY(withModal<SourceInfoDlg>(open, [&](SourceInfoDlg *dlg) {
        name = dlg->findChild<QLabel *>(QStringLiteral("nameLabel_2"))->text();
    }));
    QCOMPARE(name, QStringLiteral("digits"));
    tree->setCurrentItem(top->child(1));
    QVERIFY(withModal<SourceInfoDlg>(open, [&](SourceInfoDlg *dlg) {
        name = dlg->findChild<QLabel *>(QStringLiteral("nameLabel_2"))->text();
    }));
    QCOMPARE(name, QStringLiteral("Lobby"));
    // Still the two messages from the refused attempts: opening the dialog for a group or a source
    // adds none.
    QCOMPARE(m_notifier->texts().size(), 2);
}

// Adds a row as a search would, then writes the name into its cell directly. No reply is
// simulated, so dp_source is not touched before the add button is pressed. The new row is taken to
// be the last, which holds while the table is unsorted.
void TstSourceManagerWidget::foundEncoder(const QByteArray &ip, int deviceId, const QString &name, bool ticked)
{
    // Rows are told apart by MAC and IP, so each gets its own MAC: the first ends in 10, the
    // second in 11. Starting at 10 keeps the number at two digits.
    const QByteArray mac = "02:00:00:00:00:" + QByteArray::number(table()->rowCount() + 10);
    QVERIFY(m_page->appendDeviceRow(node({1, mac, ip, deviceId})));
    const int row = table()->rowCount() - 1;
    table()->item(row, W::ColName)->setText(name);
    table()->item(row, W::ColCheck)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TstSourceManagerWidget::addEncoders()
{
    // A global flag that other tests may have set; cleared so that the check below proves this add
    // has set it.
    UIData::getInstance()->m_dataChanged = false;
    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    QSignalSpy nodeChange(m_page.get(), &W::signalSourceNodeChange);
    foundEncoder("192.168.5.7", 21, QStringLiteral("N/A"));
    foundEncoder("10.0.0.3", 22, QStringLiteral("skipped"), false);
    foundEncoder("10.1.5.7", 23, QStringLiteral("大厅"));
    foundEncoder("10.1.5.8", 24, QString());
    QPushButton *add = widget<QPushButton>("pushButton_2");
    add->click();
    // In table order; the first source ever stored gets sort 1; both
    // 192.168.5.7 and 10.1.5.7 propose 238.250.5.7, the second gets another.
    const QList<QStringList> stored{
        {encoderId("192.168.5.7"), "192.168.5.7", "21", "1", "0", "238.250.5.7", "238.250.5.7"},
        {encoderId("10.1.5.7"), "大厅", "23", "2", "0", "238.0.0.0", "238.0.0.0"},
        {encoderId("10.1.5.8"), "10.1.5.8", "24", "3", "0", "238.250.5.8", "238.250.5.8"}};
    const QByteArray query = "SELECT id, name, dev_id, sort, group_id, m_multicast_ip, s_multicast_ip FROM dp_source "
                             "ORDER BY sort";
    QCOMPARE(m_db->rows(query), stored);
    // Each stored source also gets its link to the admin, without which it would be missing after
    // a rebuild.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_user_source WHERE user_id = ?1", {m_page->adminUserId()}),
             QStringLiteral("3"));
    QTreeWidgetItem *top = topItem();
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(top->child(1)->text(0), QStringLiteral("大厅"));
    QCOMPARE(top->child(1)->text(1), QStringLiteral("10.1.5.7"));
    QCOMPARE(top->child(1)->data(0, Qt::UserRole).toString(), encoderId("10.1.5.7"));
    QCOMPARE(top->child(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(m_page->treeController()->sources().size(), 3);
    // The three sources are announced together, with one signal of each kind.
    QCOMPARE(sourceChange.size(), 1);
    QCOMPARE(nodeChange.size(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    // The rows stay listed and ticked; a second press adds nothing and says
    // nothing.
    QCOMPARE(table()->item(0, W::ColCheck)->checkState(), Qt::Checked);
    UIData::getInstance()->m_dataChanged = false;
    add->click();
    QCOMPARE(m_db->rows(query), stored);
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(sourceChange.size(), 1);
    QCOMPARE(nodeChange.size(), 1);
    QVERIFY(!UIData::getInstance()->m_dataChanged);
    QVERIFY(m_notifier->boxes.isEmpty());
    // Ticks and the tree survive a rebuild as stored.
    m_page->reloadTree();
    QCOMPARE(topItem()->childCount(), 3);
}

// Two ticked encoders share device ID 5. The whole batch is refused, including the one with ID 6,
// so no partial result is left in the database or the tree.
void TstSourceManagerWidget::addEncodersWithOneDeviceId()
{
    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    foundEncoder("10.0.0.1", 5, QStringLiteral("a"));
    foundEncoder("10.0.0.2", 6, QStringLiteral("b"));
    foundEncoder("10.0.0.3", 5, QStringLiteral("c"));
    widget<QPushButton>("pushButton_2")->click();
    QTRY_COMPARE(m_notifier->texts(),
                 QStringList{QStringLiteral("设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!")});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source"), QStringLiteral("0"));
    QCOMPARE(topItem()->childCount(), 0);
    QCOMPARE(sourceChange.size(), 0);
    // Nothing ticked: nothing happens at all.
    for (int row = 0; row < table()->rowCount(); ++row)
        table()->item(row, W::ColCheck)->setCheckState(Qt::Unchecked);
    widget<QPushButton>("pushButton_2")->click();
    QCOMPARE(m_notifier->texts().size(), 1);
}

// Group 0 means the top level. A source as the current item stands for the group it is in, so it
// leads to the same group as selecting that group.
void TstSourceManagerWidget::addEncodersTargetGroup_data()
{
    QTest::addColumn<int>("current"); // 0 none, 1 the group, 2 a source in the group
    QTest::addColumn<int>("groupId");
    QTest::newRow("no current item") << 0 << 0;
    QTest::newRow("a group") << 1 << 4;
    QTest::newRow("a source of the group") << 2 << 4;
}

void TstSourceManagerWidget::addEncodersTargetGroup()
{
    QFETCH(int, current);
    QFETCH(int, groupId);
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (4, 'g', 0);"
                       "INSERT INTO dp_source (id, name, ip, type, sort, group_id) VALUES ('s', 'old', '10.0.0.1', 1, 7, 4)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    m_page->reloadTree();
    auto *tree = widget<MyTreeWidget>("treeWidget");
    QTreeWidgetItem *group = topItem()->child(0);
    // The current item has to be set after the rebuild, since it is one of the items the rebuild
    // made.
    tree->setCurrentItem(current == 0 ? nullptr : current == 1 ? group : group->child(0));
    foundEncoder("10.0.0.9", 1, QStringLiteral("new"));
    widget<QPushButton>("pushButton_2")->click();
    // The only stored source has sort 7, so the new one gets 8. The number goes on across groups:
    // it is 8 at the top level too, where no other source is.
    QCOMPARE(m_db->rows("SELECT group_id, sort FROM dp_source WHERE name = 'new'"),
             (QList<QStringList>{{QString::number(groupId), "8"}}));
    QTreeWidgetItem *parent = groupId == 0 ? topItem() : group;
    QCOMPARE(parent->child(parent->childCount() - 1)->text(0), QStringLiteral("new"));
}

void TstSourceManagerWidget::addEncoderStoredForAnotherUser()
{
    // The source exists, but not for the admin: the page does not list it.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES (?1, 'theirs', '10.0.0.9', 1, 1)",
                       {encoderId("10.0.0.9")}));
    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    foundEncoder("10.0.0.9", 1, QStringLiteral("mine"));
    widget<QPushButton>("pushButton_2")->click();
    // Both sources would have the id made from 10.0.0.9. The stored one wins: its name stays, no
    // link to the admin is added, and the page neither lists it nor sends a signal.
    QCOMPARE(topItem()->childCount(), 0);
    QCOMPARE(m_page->treeController()->sources().size(), 0);
    QCOMPARE(sourceChange.size(), 0);
    QCOMPARE(m_db->rows("SELECT name FROM dp_source"), QList<QStringList>{{"theirs"}});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_user_source"), QStringLiteral("0"));
}

void TstSourceManagerWidget::streamMode()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort, b_server) VALUES "
                       "('a', 'A', '10.0.0.1', 1, 1, 0), ('b', 'B', '10.0.0.2', 1, 2, 1), ('c', 'C', '10.0.0.3', 1, 3, 0)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) SELECT ?1, id FROM dp_source",
                       {m_page->adminUserId()}));
    m_page->reloadTree();
    QPushButton *mode = widget<QPushButton>("pushButton_10");
    // With nothing ticked there is a message and no dialog.
    QVERIFY(!withModal<StreamModeDlg>([mode] { mode->click(); }, [](StreamModeDlg *) {}));
    QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("请勾选信号")});

    QSignalSpy sourceChange(m_page.get(), &W::signalSourceChange);
    UIData::getInstance()->m_dataChanged = false;
    // Ticked b (forwarded) first, then a: the dialog opens with b's mode.
    topItem()->child(1)->setCheckState(0, Qt::Checked);
    topItem()->child(0)->setCheckState(0, Qt::Checked);
    // Starts at a value that is neither of the stored modes, so a dialog that did not run cannot
    // pass for mode 0 or 1.
    int shown = -1;
    QVERIFY(withModal<StreamModeDlg>([mode] { mode->click(); }, [&](StreamModeDlg *dlg) {
        // The mode is accepted unchanged, so the 1 shown for b is written to both ticked sources.
        // That changes a from 0 to 1 and leaves c, which is not ticked, at 0.
        shown = dlg->getStreamMode();
        dlg->accept();
    }));
    QCOMPARE(shown, 1);
    // A forwarded source shows its address as SS(address), a direct one shows it plain.
    QCOMPARE(topItem()->child(0)->text(1), QStringLiteral("SS(10.0.0.1)"));
    QCOMPARE(topItem()->child(1)->text(1), QStringLiteral("SS(10.0.0.2)"));
    QCOMPARE(topItem()->child(2)->text(1), QStringLiteral("10.0.0.3"));
    QCOMPARE(m_db->rows("SELECT id, b_server FROM dp_source ORDER BY id"),
             (QList<QStringList>{{"a", "1"}, {"b", "1"}, {"c", "0"}}));
    QCOMPARE(sourceChange.size(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    // The rebuild reads b_server again, so the same texts afterwards show that the mode was stored
    // and not only painted.
    m_page->reloadTree();
    QCOMPARE(topItem()->child(0)->text(1), QStringLiteral("SS(10.0.0.1)"));
    QCOMPARE(topItem()->child(2)->text(1), QStringLiteral("10.0.0.3"));
}

void TstSourceManagerWidget::relatedComputer()
{
    // Only 't' has an extension row. The dialog must therefore open empty for 's' and for the
    // group, and filled for 't'.
    QVERIFY(m_db->exec("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (3, 'g', 0);"
                       "INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s', 'S', '10.0.0.1', 1, 1), "
                       "('t', 'T', '10.0.0.2', 1, 2);"
                       "INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y, rel_mode, rel_ip) VALUES "
                       "('t', 1, 2, 0, '10.9.9.9')"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) SELECT ?1, id FROM dp_source",
                       {m_page->adminUserId()}));
    m_page->reloadTree();
    auto *tree = widget<MyTreeWidget>("treeWidget");
    QPushButton *button = widget<QPushButton>("pushButton_13");
    const auto open = [button] { button->click(); };
    for (QTreeWidgetItem *current : {static_cast<QTreeWidgetItem *>(nullptr), topItem()}) {
        tree->setCurrentItem(current);
        QVERIFY(!withModal<SetSourceExtensionInfoDlg>(open, [](SetSourceExtensionInfoDlg *) {}));
    }
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"请选择信号", "请选择信号"}));
    const auto shownIp = [&](QTreeWidgetItem *item) {
        tree->setCurrentItem(item);
        // This start value sets a dialog that did not open apart from one that opened with an
        // empty field.
        QString ip = QStringLiteral("not opened");
        withModal<SetSourceExtensionInfoDlg>(open, [&](SetSourceExtensionInfoDlg *dlg) {
            ip = dlg->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
        });
        return ip;
    };
    QCOMPARE(shownIp(topItem()->child(0)), QString()); // a group: its id, no row
    QCOMPARE(shownIp(topItem()->child(1)), QString()); // no extension row
    QCOMPARE(shownIp(topItem()->child(2)), QStringLiteral("10.9.9.9"));
    // Stored under the current item's id.
    tree->setCurrentItem(topItem()->child(1));
    withModal<SetSourceExtensionInfoDlg>(open, [](SetSourceExtensionInfoDlg *dlg) {
        dlg->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("10.1.1.1"));
        dlg->onSubmitBtnClicked();
    });
    // There was no extension row for 's' before, so submitting had to create one and not just
    // update it.
    QCOMPARE(m_db->value("SELECT rel_ip FROM dp_source_extension WHERE id = 's'"), QStringLiteral("10.1.1.1"));
    QCOMPARE(m_notifier->texts().size(), 2);
}

void TstSourceManagerWidget::creationDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("polling") << "pushButton_8" << "plan";
    QTest::newRow("wall") << "pushButton_9" << "wall";
    QTest::newRow("splicing") << "pushButton_12" << "splicing";
}

// Checks that each button runs its own dialog, and that the tree is rebuilt only when that dialog
// reports a change.
void TstSourceManagerWidget::creationDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    // The page takes ownership on the next line. The raw pointer stays usable for reading runs and
    // setting changed as long as the page keeps these openers.
    auto *openers = new FakeOpeners;
    m_page->setDialogOpeners(std::unique_ptr<SourceDialogOpeners>(openers));
    QPushButton *b = widget<QPushButton>(button.toLatin1().constData());
    QVERIFY(b->isEnabled());
    // Stored behind the page's back: only a rebuild shows it.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s', 'S', '10.0.0.1', 91, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    b->click();
    QCOMPARE(openers->runs, QStringList{dialog});
    // The source is already in the database, so an empty tree proves that no rebuild took place
    // after the unchanged run.
    QCOMPARE(topItem()->childCount(), 0);
    openers->changed = true;
    b->click();
    QCOMPARE(openers->runs.size(), 2);
    QCOMPARE(topItem()->childCount(), 1);
}

void TstSourceManagerWidget::realCreationDialogsOpen()
{
    // The page's own openers run the real dialogs, over the page; closed
    // without a change, the tree stays as it was.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, ip, type, sort) VALUES ('s', 'S', '10.0.0.1', 1, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, 's')", {m_page->adminUserId()}));
    // Returns a function that presses the named button later, once withModal() is ready for the
    // dialog. The name is captured by value, since the parameter is gone by then.
    const auto press = [this](const char *name) { return [this, name] { widget<QPushButton>(name)->click(); }; };
    // Written while each dialog is open and compared after it has closed, because the dialog
    // itself may no longer exist then.
    QWidget *parent = nullptr;
    QVERIFY(withModal<SourcePlanDlg>(press("pushButton_8"), [&](SourcePlanDlg *d) { parent = d->parentWidget(); }));
    QCOMPARE(parent, static_cast<QWidget *>(m_page.get()));
    QVERIFY(withModal<WallSourceDlg>(press("pushButton_9"), [&](WallSourceDlg *d) { parent = d->parentWidget(); }));
    QCOMPARE(parent, static_cast<QWidget *>(m_page.get()));
    QVERIFY(withModal<AddGraphicsSourceDlg>(press("pushButton_12"),
                                            [&](AddGraphicsSourceDlg *d) { parent = d->parentWidget(); }));
    QCOMPARE(parent, static_cast<QWidget *>(m_page.get()));
    // The linked source was inserted after the page was built, so a rebuild by any of the three
    // dialogs would have made it appear here.
    QCOMPARE(topItem()->childCount(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TstSourceManagerWidget)
#include "tst_sourcemanagerwidget.moc"
