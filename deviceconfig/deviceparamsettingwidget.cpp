/*
 * Shows the devices found on the network as rows of a table and sends changes and commands to the
 * ticked ones. Replies of the two search threads go to addRow, which keeps a CheckBoxUserData
 * record in the row's check cell and asks for the user texts that onGetUserInfo fills in later. A
 * tick passes through onCellChanged to updateEditPanel, which proposes values from the first
 * ticked row. The apply slots read the edits, let DeviceChangePlanner check and plan them, ask the
 * user and submit the plan to m_sender, whose signalPlanSent ends in slotPlanSent. Rows are known
 * outside the table by keys that survive sorting, and edits made by the window itself run under
 * SelfEdit.
 */
#include "deviceconfig/deviceparamsettingwidget.h"

#include <cstring>

#include <QButtonGroup>
#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QHostAddress>
#include <QIntValidator>
#include <QMenu>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUdpSocket>

#include "app/deferredfileicon.h"
#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "deviceconfig/devicechangeplanner.h"
#include "deviceconfig/deviceconfigicons.h"
#include "deviceconfig/devicedialogopeners.h"
#include "deviceconfig/devicenamesync.h"
#include "deviceconfig/devicerequestsender.h"
#include "deviceconfig/devinfowidget.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/udpclient.h"
#include "net/udpsearchthread.h"
#include "deviceconfig/controlframecodec.h"

#include "ui_deviceparamsettingwidget.h"

using namespace DeviceChangePlanner;

namespace {
constexpr quint16 kJsonPort = ControlFrameCodec::kControlPort;
// These two limits guard onModifyUserInfo, whose messages spell the byte counts out in their
// translated texts, so a change of a size has to reach those texts too.
constexpr int kUserModelBytes = UserDefInfo::kModelBytes;
constexpr int kUserNameBytes = UserDefInfo::kNameBytes;
constexpr int kBusySize = 100;

struct ColumnSpec
{
    int width; // 0: the default width
};
// Indexed by column number, so the entries must stay in the order of the columns. A zero leaves
// the column at the header's default width; the last column needs none because setupTable lets it
// stretch.
const ColumnSpec kColumns[DeviceParamSettingWidget::ColumnCount] = {
    {50}, {50}, {80}, {100}, {0}, {148}, {148}, {148}, {168}, {128}, {128}, {200}, {0},
};

// Reads a fixed-size field that may lack a terminator: the text ends at the first zero byte or
// after size bytes, whichever comes first. Four bytes "ABCD" with size 4 give all four characters
// and nothing behind them is read.
QString fieldText(const char *text, int size)
{
    return QString::fromUtf8(text, int(qstrnlen(text, uint(size))));
}

QString linkSpeedText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("10M");
    case 2: return QStringLiteral("100M");
    case 3: return QStringLiteral("1000M");
    case 4: return QStringLiteral("10000M");
    default: return QStringLiteral("N/A");
    }
}

// Texts of one byte each ("0" ... "255").
void setParts(QLineEdit *const edits[4], const int values[4])
{
    // The mask keeps only the low byte, so that whatever number arrives, the edit shows 0 to 255:
    // 256 becomes "0" and -1 becomes "255".
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(values[i] & 0xFF));
}

// Returns the texts as typed, empty or above 255 included, because checkBatch judges them and its
// answer decides which field the message names.
QStringList partsOf(QLineEdit *const edits[4])
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << edits[i]->text();
    return parts;
}

QVariant recordVariant(const CheckBoxUserData &record)
{
    return QVariant::fromValue(record);
}
} // namespace

// Marks the window's own edits of the table, during which cellChanged must
// not reach onCellChanged.
class DeviceParamSettingWidget::SelfEdit
{
public:
    // A counter and not a flag, so that guards can nest: when an inner one ends, the count stays
    // above zero and onCellChanged keeps ignoring changes until the outermost one is gone.
    explicit SelfEdit(DeviceParamSettingWidget *w) : m_w(w) { ++m_w->m_selfEdit; }
    ~SelfEdit() { --m_w->m_selfEdit; }
    // A copy would lower the counter a second time for a single raise and leave it negative, and
    // the next guard would then no longer hold changes back.
    SelfEdit(const SelfEdit &) = delete;
    SelfEdit &operator=(const SelfEdit &) = delete;

private:
    DeviceParamSettingWidget *m_w;
};

// Builds the page in an order its parts depend on: the form before anything that touches ui, the
// table before the header is connected, the sender before the search threads that are handed to
// it.
DeviceParamSettingWidget::DeviceParamSettingWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::DeviceParamSettingWidget), m_openers(new DeviceDialogOpeners)
{
    initDeviceConfigIcons();
    m_authLevel = 0;
    ui->setupUi(this);
    setWindowIcon(DeferredFileIcon::icon(QStringLiteral(":/Resources/Resources/img/devfix.png")));
    // The settings column is white. A style sheet of its own would be
    // resolved for each of its many widgets as the window is built.
    ui->scrollAreaWidgetContents->setAutoFillBackground(true);
    QPalette white = ui->scrollAreaWidgetContents->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->scrollAreaWidgetContents->setPalette(white);

    // Must come before the connections, since it is what sets header.
    setupTable();
    connect(header, &QHeaderView::sectionClicked, this, &DeviceParamSettingWidget::onTableWidgetHeadClicked);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &DeviceParamSettingWidget::onItemClicked);
    connect(ui->tableWidget, &QTableWidget::cellChanged, this, &DeviceParamSettingWidget::onCellChanged);

    // A child of the window, so Qt deletes it after the destructor's body has run; until then
    // releaseSearchThread and releaseUdpSearchThread can still reach it.
    m_sender = new DeviceRequestSender(this);
    connect(m_sender, &DeviceRequestSender::signalPlanSent, this, &DeviceParamSettingWidget::slotPlanSent);
    createSearchThread();
    createUdpSearchThread();

    connect(ui->pushButton, &QPushButton::clicked, this, &DeviceParamSettingWidget::onSearchBtnClicked);
    connect(ui->pushButton_7, &QPushButton::clicked, this, &DeviceParamSettingWidget::onManualAddDev);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &DeviceParamSettingWidget::onUpdateBtnClicked);
    connect(ui->m_reboot, &QPushButton::clicked, this, &DeviceParamSettingWidget::onReboot);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &DeviceParamSettingWidget::onResetFactory);
    connect(ui->resetButton, &QPushButton::clicked, this, &DeviceParamSettingWidget::onReset);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &DeviceParamSettingWidget::onModifyUserInfo);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &DeviceParamSettingWidget::onSubmitBtnClicked);
    connect(ui->pushButton_9, &QPushButton::clicked, this, &DeviceParamSettingWidget::onSubmitBtnClicked3);

    QLineEdit *const addressRows[4][4] = {
        {ui->startip_desc0, ui->startip_desc1, ui->startip_desc2, ui->startip_desc3},
        {ui->endip_desc0, ui->endip_desc1, ui->endip_desc2, ui->endip_desc3},
        {ui->netmask1_desc0, ui->netmask1_desc1, ui->netmask1_desc2, ui->netmask1_desc3},
        {ui->gateway1_desc0, ui->gateway1_desc1, ui->gateway1_desc2, ui->gateway1_desc3},
    };
    // The edits take up to three digits and keep what was typed ("300"
    // stays "300"); the apply checks the values and names the field.
    const QRegularExpression octetDigits(QStringLiteral("^[0-9]{0,3}$"));
    // Each validator is a child of its edit and goes with it. The end address row gets one as
    // well, although it is read-only, because the four rows share this loop.
    for (QLineEdit *const *row : addressRows) {
        for (int i = 0; i < 4; ++i)
            row[i]->setValidator(new QRegularExpressionValidator(octetDigits, row[i]));
    }
    // The server address is proposed but never asked for: its edits, the end
    // ID and the groups a ticked row unlocks start hidden or disabled in the
    // form itself, so that the settings column is laid out and polished once.
    for (QLineEdit *e : {ui->server_ip_desc0_2, ui->server_ip_desc1_2, ui->server_ip_desc2_2, ui->server_ip_desc3_2})
        e->setValidator(new QRegularExpressionValidator(octetDigits, e));
    // The end address is a result, worked out by proposeRange from the first ticked row and the
    // number of ticks, so the user sees it but cannot type it.
    for (QLineEdit *e : {ui->endip_desc0, ui->endip_desc1, ui->endip_desc2, ui->endip_desc3})
        e->setReadOnly(true);
    ui->startDevID->setValidator(new QIntValidator(1, 65536, ui->startDevID));
    ui->endDevID->setValidator(new QIntValidator(1, 65536, ui->endDevID));
    // A single digit counts as an unfinished entry and can remain in the edit, so the validator
    // alone does not prove a complete address; onSubmitBtnClicked3 parses the six parts again.
    const QRegularExpression macPart(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    for (QLineEdit *e : {ui->mac_start_0, ui->mac_start_1, ui->mac_start_2, ui->mac_start_3, ui->mac_start_4,
                         ui->mac_start_5})
        e->setValidator(new QRegularExpressionValidator(macPart, e));
    ui->devLock2->setChecked(true);
    m_sortOrder = 0;
    m_allChecked = false;

    // Both act on ticked rows, and there are none yet; updateEditPanel enables them with the first
    // tick.
    ui->pushButton_6->setEnabled(false);
    ui->pushButton_3->setEnabled(false);

    // Explicit groups are needed because radio buttons that share a parent widget otherwise
    // exclude one another, and a choice of the lock value could then clear the choice of, say, the
    // device type. The groups are children of the window.
    auto group = [this](std::initializer_list<QAbstractButton *> buttons) {
        auto *g = new QButtonGroup(this);
        g->setExclusive(true);
        for (QAbstractButton *b : buttons)
            g->addButton(b);
        return g;
    };
    m_lockGroup = group({ui->devLock2, ui->devUnlock2});
    m_macModeGroup = group({ui->macStaticRadio1, ui->macRandRadio1});
    m_devTypeGroup = group({ui->deviceTypeDRadio1, ui->deviceTypeERadio1, ui->deviceTypeEDRadio1});
    m_dhcpGroup = group({ui->dhcpStaticRadio0, ui->dhcpAutoRadio0});
    m_nodeTypeGroup = group({ui->enRadio1, ui->deRadio1, ui->kvmRadio1});

    connect(ui->irButton, &QPushButton::clicked, this, &DeviceParamSettingWidget::onIRSetting);
    connect(ui->powerButton, &QPushButton::clicked, this, &DeviceParamSettingWidget::onPowerSetting);
    connect(ui->deviceTypeCheckBox1, &QCheckBox::stateChanged, this,
            &DeviceParamSettingWidget::onDeviceTypeCheckBox1Changed);
    connect(ui->netParamCheckBox2, &QCheckBox::stateChanged, this,
            &DeviceParamSettingWidget::onNetParamCheckBox2Changed);

    // Created without a parent, so the window owns it by hand and deletes it in the destructor;
    // the sender only gets the pointer.
    m_udpClient = new UDPClient;
    m_sender->setUdpClient(m_udpClient);

    applyAuthLevel();
}

// The child widgets outlive this body, as QWidget's own destructor deletes them. Their signals are
// therefore cut first, while ui still leads to them, and ui is deleted only after everything that
// needs it.
DeviceParamSettingWidget::~DeviceParamSettingWidget()
{
    qDebug("DeviceParamSettingWidget::~DeviceParamSettingWidget()");
    disconnect(ui->tableWidget, nullptr, this, nullptr);
    disconnect(header, nullptr, this, nullptr);
    for (QPushButton *b : {ui->pushButton, ui->pushButton_3, ui->pushButton_5, ui->pushButton_6, ui->resetButton,
                           ui->m_reboot, ui->pushButton_7})
        disconnect(b, nullptr, this, nullptr);
    releaseSearchThread();
    releaseUdpSearchThread();
    delete m_udpClient;
    m_udpClient = nullptr;
    // Made without a parent by progressDialog, so nothing else deletes it. It is still null if no
    // search was ever shown as busy, which delete accepts.
    delete m_progressDialog;
    m_progressDialog = nullptr;
    delete ui;
    m_devList.clear();
}

void DeviceParamSettingWidget::setupTable()
{
    QTableWidget *t = ui->tableWidget;
    // The columns must exist before widths and resize modes are set, since both address a column
    // by its index.
    t->setColumnCount(ColumnCount);
    header = t->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < ColumnCount; ++c) {
        if (kColumns[c].width > 0)
            t->setColumnWidth(c, kColumns[c].width);
    }
    header->setSectionResizeMode(ColCheck, QHeaderView::Fixed);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(ColCheck, Qt::AscendingOrder);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keeps the user from typing into cells. Ticks still work, because they depend on the item's
    // checkable flag and not on an edit trigger.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setMinimumWidth(280);
}

DevInfoWidget *DeviceParamSettingWidget::devInfoWidget() const
{
    return ui->widget;
}

void DeviceParamSettingWidget::setDialogOpeners(std::unique_ptr<DeviceDialogOpeners> openers)
{
    // A null argument is ignored, because the slots call through m_openers without testing it. A
    // real one replaces and destroys the openers held before.
    if (openers)
        m_openers = std::move(openers);
}

namespace {
// The row of data from which makeCommandButton builds one button. The caption is only marked for
// translation here and is translated when the button is made, so it must stay in this class's
// translation context.
struct CommandButtonSpec
{
    const char *name;
    const char *caption;
    int minimumWidth;
    void (DeviceParamSettingWidget::*slot)();
};
// In the order of the rows: the first in the first row after the reset
// button, the others in the second row.
const CommandButtonSpec kCommandButtons[int(DeviceParamSettingWidget::CommandButton::Count)] = {
    {"m_moreParamSet", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "外设控制设置"), 140,
     &DeviceParamSettingWidget::onMoreParamSetting},
    {"m_picLevelSet", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "编码画质设置"), 180,
     &DeviceParamSettingWidget::onEncParamSetting},
    {"m_osdSet", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "OSD设置"), 100,
     &DeviceParamSettingWidget::onOSDSetting},
    {"m_edidSet", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "EDID设置"), 100,
     &DeviceParamSettingWidget::onEdidSetting},
    {"m_resetEdid", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "恢复默认EDID"), 100,
     &DeviceParamSettingWidget::onRestoreEdid},
    {"m_midCtrlButton", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "中控设置"), 100,
     &DeviceParamSettingWidget::onMidControlParamSetting},
    {"m_rtmpButton", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "RTMP设置"), 140,
     &DeviceParamSettingWidget::onRTMPSetting},
    {"m_streamButton", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "流媒体设置"), 140,
     &DeviceParamSettingWidget::onStreamSetting},
    {"m_iotButton", QT_TRANSLATE_NOOP("DeviceParamSettingWidget", "IOT"), 128,
     &DeviceParamSettingWidget::onIotSetting},
};
constexpr int kCommandButtonHeight = 32;
} // namespace

QPushButton *DeviceParamSettingWidget::commandButton(CommandButton which) const
{
    // Null as long as the button has not been made, which happens the first time it is shown.
    return m_commandButtons[int(which)];
}

// Makes a button only when it is first to be shown. Hiding one that was never made does nothing,
// so the many calls with false cost no widget, and a button once made is kept and merely hidden.
void DeviceParamSettingWidget::setCommandButtonVisible(CommandButton which, bool visible)
{
    QPushButton *button = commandButton(which);
    if (!button && !visible)
        return;
    if (!button)
        button = makeCommandButton(which);
    button->setVisible(visible);
}

QPushButton *DeviceParamSettingWidget::makeCommandButton(CommandButton which)
{
    const int index = int(which);
    const CommandButtonSpec &spec = kCommandButtons[index];
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(spec.name));
    button->setMinimumSize(spec.minimumWidth, kCommandButtonHeight);
    button->setText(tr(spec.caption));
    button->hide();
    connect(button, &QPushButton::clicked, this, spec.slot);
    m_commandButtons[index] = button;

    // Its place: after the button before it in its row (the row's own
    // buttons for the first one), so that the rows and the focus order are
    // those of the window with all its buttons.
    QWidget *before = nullptr;
    // Looks for the nearest earlier button that already exists, since buttons are made in the
    // order they are needed. If only indexes 2 and 8 exist and 3 is made now, the search stops at
    // 2 and the new button lands between them.
    for (int i = index - 1; i >= 0 && !before; --i)
        before = m_commandButtons[i];
    QBoxLayout *row = ui->secondRowLayout;
    // This button belongs to the first row. For the others a find of this same button means that
    // nothing precedes them in the second row, so before is dropped and they go to position 0.
    if (which == CommandButton::MoreParam) {
        row = ui->firstRowLayout;
        before = ui->resetButton;
    } else if (!before || before == m_commandButtons[int(CommandButton::MoreParam)]) {
        before = nullptr;
    }
    row->insertWidget(before ? row->indexOf(before) + 1 : 0, button);
    // The focus order has to be set by hand, because by default it follows the order of creation,
    // which here depends on what the user clicked first.
    QWidget *focusBefore = before ? before : ui->powerButton;
    QWidget::setTabOrder(focusBefore, button);
    return button;
}

// --- Search threads -----------------------------------------------------

void DeviceParamSettingWidget::connectSearchThread()
{
    // To be called once for each new thread object: a second call would connect the slots again,
    // and every reply would then be handled twice. The overload has to be named because
    // signalGetNode has more than one form.
    connect(m_searchThread, &SearchThread::searchFinish, this, &DeviceParamSettingWidget::onSearchFinish);
    connect(m_searchThread, QOverload<const SearchNode &>::of(&SearchThread::signalGetNode), this,
            &DeviceParamSettingWidget::onSearchReturn);
    connect(m_searchThread, &SearchThread::siganleGetUserDefInfo, this, &DeviceParamSettingWidget::onGetUserInfo);
}

void DeviceParamSettingWidget::connectUdpSearchThread()
{
    connect(m_udpSearchThread, &UdpSearchThread::searchFinish, this, &DeviceParamSettingWidget::onSearchFinish);
    connect(m_udpSearchThread, QOverload<const SearchNode &>::of(&UdpSearchThread::signalGetNode), this,
            &DeviceParamSettingWidget::onUdpSearchReturn);
    connect(m_udpSearchThread, &UdpSearchThread::siganleGetUserDefInfo, this,
            &DeviceParamSettingWidget::onGetUserInfo);
}

// Does nothing when the thread exists, so callers such as onSearchBtnClicked can call it each time
// before they use the pointer.
void DeviceParamSettingWidget::createSearchThread()
{
    if (m_searchThread)
        return;
    m_searchThread = new SearchThread;
    connectSearchThread();
    m_sender->setSearchThread(m_searchThread);
}

void DeviceParamSettingWidget::createUdpSearchThread()
{
    if (m_udpSearchThread)
        return;
    m_udpSearchThread = new UdpSearchThread;
    connectUdpSearchThread();
    m_sender->setUdpSearchThread(m_udpSearchThread);
}

// The order matters: the connections are cut first so that signals emitted while the search stops
// no longer reach the window, then the search and its socket are closed, and only then is the
// object deleted. The sender's pointer must be cleared along with the window's own, or it would
// point to a deleted object.
void DeviceParamSettingWidget::releaseSearchThread()
{
    if (!m_searchThread)
        return;
    disconnect(m_searchThread, nullptr, this, nullptr);
    m_searchThread->stopSearch();
    m_searchThread->closeSocket();
    // Stopped and waited for: nothing of it runs any more.
    delete m_searchThread;
    m_searchThread = nullptr;
    m_sender->setSearchThread(nullptr);
}

void DeviceParamSettingWidget::releaseUdpSearchThread()
{
    if (!m_udpSearchThread)
        return;
    disconnect(m_udpSearchThread, nullptr, this, nullptr);
    m_udpSearchThread->stopSearch();
    m_udpSearchThread->closeSocket();
    delete m_udpSearchThread;
    m_udpSearchThread = nullptr;
    m_sender->setUdpSearchThread(nullptr);
}

// Takes the access level as it stands when the window is built. Level 1 leaves deviceTypeEDRadio1,
// and level 2 leaves the node type controls, as the form has them; any other level hides both
// sets.
void DeviceParamSettingWidget::applyAuthLevel()
{
    m_authLevel = UIData::getInstance()->m_accessLevel;
    if (m_authLevel == 1) {
        // onSubmitBtnClicked3 reads this tick to decide whether a node type is sent, so it starts
        // cleared.
        ui->kvmCheckBox->setChecked(false);
        ui->kvmCheckBox->show();
        ui->kvmRadio1->show();
        ui->enRadio1->show();
        ui->deRadio1->show();
    } else if (m_authLevel == 2) {
        ui->deviceTypeEDRadio1->show();
    } else {
        ui->deviceTypeEDRadio1->hide();
        ui->kvmCheckBox->hide();
        ui->kvmRadio1->hide();
        ui->enRadio1->hide();
        ui->deRadio1->hide();
    }
}

// Turns the setting into a mask for startSearch. A value other than 1 or 2, such as 0, gives 3,
// which has both bits set.
int DeviceParamSettingWidget::searchModeBits() const
{
    switch (UIData::getInstance()->m_searchMode) {
    case 1: return 1;
    case 2: return 2;
    default: return 3;
    }
}

// --- Search, rows and selection -----------------------------------------

void DeviceParamSettingWidget::onSearchBtnClicked()
{
    // These three follow the clicked row and not the ticks, so updateEditPanel does not hide them;
    // it has to be done here.
    setCommandButtonVisible(CommandButton::Osd, false);
    setCommandButtonVisible(CommandButton::MoreParam, false);
    setCommandButtonVisible(CommandButton::Rtmp, false);
    createSearchThread();
    // When the search does not start, the rows found before stay in the table, because clearing
    // comes only after this test.
    if (!m_searchThread->startSearch(searchModeBits()))
        return;
    ui->widget->clearDevice();
    ui->mentionLabel->setText(QString());
    m_allChecked = false;
    clearTable();
    m_devList.clear();
    // Called by hand because clearTable works under SelfEdit and no change of its cells reaches
    // onCellChanged. It must follow the clearing, as it counts the ticks in the table.
    updateEditPanel();
    showBusyDialog();
}

void DeviceParamSettingWidget::clearTable()
{
    // The index, the key map and the key counter are reset together with the rows. The map holds
    // bare pointers to items that clearContents deletes, and since keys start at 0 again, an old
    // entry left behind would be taken for a new row.
    SelfEdit guard(this);
    QTableWidget *t = ui->tableWidget;
    t->clearContents();
    t->setRowCount(0);
    m_rowIndex.clear();
    m_itemOfKey.clear();
    m_nextRowKey = 0;
    m_sender->dropHeldAsks();
}

ProgressDialog *DeviceParamSettingWidget::progressDialog()
{
    // Made on first use and reused for later searches of either kind. It has no parent, so the
    // destructor deletes it.
    if (!m_progressDialog)
        m_progressDialog = new ProgressDialog(nullptr);
    return m_progressDialog;
}

void DeviceParamSettingWidget::showBusyDialog()
{
    // Over this page only: the dialog around it (its "退出", its other tabs)
    // stays usable while the search runs, and leaving stops the search.
    progressDialog()->showOver(ui->tableWidget, kBusySize, this);
}

void DeviceParamSettingWidget::onSearchFinish()
{
    // Serves both search threads. The test covers a search that ends although no busy dialog was
    // ever made.
    if (m_progressDialog)
        m_progressDialog->finish();
}

void DeviceParamSettingWidget::onManualAddDev()
{
    BatchAddIpDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Unlike a normal search this one keeps the rows: results are appended, and addRow drops the
    // ones already listed. The busy dialog is shown only if the search started, since it is
    // onSearchFinish that closes it.
    const QStringList ips = dialog.ipList();
    createUdpSearchThread();
    if (m_udpSearchThread->start_ex(ips))
        showBusyDialog();
}

void DeviceParamSettingWidget::onSearchReturn(const SearchNode &node)
{
    addRow(node, false);
}

void DeviceParamSettingWidget::onUdpSearchReturn(const SearchNode &node)
{
    addRow(node, true);
}

// Empty versions are left out with their brackets: "1.0", "" and "3.2" give "[1.0][3.2]". The size
// of softVersion1 is used for all three, so the three fields must stay equally long.
QString DeviceParamSettingWidget::makeVersionText(const SearchNode &node)
{
    QString text;
    for (const char *v : {node.softVersion1, node.softVersion2, node.softVersion3}) {
        const QString s = fieldText(v, int(sizeof node.softVersion1));
        if (!s.isEmpty())
            text += QLatin1Char('[') + s + QLatin1Char(']');
    }
    return text;
}

bool DeviceParamSettingWidget::hasSameRow(const QString &mac, const QString &ip, int devType, int devModel,
                                          int deviceId) const
{
    // The index entry takes the model before the type, the reverse of this method's parameters.
    // markConflicts fills its entry in the same order, and the two must agree or no duplicate
    // would be found.
    return m_rowIndex.contains({mac, ip, devModel, devType, deviceId});
}

// Adds a row unless one with the same MAC, address, type, model and ID exists, as happens when a
// device answers more than once. If just one of the five differs, for instance the ID after a
// change, a further row appears beside the old one.
void DeviceParamSettingWidget::addRow(const SearchNode &node, bool unicastSearch)
{
    CheckBoxUserData record;
    record.ip = fieldText(node.ip, int(sizeof node.ip));
    record.mac = fieldText(node.mac, int(sizeof node.mac));
    qDebug() << "device reply" << record.mac << record.ip;
    if (hasSameRow(record.mac, record.ip, node.devType, node.devModel, node.deviceId))
        return;

    // Each setItem below reports a changed cell; without the guard the check cell would trigger an
    // update of the edit panel for every device found.
    SelfEdit guard(this);
    QTableWidget *t = ui->tableWidget;
    const int row = t->rowCount();
    t->insertRow(row);

    record.devType = node.devType;
    record.deviceId = node.deviceId;
    record.devModel = node.devModel;
    record.userName = fieldText(node.userName, int(sizeof node.userName));
    record.userModel = fieldText(node.userModel, int(sizeof node.userModel));
    record.linkSpeed = node.linkSpeed;
    record.netmask = fieldText(node.netmask, int(sizeof node.netmask));
    record.gateway = fieldText(node.gateway, int(sizeof node.gateway));
    record.devFlag = node.flag;
    // Kept as a number, and targetOf turns any nonzero value into true. A reply of the normal
    // search with viaBroadcast set is therefore addressed later just like a row of the unicast
    // search.
    record.unicast = unicastSearch ? 1 : node.viaBroadcast;

    // Row numbers change with every sort, so the index and the map refer to a row by this key. The
    // item stays the same object when rows are sorted and can tell its current row, which is what
    // rowOfKey uses.
    const int key = m_nextRowKey++;
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(Qt::Unchecked);
    check->setData(Qt::UserRole, recordVariant(record));
    check->setData(kRowKeyRole, key);
    t->setItem(row, ColCheck, check);
    m_itemOfKey.insert(key, check);

    // The number is fixed on arrival and moves with its row, so after sorting by another column it
    // still shows the order in which the devices were found.
    t->setItem(row, ColNumber, new NumberTableWidgetItem(QString::number(row + 1)));
    t->setItem(row, ColDeviceId, new NumberTableWidgetItem(QString::number(record.deviceId)));
    QString typeText;
    // The model is tested first and overrides the type. Otherwise the low two bits decide, 1 for
    // encoder, 2 for decoder and 3 for both: a type of 7 gives 7 & 3 = 3. With both bits clear the
    // text stays empty.
    if (record.devModel == 54 || record.devModel == 64)
        typeText = tr("KVM");
    else if ((record.devType & 3) == 3)
        typeText = tr("编解码器");
    else if ((record.devType & 3) == 2)
        typeText = tr("解码器");
    else if ((record.devType & 3) == 1)
        typeText = tr("编码器");
    auto *type = new QTableWidgetItem(typeText);
    type->setData(Qt::UserRole, record.devType);
    t->setItem(row, ColType, type);
    // Left empty until onGetUserInfo brings the text. The item must exist all the same, as must
    // the one for the model below, because that slot sets their texts without testing for null.
    t->setItem(row, ColName, new QTableWidgetItem(QString()));
    t->setItem(row, ColIp, new IPTableWidgetItem(record.ip));
    t->setItem(row, ColNetmask, new IPTableWidgetItem(record.netmask));
    t->setItem(row, ColGateway, new IPTableWidgetItem(record.gateway));
    t->setItem(row, ColMac, new QTableWidgetItem(record.mac));
    t->setItem(row, ColModel, new QTableWidgetItem(QString()));
    QString versions;
    // The unicast form keeps the first brackets even around an empty version and ignores the
    // third, so "1.0", "" and "3.2" give "[1.0]" here but "[1.0][3.2]" in the other branch.
    if (unicastSearch) {
        versions = QLatin1Char('[') + fieldText(node.softVersion1, int(sizeof node.softVersion1)) + QLatin1Char(']');
        const QString second = fieldText(node.softVersion2, int(sizeof node.softVersion2));
        if (!second.isEmpty())
            versions += QLatin1Char('[') + second + QLatin1Char(']');
    } else {
        versions = makeVersionText(node);
    }
    t->setItem(row, ColSoftware, new QTableWidgetItem(versions));
    QString board = UIData::getInstance()->getDevModelName(unsigned(record.devModel));
    const QString boardText = fieldText(node.boardVersion, int(sizeof node.boardVersion));
    if (!boardText.isEmpty())
        board += QLatin1Char('-') + boardText;
    auto *boardItem = new QTableWidgetItem(board);
    // The number is stored beside the text because collectCheckedDevices needs the model itself
    // and not its displayed name.
    boardItem->setData(Qt::UserRole, record.devModel);
    t->setItem(row, ColBoard, boardItem);
    t->setItem(row, ColLinkSpeed, new QTableWidgetItem(linkSpeedText(record.linkSpeed)));
    // Rows are born at the default height; setting it again costs a header
    // relayout per row.
    if (t->rowHeight(row) != kRowHeight)
        t->setRowHeight(row, kRowHeight);
    t->viewport()->update();

    // Comes after the cells are filled, since markRow can only colour items that exist. The label
    // is written only when there are conflicts; the next normal search empties it.
    markConflicts(row, key, record.deviceId, record.ip);
    const int conflicts = getConflictCount();
    if (conflicts != 0)
        ui->mentionLabel->setText(tr("ID或者IP冲突的个数：") + QString::number(conflicts));

    // The name and model cells are still blank at this point. The answer reaches onGetUserInfo,
    // which finds the row again by MAC and address.
    DeviceRequest ask;
    ask.kind = DeviceRequest::GetUserInfo;
    ask.target = {record.ip, record.mac, unicastSearch};
    ask.value = unicastSearch ? 0 : node.viaBroadcast;
    m_sender->ask(ask);
}

void DeviceParamSettingWidget::markRow(int row)
{
    QTableWidget *t = ui->tableWidget;
    // The flag is kept in the check cell, which has no text to colour; the red goes to the columns
    // after it. Nothing here takes a mark back, so it lasts until the row is removed.
    if (QTableWidgetItem *check = t->item(row, ColCheck))
        check->setData(kConflictRole, 1);
    for (int c = ColNumber; c < ColumnCount; ++c) {
        if (QTableWidgetItem *item = t->item(row, c))
            item->setForeground(QBrush(Qt::red));
    }
}

// Enters the new row into the index, which returns the keys of the earlier rows it conflicts with.
// Both sides are marked: if keys 0 and 3 come back for the new key 5, all three rows turn red and
// count. The row's check cell must already hold its record, as the MAC, model and type are read
// from it.
void DeviceParamSettingWidget::markConflicts(int row, int rowKey, int deviceId, const QString &ip)
{
    const CheckBoxUserData record = rowRecord(row);
    const QList<int> others =
        m_rowIndex.add(rowKey, {record.mac, ip, record.devModel, record.devType, deviceId});
    for (int key : others) {
        m_rowIndex.mark(key);
        markRow(rowOfKey(key));
    }
    if (!others.isEmpty()) {
        m_rowIndex.mark(rowKey);
        markRow(row);
    }
}

int DeviceParamSettingWidget::getConflictCount() const
{
    return m_rowIndex.markedCount();
}

// Gives the current row of a key, or -1 for a key that is not in the map, which item() then
// answers with null in markRow.
int DeviceParamSettingWidget::rowOfKey(int key) const
{
    QTableWidgetItem *item = m_itemOfKey.value(key);
    return item ? item->row() : -1;
}

// Several rows can share a MAC and an address when their ID or type differs. Of these the topmost
// in the present sort order gets the texts, found as the smallest row number, since the order of
// the keys says nothing about the order of the rows. A reply for a device without a row is
// dropped.
void DeviceParamSettingWidget::onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info)
{
    SelfEdit guard(this);
    QTableWidget *t = ui->tableWidget;
    int found = -1;
    for (int key : m_rowIndex.keysOf(mac, ip)) {
        const int row = rowOfKey(key);
        if (row >= 0 && (found < 0 || row < found))
            found = row;
    }
    if (found < 0)
        return;
    const QString model = fieldText(info.model, int(sizeof info.model));
    const QString name = fieldText(info.name, int(sizeof info.name));
    t->item(found, ColModel)->setText(model);
    t->item(found, ColName)->setText(name);
    QTableWidgetItem *check = t->item(found, ColCheck);
    // This is a copy of the stored record, so the changed fields take effect only when it is
    // written back below.
    CheckBoxUserData record = check->data(Qt::UserRole).value<CheckBoxUserData>();
    record.userModel = model;
    record.userName = name;
    check->setData(Qt::UserRole, recordVariant(record));
    // Reached only for a device that has a row, because its type comes from that row's record.
    syncDeviceNameToDatabase(ip, name, record.devType);
}

// A row outside the table, such as the -1 of an empty selection, gives a default record, so
// callers need no test of their own; cellText likewise gives an empty text.
CheckBoxUserData DeviceParamSettingWidget::rowRecord(int row) const
{
    const QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
    return check ? check->data(Qt::UserRole).value<CheckBoxUserData>() : CheckBoxUserData();
}

QString DeviceParamSettingWidget::cellText(int row, int col) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, col);
    return item ? item->text() : QString();
}

// Also hands out the topmost ticked item in the present sort order. If nothing is ticked, *first
// is left untouched, so the caller has to set it to null beforehand, as updateEditPanel does.
int DeviceParamSettingWidget::getCheckedCount(QTableWidgetItem **first) const
{
    QTableWidget *t = ui->tableWidget;
    int n = 0;
    for (int row = 0; row < t->rowCount(); ++row) {
        QTableWidgetItem *check = t->item(row, ColCheck);
        if (check && check->checkState() == Qt::Checked) {
            if (n == 0 && first)
                *first = check;
            ++n;
        }
    }
    return n;
}

// The rows come in the order the table shows, and that is the order in which checkedTargets hands
// the devices to the planner. The numbers hold only until the next sort.
QList<int> DeviceParamSettingWidget::checkedRows() const
{
    QList<int> rows;
    QTableWidget *t = ui->tableWidget;
    for (int row = 0; row < t->rowCount(); ++row) {
        QTableWidgetItem *check = t->item(row, ColCheck);
        if (check && check->checkState() == Qt::Checked)
            rows << row;
    }
    return rows;
}

QStringList DeviceParamSettingWidget::checkedIps() const
{
    QStringList ips;
    for (int row : checkedRows())
        ips << cellText(row, ColIp);
    return ips;
}

DeviceTarget DeviceParamSettingWidget::targetOf(int row) const
{
    const CheckBoxUserData r = rowRecord(row);
    return DeviceTarget{r.ip, r.mac, r.unicast != 0};
}

QList<DeviceTarget> DeviceParamSettingWidget::checkedTargets() const
{
    QList<DeviceTarget> targets;
    for (int row : checkedRows())
        targets << targetOf(row);
    return targets;
}

void DeviceParamSettingWidget::onCellChanged(int row, int col)
{
    // Lets only changes from outside the window's own edits through: a tick set by the user, or
    // the one onItemClicked sets for them.
    if (m_selfEdit > 0)
        return;
    if (col != ColCheck || row < 0 || row >= ui->tableWidget->rowCount())
        return;
    updateEditPanel();
    const QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
    if (check && check->checkState() == Qt::Checked)
        ui->tableWidget->selectRow(row);
}

void DeviceParamSettingWidget::onCheckBtnClicked(int)
{
    updateEditPanel();
}

void DeviceParamSettingWidget::onTableWidgetHeadClicked(int col)
{
    // Ticking all rows would otherwise run updateEditPanel once for each row, and each run walks
    // the whole table. With the guard it runs once, after the loop.
    SelfEdit guard(this);
    QTableWidget *t = ui->tableWidget;
    if (t->rowCount() == 0)
        return;
    if (col == ColCheck) {
        // The direction comes from the last click on this header and not from the ticks in the
        // table: after "all ticked", unticking a few rows by hand still makes the next click
        // untick the rest.
        const Qt::CheckState state = m_allChecked ? Qt::Unchecked : Qt::Checked;
        m_allChecked = !m_allChecked;
        for (int row = 0; row < t->rowCount(); ++row) {
            if (QTableWidgetItem *check = t->item(row, ColCheck))
                check->setCheckState(state);
        }
        updateEditPanel();
        if (t->item(0, ColCheck)->checkState() == Qt::Checked)
            t->selectRow(0);
        return;
    }
    // One direction is shared by all columns and flips with each sort, so sorting by ID ascending
    // and then by address gives the addresses in descending order.
    const Qt::SortOrder order = m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    t->sortItems(col, order);
    header->setSortIndicator(col, order);
    m_sortOrder = m_sortOrder == 0 ? 1 : 0;
}

// Rebuilds the settings column from the ticks alone. It runs at every change of a tick and writes
// the proposals anew, so numbers typed into the address edits are replaced when a further row is
// ticked or unticked.
void DeviceParamSettingWidget::updateEditPanel()
{
    QTableWidgetItem *first = nullptr;
    const int n = getCheckedCount(&first);
    QLineEdit *const start[4] = {ui->startip_desc0, ui->startip_desc1, ui->startip_desc2, ui->startip_desc3};
    QLineEdit *const end[4] = {ui->endip_desc0, ui->endip_desc1, ui->endip_desc2, ui->endip_desc3};
    QLineEdit *const mask[4] = {ui->netmask1_desc0, ui->netmask1_desc1, ui->netmask1_desc2, ui->netmask1_desc3};
    QLineEdit *const gateway[4] = {ui->gateway1_desc0, ui->gateway1_desc1, ui->gateway1_desc2,
                                   ui->gateway1_desc3};
    QLineEdit *const server[4] = {ui->server_ip_desc0_2, ui->server_ip_desc1_2, ui->server_ip_desc2_2,
                                  ui->server_ip_desc3_2};
    // The row is taken from the item now and is -1 when nothing is ticked; it is used only in the
    // branches for at least one tick.
    const int firstRow = first ? first->row() : -1;

    if (n >= 1) {
        ui->pushButton_6->setEnabled(true);
        ui->pushButton_3->setEnabled(true);
        ui->groupBox_3->setEnabled(true);
        ui->groupBox_4->setEnabled(true);
        setCommandButtonVisible(CommandButton::Stream, true);
        if (UIData::getInstance()->m_extraControl)
            setCommandButtonVisible(CommandButton::Iot, true);
        ui->devName->setText(cellText(firstRow, ColName));
        ui->devVendor->setText(cellText(firstRow, ColModel));
    } else {
        setCommandButtonVisible(CommandButton::Stream, false);
        setCommandButtonVisible(CommandButton::Iot, false);
        ui->pushButton_6->setEnabled(false);
        ui->pushButton_3->setEnabled(false);
        ui->groupBox_3->setEnabled(false);
        ui->groupBox_4->setEnabled(false);
        for (QLineEdit *const *row : {start, end, mask, gateway, server}) {
            for (int i = 0; i < 4; ++i)
                row[i]->clear();
        }
        ui->startDevID->clear();
        ui->endDevID->clear();
        ui->devName->clear();
        ui->devVendor->clear();
    }
    ui->pushButton_6->setText(tr("恢复出厂设置"));

    if (n == 0) {
        ui->groupBox_2->setEnabled(false);
    } else {
        ui->groupBox_2->setEnabled(true);
        const CheckBoxUserData record = rowRecord(firstRow);
        // The start values, the server address and, where there is one, the end of the range are
        // derived from the address of the first ticked row and the number of ticks. Netmask and
        // gateway are not derived but copied from that row's record.
        const RangeProposal p = proposeRange(record.ip, n);
        ui->startDevID->setText(QString::number(p.startId));
        setParts(start, p.start);
        setParts(server, p.server);
        if (p.hasEnd) {
            setParts(end, p.end);
            ui->endDevID->setText(QString::number(p.endId));
        }
        int parts[4];
        splitAddress(record.netmask, parts);
        setParts(mask, parts);
        splitAddress(record.gateway, parts);
        setParts(gateway, parts);
    }
    updateEdidButton();
}

void DeviceParamSettingWidget::updateEdidButton()
{
    // One ticked device that can encode is enough to show the button; onEdidSetting then leaves
    // the others out of its list.
    for (int row : checkedRows()) {
        if (rowRecord(row).isEncoderCapable()) {
            setCommandButtonVisible(CommandButton::Edid, true);
            return;
        }
    }
    setCommandButtonVisible(CommandButton::Edid, false);
}

void DeviceParamSettingWidget::onItemClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    const CheckBoxUserData record = rowRecord(row);
    emit signalSelectDevRow(record.ip, record.devType);
    if (!ui->widget->isHidden()) {
        ui->widget->showBaseInfo(record.ip, cellText(row, ColModel), cellText(row, ColName),
                                 cellText(row, ColSoftware), QString(), cellText(row, ColBoard));
        ui->widget->showDevParams(record.ip, cellText(row, ColNetmask), cellText(row, ColGateway),
                                  cellText(row, ColMac), record.devType, record.devModel, 1);
    }
    DeviceRequest select;
    select.kind = DeviceRequest::Select;
    select.target = targetOf(row);
    select.value = 1;
    m_sender->sendNow(select);

    // These buttons follow the clicked row, whereas the stream, IOT and EDID buttons follow the
    // ticks in updateEditPanel and updateEdidButton.
    setCommandButtonVisible(CommandButton::Osd, record.isEncoderCapable());
    setCommandButtonVisible(CommandButton::Rtmp, record.isEncoderCapable());
    setCommandButtonVisible(CommandButton::MoreParam, true);
    if (UIData::getInstance()->m_extraControl)
        setCommandButtonVisible(CommandButton::MidCtrl, true);
    // A click anywhere else in the row ticks it as well. In the check column Qt has already
    // toggled the box, and setting it here would undo an untick. No SelfEdit is held, so the new
    // tick reaches onCellChanged and updates the edit panel.
    if (item->column() != ColCheck) {
        if (QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck))
            check->setCheckState(Qt::Checked);
    }
}

// --- Messages -----------------------------------------------------------

void DeviceParamSettingWidget::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

bool DeviceParamSettingWidget::ask(const QString &text, int defaultButton)
{
    // Anything but Yes counts as a refusal. The default button is the caller's choice: the
    // questions before a reset or a change of settings pass No, only the reboot passes Yes.
    return GlobalData::getInstance()->showMessageBox(tr("提示"), text, Notifier::Yes | Notifier::No,
                                                     defaultButton)
        == Notifier::Yes;
}

void DeviceParamSettingWidget::slotPlanSent()
{
    // The rows are not updated after a plan and keep showing the values from before it, hence the
    // request to search again.
    tell(tr("操作完成，请重新搜索"));
}

// --- Network and identity changes ---------------------------------------

void DeviceParamSettingWidget::onSubmitBtnClicked()
{
    // updateEditPanel enables this group only while a row is ticked, so the list of targets below
    // is not expected to be empty.
    if (!ui->groupBox_2->isEnabled())
        return;
    const QList<DeviceTarget> targets = checkedTargets();
    BatchValues v;
    v.startIpParts = QStringList{ui->startip_desc0->text(), ui->startip_desc1->text(), ui->startip_desc2->text(),
                                 ui->startip_desc3->text()};
    QLineEdit *const mask[4] = {ui->netmask1_desc0, ui->netmask1_desc1, ui->netmask1_desc2, ui->netmask1_desc3};
    QLineEdit *const gateway[4] = {ui->gateway1_desc0, ui->gateway1_desc1, ui->gateway1_desc2,
                                   ui->gateway1_desc3};
    QLineEdit *const server[4] = {ui->server_ip_desc0_2, ui->server_ip_desc1_2, ui->server_ip_desc2_2,
                                  ui->server_ip_desc3_2};
    v.netmaskParts = partsOf(mask);
    v.gatewayParts = partsOf(gateway);
    v.serverIpParts = partsOf(server);
    v.keyLock = ui->keyLockCheckBox2->isChecked();
    v.keyLockValue = ui->devLock2->isChecked() ? 1 : 0;
    v.devId = ui->startIDCheckBox->isChecked();
    // A text that is not a number, an empty one included, becomes 0 here; checkBatch receives it
    // together with the flag that says whether the ID is wanted.
    v.startId = ui->startDevID->text().toInt();
    v.macMode = ui->macCheckbox1->isChecked();
    v.macModeValue = ui->macRandRadio1->isChecked() ? 0 : 1;
    v.devType = ui->deviceTypeCheckBox1->isChecked();
    // The same numbers as the low two bits of devType in addRow: 2 for a decoder, 3 for both, and
    // 1 when neither of these buttons is chosen.
    v.devTypeValue = ui->deviceTypeDRadio1->isChecked() ? 2 : ui->deviceTypeEDRadio1->isChecked() ? 3 : 1;
    v.netParam = ui->netParamCheckBox2->isChecked();

    // Nothing is sent unless the whole batch passes. The check gets the number of targets because
    // a range that starts well can still run out of its subnet. The end address and end ID on show
    // are not read; the start values and the targets determine them.
    switch (checkBatch(v, targets.size())) {
    case Refusal::None: break;
    case Refusal::IpRangeLeavesSubnet: tell(tr("IP地址超出网段范围，请修改起始IP")); return;
    case Refusal::StartIpFormat: tell(tr("起始IP格式不对，每段应为0到255的数字，第一段不能为0")); return;
    case Refusal::NetmaskFormat: tell(tr("子网掩码格式不对")); return;
    case Refusal::NetmaskNotContiguous: tell(tr("子网掩码不连续，请输入如255.255.255.0的掩码")); return;
    case Refusal::GatewayFormat: tell(tr("网关格式不对，每段应为0到255的数字")); return;
    case Refusal::ServerIpFormat: tell(tr("服务器IP格式不对，每段应为0到255的数字")); return;
    case Refusal::DeviceIdOutOfRange: tell(tr("设备ID超出范围(1-65535)")); return;
    default: return;
    }
    if (!ask(tr("此操作将会改变设备ID!是否继续修改?"), Notifier::No))
        return;
    m_sender->submit(planBatch(targets, v));
}

void DeviceParamSettingWidget::onSubmitBtnClicked3()
{
    if (!ui->groupBox_4->isEnabled())
        return;
    const QList<DeviceTarget> targets = checkedTargets();
    AdvancedValues v;
    v.mac = ui->macDataCheckBox->isChecked();
    // The address is parsed and checked only when its box is ticked, so unfinished MAC edits do
    // not block a change of DHCP or node type.
    if (v.mac) {
        const QString text = QStringList{ui->mac_start_0->text(), ui->mac_start_1->text(), ui->mac_start_2->text(),
                                         ui->mac_start_3->text(), ui->mac_start_4->text(), ui->mac_start_5->text()}
                                 .join(QLatin1Char(':'))
                                 .trimmed();
        if (parseMac(text, &v.startMac) != Refusal::None) {
            tell(tr("MAC地址格式不对"));
            return;
        }
        // parseMac has only judged the text, such as "00:1A:2B:3C:4D:5E"; this second check judges
        // the value together with the number of devices that need an address.
        if (checkAdvanced(v, targets.size()) != Refusal::None) {
            tell(tr("MAC地址不合法"));
            return;
        }
    }
    v.dhcp = ui->dhcpCheckbox->isChecked();
    v.dhcpValue = ui->dhcpAutoRadio0->isChecked() ? 1 : 0;
    v.nodeType = ui->kvmCheckBox->isChecked();
    // KVM is 0, the encoder button 1, and 2 covers the rest, also when no button of the group is
    // chosen.
    v.nodeTypeValue = ui->kvmRadio1->isChecked() ? 0 : ui->enRadio1->isChecked() ? 1 : 2;
    if (!ask(tr("此操作将会改变设备信息!是否继续修改?"), Notifier::No))
        return;
    m_sender->submit(planAdvanced(targets, v));
}

void DeviceParamSettingWidget::onModifyUserInfo()
{
    const bool model = ui->devTypeCheckBox->isChecked();
    const bool name = ui->devNameCheckBox->isChecked();
    if (!model && !name)
        return;
    const QString vendor = ui->devVendor->text();
    const QString devName = ui->devName->text();
    if (model && vendor.isEmpty()) {
        tell(tr("型号不能为空"));
        return;
    }
    if (name && devName.isEmpty()) {
        tell(tr("名称不能为空"));
        return;
    }
    // The limits are the bytes of the device's fields, so nothing is cut
    // when the device stores the text.
    if (model && vendor.toUtf8().size() > kUserModelBytes) {
        // Counted in UTF-8 bytes and not in characters: with the 16 bytes named here, five Chinese
        // characters take 15 and pass, six take 18 and are refused.
        tell(tr("型号不能超过16个字节(一个汉字占3个字节)"));
        return;
    }
    if (name && devName.toUtf8().size() > kUserNameBytes) {
        tell(tr("名称不能超过64个字节(一个汉字占3个字节)"));
        return;
    }
    QList<DeviceRequest> plan;
    for (int row : checkedRows()) {
        DeviceRequest r;
        r.kind = DeviceRequest::UserInfo;
        r.target = targetOf(row);
        // The request carries both texts, so the one not ticked is filled with what the row shows;
        // left empty, it would be sent as an empty text. With several rows ticked, each gets the
        // same new text.
        r.info = makeUserDefInfo(name ? devName : cellText(row, ColName), model ? vendor : cellText(row, ColModel));
        plan << r;
    }
    if (plan.isEmpty())
        slotPlanSent();
    else
        m_sender->submit(plan);
}

void DeviceParamSettingWidget::onDeviceTypeCheckBox1Changed(int state)
{
    // The device type and the network parameters exclude each other, yet both may be off, which a
    // radio group would not allow. Clearing the other box calls its slot with the unticked state,
    // which does nothing, so the two do not call each other without end.
    if (state == Qt::Checked)
        ui->netParamCheckBox2->setChecked(false);
}

void DeviceParamSettingWidget::onNetParamCheckBox2Changed(int state)
{
    if (state == Qt::Checked)
        ui->deviceTypeCheckBox1->setChecked(false);
}

// --- Commands -----------------------------------------------------------

void DeviceParamSettingWidget::runCommand(DeviceRequest::Kind kind, const QString &question, int defaultButton)
{
    // The targets are collected before the question, so the plan covers the rows that were ticked
    // when the user was asked. With none ticked the command ends without a message.
    const QList<DeviceTarget> targets = checkedTargets();
    if (targets.isEmpty())
        return;
    if (!ask(question, defaultButton))
        return;
    m_sender->submit(planCommand(kind, targets));
}

void DeviceParamSettingWidget::onReboot()
{
    runCommand(DeviceRequest::Reboot, tr("是否需要重启选中设备?"), Notifier::Yes);
}

void DeviceParamSettingWidget::onReset()
{
    runCommand(DeviceRequest::ResetDevice, tr("所有配置都会被置为默认值，是否要复位设备？"), Notifier::No);
}

void DeviceParamSettingWidget::onResetFactory()
{
    runCommand(DeviceRequest::ResetFactory, tr("所有配置都会被置为默认值，是否要恢复出厂设置"), Notifier::No);
}

void DeviceParamSettingWidget::sendToJsonPort(const QString &ip, const QByteArray &ba)
{
    // The socket lives for this one datagram and closes on return, so no answer can be received
    // through it.
    QUdpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    qDebug() << "send udp to" << ip << " byte: " << ba.toHex(' ');
    // Parses a numeric address and looks no name up: a host name or an empty text gives a null
    // address and nothing is sent, and neither is anything sent to an IPv6 address.
    const QHostAddress to(ip);
    if (to.isNull() || to.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    socket.writeDatagram(ba, to, kJsonPort);
}

void DeviceParamSettingWidget::onRestoreEdid()
{
    // Works on the current row, whatever is ticked. The same holds for the picture level, RTMP,
    // central control, peripheral and OSD slots, while the others go by the ticks.
    const int row = ui->tableWidget->currentRow();
    if (row < 0) {
        tell(tr("请先选中要设置的节点"));
        return;
    }
    sendToJsonPort(cellText(row, ColIp), ControlFrameCodec::buildEdidRestore());
    tell(tr("恢复EDID设置成功"));
}

void DeviceParamSettingWidget::sendMessage(const QString &ip, QByteArray &ba)
{
    sendToJsonPort(ip, ba);
}

// --- Dialog openers -----------------------------------------------------

void DeviceParamSettingWidget::collectCheckedDevices()
{
    // Built anew on each call, so devices unticked since the last upgrade do not stay in the list.
    m_devList.clear();
    QTableWidget *t = ui->tableWidget;
    for (int row : checkedRows()) {
        DevNode node;
        node.ip = cellText(row, ColIp);
        node.name = node.ip;
        // Type and model come from the numbers addRow stored in these cells, as the texts are
        // translated or composed for display. Note that node.id gets the model number and not the
        // device ID.
        node.type = t->item(row, ColType)->data(Qt::UserRole).toInt();
        node.id = t->item(row, ColBoard)->data(Qt::UserRole).toInt();
        m_devList.append(node);
    }
}

void DeviceParamSettingWidget::onUpdateBtnClicked()
{
    collectCheckedDevices();
    if (m_devList.isEmpty())
        return;
    m_openers->openFirmwareUpgrade(m_devList);
}

void DeviceParamSettingWidget::onEdidSetting()
{
    // In a mixed selection the devices that cannot encode are left out without a word; the message
    // appears only when none remains.
    QStringList ips;
    for (int row : checkedRows()) {
        if (rowRecord(row).isEncoderCapable())
            ips << cellText(row, ColIp);
    }
    if (ips.isEmpty()) {
        tell(tr("请先选中要设置的节点"));
        return;
    }
    m_openers->openEdid(ips);
}

void DeviceParamSettingWidget::onEncParamSetting()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0) {
        tell(tr("请先选中要设置的节点"));
        return;
    }
    const QString ip = cellText(row, ColIp);
    qDebug() << "picture level of" << ip;
    m_openers->openPictureLevel(ip);
}

void DeviceParamSettingWidget::onPowerSetting()
{
    // Passes the list on even when it is empty, unlike onIRSetting and onIotSetting, which ask for
    // a selection first.
    m_openers->openTimedTasks(checkedIps());
}

void DeviceParamSettingWidget::onRTMPSetting()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0)
        return;
    m_openers->openRtmp(cellText(row, ColIp));
}

void DeviceParamSettingWidget::onIotSetting()
{
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请勾选设备"));
        return;
    }
    m_openers->openIot(ips);
}

void DeviceParamSettingWidget::onMidControlParamSetting()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0) {
        tell(tr("选中节点不可设置"));
        return;
    }
    m_openers->openCentralControl(cellText(row, ColIp));
}

void DeviceParamSettingWidget::onIRSetting()
{
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请先选中要设置的节点"));
        return;
    }
    m_openers->openInfrared(ips);
}

void DeviceParamSettingWidget::onMoreParamSetting()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0) {
        tell(tr("选中节点不可设置"));
        return;
    }
    // The record is needed for the model number and devFlag; the latter is shown in no column.
    const CheckBoxUserData record = rowRecord(row);
    m_openers->openPeripheral(record.devModel, record.devFlag, cellText(row, ColIp));
}

void DeviceParamSettingWidget::onOSDSetting()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0)
        return;
    m_openers->openOsd(this, cellText(row, ColIp));
}

void DeviceParamSettingWidget::onStreamSetting()
{
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请勾选设备"));
        return;
    }
    m_openers->openStreamServer(ips);
}

// Returns a menu without a parent, which the caller has to delete, or null when no row is current
// or pos lies outside the items.
QMenu *DeviceParamSettingWidget::createContextMenu(const QPoint &pos)
{
    if (ui->tableWidget->currentRow() < 0) {
        tell(tr("请先选中要设置的节点"));
        return nullptr;
    }
    QTableWidgetItem *item = ui->tableWidget->itemAt(pos);
    if (!item)
        return nullptr;
    qDebug() << "row" << item->row();
    // The entries are chosen by the row under pos, but their slots do not know that row: they act
    // on the current row or, for the EDID dialog, on the ticked ones.
    const CheckBoxUserData record = rowRecord(item->row());
    auto *menu = new QMenu;
    if (record.isEncoderCapable()) {
        menu->addAction(tr("OSD设置"), this, &DeviceParamSettingWidget::onOSDSetting);
        menu->addAction(tr("编码画质设置"), this, &DeviceParamSettingWidget::onEncParamSetting);
        menu->addAction(tr("EDID设置"), this, &DeviceParamSettingWidget::onEdidSetting);
        menu->addAction(tr("恢复默认EDID"), this, &DeviceParamSettingWidget::onRestoreEdid);
    }
    menu->addAction(tr("更多参数设置"), this, &DeviceParamSettingWidget::onMoreParamSetting);
    return menu;
}

void DeviceParamSettingWidget::onCustomContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = createContextMenu(pos);
    if (!menu)
        return;
    // Blocks until the menu closes, and the chosen slot runs within this call, so the menu has to
    // live until it returns.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}
