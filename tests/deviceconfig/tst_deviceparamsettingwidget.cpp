/*
 * Drives the device settings window against fake devices that listen on local addresses and note
 * the datagrams they receive. init() builds a fresh window per test row with a recording notifier
 * and recording openers, so questions, notices and dialog requests end up in lists the tests can
 * read. Tests add rows by calling the window's search slots directly or through a real search,
 * operate widgets by object name, then check the table, the recorded texts and the bytes each
 * device got. Replies and notices arrive later, hence the QTRY macros; roundTrip() serves checks
 * that something was not sent.
 */
#include <QtTest>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "deviceconfig/devicedialogopeners.h"
#include "deviceconfig/devicerequestsender.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "deviceconfig/devinfowidget.h"
#include "net/batchaddipdlg.h"
#include "net/devicemessagecodec.h"
#include "net/searchthread.h"
#include "net/udpsearchthread.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "net/selectednicip.h"

using C = DeviceMessageCodec;
using W = DeviceParamSettingWidget;

namespace {
// Records what the window asks its openers for, opening nothing.
class RecordingOpeners : public DeviceDialogOpeners
{
public:
    // model and flag are filled by openPeripheral() and parent by openOsd(); the other openers
    // leave them at 0 and null. ips holds a single entry for openers that take one address.
    struct Call
    {
        QString name;
        QStringList ips;
        int model = 0;
        int flag = 0;
        QWidget *parent = nullptr;
    };
    // The list is borrowed and has to outlive this object. The window takes over the recorder
    // while the list belongs to the test class, so calls can be read however the window handles
    // its openers.
    explicit RecordingOpeners(QList<Call> *calls) : m_calls(calls) {}

    void openFirmwareUpgrade(QVector<DevNode> &devices) override
    {
        QStringList ips;
        for (const DevNode &d : devices)
            ips << QStringLiteral("%1/%2/%3/%4").arg(d.ip, d.name).arg(d.type).arg(d.id);
        add("upgrade", ips);
    }
    void openEdid(const QStringList &ips) override { add("edid", ips); }
    void openPictureLevel(const QString &ip) override { add("picturelevel", {ip}); }
    void openTimedTasks(const QStringList &ips) override { add("timedtasks", ips); }
    void openRtmp(const QString &ip) override { add("rtmp", {ip}); }
    void openIot(const QStringList &ips) override { add("iot", ips); }
    void openCentralControl(const QString &ip) override { add("centralcontrol", {ip}); }
    void openInfrared(const QStringList &ips) override { add("infrared", ips); }
    void openPeripheral(int devModel, int devFlag, const QString &ip) override
    {
        add("peripheral", {ip}, devModel, devFlag);
    }
    void openOsd(QWidget *window, const QString &ip) override { add("osd", {ip}, 0, 0, window); }
    void openStreamServer(const QStringList &ips) override { add("stream", ips); }

private:
    void add(const char *name, const QStringList &ips, int model = 0, int flag = 0, QWidget *parent = nullptr)
    {
        m_calls->append({QString::fromLatin1(name), ips, model, flag, parent});
    }
    QList<Call> *m_calls;
};

QString wideText(const QByteArray &d, int offset, int width = DeviceMsg::kTextWidth)
{
    return C::readString(d, offset, width);
}
} // namespace

// One object serves the whole run: QTest calls initTestCase() once and wraps init() and cleanup()
// around each data row, so what a test leaves in the members is gone before the next, while the
// singletons behind GlobalData and UIData persist and are reset by hand in init().
class TstDeviceParamSettingWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chineseFontsInstalled();
    void constructedWindow();
    void authorisationLevels_data();
    void authorisationLevels();
    void manualAddListsDevices();
    void searchPathsInNamespace();
    void rowTexts_data();
    void rowTexts();
    void duplicatesAndConflicts();
    void userInformationFillsRows();
    void userInformationFromAnotherSenderIgnored();
    void userInformationAskedAfterTheRows();
    void tickingProposesRange();
    void headerTicksAndSorts();
    void rowClickShowsAndSelects();
    void commandButtonsTakeTheirPlaces();
    void networkChange();
    void batchRefusals_data();
    void batchRefusals();
    void typedOctetsStayAsTyped();
    void idAndNetworkKeepGap();
    void typeAndNetworkExclusive();
    void macChangeThenReset();
    void macRefusals_data();
    void macRefusals();
    void userInfoChange();
    void userInfoByteLimits_data();
    void userInfoByteLimits();
    void commands_data();
    void commands();
    void restoreEdid();
    void openers();
    void contextMenu();

private:
    FakeDevice *device(int lastOctet);
    // A row for the device as the unicast search makes it.
    void addUnicastRow(FakeDevice *d);
    // Waits until everything the window sent to d before has arrived.
    void roundTrip(FakeDevice *d);
    void tickAll();
    QTableWidget *table() const { return m_window->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    // A command button the window makes when it first shows it: shown now.
    bool commandShown(W::CommandButton which) const
    {
        const QPushButton *b = m_window->commandButton(which);
        return b && b->isVisible();
    }
    // Callers use the result without a check, so the warning is what names a missing or wrongly
    // typed widget before the test breaks.
    template <class T> T *widget(const char *name) const
    {
        T *w = m_window->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning() << "no widget" << name;
        return w;
    }
    QString cell(int row, int col) const { return table()->item(row, col)->text(); }

    // Declared before the window, so it outlives it on destruction; cleanup() keeps to the same
    // order by hand.
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<W> m_window;
    // Written through the pointer held by RecordingOpeners; init() clears it after the old window
    // and its recorder are gone.
    QList<RecordingOpeners::Call> m_calls;
    QList<FakeDevice *> m_devices;
};

void TstDeviceParamSettingWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Queued connections look argument types up by name, so both structs must be registered before
    // such a signal can carry them between threads.
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
}

// Sets the shared state first, then the notifier, then the window, so that the window finds them
// in place when it is constructed. The singletons keep values between rows: authorisationLevels(),
// for one, leaves m_accessLevel changed.
void TstDeviceParamSettingWidget::init()
{
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_accessLevel = 0;
    UIData::getInstance()->m_extraControl = 1;
    UIData::getInstance()->m_searchMode = 0;
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_window.reset(new W);
    m_calls.clear();
    m_window->setDialogOpeners(std::unique_ptr<DeviceDialogOpeners>(new RecordingOpeners(&m_calls)));
    // Waits of 20 ms, ten at most, in place of kIdleWaitMs and kMaxIdleWaits, so that searches end
    // quickly; manualAddListsDevices() puts the normal figures back.
    m_window->udpSearchThread()->setIdleWait(20, 10);
    m_window->searchThread()->setIdleWait(20, 10);
}

// The window goes first, while the devices and the notifier it works with still exist; the
// notifier goes last.
void TstDeviceParamSettingWidget::cleanup()
{
    m_window.reset();
    qDeleteAll(m_devices);
    m_devices.clear();
    m_notifier.reset();
}

// The fake device is reached by unicast alone, as group and broadcast are switched off, and takes
// JSON commands on port 6004. A failed start is only reported: the device is returned all the
// same, and the warning then explains a later time-out. The pointer is valid until cleanup().
FakeDevice *TstDeviceParamSettingWidget::device(int lastOctet)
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

// Hands the device's node straight to the slot, so no search request is sent and the row appears
// at once. The device is still asked for its user information afterwards, which fills the name and
// model cells later.
void TstDeviceParamSettingWidget::addUnicastRow(FakeDevice *d)
{
    m_window->onUdpSearchReturn(d->node);
}

// Sends one Select request and waits for it to arrive at d. After that, a count of zero for
// another code means the packet was not sent rather than not yet read. A failed QTRY_COMPARE
// returns from this helper only, not from the test that called it.
void TstDeviceParamSettingWidget::roundTrip(FakeDevice *d)
{
    const int before = d->count(0x67B2);
    DeviceRequest r;
    r.kind = DeviceRequest::Select;
    r.target = {QString::fromLatin1(d->node.ip), QString::fromLatin1(d->node.mac), true};
    r.value = 0;
    m_window->requestSender()->sendNow(r);
    QTRY_COMPARE(d->count(0x67B2), before + 1);
}

// A click on the header of column 0 toggles: it ticks the rows, and a second call unticks them
// again. On an empty table it does nothing.
void TstDeviceParamSettingWidget::tickAll()
{
    m_window->onTableWidgetHeadClicked(0);
}

void TstDeviceParamSettingWidget::chineseFontsInstalled()
{
    const QStringList families = QFontDatabase().families(QFontDatabase::SimplifiedChinese);
    QVERIFY2(!families.isEmpty(),
             "no Simplified Chinese font is installed: Chinese captions would show as boxes "
             "(install the Debian package fonts-noto-cjk)");
    // The title's characters have glyphs.
    const QFontMetrics metrics(m_window->font());
    for (const QChar c : m_window->windowTitle())
        QVERIFY2(metrics.inFont(c), qPrintable(QString("no glyph for ") + c));
}

// Covers the state right after construction and then after show(). isVisible() can be true only
// once the window is shown, which is why the command button checks come after w.show(), while
// isHidden() reports a widget's own setting.
void TstDeviceParamSettingWidget::constructedWindow()
{
    W &w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("修改设备网络参数"));
    QCOMPARE(w.size(), QSize(1400, 820));
    QVERIFY(!w.windowIcon().isNull());
    const QStringList captions{"全选", "序号", "设备ID", "设备类型", "设备名称", "IP地址", "子网掩码",
                               "网关", "MAC地址", "设备型号", "软件信息", "主板信息", "网口速度"};
    QCOMPARE(table()->columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(table()->horizontalHeaderItem(c)->text(), captions.at(c));
    QCOMPARE(table()->columnWidth(0), 50);
    QCOMPARE(table()->columnWidth(5), 148);
    QCOMPARE(table()->columnWidth(11), 200);
    QVERIFY(table()->horizontalHeader()->stretchLastSection());
    QVERIFY(table()->verticalHeader()->isHidden());
    QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);

    QVERIFY(!widget<QGroupBox>("groupBox_2")->isEnabled());
    QVERIFY(!widget<QGroupBox>("groupBox_3")->isEnabled());
    QVERIFY(widget<QGroupBox>("groupBox_4")->isEnabled());
    QCOMPARE(widget<QGroupBox>("groupBox_2")->title(), QStringLiteral("批量修改"));
    QVERIFY(!widget<QPushButton>("pushButton_3")->isEnabled());
    QVERIFY(!widget<QPushButton>("pushButton_6")->isEnabled());
    w.show();
    // The command buttons only some devices take are not there before a row
    // asks for one.
    for (const char *name : {"m_picLevelSet", "m_osdSet", "m_edidSet", "m_resetEdid", "m_moreParamSet",
                             "m_rtmpButton", "m_streamButton", "m_iotButton", "m_midCtrlButton"})
        QVERIFY2(!w.findChild<QPushButton *>(QLatin1String(name)), name);
    for (const char *name : {"pushButton", "pushButton_7", "m_reboot", "resetButton", "irButton", "powerButton"})
        QVERIFY2(widget<QPushButton>(name)->isVisible(), name);
    QCOMPARE(widget<QPushButton>("pushButton")->text(), QStringLiteral("搜索设备"));
    for (const char *name : {"endIDCheckBox", "endDevID", "server_ip_desc0_2", "server_ip_desc3_2",
                             "deviceTypeEDRadio1", "kvmCheckBox", "kvmRadio1"})
        QVERIFY2(widget<QWidget>(name)->isHidden(), name);
    QVERIFY(widget<QRadioButton>("devLock2")->isChecked());
    for (const char *name : {"devUnlock2", "macStaticRadio1", "macRandRadio1", "deviceTypeERadio1",
                             "dhcpStaticRadio0", "dhcpAutoRadio0"})
        QVERIFY2(!widget<QRadioButton>(name)->isChecked(), name);
    QVERIFY(widget<QLabel>("mentionLabel")->text().isEmpty());
    QCOMPARE(widget<QLabel>("label_37")->text(), QStringLiteral("设备信息"));
    QVERIFY(widget<QScrollArea>("devSettingScrollArea")->maximumWidth() <= 360);
    QVERIFY(qobject_cast<DevInfoWidget *>(widget<QWidget>("widget")));
    // The octet edits take up to three digits (the apply checks the values,
    // so nothing typed is dropped on the way); IDs to 65536.
    int pos = 0;
    // validate() takes its text by non-const reference, so each probe needs a variable. 300 has to
    // pass here and be refused later by the apply step, as batchRefusals() shows.
    QString threeDigits = QStringLiteral("300");
    QCOMPARE(widget<QLineEdit>("startip_desc0")->validator()->validate(threeDigits, pos), QValidator::Acceptable);
    QString fourDigits = QStringLiteral("2555");
    QCOMPARE(widget<QLineEdit>("netmask1_desc1")->validator()->validate(fourDigits, pos), QValidator::Invalid);
    QString high = QStringLiteral("65537");
    QVERIFY(widget<QLineEdit>("startDevID")->validator()->validate(high, pos) != QValidator::Acceptable);
    QString hex = QStringLiteral("aF");
    QCOMPARE(widget<QLineEdit>("mac_start_0")->validator()->validate(hex, pos), QValidator::Acceptable);
}

// codec covers deviceTypeEDRadio1, nodeSwitch the four widgets listed in authorisationLevels().
// Each level tested shows one of the two sets or neither, never both.
void TstDeviceParamSettingWidget::authorisationLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("codec");
    QTest::addColumn<bool>("nodeSwitch");
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << false << true;
    QTest::newRow("2") << 2 << true << false;
}

// Checks each level's widgets without showing the window, hence isHidden(): isVisible() would be
// false for them whatever the level.
void TstDeviceParamSettingWidget::authorisationLevels()
{
    QFETCH(int, level);
    QFETCH(bool, codec);
    QFETCH(bool, nodeSwitch);
    // Ticked beforehand so that the last check sees applyAuthLevel() untick it at level 1.
    widget<QCheckBox>("kvmCheckBox")->setChecked(true);
    UIData::getInstance()->m_accessLevel = level;
    m_window->applyAuthLevel();
    QCOMPARE(!widget<QWidget>("deviceTypeEDRadio1")->isHidden(), codec);
    for (const char *name : {"kvmCheckBox", "kvmRadio1", "enRadio1", "deRadio1"})
        QCOMPARE(!widget<QWidget>(name)->isHidden(), nodeSwitch);
    if (level == 1)
        QVERIFY(!widget<QCheckBox>("kvmCheckBox")->isChecked());
}

void TstDeviceParamSettingWidget::manualAddListsDevices()
{
    // The real figures: the busy wheel closes about 4 s after the last reply.
    m_window->udpSearchThread()->setIdleWait(SearchThreadBase::kIdleWaitMs, SearchThreadBase::kMaxIdleWaits);
    QList<FakeDevice *> devs{device(2), device(3), device(4)};
    devs.at(1)->node.linkSpeed = 0;
    devs.at(2)->node.devType = 2;
    QElapsedTimer sinceReply;
    for (FakeDevice *d : devs) {
        // Each search request restarts the clock, so sinceReply counts from the last request to
        // reach a device, not from the click.
        connect(d, &FakeDevice::datagramReceived, this, [&sinceReply](const FakeDevice::Datagram &dg) {
            if (dg.code() == 0x6598)
                sinceReply.start();
        });
    }
    m_window->show();

    bool filled = false;
    QTimer fill;
    connect(&fill, &QTimer::timeout, this, [&] {
        auto *dlg = qobject_cast<BatchAddIpDlg *>(QApplication::activeModalWidget());
        // The timer keeps firing after the dialog is confirmed; filled makes sure it is filled in
        // and confirmed once.
        if (!dlg || filled)
            return;
        filled = true;
        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->setText(QStringLiteral("127.0.0.2"));
        dlg->findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"))->setText(QStringLiteral("127.0.0.4"));
        // The button is found by its caption, so a changed text leaves the dialog open and click()
        // below blocked.
        for (QPushButton *b : dlg->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("确定"))
                b->click();
        }
    });
    fill.start(20);
    // Returns when the dialog is closed, so the fill timer has to be running before.
    widget<QPushButton>("pushButton_7")->click();
    fill.stop();
    QVERIFY(filled);
    ProgressDialog *busy = m_window->progressDialog();
    QVERIFY(busy->isVisible());
    // Laid over the page itself, the wheel centred on the table.
    QVERIFY(!busy->isWindow());
    QCOMPARE(busy->geometry(), m_window->rect());
    QCOMPARE(busy->wheelCentre(), table()->mapTo(m_window.get(), QPoint(table()->width() / 2, table()->height() / 2)));

    QTRY_COMPARE(table()->rowCount(), 3);
    // Ten seconds, since the wait of about 4 s would leave little room in the default limit of 5
    // s.
    QTRY_VERIFY_WITH_TIMEOUT(!busy->isVisible(), 10000);
    const qint64 ms = sinceReply.elapsed();
    QVERIFY2(ms >= 3500 && ms < 6500, qPrintable(QString::number(ms)));

    for (FakeDevice *d : devs) {
        QCOMPARE(d->count(0x6598), 1);
        // localPort is the device's port that the packet arrived on: 7000 for unicast.
        QCOMPARE(d->received(0x6598).first().localPort, quint16(7000));
        QCOMPARE(d->received(0x6598).first().data.size(), 36);
        QTRY_COMPARE(d->count(0x5002), 1);
    }
    QSet<QString> ips;
    for (int row = 0; row < 3; ++row) {
        ips << cell(row, W::ColIp);
        QCOMPARE(m_window->rowRecord(row).unicast, 1);
        QCOMPARE(table()->item(row, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(table()->rowHeight(row), 22);
    }
    QCOMPARE(ips, (QSet<QString>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    const int row3 = cell(0, W::ColIp) == "127.0.0.3" ? 0 : cell(1, W::ColIp) == "127.0.0.3" ? 1 : 2;
    QCOMPARE(cell(row3, W::ColDeviceId), QStringLiteral("3"));
    QCOMPARE(cell(row3, W::ColType), QStringLiteral("编码器"));
    QCOMPARE(cell(row3, W::ColNetmask), QStringLiteral("255.255.255.0"));
    QCOMPARE(cell(row3, W::ColGateway), QStringLiteral("10.77.0.254"));
    QCOMPARE(cell(row3, W::ColMac), QStringLiteral("02:00:7F:00:00:03"));
    // The unicast form lists the first two versions only.
    QCOMPARE(cell(row3, W::ColSoftware), QStringLiteral("[1.0.1][2.0.2]"));
    QVERIFY(cell(row3, W::ColBoard).endsWith(QStringLiteral("-board-A1")));
    QCOMPARE(cell(row3, W::ColLinkSpeed), QStringLiteral("N/A"));
    QVERIFY(widget<QLabel>("mentionLabel")->text().isEmpty());
}

// Runs a real search over a veth pair and follows each device by the way it answered: group
// traffic on port 8803, broadcast on 8805, and the direct command on 7000. The inner block sets
// the lifetimes: the window goes first, then both devices, then the peer they run on.
void TstDeviceParamSettingWidget::searchPathsInNamespace()
{
    // The search leaves loopback out: the devices sit behind a veth pair,
    // one answering only the group, one only broadcasts.
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    QVERIFY2(peer.addPeerAddress(QStringLiteral("10.77.0.3/24"), &why), qPrintable(why));
    // The NIC has to be chosen before the new window is made below; the one from init() was
    // created without it.
    chooseLocalNic(peer.localAddress().toString());
    {
        // This device ignores broadcasts and the next one ignores the group, so each can be found
        // by one path only.
        FakeDevice group(peer.peerAddress());
        FakeDevice::Options groupOnly;
        groupOnly.broadcast = false;
        QVERIFY2(peer.startDevice(group, groupOnly, &why), qPrintable(why));
        FakeDevice bcast(QHostAddress(QStringLiteral("10.77.0.3")));
        FakeDevice::Options broadcastOnly;
        broadcastOnly.multicast = false;
        QVERIFY2(peer.startDevice(bcast, broadcastOnly, &why), qPrintable(why));
        // A fresh window has none of what init() set up, so openers and idle waits are set again;
        // 20 ms times 25 gives half a second.
        m_window.reset(new W);
        m_window->setDialogOpeners(std::unique_ptr<DeviceDialogOpeners>(new RecordingOpeners(&m_calls)));
        m_window->searchThread()->setIdleWait(20, 25);

        widget<QPushButton>("pushButton")->click();
        QTRY_COMPARE(table()->rowCount(), 2);
        QTRY_VERIFY(!m_window->progressDialog()->isVisible());
        QCOMPARE(group.count(0x6598), 1);
        QCOMPARE(group.received(0x6598).first().data.size(), 36);
        QCOMPARE(group.received(0x6598).first().localPort, quint16(8803));
        QCOMPARE(group.received(0x6598).first().destination, QHostAddress(QStringLiteral("239.1.0.0")));
        QCOMPARE(bcast.count(0x6598), 1);
        QCOMPARE(bcast.received(0x6598).first().data.size(), 36);
        QCOMPARE(bcast.received(0x6598).first().localPort, quint16(8805));
        QCOMPARE(bcast.received(0x6598).first().destination, QHostAddress(QHostAddress::Broadcast));
        // Either device may have answered first; with two rows the other one is 1 - groupRow.
        const int groupRow = cell(0, W::ColIp) == peer.peerAddress().toString() ? 0 : 1;
        // 0 marks the row found through the group. The one found by broadcast is marked 1, like a
        // unicast row, and the reboot further down accordingly reaches it on port 7000.
        QCOMPARE(m_window->rowRecord(groupRow).unicast, 0);
        QCOMPARE(m_window->rowRecord(1 - groupRow).unicast, 1);
        // Group versions: all three bracketed.
        QCOMPARE(cell(groupRow, W::ColSoftware), QStringLiteral("[1.0.1][2.0.2][3.0.3]"));
        // Each asked for its name the way it answered.
        QTRY_COMPARE(group.count(0x5002), 1);
        QCOMPARE(group.received(0x5002).first().localPort, quint16(8803));
        QTRY_COMPARE(bcast.count(0x5002), 1);
        QCOMPARE(bcast.received(0x5002).first().localPort, quint16(8805));
        QTRY_COMPARE(cell(groupRow, W::ColName), QStringLiteral("fake device"));

        // A change to each goes by its own path, never by broadcast.
        tickAll();
        m_notifier->answerNext(Notifier::Yes);
        // The notifier already holds the Yes, because onReboot() asks before it sends.
        m_window->onReboot();
        QTRY_COMPARE(group.count(0x760E), 1);
        QCOMPARE(group.received(0x760E).first().localPort, quint16(8803));
        QCOMPARE(group.received(0x760E).first().destination, QHostAddress(QStringLiteral("239.1.0.0")));
        QTRY_COMPARE(bcast.count(0x760E), 1);
        QCOMPARE(bcast.received(0x760E).first().localPort, quint16(7000));
        QCOMPARE(bcast.received(0x760E).first().sender, peer.localAddress());
        // Closed here while both devices still exist; the test must not use table() after this.
        m_window.reset();
    }
    chooseLocalNic(QString());
}

// The inputs are raw node values and the last three columns the expected cells. Link speeds 1 to 4
// read 10M, 100M, 1000M and 10000M, and 5 reads N/A. Models 54 and 64 read KVM although devType is
// 2 and 1.
void TstDeviceParamSettingWidget::rowTexts_data()
{
    QTest::addColumn<bool>("unicast");
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("devModel");
    QTest::addColumn<int>("linkSpeed");
    QTest::addColumn<QByteArray>("v1");
    QTest::addColumn<QByteArray>("v2");
    QTest::addColumn<QByteArray>("v3");
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("speed");
    QTest::newRow("group reply, three versions")
        << false << 1 << 7 << 1 << QByteArray("a") << QByteArray("b") << QByteArray("c") << QByteArray("B")
        << "编码器" << "[a][b][c]" << "10M";
    QTest::newRow("group reply, versions empty") << false << 2 << 7 << 2 << QByteArray() << QByteArray()
                                                 << QByteArray() << QByteArray() << "解码器" << "" << "100M";
    QTest::newRow("group reply, middle version empty") << false << 3 << 7 << 4 << QByteArray("a") << QByteArray()
                                                       << QByteArray("c") << QByteArray() << "编解码器" << "[a][c]"
                                                       << "10000M";
    // The unicast form looks at the first two versions: with both empty it still gives a bare [],
    // and the third, c, does not appear.
    QTest::newRow("unicast reply, first two empty") << true << 0 << 7 << 5 << QByteArray() << QByteArray()
                                                    << QByteArray("c") << QByteArray() << "" << "[]" << "N/A";
    QTest::newRow("model 54 is KVM") << true << 2 << 54 << 3 << QByteArray("a") << QByteArray() << QByteArray()
                                     << QByteArray() << "KVM" << "[a]" << "1000M";
    QTest::newRow("model 64 is KVM") << false << 1 << 64 << 3 << QByteArray("a") << QByteArray() << QByteArray()
                                     << QByteArray() << "KVM" << "[a]" << "1000M";
}

// Feeds one changed node into the slot for unicast or for group replies and reads the row back
// before any event runs, so no answer from the device can alter it.
void TstDeviceParamSettingWidget::rowTexts()
{
    QFETCH(bool, unicast);
    QFETCH(int, devType);
    QFETCH(int, devModel);
    QFETCH(int, linkSpeed);
    QFETCH(QByteArray, v1);
    QFETCH(QByteArray, v2);
    QFETCH(QByteArray, v3);
    QFETCH(QByteArray, board);
    QFETCH(QString, type);
    QFETCH(QString, versions);
    QFETCH(QString, speed);
    FakeDevice *d = device(2);
    SearchNode n = d->node;
    n.devType = devType;
    n.devModel = devModel;
    n.linkSpeed = linkSpeed;
    qstrncpy(n.softVersion1, v1.constData(), sizeof n.softVersion1);
    qstrncpy(n.softVersion2, v2.constData(), sizeof n.softVersion2);
    qstrncpy(n.softVersion3, v3.constData(), sizeof n.softVersion3);
    qstrncpy(n.boardVersion, board.constData(), sizeof n.boardVersion);
    // Makes a row from onSearchReturn() count as unicast too, which is why the record check below
    // expects 1 for each data row.
    n.viaBroadcast = 1;
    if (unicast)
        m_window->onUdpSearchReturn(n);
    else
        m_window->onSearchReturn(n);
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(cell(0, W::ColType), type);
    // The raw type stays in UserRole next to the shown text, so a KVM row still gives 2 or 1 here;
    // the board cell keeps the model number in the same way.
    QCOMPARE(table()->item(0, W::ColType)->data(Qt::UserRole).toInt(), devType);
    QCOMPARE(cell(0, W::ColSoftware), versions);
    QCOMPARE(cell(0, W::ColLinkSpeed), speed);
    QCOMPARE(table()->item(0, W::ColBoard)->data(Qt::UserRole).toInt(), devModel);
    const QString modelName = UIData::getInstance()->getDevModelName(unsigned(devModel));
    QCOMPARE(cell(0, W::ColBoard), board.isEmpty() ? modelName : modelName + "-" + QString::fromLatin1(board));
    QCOMPARE(cell(0, W::ColNumber), QStringLiteral("1"));
    QCOMPARE(cell(0, W::ColName), QString());
    QCOMPARE(cell(0, W::ColModel), QString());
    const CheckBoxUserData r = m_window->rowRecord(0);
    QCOMPARE(r.unicast, 1); // unicast search, or a reply on the broadcast socket
    QCOMPARE(r.devFlag, int(n.flag));
    QCOMPARE(r.linkSpeed, linkSpeed);
}

// A reply that repeats a row's address, MAC and ID is dropped, whether it came by group, broadcast
// or unicast. One that shares the IP or the ID but not both is added and marks the rows it
// collides with.
void TstDeviceParamSettingWidget::duplicatesAndConflicts()
{
    FakeDevice *d = device(2);
    SearchNode n = d->node;
    m_window->onSearchReturn(n);
    m_window->onSearchReturn(n);
    n.viaBroadcast = 1; // the same device again, by broadcast
    m_window->onSearchReturn(n);
    m_window->onUdpSearchReturn(n);
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(m_window->getConflictCount(), 0);
    QVERIFY(widget<QLabel>("mentionLabel")->text().isEmpty());

    // The same device with another ID: a second row, both red.
    n.deviceId = 77;
    m_window->onSearchReturn(n);
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(widget<QLabel>("mentionLabel")->text(), QStringLiteral("ID或者IP冲突的个数：2"));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(table()->item(row, 0)->data(W::kConflictRole).toInt(), 1);
        for (int c = 1; c < W::ColumnCount; ++c)
            QCOMPARE(table()->item(row, c)->foreground().color(), QColor(Qt::red));
    }
    // A third device sharing the ID 77: three marked rows.
    SearchNode other = device(3)->node;
    // Its address is new; only the ID collides, with the second row. The first row stays marked
    // from before, which makes three.
    other.deviceId = 77;
    m_window->onSearchReturn(other);
    QCOMPARE(widget<QLabel>("mentionLabel")->text(), QStringLiteral("ID或者IP冲突的个数：3"));
    // A device colliding with nothing keeps its colours; the label its text.
    SearchNode clean = device(4)->node;
    m_window->onSearchReturn(clean);
    QCOMPARE(table()->rowCount(), 4);
    QVERIFY(!table()->item(3, 0)->data(W::kConflictRole).isValid());
    QVERIFY(table()->item(3, 1)->foreground().color() != QColor(Qt::red));
    QCOMPARE(widget<QLabel>("mentionLabel")->text(), QStringLiteral("ID或者IP冲突的个数：3"));
}

void TstDeviceParamSettingWidget::userInformationFillsRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, ip) VALUES ('s1', 'old', '127.0.0.2');"
                    "INSERT INTO dp_output_id (ip, name) VALUES ('127.0.0.3', 'old');"
                    "INSERT INTO dp_output_id (ip, name) VALUES ('127.0.0.4', 'other');"));
    FakeDevice *enc = device(2);
    // N/A counts as no name for the database, which then gets the IP, though the cell shows N/A as
    // received.
    qstrncpy(enc->userDefInfo.name, "N/A", sizeof enc->userDefInfo.name);
    FakeDevice *dec = device(3);
    dec->node.devType = 2;
    // The quote and the dashes would end a string and start a comment if the name were pasted into
    // the SQL text.
    qstrncpy(dec->userDefInfo.name, "a'b--", sizeof dec->userDefInfo.name);
    // A model that fills the device's 16-byte field reads back whole.
    qstrncpy(dec->userDefInfo.model, "MODEL-0123456789", sizeof dec->userDefInfo.model);
    addUnicastRow(enc);
    addUnicastRow(dec);
    // Until these two pass the replies are still on their way; the QCOMPARE lines after them rely
    // on it.
    QTRY_COMPARE(cell(1, W::ColName), QStringLiteral("a'b--"));
    QTRY_COMPARE(cell(0, W::ColName), QStringLiteral("N/A"));
    QCOMPARE(cell(0, W::ColModel), QStringLiteral("FD-1"));
    QCOMPARE(cell(1, W::ColModel), QStringLiteral("MODEL-0123456789"));
    QCOMPARE(m_window->rowRecord(1).userName, QStringLiteral("a'b--"));
    QCOMPARE(m_window->rowRecord(1).userModel, QStringLiteral("MODEL-0123456789"));
    // Each asked once, by unicast to its own address.
    QCOMPARE(enc->count(0x5002), 1);
    QCOMPARE(enc->received(0x5002).first().localPort, quint16(7000));
    // The encoder's source takes its IP for "N/A"; the decoder's output
    // device the name, byte for byte; other rows keep theirs.
    QTRY_COMPARE(db.value("SELECT name FROM dp_source WHERE ip = '127.0.0.2'"), QStringLiteral("127.0.0.2"));
    QTRY_COMPARE(db.value("SELECT hex(name) FROM dp_output_id WHERE ip = '127.0.0.3'"),
                 QString::fromLatin1(QByteArray("a'b--").toHex().toUpper()));
    QCOMPARE(db.value("SELECT name FROM dp_output_id WHERE ip = '127.0.0.4'"), QStringLiteral("other"));

    // An answer for no row changes nothing.
    UserDefInfo info;
    qstrncpy(info.name, "x", sizeof info.name);
    // The MAC is the encoder's but no row has this IP: a matching MAC alone does not select a row.
    m_window->onGetUserInfo(QStringLiteral("127.0.0.9"), QString::fromLatin1(enc->node.mac), info);
    QCOMPARE(cell(0, W::ColName), QStringLiteral("N/A"));
    // An empty name clears the cell and leaves the database alone.
    m_window->onGetUserInfo(QStringLiteral("127.0.0.2"), QString::fromLatin1(enc->node.mac), UserDefInfo());
    QCOMPARE(cell(0, W::ColName), QString());
    QCOMPARE(db.value("SELECT name FROM dp_source WHERE ip = '127.0.0.2'"), QStringLiteral("127.0.0.2"));
}

void TstDeviceParamSettingWidget::userInformationFromAnotherSenderIgnored()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, ip) VALUES ('s1', 'old', '127.0.0.2');"));
    FakeDevice *target = device(2);
    FakeDevice *asked = device(3);
    FakeDevice *stranger = device(9);
    addUnicastRow(target);
    addUnicastRow(asked);
    // Both first answers have to be in before the extra replies are sent, or a late one could
    // overwrite the name under test.
    QTRY_COMPARE(cell(0, W::ColName), QStringLiteral("fake device"));
    QTRY_COMPARE(cell(1, W::ColName), QStringLiteral("fake device"));
    UserDefInfo forged;
    qstrncpy(forged.name, "forged", sizeof forged.name);
    const QByteArray reply = FakeDevice::encodeUserDefInfoReply(target->node.ip, target->node.mac, forged);
    // The replies must go to the port the search thread's socket is bound to; 0 would mean that it
    // has none yet.
    const quint16 port = m_window->udpSearchThread()->localPort();
    QVERIFY(port != 0);
    // From a device never asked, and from an asked device naming another.
    QVERIFY(stranger->sendFromOwnAddress(reply, QHostAddress::LocalHost, port));
    QVERIFY(asked->sendFromOwnAddress(reply, QHostAddress::LocalHost, port));
    // The device's own answer arrives after both and is taken.
    UserDefInfo own;
    qstrncpy(own.name, "own", sizeof own.name);
    QVERIFY(target->sendFromOwnAddress(FakeDevice::encodeUserDefInfoReply(target->node.ip, target->node.mac, own),
                                       QHostAddress::LocalHost, port));
    QTRY_COMPARE(cell(0, W::ColName), QStringLiteral("own"));
    QCOMPARE(cell(1, W::ColName), QStringLiteral("fake device"));
    QCOMPARE(db.value("SELECT name FROM dp_source WHERE ip = '127.0.0.2'"), QStringLiteral("own"));
}

// Goes through the sender's held questions: they wait until rows stop coming, let an explicit
// selection pass, are dropped by a new search, and still get out when rows keep coming.
void TstDeviceParamSettingWidget::userInformationAskedAfterTheRows()
{
    DeviceRequestSender *sender = m_window->requestSender();
    // Rows that come together: their questions wait for the last row.
    QList<FakeDevice *> devs{device(2), device(3), device(4)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    // Read before any event runs, so none of the three can have left yet.
    QCOMPARE(sender->heldAskCount(), 3);
    // A selection sent after the rows goes out at once, ahead of their questions.
    DeviceRequest select;
    select.kind = DeviceRequest::Select;
    select.target = {QString::fromLatin1(devs.first()->node.ip), QString::fromLatin1(devs.first()->node.mac), true};
    sender->sendNow(select);
    for (FakeDevice *d : devs)
        QTRY_COMPARE(d->count(0x5002), 1);
    QCOMPARE(devs.first()->count(0x67B2), 1);
    // Compares arrival stamps at one device, which shows the order even though both packets have
    // long arrived.
    QVERIFY(devs.first()->received(0x67B2).first().monotonicNs < devs.first()->received(0x5002).first().monotonicNs);
    QTRY_COMPARE(cell(2, W::ColName), QStringLiteral("fake device"));
    QCOMPARE(sender->heldAskCount(), 0);

    // A new search forgets the questions for the rows it clears.
    FakeDevice *late = device(5);
    addUnicastRow(late);
    QCOMPARE(sender->heldAskCount(), 1);
    m_window->onSearchBtnClicked();
    QCOMPARE(sender->heldAskCount(), 0);
    // Past the longest time a question may be held, so one that had survived the search would have
    // arrived by now.
    QTest::qWait(DeviceRequestSender::kAskLatestMs + 100);
    QCOMPARE(late->count(0x5002), 0);
    QTRY_VERIFY(!m_window->searchThread()->isSearching());

    // Rows that keep trickling in still get their questions out meanwhile.
    SearchNode node = late->node;
    int added = 0;
    int heldAtEnd = -1;
    QTimer trickle;
    QEventLoop loop;
    connect(&trickle, &QTimer::timeout, &loop, [&] {
        qsnprintf(node.ip, sizeof node.ip, "127.0.1.%d", ++added);
        qsnprintf(node.mac, sizeof node.mac, "02:00:7F:00:01:%02X", added);
        node.deviceId = 100 + added;
        m_window->onUdpSearchReturn(node);
        if (added == 40) {
            trickle.stop();
            // Read at the moment of the last row: waiting any longer would let the quiet time
            // release the rest and prove nothing.
            heldAtEnd = sender->heldAskCount();
            loop.quit();
        }
    });
    // Half the quiet time, so the pause that normally releases the questions does not occur
    // between rows.
    trickle.start(DeviceRequestSender::kAskQuietMs / 2);
    loop.exec();
    QCOMPARE(table()->rowCount(), 40);
    // Fewer than 40 held means that some left while rows were still coming.
    QVERIFY2(heldAtEnd < 40, qPrintable(QString::number(heldAtEnd)));
    QTRY_COMPARE(sender->heldAskCount(), 0);
}

void TstDeviceParamSettingWidget::tickingProposesRange()
{
    QList<FakeDevice *> devs;
    for (int i = 0; i < 10; ++i)
        devs << device(2 + i);
    SearchNode first = devs.at(0)->node;
    qstrncpy(first.ip, "192.168.5.250", sizeof first.ip);
    qstrncpy(first.netmask, "255.255.0.0", sizeof first.netmask);
    qstrncpy(first.gateway, "192.168.5", sizeof first.gateway); // fewer than four parts
    m_window->onUdpSearchReturn(first);
    for (int i = 1; i < 10; ++i)
        addUnicastRow(devs.at(i));
    m_window->show();

    // Joins the four edits of one address, such as server_ip_desc0_2 to server_ip_desc3_2 for the
    // prefix server_ip_desc and the suffix _2. Four empty edits give three dots.
    auto edits = [this](const char *prefix, const char *suffix = "") {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << widget<QLineEdit>(qPrintable(QStringLiteral("%1%2%3").arg(prefix).arg(i).arg(suffix)))->text();
        return parts.join('.');
    };
    // Three ticked rows, the first .250.
    for (int row = 0; row < 3; ++row)
        table()->item(row, 0)->setCheckState(Qt::Checked);
    QCOMPARE(edits("startip_desc"), QStringLiteral("192.168.5.250"));
    QCOMPARE(edits("endip_desc"), QStringLiteral("192.168.5.252"));
    QCOMPARE(widget<QLineEdit>("startDevID")->text(), QStringLiteral("250"));
    QCOMPARE(widget<QLineEdit>("endDevID")->text(), QStringLiteral("252"));
    QCOMPARE(edits("netmask1_desc"), QStringLiteral("255.255.0.0"));
    // A gateway with fewer than four parts is replaced as a whole; its three valid parts are not
    // kept.
    QCOMPARE(edits("gateway1_desc"), QStringLiteral("0.0.0.0"));
    // The first three octets come from the first row and the last is 1.
    QCOMPARE(edits("server_ip_desc", "_2"), QStringLiteral("192.168.5.1"));
    QVERIFY(widget<QGroupBox>("groupBox_2")->isEnabled());
    QVERIFY(widget<QGroupBox>("groupBox_3")->isEnabled());
    QVERIFY(widget<QPushButton>("pushButton_3")->isEnabled());
    QVERIFY(widget<QPushButton>("pushButton_6")->isEnabled());
    QVERIFY(commandShown(W::CommandButton::Stream));
    QVERIFY(commandShown(W::CommandButton::Iot)); // the extra-control flag is set
    QVERIFY(commandShown(W::CommandButton::Edid));   // encoders among them
    QCOMPARE(widget<QLineEdit>("devName")->text(), cell(0, W::ColName));
    QVERIFY(table()->selectionModel()->isRowSelected(2, QModelIndex()));

    // Ten ticked rows: the start moves down so that ten fit below .255.
    for (int row = 3; row < 10; ++row)
        table()->item(row, 0)->setCheckState(Qt::Checked);
    // Ten rows from 250 would reach 259, so the start becomes 255 - 10 = 245 and the range ends at
    // 255; the end ID follows.
    QCOMPARE(edits("startip_desc"), QStringLiteral("192.168.5.245"));
    QCOMPARE(edits("endip_desc"), QStringLiteral("192.168.5.255"));
    QCOMPARE(widget<QLineEdit>("endDevID")->text(), QStringLiteral("255"));

    // Unticking all empties and locks the panel.
    for (int row = 0; row < 10; ++row)
        table()->item(row, 0)->setCheckState(Qt::Unchecked);
    for (const char *prefix : {"startip_desc", "endip_desc", "netmask1_desc", "gateway1_desc"})
        QCOMPARE(edits(prefix), QStringLiteral("..."));
    QVERIFY(widget<QLineEdit>("startDevID")->text().isEmpty());
    QVERIFY(widget<QLineEdit>("devName")->text().isEmpty());
    QVERIFY(!widget<QGroupBox>("groupBox_2")->isEnabled());
    QVERIFY(!widget<QGroupBox>("groupBox_3")->isEnabled());
    // groupBox_4 starts enabled in constructedWindow(), but once all rows are unticked it is
    // locked too.
    QVERIFY(!widget<QGroupBox>("groupBox_4")->isEnabled());
    QVERIFY(!widget<QPushButton>("pushButton_3")->isEnabled());
    QVERIFY(!commandShown(W::CommandButton::Stream));
    QVERIFY(!commandShown(W::CommandButton::Iot));
    QVERIFY(!commandShown(W::CommandButton::Edid));
}

// Column 0 toggles the ticks and the others sort. The sort direction belongs to the table rather
// than to a column: the click on the IP header ascends and the next, on the ID header, descends.
void TstDeviceParamSettingWidget::headerTicksAndSorts()
{
    // An empty table: nothing changes.
    tickAll();
    QVERIFY(!widget<QGroupBox>("groupBox_2")->isEnabled());

    const char *ips[] = {"127.0.0.10", "127.0.0.9", "127.0.0.100"};
    const int ids[] = {10, 9, 100};
    for (int i = 0; i < 3; ++i) {
        SearchNode n = device(2 + i)->node;
        qstrncpy(n.ip, ips[i], sizeof n.ip);
        n.deviceId = ids[i];
        m_window->onUdpSearchReturn(n);
    }
    tickAll();
    QCOMPARE(m_window->getCheckedCount(), 3);
    QVERIFY(widget<QGroupBox>("groupBox_2")->isEnabled());
    tickAll();
    QCOMPARE(m_window->getCheckedCount(), 0);
    QVERIFY(!widget<QGroupBox>("groupBox_2")->isEnabled());

    // Address order, not text order; the next click on any column descends.
    m_window->onTableWidgetHeadClicked(W::ColIp);
    QCOMPARE(cell(0, W::ColIp), QStringLiteral("127.0.0.9"));
    QCOMPARE(cell(2, W::ColIp), QStringLiteral("127.0.0.100"));
    m_window->onTableWidgetHeadClicked(W::ColDeviceId);
    QCOMPARE(cell(0, W::ColDeviceId), QStringLiteral("100"));
    QCOMPARE(cell(2, W::ColDeviceId), QStringLiteral("9"));
    // Records travel with their rows; row numbers are not renumbered.
    QCOMPARE(m_window->rowRecord(0).ip, QStringLiteral("127.0.0.100"));
    QCOMPARE(cell(0, W::ColNumber), QStringLiteral("3"));
    // Conflicts still find the moved rows.
    SearchNode again = m_devices.at(0)->node;
    qstrncpy(again.ip, "127.0.0.100", sizeof again.ip);
    again.deviceId = 5;
    m_window->onUdpSearchReturn(again);
    QCOMPARE(table()->item(0, 0)->data(W::kConflictRole).toInt(), 1);
    QCOMPARE(m_window->getConflictCount(), 2);
}

// Clicks a decoder and then an encoder and watches the Select request, the signal, the info panel
// and the buttons, which follow the clicked row; a new search then clears them.
void TstDeviceParamSettingWidget::rowClickShowsAndSelects()
{
    FakeDevice *dec = device(2);
    dec->node.devType = 2;
    dec->node.devModel = 54;
    FakeDevice *enc = device(3);
    addUnicastRow(dec);
    addUnicastRow(enc);
    QTRY_COMPARE(cell(1, W::ColName), QStringLiteral("fake device"));
    m_window->show();
    QSignalSpy selected(m_window.get(), &W::signalSelectDevRow);

    // Shown in advance, so that the click on a decoder has something to hide.
    m_window->setCommandButtonVisible(W::CommandButton::Osd, true);
    m_window->onItemClicked(table()->item(0, W::ColMac));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(selected.first().at(1).toInt(), 2);
    QTRY_COMPARE(dec->count(0x67B2), 1);
    const QByteArray select = dec->received(0x67B2).first().data;
    QCOMPARE(select.size(), 160);
    QCOMPARE(C::readU32(select, DeviceMsg::kDeviceValueOffset), 1u);
    QVERIFY(!commandShown(W::CommandButton::Osd));
    QVERIFY(!commandShown(W::CommandButton::Rtmp));
    QVERIFY(commandShown(W::CommandButton::MoreParam));
    QVERIFY(commandShown(W::CommandButton::MidCtrl));
    // A click outside column 0 ticks the row.
    QCOMPARE(table()->item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(widget<QGroupBox>("groupBox_2")->isEnabled());

    DevInfoWidget *panel = m_window->devInfoWidget();
    QCOMPARE(panel->currentIp(), QStringLiteral("127.0.0.2"));
    QTableWidget *rows = panel->table();
    QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("设备基础信息"));
    bool kvm = false;
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->item(r, 0)->text() == QStringLiteral("设备类型:"))
            kvm = rows->item(r, 1)->text() == QStringLiteral("KVM");
    }
    QVERIFY(kvm);

    // An encoder shows the OSD and RTMP buttons again; a click in column 0
    // does not tick.
    m_window->onItemClicked(table()->item(1, 0));
    QVERIFY(commandShown(W::CommandButton::Osd));
    QVERIFY(commandShown(W::CommandButton::Rtmp));
    QCOMPARE(table()->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(panel->currentIp(), QStringLiteral("127.0.0.3"));

    // The search hides them until the next click, and empties panel and table.
    m_window->onSearchBtnClicked();
    QVERIFY(!commandShown(W::CommandButton::Osd));
    QVERIFY(!commandShown(W::CommandButton::Rtmp));
    QVERIFY(!commandShown(W::CommandButton::MoreParam));
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(panel->currentIp(), QString());
    QVERIFY(m_window->progressDialog()->isVisible());
    // A second search during the cycle is refused and changes nothing.
    m_window->onUdpSearchReturn(enc->node);
    m_window->onSearchBtnClicked();
    QCOMPARE(table()->rowCount(), 1);
    QTRY_VERIFY(!m_window->progressDialog()->isVisible());
}

// Command buttons are created at first use, so the test asks for them out of order and checks that
// layout and focus order follow the fixed places, not the order of creation.
void TstDeviceParamSettingWidget::commandButtonsTakeTheirPlaces()
{
    using B = W::CommandButton;
    m_window->show();
    // Made in any order, each lands in its place: the first after the reset
    // button in the first row, the others in the second row in their order,
    // and the focus passes them in the same order.
    for (B which : {B::Iot, B::Osd, B::MoreParam, B::PicLevel, B::Rtmp, B::ResetEdid})
        m_window->setCommandButtonVisible(which, true);
    m_window->setCommandButtonVisible(B::Edid, false); // hiding one never shown makes none
    QVERIFY(!m_window->commandButton(B::Edid));
    // The buttons the focus passes from the reset button on.
    auto focusOrder = [this](const char *first, const char *last) {
        QStringList names;
        const QWidget *w = widget<QWidget>(first);
        // The focus chain is a ring, so without the limit of 500 a missing last widget would keep
        // the loop going for ever.
        for (int steps = 0; w && steps < 500; ++steps, w = w->nextInFocusChain()) {
            if (qobject_cast<const QPushButton *>(w))
                names << w->objectName();
            if (w->objectName() == QLatin1String(last))
                break;
        }
        return names;
    };
    QCOMPARE(focusOrder("resetButton", "m_iotButton"),
             (QStringList{"resetButton", "m_moreParamSet", "irButton", "powerButton", "m_picLevelSet", "m_osdSet",
                          "m_resetEdid", "m_rtmpButton", "m_iotButton"}));
    // Layouts are normally recalculated when events run; this applies the positions now, before
    // they are read.
    m_window->layout()->activate();
    QPushButton *more = m_window->commandButton(B::MoreParam);
    QPushButton *reset = widget<QPushButton>("resetButton");
    QPushButton *ir = widget<QPushButton>("irButton");
    QCOMPARE(more->y(), reset->y());
    QVERIFY(reset->geometry().right() < more->x() && more->geometry().right() < ir->x());
    int x = -1;
    for (B which : {B::PicLevel, B::Osd, B::ResetEdid, B::Rtmp, B::Iot}) {
        QPushButton *b = m_window->commandButton(which);
        QVERIFY(b && b->isVisible());
        QVERIFY2(b->y() > reset->geometry().bottom(), qPrintable(b->objectName()));
        QVERIFY2(b->x() > x, qPrintable(b->objectName()));
        x = b->x();
    }
    // The captions, sizes and commands are those of the buttons they stand for.
    QCOMPARE(m_window->commandButton(B::PicLevel)->text(), QStringLiteral("编码画质设置"));
    QCOMPARE(m_window->commandButton(B::Iot)->text(), QStringLiteral("IOT"));
    QCOMPARE(m_window->commandButton(B::PicLevel)->minimumSize(), QSize(180, 32));
    QCOMPARE(m_window->commandButton(B::Osd)->minimumSize(), QSize(100, 32));
    // With no row in the table each click ends in its refusal, so three different notices show
    // that each button is wired to its own command.
    m_window->commandButton(B::MoreParam)->click();
    m_window->commandButton(B::PicLevel)->click();
    m_window->commandButton(B::Iot)->click();
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"选中节点不可设置", "请先选中要设置的节点", "请勾选设备"}));
    // Shown again, the same button: none is made twice.
    QPushButton *osd = m_window->commandButton(B::Osd);
    m_window->setCommandButtonVisible(B::Osd, false);
    QVERIFY(osd->isHidden());
    m_window->setCommandButtonVisible(B::Osd, true);
    QCOMPARE(m_window->commandButton(B::Osd), osd);
    QCOMPARE(m_window->findChildren<QPushButton *>(QStringLiteral("m_osdSet")).size(), 1);
}

void TstDeviceParamSettingWidget::networkChange()
{
    QList<FakeDevice *> devs{device(2), device(3), device(4)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    tickAll();
    widget<QLineEdit>("startip_desc0")->setText("10");
    widget<QLineEdit>("startip_desc1")->setText("1");
    widget<QLineEdit>("startip_desc2")->setText("1");
    widget<QLineEdit>("startip_desc3")->setText("10");
    widget<QLineEdit>("gateway1_desc0")->setText("10");
    widget<QLineEdit>("gateway1_desc1")->setText("1");
    widget<QLineEdit>("gateway1_desc2")->setText("1");
    widget<QLineEdit>("gateway1_desc3")->setText("1");
    widget<QCheckBox>("netParamCheckBox2")->setChecked(true);
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_4")->click();
    QCOMPARE(m_notifier->boxes.first().text, QStringLiteral("此操作将会改变设备ID!是否继续修改?"));
    // It overwrites the devices' addresses: Enter answers No.
    QCOMPARE(m_notifier->boxes.first().defaultButton, int(Notifier::No));
    for (int i = 0; i < 3; ++i) {
        FakeDevice *d = devs.at(i);
        QTRY_COMPARE(d->count(0x7604), 1);
        const FakeDevice::Datagram dg = d->received(0x7604).first();
        QCOMPARE(dg.data.size(), 345);
        QCOMPARE(dg.localPort, quint16(7000));
        QCOMPARE(wideText(dg.data, DeviceMsg::kNetParamIpOffset), QStringLiteral("10.1.1.%1").arg(10 + i));
        QCOMPARE(wideText(dg.data, DeviceMsg::kNetParamMaskOffset), QStringLiteral("255.255.255.0"));
        QCOMPARE(wideText(dg.data, DeviceMsg::kNetParamGatewayOffset), QStringLiteral("10.1.1.1"));
        QCOMPARE(wideText(dg.data, DeviceMsg::kNetParamMacOffset), QString::fromLatin1(d->node.mac));
        // The start ID box is not ticked, so the packet that changes the ID is not sent.
        QCOMPARE(d->count(0x67AC), 0);
    }
    QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("操作完成，请重新搜索")));
    // The table shows the old values until the next search.
    QCOMPARE(cell(0, W::ColIp), QStringLiteral("127.0.0.2"));
}

void TstDeviceParamSettingWidget::batchRefusals_data()
{
    // Edits as "objectName=text", set over what ticking proposed
    // (127.0.0.2, mask 255.255.255.0, gateway 10.77.0.254).
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("netParam");
    QTest::addColumn<QString>("startId");
    QTest::addColumn<QString>("message");
    const QString startIp = QStringLiteral("起始IP格式不对，每段应为0到255的数字，第一段不能为0");
    const QString mask = QStringLiteral("子网掩码格式不对");
    const QString gateway = QStringLiteral("网关格式不对，每段应为0到255的数字");
    // Three rows from .253 would take .253, .254 and .255.
    QTest::newRow("range would reach .255") << QStringList{"startip_desc3=253"} << true << "" << "IP地址超出网段范围，请修改起始IP";
    QTest::newRow("/16 range would reach its broadcast address")
        << QStringList{"startip_desc2=255", "startip_desc3=254", "netmask1_desc2=0"} << true << ""
        << "IP地址超出网段范围，请修改起始IP";
    // 300 does not fit in a byte; 300 - 256 = 44 is what would be left of it.
    QTest::newRow("start octet 300, never sent as 44") << QStringList{"startip_desc3=300"} << true << "" << startIp;
    QTest::newRow("empty start octet") << QStringList{"startip_desc1="} << true << "" << startIp;
    QTest::newRow("first start octet 0") << QStringList{"startip_desc0=0"} << true << "" << startIp;
    QTest::newRow("empty mask part") << QStringList{"netmask1_desc3="} << true << "" << mask;
    QTest::newRow("mask part 300") << QStringList{"netmask1_desc3=300"} << true << "" << mask;
    QTest::newRow("mask 255.0.255.0 is not contiguous")
        << QStringList{"netmask1_desc1=0", "netmask1_desc2=255"} << true << ""
        << "子网掩码不连续，请输入如255.255.255.0的掩码";
    QTest::newRow("gateway 300.1.1.1") << QStringList{"gateway1_desc0=300"} << true << "" << gateway;
    QTest::newRow("empty gateway part") << QStringList{"gateway1_desc2="} << true << "" << gateway;
    QTest::newRow("server address part 256") << QStringList{"server_ip_desc3_2=256"} << true << ""
                                             << "服务器IP格式不对，每段应为0到255的数字";
    // Three IDs from 65534 would end at 65536. The network box stays off, so the ID range is
    // checked on its own.
    QTest::newRow("IDs above 65535") << QStringList() << false << "65534" << "设备ID超出范围(1-65535)";
}

// Sets up three ticked rows, applies the edits of the data row and expects the single message, no
// packet and untouched edits. The refusal covers the whole batch, so the devices whose own values
// would fit get no packet either.
void TstDeviceParamSettingWidget::batchRefusals()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, netParam);
    QFETCH(QString, startId);
    QFETCH(QString, message);
    QList<FakeDevice *> devs{device(2), device(3), device(4)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    tickAll();
    for (const QString &edit : edits) {
        // An edit such as startip_desc1= splits into a name and an empty text, which clears the
        // field.
        const QStringList nameAndText = edit.split('=');
        // setText() bypasses the validator, so values that cannot be typed would reach the apply
        // step too.
        widget<QLineEdit>(qPrintable(nameAndText.at(0)))->setText(nameAndText.at(1));
    }
    widget<QCheckBox>("netParamCheckBox2")->setChecked(netParam);
    if (!startId.isEmpty()) {
        widget<QCheckBox>("startIDCheckBox")->setChecked(true);
        widget<QLineEdit>("startDevID")->setText(startId);
    }
    // With a Yes at hand, a batch that wrongly got past the checks would be sent and counted
    // below.
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_4")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    for (FakeDevice *d : devs) {
        roundTrip(d);
        QCOMPARE(d->count(0x7604), 0);
        QCOMPARE(d->count(0x67AC), 0);
    }
    // The panel keeps what was typed.
    for (const QString &edit : edits) {
        const QStringList nameAndText = edit.split('=');
        QCOMPARE(widget<QLineEdit>(qPrintable(nameAndText.at(0)))->text(), nameAndText.at(1));
    }
}

void TstDeviceParamSettingWidget::typedOctetsStayAsTyped()
{
    // Three digits stay in an octet edit, so "300" is refused by the apply
    // rather than quietly kept as "30"; letters and a fourth digit are not
    // taken.
    FakeDevice *d = device(2);
    addUnicastRow(d);
    tickAll();
    for (const char *name : {"startip_desc3", "netmask1_desc3", "gateway1_desc0"}) {
        QLineEdit *e = widget<QLineEdit>(name);
        e->clear();
        // Typed key by key, so the validator sees each one: 3, 0, 0 are taken, x is refused, and 5
        // would be a fourth digit.
        QTest::keyClicks(e, QStringLiteral("300x5"));
        QCOMPARE(e->text(), QStringLiteral("300"));
    }
}

// Changes ID and network address together. For each device the ID packet goes first and the
// network packet follows after a pause of at least 190 ms; there is no such pause between one
// device and the next.
void TstDeviceParamSettingWidget::idAndNetworkKeepGap()
{
    QList<FakeDevice *> devs{device(2), device(3)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    tickAll();
    widget<QCheckBox>("startIDCheckBox")->setChecked(true);
    widget<QLineEdit>("startDevID")->setText("100");
    widget<QCheckBox>("netParamCheckBox2")->setChecked(true);
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_4")->click();
    for (int i = 0; i < 2; ++i) {
        FakeDevice *d = devs.at(i);
        QTRY_COMPARE(d->count(0x7604), 1);
        // No waiting needed: the ID packet is sent first, so it has arrived when the network
        // packet has.
        QCOMPARE(d->count(0x67AC), 1);
        const FakeDevice::Datagram id = d->received(0x67AC).first();
        QCOMPARE(C::readU32(id.data, DeviceMsg::kDeviceValueOffset), quint32(100 + i));
        const qint64 gapMs = (d->received(0x7604).first().monotonicNs - id.monotonicNs) / 1000000;
        // Arrival times as the system stamped them, however late this thread read.
        QVERIFY2(gapMs >= 190, qPrintable(QString::number(gapMs)));
        // Proposed from the first row: 127.0.0.2 and .3.
        QCOMPARE(wideText(d->received(0x7604).first().data, DeviceMsg::kNetParamIpOffset),
                 QStringLiteral("127.0.0.%1").arg(2 + i));
    }
    // The second device's ID goes out at once after the first network change.
    const qint64 between =
        (devs.at(1)->received(0x67AC).first().monotonicNs - devs.at(0)->received(0x7604).first().monotonicNs) /
        1000000;
    QVERIFY2(between < 150, qPrintable(QString::number(between)));
    QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("操作完成，请重新搜索")));
}

// Ticking either box unticks the other. The last two lines show that this does not work in
// reverse: unticking one leaves the other off, so both may be off.
void TstDeviceParamSettingWidget::typeAndNetworkExclusive()
{
    auto *type = widget<QCheckBox>("deviceTypeCheckBox1");
    auto *net = widget<QCheckBox>("netParamCheckBox2");
    type->setChecked(true);
    net->setChecked(true);
    QVERIFY(!type->isChecked());
    type->setChecked(true);
    QVERIFY(!net->isChecked());
    type->setChecked(false);
    QVERIFY(!net->isChecked());
}

// Two ticked devices get consecutive MAC addresses and are then told to reset. The new addresses
// go out to both before the first reset does.
void TstDeviceParamSettingWidget::macChangeThenReset()
{
    QList<FakeDevice *> devs{device(2), device(3)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    tickAll();
    const char *parts[] = {"00", "11", "22", "33", "44", "ff"};
    for (int i = 0; i < 6; ++i)
        widget<QLineEdit>(qPrintable(QStringLiteral("mac_start_%1").arg(i)))->setText(parts[i]);
    widget<QCheckBox>("macDataCheckBox")->setChecked(true);
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_9")->click();
    QCOMPARE(m_notifier->boxes.first().text, QStringLiteral("此操作将会改变设备信息!是否继续修改?"));
    QCOMPARE(m_notifier->boxes.first().defaultButton, int(Notifier::No));
    // The typed 44:ff counts up as one number: ff + 1 carries into the byte before and gives
    // 45:00. Letters are sent in upper case.
    const char *macs[] = {"00:11:22:33:44:FF", "00:11:22:33:45:00"};
    for (int i = 0; i < 2; ++i) {
        FakeDevice *d = devs.at(i);
        QTRY_COMPARE(d->jsonReceived().size(), 2);
        const QList<FakeDevice::Datagram> json = d->jsonReceived();
        QCOMPARE(json.at(0).data, QByteArray("{\"cmd\":\"setmac\",\"mac\":\"") + macs[i] + "\"}");
        QCOMPARE(json.at(1).data, QByteArray("{\"cmd\":\"reset\"}"));
        QCOMPARE(json.at(1).localPort, quint16(6004));
        // Measured from the setmac of the last device, for both devices: the resets wait until the
        // whole batch has been sent.
        const qint64 gap = (json.at(1).monotonicNs - devs.at(1)->jsonReceived().at(0).monotonicNs) / 1000000;
        QVERIFY2(gap >= 490, qPrintable(QString::number(gap)));
    }
    QTRY_VERIFY(m_notifier->texts().contains(QStringLiteral("操作完成，请重新搜索")));
}

void TstDeviceParamSettingWidget::macRefusals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message");
    // 01 has the lowest bit of the first byte set, which marks a group address and cannot belong
    // to a single device.
    QTest::newRow("group bit") << "01" << "55" << "MAC地址不合法";
    // Each part needs two digits; 5 is not read as 05.
    QTest::newRow("single digit") << "00" << "5" << "MAC地址格式不对";
    QTest::newRow("empty part") << "00" << "" << "MAC地址格式不对";
}

void TstDeviceParamSettingWidget::macRefusals()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    FakeDevice *d = device(2);
    addUnicastRow(d);
    tickAll();
    widget<QLineEdit>("mac_start_0")->setText(first);
    for (int i = 1; i < 5; ++i)
        widget<QLineEdit>(qPrintable(QStringLiteral("mac_start_%1").arg(i)))->setText("22");
    widget<QLineEdit>("mac_start_5")->setText(last);
    widget<QCheckBox>("macDataCheckBox")->setChecked(true);
    // Ticked as well, so the test also shows that a refused MAC holds back the other change asked
    // for in the same go.
    widget<QCheckBox>("dhcpCheckbox")->setChecked(true);
    m_notifier->answerNext(Notifier::Yes);
    widget<QPushButton>("pushButton_9")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    roundTrip(d);
    QCOMPARE(d->count(0x7602), 0);
    QVERIFY(d->jsonReceived().isEmpty());
}

// Goes through the refusals first, then a change of name alone. The packet carries name and model
// together, so each device has to get back the model in its row, FD-1 or OTHER.
void TstDeviceParamSettingWidget::userInfoChange()
{
    QList<FakeDevice *> devs{device(2), device(3)};
    std::memcpy(devs.at(1)->userDefInfo.model, "OTHER", 6);
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    // The later packets repeat the models from the rows, so these have to be filled in first.
    QTRY_COMPARE(cell(1, W::ColModel), QStringLiteral("OTHER"));
    tickAll();
    // Nothing ticked in the group: nothing at all.
    widget<QPushButton>("pushButton_5")->click();
    QVERIFY(m_notifier->boxes.isEmpty());
    widget<QCheckBox>("devNameCheckBox")->setChecked(true);
    widget<QLineEdit>("devName")->setText(QString());
    widget<QPushButton>("pushButton_5")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"名称不能为空"});
    widget<QLineEdit>("devName")->setText(QString(65, 'x'));
    widget<QPushButton>("pushButton_5")->click();
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("名称不能超过64个字节(一个汉字占3个字节)"));
    for (FakeDevice *d : devs) {
        roundTrip(d);
        QCOMPARE(d->count(0x5004), 0);
    }

    // Only the name: each keeps its model.
    widget<QLineEdit>("devName")->setText(QStringLiteral("大厅"));
    widget<QPushButton>("pushButton_5")->click();
    const char *models[] = {"FD-1", "OTHER"};
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE(devs.at(i)->count(0x5004), 1);
        const QByteArray dg = devs.at(i)->received(0x5004).first().data;
        QCOMPARE(dg.size(), DeviceMsg::kSetUserDefInfoSize);
        const QByteArray name = dg.mid(DeviceMsg::kUserNameOffset, DeviceMsg::kUserNameWidth);
        // The name field is padded to its width; the conversion from constData() cuts at the first
        // zero byte, leaving the six UTF-8 bytes.
        QCOMPARE(QByteArray(name.constData()), QStringLiteral("大厅").toUtf8());
        QCOMPARE(C::readString(dg, DeviceMsg::kUserModelOffset, DeviceMsg::kUserModelWidth),
                 QString::fromLatin1(models[i]));
    }
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("操作完成，请重新搜索"));
}

// The limits count UTF-8 bytes, not characters: 5 x 3 = 15 fits the 16 of a model and 6 x 3 = 18
// does not; 21 x 3 + 1 = 64 just fits a name and 22 x 3 = 66 does not.
void TstDeviceParamSettingWidget::userInfoByteLimits_data()
{
    QTest::addColumn<bool>("model"); // else the name
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: sent, and read back whole
    const QString modelLimit = QStringLiteral("型号不能超过16个字节(一个汉字占3个字节)");
    const QString nameLimit = QStringLiteral("名称不能超过64个字节(一个汉字占3个字节)");
    QTest::newRow("model of 16 bytes") << true << "ABCDEFGHIJKLMNOP" << "";
    QTest::newRow("model of 17 bytes") << true << "ABCDEFGHIJKLMNOPQ" << modelLimit;
    QTest::newRow("model of five Chinese characters, 15 bytes") << true << "编码器编码" << "";
    QTest::newRow("model of six Chinese characters, 18 bytes") << true << "编码器编码器" << modelLimit;
    QTest::newRow("name of 64 bytes") << false << QString(64, 'n') << "";
    QTest::newRow("name of 21 Chinese characters and one letter, 64 bytes")
        << false << QString(21, QChar(0x5927)) + QLatin1Char('x') << "";
    QTest::newRow("name of 22 Chinese characters, 66 bytes") << false << QString(22, QChar(0x5927)) << nameLimit;
}

// Sends one text as model or name. A refused text must produce its message and no packet; an
// accepted one is read back from the device, so a text cut on the way would show up.
void TstDeviceParamSettingWidget::userInfoByteLimits()
{
    QFETCH(bool, model);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FakeDevice *d = device(2);
    addUnicastRow(d);
    // The first reply has to be in, or it could later overwrite the cell with the old text.
    QTRY_COMPARE(cell(0, W::ColName), QStringLiteral("fake device"));
    tickAll();
    widget<QCheckBox>(model ? "devTypeCheckBox" : "devNameCheckBox")->setChecked(true);
    widget<QLineEdit>(model ? "devVendor" : "devName")->setText(text);
    widget<QPushButton>("pushButton_5")->click();
    if (!message.isEmpty()) {
        QTRY_COMPARE(m_notifier->texts(), QStringList{message});
        roundTrip(d);
        QCOMPARE(d->count(0x5004), 0);
        return;
    }
    QTRY_COMPARE(d->count(0x5004), 1);
    // Asked again, the device's answer fills the cell with the whole text.
    m_window->udpSearchThread()->getUserDefInfo(d->node.mac, d->node.ip);
    QTRY_COMPARE(cell(0, model ? W::ColModel : W::ColName), text);
    QCOMPARE(model ? m_window->rowRecord(0).userModel : m_window->rowRecord(0).userName, text);
}

// button selects the slot to call in commands(): 0 for onReboot(), 1 for onReset(), 2 for
// onResetFactory().
void TstDeviceParamSettingWidget::commands_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("reboot") << 0 << quint32(0x760E) << 90 << "是否需要重启选中设备?" << int(Notifier::Yes);
    // Both put every setting back to its default: Enter answers No.
    QTest::newRow("reset") << 1 << quint32(0x7616) << 89 << "所有配置都会被置为默认值，是否要复位设备？"
                           << int(Notifier::No);
    QTest::newRow("factory reset") << 2 << quint32(0x7614) << 89 << "所有配置都会被置为默认值，是否要恢复出厂设置"
                                   << int(Notifier::No);
}

// Takes each command through its three outcomes: nothing ticked, answered No, and answered Yes.
// Only the last may send the packet, once per ticked device, and end with the notice.
void TstDeviceParamSettingWidget::commands()
{
    QFETCH(int, button);
    QFETCH(quint32, code);
    QFETCH(int, size);
    QFETCH(QString, question);
    QFETCH(int, defaultButton);
    auto run = [this, button] {
        if (button == 0)
            m_window->onReboot();
        else if (button == 1)
            m_window->onReset();
        else
            m_window->onResetFactory();
    };
    QList<FakeDevice *> devs{device(2), device(3)};
    for (FakeDevice *d : devs)
        addUnicastRow(d);
    // Nothing ticked: no question, nothing sent.
    run();
    QVERIFY(m_notifier->boxes.isEmpty());
    tickAll();
    m_notifier->answerNext(Notifier::No);
    run();
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().text, question);
    QCOMPARE(m_notifier->boxes.first().defaultButton, defaultButton);
    for (FakeDevice *d : devs) {
        roundTrip(d);
        QCOMPARE(d->count(code), 0);
    }
    // Gives a queued notice the chance to appear before the count is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(m_notifier->boxes.size(), 1); // no notice either

    m_notifier->answerNext(Notifier::Yes);
    run();
    for (FakeDevice *d : devs) {
        QTRY_COMPARE(d->count(code), 1);
        QCOMPARE(d->received(code).first().data.size(), size);
        QCOMPARE(d->received(code).first().localPort, quint16(7000));
    }
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("操作完成，请重新搜索"));
}

// Works on the current row, not on ticked rows: without a current cell there is only the notice.
// The device lists the frame under jsonReceived() although it is not JSON; sendMessage() passes
// its bytes on unchanged, as the last lines show.
void TstDeviceParamSettingWidget::restoreEdid()
{
    FakeDevice *d = device(2);
    addUnicastRow(d);
    m_window->onRestoreEdid();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请先选中要设置的节点"});
    table()->setCurrentCell(0, W::ColIp);
    m_window->onRestoreEdid();
    QTRY_COMPARE(d->jsonReceived().size(), 1);
    QCOMPARE(d->jsonReceived().first().data, QByteArray::fromHex("F50318005F"));
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("恢复EDID设置成功"));
    QByteArray frame("raw");
    m_window->sendMessage(QStringLiteral("127.0.0.2"), frame);
    QTRY_COMPARE(d->jsonReceived().size(), 2);
    QCOMPARE(d->jsonReceived().at(1).data, QByteArray("raw"));
}

// Calls the handlers twice: first with an empty table, then with three rows of which two are
// ticked and one is current. The recorded calls show which handlers take the ticked rows and which
// take the current one.
void TstDeviceParamSettingWidget::openers()
{
    // Nothing to act on.
    m_window->onStreamSetting();
    m_window->onIotSetting();
    m_window->onIRSetting();
    m_window->onEdidSetting();
    m_window->onEncParamSetting();
    m_window->onMidControlParamSetting();
    m_window->onMoreParamSetting();
    m_window->onOSDSetting();
    m_window->onRTMPSetting();
    m_window->onUpdateBtnClicked();
    QTRY_COMPARE(m_notifier->texts(),
                 (QStringList{"请勾选设备", "请勾选设备", "请先选中要设置的节点", "请先选中要设置的节点",
                              "请先选中要设置的节点", "选中节点不可设置", "选中节点不可设置"}));
    // The timed tasks dialog is the exception: it opens with an empty list of addresses.
    m_window->onPowerSetting();
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls.first().name, QStringLiteral("timedtasks"));
    QVERIFY(m_calls.first().ips.isEmpty());
    m_calls.clear();

    FakeDevice *dec = device(2);
    dec->node.devType = 2;
    dec->node.devModel = 57;
    // Model and flag are set to values of their own, so the peripheral call below proves they come
    // from the row.
    dec->node.flag = 9;
    addUnicastRow(dec);
    addUnicastRow(device(3));
    addUnicastRow(device(4));
    // Ticked from the bottom up, while the lists are expected from the top down: row order
    // decides.
    table()->item(1, 0)->setCheckState(Qt::Checked);
    table()->item(0, 0)->setCheckState(Qt::Checked);
    table()->setCurrentCell(0, W::ColMac);
    m_window->onStreamSetting();
    m_window->onIotSetting();
    m_window->onIRSetting();
    m_window->onEdidSetting();
    m_window->onPowerSetting();
    m_window->onUpdateBtnClicked();
    m_window->onEncParamSetting();
    m_window->onMidControlParamSetting();
    m_window->onMoreParamSetting();
    m_window->onOSDSetting();
    m_window->onRTMPSetting();
    const QStringList ticked{"127.0.0.2", "127.0.0.3"};
    const QStringList current{"127.0.0.2"};
    QCOMPARE(m_calls.size(), 11);
    QCOMPARE(m_calls.at(0).name, QStringLiteral("stream"));
    QCOMPARE(m_calls.at(0).ips, ticked);
    QCOMPARE(m_calls.at(1).ips, ticked);
    QCOMPARE(m_calls.at(2).name, QStringLiteral("infrared"));
    QCOMPARE(m_calls.at(3).name, QStringLiteral("edid"));
    QCOMPARE(m_calls.at(3).ips, QStringList{"127.0.0.3"}); // encoders only
    QCOMPARE(m_calls.at(4).ips, ticked);
    QCOMPARE(m_calls.at(5).name, QStringLiteral("upgrade"));
    QCOMPARE(m_calls.at(5).ips, (QStringList{"127.0.0.2/127.0.0.2/2/57", "127.0.0.3/127.0.0.3/1/7"}));
    QCOMPARE(m_window->devList().size(), 2);
    QCOMPARE(m_calls.at(6).ips, current);
    QCOMPARE(m_calls.at(7).name, QStringLiteral("centralcontrol"));
    QCOMPARE(m_calls.at(8).name, QStringLiteral("peripheral"));
    QCOMPARE(m_calls.at(8).model, 57);
    QCOMPARE(m_calls.at(8).flag, 9);
    QCOMPARE(m_calls.at(9).name, QStringLiteral("osd"));
    QCOMPARE(m_calls.at(9).parent, m_window.get());
    QCOMPARE(m_calls.at(10).name, QStringLiteral("rtmp"));
    QCOMPARE(m_calls.at(10).ips, current);
}

// The entries depend on the row under the pointer, but they act on the current row. So with the
// encoder current, a menu over the decoder still has the decoder's single entry.
void TstDeviceParamSettingWidget::contextMenu()
{
    FakeDevice *dec = device(2);
    dec->node.devType = 2;
    addUnicastRow(dec);
    addUnicastRow(device(3));
    m_window->show();
    // Positions are in viewport coordinates and need the window shown, so that the rows have their
    // places.
    const QPoint decoderPos = table()->visualItemRect(table()->item(0, W::ColIp)).center();
    const QPoint encoderPos = table()->visualItemRect(table()->item(1, W::ColIp)).center();

    // No current row: the notice, no menu.
    QVERIFY(!m_window->createContextMenu(decoderPos));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"请先选中要设置的节点"});

    table()->setCurrentCell(1, W::ColIp);
    std::unique_ptr<QMenu> menu(m_window->createContextMenu(decoderPos));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("更多参数设置"));
    menu.reset(m_window->createContextMenu(encoderPos));
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"OSD设置", "编码画质设置", "EDID设置", "恢复默认EDID", "更多参数设置"}));
    // The entries act on the current row.
    menu->actions().first()->trigger();
    QCOMPARE(m_calls.last().name, QStringLiteral("osd"));
    QCOMPARE(m_calls.last().ips, QStringList{"127.0.0.3"});
    // Over an empty part of the table: nothing.
    QVERIFY(!m_window->createContextMenu(QPoint(5, table()->viewport()->height() - 2)));
}

QTEST_MAIN(TstDeviceParamSettingWidget)
#include "tst_deviceparamsettingwidget.moc"
