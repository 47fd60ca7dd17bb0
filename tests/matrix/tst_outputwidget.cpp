/*
 * Drives the output device page, and the smaller output list, with a test database, fake devices
 * that answer over UDP and a notifier that records message boxes. Rows reach the page's search
 * table through real searches or by handing a SearchNode straight to onUdpSearchReturn; later
 * replies fill in name and resolution. Adding writes the ticked rows to dp_output_id, and deleting
 * also clears the wall and matrix tables and tells the nodes. The database and the singletons are
 * shared by page and test, so init sets them up before a page is built and cleanup takes the page
 * down first.
 */
#include <QtTest>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "matrix/outcheckboxuserdata.h"
#include "matrix/outputlist.h"
#include "matrix/outputwidget.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "net/udpsearchthread.h"
#include "tests/support/fakedevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "tests/wallnodes/wallfixture.h"

namespace {

using W = OutputWidget;
// Column indexes of the stored table from left to right. They are passed straight to item(), so
// their order must follow the headers checked in form(). The search table has its own set in
// OutputWidget.
enum Stored { StoredSelect, StoredNumber, StoredId, StoredIp, StoredName, StoredResolution };

// Returns the texts in display order, so the same call checks both content and sorting. Each cell
// read must hold an item, because item() gives null for an empty cell.
QStringList column(QTableWidget *table, int col)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, col)->text();
    return out;
}

// Gives the first matching row, or -1 when there is none. Tests use it where the row order depends
// on which device answers first.
int rowOf(QTableWidget *table, int col, const QString &ip)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, col)->text() == ip)
            return row;
    }
    return -1;
}

void clickHeader(QTableWidget *table, int col)
{
    QHeaderView *header = table->horizontalHeader();
    // Aims at the middle of the section, because a press near its edge would grab the resize
    // handle instead of clicking. The position is in viewport coordinates, as the click goes to
    // the viewport.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Works for both tables, since each keeps its check box in column 0.
int checked(QTableWidget *t)
{
    int n = 0;
    for (int row = 0; row < t->rowCount(); ++row)
        n += t->item(row, 0)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

SearchNode node(const QString &ip, int devType, int devModel, int id)
{
    SearchNode n;
    const QByteArray text = ip.toLatin1();
    qstrncpy(n.ip, text.constData(), sizeof n.ip);
    const QByteArray mac = QStringLiteral("02:00:00:00:00:%1").arg(ip.section('.', 3), 2, '0').toLatin1();
    qstrncpy(n.mac, mac.constData(), sizeof n.mac);
    n.devType = devType;
    n.devModel = devModel;
    n.deviceId = id;
    return n;
}

UserDefInfo named(const QString &name)
{
    UserDefInfo info;
    const QByteArray text = name.toUtf8();
    qstrncpy(info.name, text.constData(), sizeof info.name);
    return info;
}

// The requests of that code naming the device: group and broadcast requests
// for the other devices reach it too.
QList<FakeDevice::Datagram> asked(const FakeDevice *d, quint32 code)
{
    QList<FakeDevice::Datagram> out;
    for (const FakeDevice::Datagram &dg : d->received(code)) {
        // Looks for the MAC as text anywhere in the payload, so it can tell devices apart only
        // while their MACs differ.
        if (dg.data.contains(QByteArray(d->node.mac)))
            out << dg;
    }
    return out;
}

} // namespace

class TstOutputWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void threadsFollowTheTab();
    void searchInNamespace();
    void manualAdd();
    void addStoresTheTickedRows();
    void addRefusesRepeatedIds();
    void deleteForgetsEverywhere();
    void refusedDeleteTellsNoDevice();
    void headersAndClicks();
    void outputListDeletes();

private:
    std::unique_ptr<W> openPage();
    FakeDevice *device(int lastOctet, int devType, int devModel);
    bool manualAddRange(const QString &from, const QString &to);
    bool storeOutputs();

    WallTestEnv m_env;
    // Held here and not as a local so that cleanup can destroy it before the devices, even when a
    // failed check returns from the test early.
    std::unique_ptr<W> m_page;
    // Owned: device() adds to the list and cleanup deletes what is in it.
    QList<FakeDevice *> m_devices;
};

void TstOutputWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Queued signals between threads can carry these types only once they are registered, so this
    // runs before a page starts its search threads.
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    qRegisterMetaType<VoAttrNode>("VoAttrNode");
}

void TstOutputWidget::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    // These singletons live as long as the process, so values left by one test would reach the
    // next. Tests read m_dataChanged as proof that something was stored or deleted, which needs a
    // false start.
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_searchMode = 0;
    UIData::getInstance()->m_dataChanged = false;
}

void TstOutputWidget::cleanup()
{
    // The page goes first, while the devices it talks to and the environment it was built on still
    // exist.
    m_page.reset();
    qDeleteAll(m_devices);
    m_devices.clear();
    m_env.reset();
}

// Builds a shown page with both search threads in place. Returns null when the window is not
// exposed in time, so callers check the result before using it.
std::unique_ptr<W> TstOutputWidget::openPage()
{
    std::unique_ptr<W> page(new W);
    page->initSearchThread();
    page->initUdpSearchThread();
    // The thread accessors return null until the two init calls above have run, so the waits
    // cannot be set earlier.
    page->searchThread()->setIdleWait(20, 25);
    page->udpSearchThread()->setIdleWait(20, 25);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// Starts a fake device on loopback and keeps it until cleanup. A failed start is only logged and
// the device is still returned, so the test then fails on the missing reply or row.
FakeDevice *TstOutputWidget::device(int lastOctet, int devType, int devModel)
{
    auto *d = new FakeDevice(QHostAddress(QStringLiteral("127.0.0.%1").arg(lastOctet)));
    d->node.devType = devType;
    d->node.devModel = devModel;
    FakeDevice::Options o;
    // With group and broadcast reception off, the device hears only requests sent to its own
    // address, which is what a manual add does.
    o.multicast = false;
    o.broadcast = false;
    QString why;
    if (!d->start(o, &why))
        qWarning() << why;
    m_devices << d;
    return d;
}

// Adds an address range as a user would. The first function clicks the button that opens the
// dialog, and the second fills in the dialog once it is there.
bool TstOutputWidget::manualAddRange(const QString &from, const QString &to)
{
    return withModal<BatchAddIpDlg>([this] { QTest::mouseClick(m_page->findChild<QPushButton *>("manualAddBtn"),
                                                               Qt::LeftButton); },
                                    [&](BatchAddIpDlg *dlg) {
                                        dlg->findChild<QLineEdit *>("lineEditStartIp")->setText(from);
                                        dlg->findChild<QLineEdit *>("lineEditEndIp")->setText(to);
                                        // The confirm button is found by its caption, so a changed
                                        // caption would leave the dialog unconfirmed.
                                        for (QPushButton *b : dlg->findChildren<QPushButton *>()) {
                                            if (b->text() == QStringLiteral("确定"))
                                                b->click();
                                        }
                                    });
}

bool TstOutputWidget::storeOutputs()
{
    // The ids equal the last octets and are out of order, which keeps the possible orders apart:
    // 4, 2, 3, 10 as inserted, 2, 3, 4, 10 as numbers and 10, 2, 3, 4 as text.
    return m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, width, height, hz) VALUES "
                          "(4, '127.0.0.4', 'd', 1920, 1080, 60), (2, '127.0.0.2', 'b', 1280, 720, 30),"
                          "(3, '127.0.0.3', 'c', 1920, 1080, 60), (10, '127.0.0.10', 'j', 3840, 2160, 30)");
}

void TstOutputWidget::form()
{
    W page;
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page.size(), QSize(1165, 591));
    const QList<QPair<const char *, QString>> buttons{
        {"searchBtn", "搜索"}, {"manualAddBtn", "手动添加"}, {"addBtn", "添加"}, {"deleteBtn", "删除"}};
    for (const auto &b : buttons) {
        auto *button = page.findChild<QPushButton *>(b.first);
        QVERIFY2(button, b.first);
        QCOMPARE(button->text(), b.second);
        // The QByteArray makes this a comparison of text; two char pointers would compare
        // addresses. Only addBtn has the narrower minimum.
        QCOMPARE(button->minimumSize(), b.first == QByteArray("addBtn") ? QSize(90, 35) : QSize(120, 35));
    }
    QCOMPARE(page.findChild<QLabel *>("label")->text(), QStringLiteral("输出设备节点"));
    QCOMPARE(page.findChild<QLabel *>("label_2")->text(), QStringLiteral("所有输出节点"));
    const QStringList searchHeaders{"全选", "序号", "ID", "IP地址", "设备名称", "输出分辨率"};
    const QStringList storedHeaders{"全选", "序号", "ID", "IP", "名称", "输出分辨率"};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(page.searchTable()->horizontalHeaderItem(col)->text(), searchHeaders.at(col));
        QCOMPARE(page.storedTable()->horizontalHeaderItem(col)->text(), storedHeaders.at(col));
    }
    // -1 marks a width that is not checked. The sixth column is missing from both lists because it
    // stretches to fill the table.
    const QList<int> searchWidths{50, 50, -1, 148, 168};
    const QList<int> storedWidths{50, 80, 80, 128, 148};
    for (int col = 0; col < 5; ++col) {
        if (searchWidths.at(col) > 0)
            QCOMPARE(page.searchTable()->columnWidth(col), searchWidths.at(col));
        QCOMPARE(page.storedTable()->columnWidth(col), storedWidths.at(col));
    }
    for (QTableWidget *t : {page.searchTable(), page.storedTable()}) {
        QVERIFY(t->verticalHeader()->isHidden());
        QVERIFY(t->horizontalHeader()->stretchLastSection());
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(t->minimumWidth(), 200);
    }
    // Building a page starts no search; the threads exist only between the init and release calls.
    QVERIFY(!page.searchThread());
    QVERIFY(!page.udpSearchThread());
}

void TstOutputWidget::threadsFollowTheTab()
{
    QVERIFY(storeOutputs());
    W page;
    QCOMPARE(page.storedTable()->rowCount(), 4);
    QCOMPARE(column(page.storedTable(), StoredIp), (QStringList{"127.0.0.4", "127.0.0.2", "127.0.0.3", "127.0.0.10"}));
    QCOMPARE(column(page.storedTable(), StoredResolution),
             (QStringList{"1920x1080@60", "1280x720@30", "1920x1080@60", "3840x2160@30"}));
    QCOMPARE(page.storedTable()->item(0, StoredId)->data(Qt::UserRole).toInt(), 4);
    // Deleted behind the page's back, so its table still shows four rows until something reloads
    // it.
    QVERIFY(m_env.db->exec("DELETE FROM dp_output_id WHERE id = 10"));
    page.initSearchThread();
    page.initUdpSearchThread();
    QVERIFY(page.searchThread());
    QVERIFY(page.udpSearchThread());
    // Down from four rows to three: the init calls read the stored devices again.
    QCOMPARE(page.storedTable()->rowCount(), 3);
    SearchThread *first = page.searchThread();
    // A second init while a thread exists keeps that thread, so entering the tab twice does not
    // start another.
    page.initSearchThread();
    QCOMPARE(page.searchThread(), first);
    page.releaseSearchThread();
    page.releaseUdpSearchThread();
    QVERIFY(!page.searchThread());
    QVERIFY(!page.udpSearchThread());
    // Without a thread the search clears the table and does nothing more.
    page.onUdpSearchReturn(node("127.0.0.7", 2, 53, 7));
    // A result is accepted even after the threads are gone, which gives the search below a row to
    // clear.
    QCOMPARE(page.searchTable()->rowCount(), 1);
    page.onSearchClicked();
    QCOMPARE(page.searchTable()->rowCount(), 0);
    QVERIFY(!page.progressDialog()->isVisible());
}

void TstOutputWidget::searchInNamespace()
{
    // The search leaves loopback out: the devices sit behind a veth pair.
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    for (int n = 3; n <= 6; ++n)
        QVERIFY2(peer.addPeerAddress(QStringLiteral("10.77.0.%1/24").arg(n), &why), qPrintable(why));
    chooseLocalNic(peer.localAddress().toString());
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES (1, '10.77.0.2', 'old'),"
                           " (2, '10.77.0.5', 'kept')"));
    {
        // The last two arguments decide which search a device can hear, by group, by broadcast or
        // both. A failed start is only logged and shows up later as a missing row.
        const auto make = [&](const QString &ip, int type, int model, const QString &name, bool group,
                              bool broadcast) {
            auto d = std::make_unique<FakeDevice>(QHostAddress(ip));
            d->node.devType = type;
            d->node.devModel = model;
            qstrncpy(d->userDefInfo.name, name.toUtf8().constData(), sizeof d->userDefInfo.name);
            ViAttrNode out;
            qstrncpy(out.ip, d->node.ip, sizeof out.ip);
            qstrncpy(out.mac, d->node.mac, sizeof out.mac);
            // Differs from the 1920x1080@60 a new row starts with, so seeing 1280x720@50 in the
            // table proves that this reply was used.
            out.width = 1280;
            out.height = 720;
            out.valid = 1;
            out.frameRate = 50;
            d->outputs = {out};
            FakeDevice::Options o;
            o.multicast = group;
            o.broadcast = broadcast;
            if (!peer.startDevice(*d, o, &why))
                qWarning() << why;
            return d;
        };
        // Five devices, three rows: type 2 and type 3 with model 53 are listed, type 1 is not, and
        // neither is type 2 with model 54.
        auto both = make("10.77.0.2", 2, 53, "Hall A", true, true);
        auto encoder = make("10.77.0.3", 1, 53, "enc", true, true);
        auto kvm = make("10.77.0.4", 2, 54, "kvm", true, true);
        // This device and the next each hear just one of the two searches, so losing either search
        // would lose a row.
        auto group = make("10.77.0.5", 3, 53, "N/A", true, false);
        auto bcast = make("10.77.0.6", 2, 53, "Bcast", false, true);
        m_page = openPage();
        QVERIFY(m_page);
        QTableWidget *t = m_page->searchTable();
        QTest::mouseClick(m_page->findChild<QPushButton *>("searchBtn"), Qt::LeftButton);
        QVERIFY(m_page->progressDialog()->isVisible());
        QTRY_VERIFY(!m_page->progressDialog()->isVisible());
        QCOMPARE(t->rowCount(), 3);
        // Rows stand in the order the replies came, which is not fixed, so the addresses are
        // sorted before comparing. The numbers follow the rows and need no sorting.
        QStringList ips = column(t, W::IpColumn);
        ips.sort();
        QCOMPARE(ips, (QStringList{"10.77.0.2", "10.77.0.5", "10.77.0.6"}));
        QCOMPARE(column(t, W::NumberColumn), (QStringList{"1", "2", "3"}));
        // The first device answered both searches, and still has one row.
        QList<quint16> ports;
        for (const FakeDevice::Datagram &dg : both->received(0x6598))
            ports << dg.localPort;
        // Port 8803 takes the group search and 8805 the broadcast one, as the two devices that
        // hear only one of them show below.
        QVERIFY(ports.contains(8803) && ports.contains(8805));
        // Each row's device asked once, the way its reply came.
        QTRY_COMPARE(asked(both.get(), 0x679C).size(), 1);
        QTRY_COMPARE(asked(both.get(), 0x5002).size(), 1);
        QTRY_COMPARE(asked(group.get(), 0x679C).size(), 1);
        QCOMPARE(asked(group.get(), 0x679C).first().localPort, quint16(8803));
        QTRY_COMPARE(asked(group.get(), 0x5002).size(), 1);
        QCOMPARE(asked(group.get(), 0x5002).first().localPort, quint16(8803));
        QTRY_COMPARE(asked(bcast.get(), 0x679C).size(), 1);
        QCOMPARE(asked(bcast.get(), 0x679C).first().localPort, quint16(8805));
        QTRY_COMPARE(asked(bcast.get(), 0x5002).size(), 1);
        QCOMPARE(asked(bcast.get(), 0x5002).first().localPort, quint16(8805));
        // Devices kept out of the table get no follow-up request. The check comes after the waits
        // above, when the listed devices have already been asked.
        QCOMPARE(asked(encoder.get(), 0x679C).size() + asked(kvm.get(), 0x679C).size(), 0);
        const int a = rowOf(t, W::IpColumn, "10.77.0.2");
        // Name and resolution come in replies of their own after the row exists, so both are
        // polled.
        QTRY_COMPARE(t->item(a, W::NameColumn)->text(), QStringLiteral("Hall A"));
        QTRY_COMPARE(t->item(a, W::ResolutionColumn)->text(), QStringLiteral("1280x720@50"));
        // The numbers are also kept as data on the select cell, apart from the text shown in the
        // resolution column.
        QCOMPARE(t->item(a, W::SelectColumn)->data(W::kWidthRole).toInt(), 1280);
        QCOMPARE(t->item(a, W::SelectColumn)->data(W::kHzRole).toInt(), 50);
        QCOMPARE(t->item(a, W::IdColumn)->text(), QString::number(both->node.deviceId));
        const int b = rowOf(t, W::IpColumn, "10.77.0.5");
        // The search table shows N/A as the device reported it; only the stored name is protected
        // from it.
        QTRY_COMPARE(t->item(b, W::NameColumn)->text(), QStringLiteral("N/A"));
        QCOMPARE(m_env.db->rows("SELECT ip, name FROM dp_output_id ORDER BY ip"),
                 (QList<QStringList>{{"10.77.0.2", "Hall A"}, {"10.77.0.5", "kept"}}));
        // The stored table is not reloaded by a rename.
        QCOMPARE(column(m_page->storedTable(), StoredName), (QStringList{"old", "kept"}));
        // The devices and the peer are locals and would be gone by the time cleanup ran, so the
        // page has to be destroyed here, ahead of them.
        m_page.reset();
    }
    chooseLocalNic(QString());
}

void TstOutputWidget::manualAdd()
{
    QList<FakeDevice *> devs{device(2, 2, 53), device(3, 2, 53), device(4, 3, 53)};
    m_page = openPage();
    QVERIFY(m_page);
    QTableWidget *t = m_page->searchTable();
    QVERIFY(manualAddRange("127.0.0.2", "127.0.0.3"));
    QTRY_COMPARE(t->rowCount(), 2);
    QTRY_VERIFY(!m_page->progressDialog()->isVisible());
    QVERIFY(manualAddRange("127.0.0.2", "127.0.0.4"));
    QTRY_COMPARE(t->rowCount(), 3);
    QTRY_VERIFY(!m_page->progressDialog()->isVisible());
    QCOMPARE(column(t, W::IpColumn), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    // Each range asks all its addresses, known or not: the first two devices lie in both ranges
    // and are searched twice, the third once.
    QCOMPARE(devs.at(0)->count(0x6598), 2);
    QCOMPARE(devs.at(1)->count(0x6598), 2);
    QCOMPARE(devs.at(2)->count(0x6598), 1);
    for (FakeDevice *d : devs) {
        // A manual add reaches the device on port 7000, not on the 8803 or 8805 of the group and
        // broadcast searches.
        QCOMPARE(d->received(0x6598).last().localPort, quint16(7000));
        // Asked once, when its row was made, at its own port.
        QTRY_COMPARE(d->count(0x679C), 1);
        QTRY_COMPARE(d->count(0x5002), 1);
        QCOMPARE(d->received(0x679C).first().localPort, quint16(7000));
    }
    QTRY_COMPARE(t->item(2, W::NameColumn)->text(), QStringLiteral("fake device"));
}

void TstOutputWidget::addStoresTheTickedRows()
{
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES (7, '127.0.0.9', 'old id 7')"));
    W page;
    QSignalSpy changes(&page, &W::signalNodeChange);
    // The page has no search threads here; the results are handed to its slots directly, which
    // fixes the row order.
    page.onUdpSearchReturn(node("127.0.0.2", 2, 53, 7));
    page.onUdpSearchReturn(node("127.0.0.3", 3, 60, 8));
    page.onUdpSearchReturn(node("127.0.0.4", 2, 53, 9));
    page.onUdpSearchReturn(node("127.0.0.5", 1, 53, 10)); // an encoder
    page.onUdpSearchReturn(node("127.0.0.6", 2, 54, 11)); // KVM decoder
    page.onUdpSearchReturn(node("127.0.0.2", 2, 53, 7));  // again
    QTableWidget *t = page.searchTable();
    // Six results leave three rows. The encoder and the KVM decoder are filtered out, the repeated
    // device keeps its one row, and type 3 with model 60 is accepted.
    QCOMPARE(column(t, W::IpColumn), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    // A new row shows 1920x1080@60 until the device reports its own values.
    QCOMPARE(column(t, W::ResolutionColumn), (QStringList{"1920x1080@60", "1920x1080@60", "1920x1080@60"}));
    // The select cell carries the whole device record, so a row can be read back without parsing
    // its texts.
    const OutCheckBoxUserData rec = t->item(1, W::SelectColumn)->data(W::kDeviceRole).value<OutCheckBoxUserData>();
    QCOMPARE(rec.devType, 3);
    QCOMPARE(rec.devModel, 60);
    QCOMPARE(rec.devId, 8);
    QCOMPARE(rec.ip, QStringLiteral("127.0.0.3"));
    page.onGetUserInfo("127.0.0.3", rec.mac, named("Hall"));
    // N/A counts as no name when storing, so this row is written with its address as name.
    page.onGetUserInfo("127.0.0.4", "02:00:00:00:00:04", named("N/A"));
    VoAttrNode vo;
    qstrncpy(vo.ip, "127.0.0.2", sizeof vo.ip);
    qstrncpy(vo.mac, "02:00:00:00:00:02", sizeof vo.mac);
    vo.width = 3840;
    vo.height = 2160;
    vo.frameRate = 30;
    page.onGetVoAttr(vo);
    QCOMPARE(t->item(0, W::ResolutionColumn)->text(), QStringLiteral("3840x2160@30"));
    // A reply naming another MAC changes nothing.
    qstrncpy(vo.mac, "02:00:00:00:00:99", sizeof vo.mac);
    // A width of 1 would be easy to see if the reply were matched by address alone.
    vo.width = 1;
    page.onGetVoAttr(vo);
    QCOMPARE(t->item(0, W::SelectColumn)->data(W::kWidthRole).toInt(), 3840);

    // A click outside the box ticks the row; clicks never untick it.
    page.onTableItemClicked(t->item(0, W::IpColumn));
    page.onTableItemClicked(t->item(0, W::IpColumn));
    t->item(1, W::SelectColumn)->setCheckState(Qt::Checked);
    t->item(2, W::SelectColumn)->setCheckState(Qt::Checked);
    QCOMPARE(checked(t), 3);
    QTest::mouseClick(page.findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // Row 7 had no name reply and row 9 reported N/A, so both take their address as name, while
    // row 8 keeps "Hall". Only row 7 has the reported 3840x2160@30, and the old row with id 7 is
    // gone.
    QCOMPARE(m_env.db->rows("SELECT id, ip, name, dev_type, dev_model, width, height, hz, state FROM dp_output_id "
                            "ORDER BY id"),
             (QList<QStringList>{{"7", "127.0.0.2", "127.0.0.2", "2", "53", "3840", "2160", "30", "0"},
                                 {"8", "127.0.0.3", "Hall", "3", "60", "1920", "1080", "60", "0"},
                                 {"9", "127.0.0.4", "127.0.0.4", "2", "53", "1920", "1080", "60", "0"}}));
    QCOMPARE(column(page.storedTable(), StoredIp), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    // One signal for the whole batch of three, not one for each device.
    QCOMPARE(changes.count(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
    QCOMPARE(checked(t), 3);
    // Lets pending events run first, so a message box posted late would still be caught by the
    // next check.
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());

    // Nothing ticked: nothing stored, no signal.
    for (int row = 0; row < t->rowCount(); ++row)
        t->item(row, W::SelectColumn)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(page.findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
}

void TstOutputWidget::addRefusesRepeatedIds()
{
    W page;
    QSignalSpy changes(&page, &W::signalNodeChange);
    page.onUdpSearchReturn(node("127.0.0.2", 2, 53, 7));
    page.onUdpSearchReturn(node("127.0.0.3", 2, 53, 8));
    // Same id as the first row but another address, so the page lists it; the clash matters only
    // when the rows are stored together.
    page.onUdpSearchReturn(node("127.0.0.4", 2, 53, 7));
    QTableWidget *t = page.searchTable();
    t->item(0, W::SelectColumn)->setCheckState(Qt::Checked);
    t->item(1, W::SelectColumn)->setCheckState(Qt::Checked);
    t->item(2, W::SelectColumn)->setCheckState(Qt::Checked);
    QTest::mouseClick(page.findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // Polled, since the message may arrive only after events have run.
    QTRY_COMPARE(m_env.notifier->texts(),
                 QStringList{"设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!"});
    QCOMPARE(m_env.notifier->boxes.first().title, QStringLiteral("提示"));
    // Nothing is stored, not even the device with the unique id 8, and so no change is signalled
    // either.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_output_id"), QStringLiteral("0"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!UIData::getInstance()->m_dataChanged);
}

void TstOutputWidget::deleteForgetsEverywhere()
{
    QVERIFY(storeOutputs());
    QVERIFY(m_env.db->exec(
        "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('127.0.0.2', 5, 0, 0), ('127.0.0.10', 5, 0, 1);"
        "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.3', 5);"
        "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '127.0.0.4'), (1, '127.0.0.10');"
        "INSERT INTO dp_matrix_window (id, wall_id, ip) VALUES (1, 1, '127.0.0.4');"));
    // Built after the inserts, because the page reads the stored devices when it is constructed.
    W page;
    QSignalSpy changes(&page, &W::signalNodeChange);
    QTableWidget *t = page.storedTable();
    // Rows 0 to 2: .4, .2, .3, adjacent.
    for (int row = 0; row < 3; ++row)
        t->item(row, StoredSelect)->setCheckState(Qt::Checked);
    // Unanswered (Enter), the question deletes nothing.
    QTest::mouseClick(page.findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_output_id"), QStringLiteral("4"));
    QCOMPARE(m_env.notifier->boxes.last().text, QStringLiteral("确定删除吗?"));
    QCOMPARE(m_env.notifier->boxes.last().buttons, int(Notifier::Yes | Notifier::No));
    QVERIFY(m_env.nodes->commands().isEmpty());
    QCOMPARE(changes.count(), 0);

    // Has to be queued before the click, since the question is asked while the click is handled.
    // The ticks are still there from the refused attempt, so the same three rows are deleted.
    m_env.notifier->answerNext(Notifier::Yes);
    QTest::mouseClick(page.findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    QCOMPARE(column(t, StoredIp), QStringList{"127.0.0.10"});
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_output_id"), QStringList{"127.0.0.10"});
    QCOMPARE(m_env.db->rows("SELECT ip, col FROM dp_wall_node ORDER BY col"),
             (QList<QStringList>{{"", "0"}, {"127.0.0.10", "1"}}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_matrix_outputs"), QStringList{"127.0.0.10"});
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_window"), QStringLiteral("0"));
    // One command for each deleted device, in row order.
    QCOMPARE(m_env.nodes->commands(),
             (QStringList{"127.0.0.4 deletewall", "127.0.0.2 deletewall", "127.0.0.3 deletewall"}));
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), QList<QByteArray>{R"({"cmd":"deletewall"})"});
    QCOMPARE(changes.count(), 1);
    QVERIFY(UIData::getInstance()->m_dataChanged);
}

// A device the database keeps (a refused delete) keeps its row and is not
// told to drop its wall; the page says so, and the others go.
void TstOutputWidget::refusedDeleteTellsNoDevice()
{
    QVERIFY(storeOutputs());
    // Makes the database refuse to delete just this device, while deletes of the others go
    // through.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON dp_output_id WHEN old.ip = '127.0.0.2' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    W page;
    QTableWidget *t = page.storedTable();
    // Rows 0 and 1: .4 and .2.
    for (int row = 0; row < 2; ++row)
        t->item(row, StoredSelect)->setCheckState(Qt::Checked);
    m_env.notifier->answerNext(Notifier::Yes);
    QTest::mouseClick(page.findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    QCOMPARE(m_env.nodes->commands(), QStringList{"127.0.0.4 deletewall"});
    QVERIFY(column(t, StoredIp).contains("127.0.0.2"));
    QVERIFY(!column(t, StoredIp).contains("127.0.0.4"));
    // The question comes first, then a message that names the address that could not be deleted.
    QTRY_COMPARE(m_env.notifier->texts(), (QStringList{"确定删除吗?", QString::fromUtf8("删除失败：127.0.0.2")}));
}

void TstOutputWidget::headersAndClicks()
{
    QVERIFY(storeOutputs());
    W page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The addresses arrive as 10, 9, 20. Sorted as text they would be 10, 20, 9, so the expected
    // 9, 10, 20 shows that octets compare as numbers.
    page.onUdpSearchReturn(node("127.0.0.10", 2, 53, 1));
    page.onUdpSearchReturn(node("127.0.0.9", 2, 53, 2));
    page.onUdpSearchReturn(node("127.0.0.20", 2, 53, 3));
    QTableWidget *s = page.searchTable();
    QTableWidget *t = page.storedTable();
    clickHeader(s, W::IpColumn);
    QCOMPARE(column(s, W::IpColumn), (QStringList{"127.0.0.9", "127.0.0.10", "127.0.0.20"}));
    // A second click on the same header reverses the order.
    clickHeader(s, W::IpColumn);
    QCOMPARE(column(s, W::IpColumn), (QStringList{"127.0.0.20", "127.0.0.10", "127.0.0.9"}));
    // The first click on this table's address header gives descending order, where the search
    // table gave ascending. The click on the id header after it gives ascending order, with 10
    // after 4 as numbers.
    clickHeader(t, StoredIp);
    QCOMPARE(column(t, StoredIp), (QStringList{"127.0.0.10", "127.0.0.4", "127.0.0.3", "127.0.0.2"}));
    clickHeader(t, StoredId);
    QCOMPARE(column(t, StoredId), (QStringList{"2", "3", "4", "10"}));
    // The header of column 0 ticks all rows on one click and clears them on the next, in both
    // tables.
    for (QTableWidget *table : {s, t}) {
        clickHeader(table, 0);
        QCOMPARE(checked(table), table->rowCount());
        clickHeader(table, 0);
        QCOMPARE(checked(table), 0);
    }
    // A new search starts with the select-all flag clear and no rows.
    clickHeader(s, 0);
    page.onSearchClicked();
    QCOMPARE(s->rowCount(), 0);
    page.onUdpSearchReturn(node("127.0.0.9", 2, 53, 2));
    // Had the flag survived the search, this click would clear the ticks and leave 0 instead of 1.
    clickHeader(s, 0);
    QCOMPARE(checked(s), 1);
}

void TstOutputWidget::outputListDeletes()
{
    QVERIFY(storeOutputs());
    // The audio table holds only the two devices to be deleted, so it must end up empty.
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 5), ('127.0.0.3', 5);"
                           "INSERT INTO dp_wall_node (ip, wall_id) VALUES ('127.0.0.2', 5);"));
    OutputList list;
    QCOMPARE(column(list.table(), OutputList::IpColumn),
             (QStringList{"127.0.0.4", "127.0.0.2", "127.0.0.3", "127.0.0.10"}));
    // Calls the header slot directly, so the list need not be shown. The first call ticks all four
    // rows and the second clears them before two are ticked by hand.
    list.onTableWidgetHeadClicked(OutputList::SelectColumn);
    QCOMPARE(checked(list.table()), 4);
    list.onTableWidgetHeadClicked(OutputList::SelectColumn);
    list.table()->item(1, 0)->setCheckState(Qt::Checked);
    list.table()->item(2, 0)->setCheckState(Qt::Checked);
    // No answer is queued for the notifier here, and the two adjacent rows go all the same.
    list.onDelete();
    QCOMPARE(column(list.table(), OutputList::IpColumn), (QStringList{"127.0.0.4", "127.0.0.10"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT ip FROM dp_wall_node"), QString());
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_output_id ORDER BY id"), (QStringList{"127.0.0.4", "127.0.0.10"}));
    // Unlike the page, the list removes the devices and their bindings without sending deletewall
    // to the nodes.
    QVERIFY(m_env.nodes->commands().isEmpty());
}

QTEST_MAIN(TstOutputWidget)
#include "tst_outputwidget.moc"
