/*
 * Runs a page that pairs a table of found devices with a tree of stored sources. Search threads
 * report devices, each accepted one becomes a row, and the queries sent for it bring replies that
 * are matched back to that row by address. Ticked rows are stored as sources under the tree's
 * target group, or a single one is opened for cropping. Tree actions go to SourceGroupTreeView,
 * which works on the same m_treeController that this page consults before adding a device. The row
 * indexes point at table items, so rows and indexes have to be cleared together.
 */
#include "sources/sourcemanagerwidget.h"

#include <cstring>

#include <QDebug>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "app/valuehelpers.h"
#include "db/sourceextensiontable.h"
#include "db/sourceinfo.h"
#include "db/sourcetable.h"
#include "sources/newsourcerecords.h"
#include "sources/setsourceextensioninfodlg.h"
#include "sources/sourcedialogopeners.h"
#include "sources/sourceinfodlg.h"
#include "sources/sourcetreeitem.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/udpsearchthread.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropdlg.h"
#include "sources/sourcegrouptreeview.h"
#include "ui_sourcemanagerwidget.h"

namespace {
// Seven widths for eight titled columns: the last column has none because it stretches over the
// remaining space.
constexpr int kColumnWidths[] = {50, 50, 50, 228, 188, 248, 248};
constexpr int kRowHeight = 22;
constexpr int kBusySize = 100;
constexpr int kMinimumTableWidth = 200;
constexpr int kDefaultEncodeWidth = 1920;
constexpr int kDefaultEncodeHeight = 1080;
const char kAdminName[] = "admin";
const char kNoName[] = "N/A";

// Reads at most N bytes, so a field filled to its end without a terminator is still read within
// its array.
template <std::size_t N> QString text(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}
} // namespace

SourceManagerWidget::SourceManagerWidget(QWidget *parent) : QWidget(parent), ui(new Ui::SourceManagerWidget)
{
    ui->setupUi(this);
    // Has to come before the connections below, because it sets m_header.
    setupTable();
    connect(m_header, &QHeaderView::sectionClicked, this, &SourceManagerWidget::onTableWidgetHeadClicked);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &SourceManagerWidget::onTableItemClicked);

    SourceGroupTreeView::applyTreeSettings(ui->treeWidget);
    m_adminUserId = SourceGroupTreeController::lookUpUserId(kAdminName);
    // The user id must be in the controller before initTree, which does the first load.
    m_treeController.setUserId(m_adminUserId);
    m_treeView = new SourceGroupTreeView(ui->treeWidget, &m_treeController, this, this);
    connect(m_treeView, &SourceGroupTreeView::signalSourceNodeChange, this,
            &SourceManagerWidget::signalSourceNodeChange);
    connect(m_treeView, &SourceGroupTreeView::signalSourceChange, this, &SourceManagerWidget::signalSourceChange);
    initTree();

    connect(ui->pushButton, &QPushButton::clicked, this, &SourceManagerWidget::onSearchBtnClicked);
    connect(ui->pushButton_7, &QPushButton::clicked, this, &SourceManagerWidget::onManualAddDev);
    connect(ui->pushButton_11, &QPushButton::clicked, this, &SourceManagerWidget::onCropSource);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &SourceManagerWidget::addSrcGroup);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &SourceManagerWidget::deleteItem);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &SourceManagerWidget::prevToItem);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &SourceManagerWidget::nextToItem);
    connect(ui->renameButton, &QPushButton::clicked, this, &SourceManagerWidget::renameItem);
    connect(ui->propertyButton, &QPushButton::clicked, this, &SourceManagerWidget::showPropertyItem);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &SourceManagerWidget::addSource);
    connect(ui->pushButton_10, &QPushButton::clicked, this, &SourceManagerWidget::changeSourceMode);
    connect(ui->pushButton_13, &QPushButton::clicked, this, &SourceManagerWidget::onAddRelativeIp);
    connect(ui->pushButton_8, &QPushButton::clicked, this, &SourceManagerWidget::onAddPlanSource);
    connect(ui->pushButton_9, &QPushButton::clicked, this, &SourceManagerWidget::onAddWallSource);
    connect(ui->pushButton_12, &QPushButton::clicked, this, &SourceManagerWidget::onAddSplicingSource);
    ui->pushButton_9->hide();
    setDialogOpeners(std::unique_ptr<SourceDialogOpeners>(new SourceDialogOpeners));

    // Made without a parent, so m_progressDialog alone owns it and the destructor has to release
    // it.
    m_progressDialog.reset(new ProgressDialog(nullptr));
}

SourceManagerWidget::~SourceManagerWidget()
{
    // The table and its header are child widgets that outlive this destructor body and go with the
    // QWidget base. Cutting their signals now keeps a late one from reaching a slot whose members
    // are already destroyed.
    disconnect(ui->tableWidget, nullptr, this, nullptr);
    disconnect(m_header, nullptr, this, nullptr);
    // A search may still run: its threads stop and go with the page.
    destroySearchThread();
    destroyUdpSearchThread();
    m_progressDialog.reset();
    delete ui;
}

void SourceManagerWidget::setupTable()
{
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(ColumnCount);
    t->setHorizontalHeaderLabels({tr("全选"), tr("序号"), tr("ID"), tr("IP地址"), tr("设备名称"), tr("输入分辨率"),
                                  tr("编码分辨率"), tr("HDMI状态")});
    // Kept for the page's lifetime, as the constructor, the destructor and the sorting slot all
    // use it.
    m_header = t->horizontalHeader();
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < int(sizeof kColumnWidths / sizeof kColumnWidths[0]); ++c)
        t->setColumnWidth(c, kColumnWidths[c]);
    // From here the check column follows its contents, and the 50 pixels set for it above no
    // longer count.
    m_header->setSectionResizeMode(ColCheck, QHeaderView::ResizeToContents);
    m_header->setStretchLastSection(true);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(ColCheck, Qt::AscendingOrder);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    t->setMinimumWidth(kMinimumTableWidth);
}

// --- Search threads -------------------------------------------------------

void SourceManagerWidget::connectReplies(SearchThreadBase *thread)
{
    // Connects what both kinds of thread report through their base. Found devices are left to the
    // two create methods, because each kind needs its own slot to send the follow-up queries
    // through the thread that found the device.
    connect(thread, &SearchThreadBase::signalGetViAttr, this, &SourceManagerWidget::onViAtrrReturn);
    connect(thread, &SearchThreadBase::signalViStateResp, this, &SourceManagerWidget::onViStateResp);
    connect(thread, &SearchThreadBase::siganleGetUserDefInfo, this, &SourceManagerWidget::onGetUserInfo);
    connect(thread, &SearchThreadBase::searchFinish, this, &SourceManagerWidget::onSearchFinish);
}

void SourceManagerWidget::createSearchThread()
{
    // The thread is made at the first search and reused afterwards. Returning early also keeps the
    // signals from being connected twice, which would run each slot twice per reply.
    if (m_searchThread)
        return;
    m_searchThread = new SearchThread;
    connect(m_searchThread, QOverload<const SearchNode &>::of(&SearchThread::signalGetNode), this,
            &SourceManagerWidget::onSearchReturn);
    connectReplies(m_searchThread);
}

void SourceManagerWidget::createUdpSearchThread()
{
    if (m_udpSearchThread)
        return;
    m_udpSearchThread = new UdpSearchThread;
    connect(m_udpSearchThread, QOverload<const SearchNode &>::of(&UdpSearchThread::signalGetNode), this,
            &SourceManagerWidget::onUdpSearchReturn);
    connectReplies(m_udpSearchThread);
    // Encoder sizes are taken from this kind of thread only, so rows found by the other search
    // keep the default size in their row data.
    connect(m_udpSearchThread, &UdpSearchThread::signalGetVencAttr, this, &SourceManagerWidget::onVencAtrrReturn);
}

// Ends a thread in a fixed order: signals cut, search stopped, socket closed, object deleted. Null
// is accepted, so a page that never searched can call it too. The caller must reset its own
// pointer afterwards, since only a copy is passed here.
void SourceManagerWidget::releaseThread(SearchThreadBase *thread)
{
    if (!thread)
        return;
    disconnect(thread, nullptr, this, nullptr);
    thread->stopSearch();
    thread->closeSocket();
    // Stopped and waited for: nothing of it runs any more.
    delete thread;
}

void SourceManagerWidget::destroySearchThread()
{
    releaseThread(m_searchThread);
    // Without this the next createSearchThread would take the deleted thread for a usable one.
    m_searchThread = nullptr;
}

void SourceManagerWidget::destroyUdpSearchThread()
{
    releaseThread(m_udpSearchThread);
    m_udpSearchThread = nullptr;
}

// --- Search and rows ------------------------------------------------------

void SourceManagerWidget::onSearchBtnClicked()
{
    // New rows start unticked, so the header toggle starts over as well; otherwise its first click
    // after a search could untick rows that have no tick.
    m_allChecked = false;
    clearRows();
    createSearchThread();
    // Modes 1 and 2 are passed on as they are; every other value searches with 3, which has both
    // bits set.
    int flags = 3;
    switch (UIData::getInstance()->m_searchMode) {
    case 1: flags = 1; break;
    case 2: flags = 2; break;
    default: break;
    }
    // The busy dialog is closed by searchFinish, so it is opened only when the search reports that
    // it started.
    if (m_searchThread->startSearch(flags))
        showBusyDialog();
}

void SourceManagerWidget::onManualAddDev()
{
    BatchAddIpDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList ips = dialog.ipList();
    // The rows already in the table stay, unlike in onSearchBtnClicked: devices found by these
    // addresses are appended, and appendDeviceRow drops those that are listed already.
    createUdpSearchThread();
    if (m_udpSearchThread->start_ex(ips))
        showBusyDialog();
}

void SourceManagerWidget::clearRows()
{
    QTableWidget *t = ui->tableWidget;
    // This deletes the items that m_rowByAddress and m_rowsByIp point to, so both are emptied
    // below before a reply can look up a dead pointer.
    t->clearContents();
    t->setRowCount(0);
    m_rowByAddress.clear();
    m_rowsByIp.clear();
}

void SourceManagerWidget::showBusyDialog()
{
    // The replies arrive meanwhile and onSearchFinish closes it.
    m_progressDialog->showOver(ui->tableWidget, kBusySize, this);
}

// Both threads end here, as they share the one dialog.
void SourceManagerWidget::onSearchFinish()
{
    m_progressDialog->finish();
}

// Builds the key of m_rowByAddress. A device that answers under two IPs gets two keys and so two
// rows. Keys compare character by character, so a reply finds its row only when it spells both
// addresses as the search result did.
QString SourceManagerWidget::addressKey(const QString &mac, const QString &ip)
{
    return mac + QLatin1Char('/') + ip;
}

// Returns true only when a row was added, and the callers send their queries only then. A repeated
// answer therefore causes neither a second row nor a second round of queries. By the bit test a
// devType of 1 or 3 passes and 2 is dropped.
bool SourceManagerWidget::appendDeviceRow(const SearchNode &node)
{
    const QString ip = text(node.ip);
    const QString mac = text(node.mac);
    qDebug().noquote() << "found" << ip << mac;
    // Bit 0: the device encodes (encoders and encoder-decoders).
    if ((node.devType & 1) == 0)
        return false;
    const QString key = addressKey(mac, ip);
    if (m_rowByAddress.contains(key))
        return false;

    SourceCheckBoxUserData data;
    data.ip = ip;
    data.mac = mac;
    data.devType = node.devType;
    data.deviceId = node.deviceId;
    // Stand until onVencAtrrReturn replaces them; a device that never sends its encoder size is
    // cropped from 1920x1080.
    data.encodeWidth = kDefaultEncodeWidth;
    data.encodeHeight = kDefaultEncodeHeight;

    QTableWidget *t = ui->tableWidget;
    const int row = t->rowCount();
    t->setRowCount(row + 1);
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(Qt::Unchecked);
    // The row's data hangs on the check item, so it moves along when the table is sorted.
    check->setData(Qt::UserRole, QVariant::fromValue(data));
    t->setItem(row, ColCheck, check);
    // The number is the order of arrival, and sorting by another column does not renumber the
    // rows.
    t->setItem(row, ColNumber, new NumberTableWidgetItem(QString::number(row + 1)));
    t->setItem(row, ColId, new NumberTableWidgetItem(QString::number(node.deviceId)));
    t->setItem(row, ColIp, new IPTableWidgetItem(ip));
    t->setItem(row, ColName, new QTableWidgetItem(QString()));
    const QString defaultSize = sizeText(kDefaultEncodeWidth, kDefaultEncodeHeight);
    t->setItem(row, ColInput, new QTableWidgetItem(defaultSize));
    t->setItem(row, ColEncode, new QTableWidgetItem(defaultSize));
    t->setItem(row, ColHdmi, new QTableWidgetItem(tr("未连接")));
    // Both indexes hold the item and not the row number, because sorting changes the numbers while
    // the item still knows its current row. Several devices can share an IP, hence a list per IP
    // in the second index.
    m_rowByAddress.insert(key, check);
    m_rowsByIp[ip].append(check);
    return true;
}

void SourceManagerWidget::onSearchReturn(const SearchNode &node)
{
    if (!appendDeviceRow(node) || !m_searchThread)
        return;
    // The replies come back through onViAtrrReturn and onGetUserInfo; until then the row shows the
    // defaults set by appendDeviceRow.
    m_searchThread->getViAttr(node.mac, node.ip, node.viaBroadcast);
    m_searchThread->getUserDefInfo(node.mac, node.ip, node.viaBroadcast);
}

void SourceManagerWidget::onUdpSearchReturn(const SearchNode &node)
{
    if (!appendDeviceRow(node) || !m_udpSearchThread)
        return;
    // The same two queries as in onSearchReturn, but this thread takes no broadcast flag.
    m_udpSearchThread->getViAttr(node.mac, node.ip);
    m_udpSearchThread->getUserDefInfo(node.mac, node.ip);
}

// A row outside the table, or one without a check item, gives a default record, so the caller
// needs no null test.
SourceCheckBoxUserData SourceManagerWidget::rowData(int row) const
{
    const QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
    return check ? check->data(Qt::UserRole).value<SourceCheckBoxUserData>() : SourceCheckBoxUserData();
}

// Null when no row has this address, for example when a reply arrives after clearRows; the reply
// slots then drop it.
QTableWidgetItem *SourceManagerWidget::rowOf(const QString &mac, const QString &ip) const
{
    return m_rowByAddress.value(addressKey(mac, ip));
}

// Picks the row that stands highest on the screen now, which need not be the first one found. If
// two devices with one IP were added as rows 0 and 1 and sorting swapped them, the list still
// begins with the older item, now in row 1, but the other one is returned.
QTableWidgetItem *SourceManagerWidget::firstRowOfIp(const QString &ip) const
{
    QTableWidgetItem *first = nullptr;
    for (QTableWidgetItem *check : m_rowsByIp.value(ip)) {
        if (!first || check->row() < first->row())
            first = check;
    }
    return first;
}

void SourceManagerWidget::setCell(QTableWidgetItem *checkItem, int column, const QString &text)
{
    // The row is asked from the check item at each call, so the text lands in the right line after
    // any sorting.
    if (QTableWidgetItem *cell = ui->tableWidget->item(checkItem->row(), column))
        cell->setText(text);
}

void SourceManagerWidget::onViAtrrReturn(const ViAttrNode &node)
{
    QTableWidgetItem *check = rowOf(text(node.mac), text(node.ip));
    if (!check)
        return;
    const bool present = node.valid != 0;
    setCell(check, ColHdmi, present ? tr("连接") : tr("未连接"));
    // Without an input signal the last sizes stay in their cells. Only the shown texts change
    // here: the sizes in the row data, which onCropSource reads, come from onVencAtrrReturn.
    if (present) {
        const QString size = sizeText(node.width, node.height);
        setCell(check, ColInput, size);
        setCell(check, ColEncode, size);
    }
}

void SourceManagerWidget::onVencAtrrReturn(const VencAttrNode &node)
{
    // The lookup uses the IP alone, so among rows that share it only the topmost is updated.
    QTableWidgetItem *check = firstRowOfIp(text(node.ip));
    if (!check)
        return;
    setCell(check, ColEncode, sizeText(node.width, node.height));
    // The variant hands out a copy, so the changed record has to be stored back below to take
    // effect.
    SourceCheckBoxUserData data = check->data(Qt::UserRole).value<SourceCheckBoxUserData>();
    data.encodeWidth = node.width;
    data.encodeHeight = node.height;
    check->setData(Qt::UserRole, QVariant::fromValue(data));
}

void SourceManagerWidget::onViStateResp(const QString &ip, const QString &mac, int chn, int state)
{
    // A row has one HDMI cell for all channels, so the state that arrives last is the one shown.
    Q_UNUSED(chn)
    if (QTableWidgetItem *check = rowOf(mac, ip))
        setCell(check, ColHdmi, state != 0 ? tr("连接") : tr("未连接"));
}

void SourceManagerWidget::onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info)
{
    QTableWidgetItem *check = rowOf(mac, ip);
    if (!check)
        return;
    // The length is bounded by the field, as the device may fill it without a terminator.
    const QByteArray name(info.name, int(qstrnlen(info.name, sizeof info.name)));
    setCell(check, ColName, QString::fromUtf8(name));
    // "N/A" is the device's word for no name: shown, never stored.
    if (name.isEmpty() || name == kNoName)
        return;
    // An exact comparison, unlike the bit test for new rows: a devType of 3 gets its name shown,
    // but the stored sources with its IP are not renamed.
    if (check->data(Qt::UserRole).value<SourceCheckBoxUserData>().devType == 1)
        SQLiteDB::SourceTable().updateSourceNameByIP(ip.toLatin1().constData(), name.constData());
}

void SourceManagerWidget::onTableWidgetHeadClicked(int col)
{
    QTableWidget *t = ui->tableWidget;
    if (col == ColCheck) {
        // Follows header clicks only, not single ticks: after ticking every row by hand, the first
        // click on the header still ticks all and the second one unticks them.
        m_allChecked = !m_allChecked;
        const Qt::CheckState state = m_allChecked ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < t->rowCount(); ++row) {
            if (QTableWidgetItem *check = t->item(row, ColCheck))
                check->setCheckState(state);
        }
        return;
    }
    // One direction is shared by all columns and flips with every sort. With m_sortOrder at 0, a
    // click on the IP header sorts ascending, and a click on the name header after it sorts
    // descending.
    const Qt::SortOrder order = m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    t->sortItems(col, order);
    m_header->setSortIndicator(col, order);
    m_sortOrder = m_sortOrder == 0 ? 1 : 0;
}

// A click beside the check box only ever ticks the row, so clicking through several rows collects
// ticks. The check column is left out because the box there toggles itself, and setting it here
// would undo an untick.
void SourceManagerWidget::onTableItemClicked(QTableWidgetItem *item)
{
    if (!item || item->column() == ColCheck)
        return;
    if (QTableWidgetItem *check = ui->tableWidget->item(item->row(), ColCheck))
        check->setCheckState(Qt::Checked);
}

// --- Input crop -----------------------------------------------------------

void SourceManagerWidget::onCropSource()
{
    // The loop does not stop at the first ticked row, because two ticks must be refused just like
    // none.
    QTableWidget *t = ui->tableWidget;
    int ticked = 0;
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *check = t->item(row, ColCheck);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        // The first ticked row supplies the address and size; further ones only raise the count.
        if (++ticked == 1) {
            const SourceCheckBoxUserData data = check->data(Qt::UserRole).value<SourceCheckBoxUserData>();
            copyStringN(source.ip, sizeof source.ip, data.ip.toLatin1().constData());
            source.width = data.encodeWidth;
            source.height = data.encodeHeight;
        }
    }
    if (ticked != 1) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请选择一个输入信号"), Notifier::Ok);
        return;
    }
    SourceCropDlg dialog(nullptr);
    dialog.controller()->setSource(source);
    // The dialog starts from the encoder size known to the row, and the device is asked for its
    // input size afterwards, once address and size are in the controller.
    dialog.controller()->setInputSize(source.width, source.height);
    dialog.queryInputSize();
    dialog.exec();
}

// --- Tree -----------------------------------------------------------------

void SourceManagerWidget::initTree()
{
    m_treeView->initTree();
}

void SourceManagerWidget::reloadTree()
{
    m_treeView->reloadTree();
}

void SourceManagerWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and leave the tree alone. When the program shows the page, the tree is read again,
    // which also drops its ticks.
    if (!event->spontaneous())
        reloadTree();
}

void SourceManagerWidget::addSrcGroup()
{
    m_treeView->addSrcGroup();
}

void SourceManagerWidget::deleteItem()
{
    m_treeView->deleteItem();
}

void SourceManagerWidget::prevToItem()
{
    m_treeView->prevToItem();
}

void SourceManagerWidget::nextToItem()
{
    m_treeView->nextToItem();
}

void SourceManagerWidget::renameItem()
{
    m_treeView->renameItem();
}

// An empty result means that nothing usable is selected and that the user has already been told,
// so callers just return.
QString SourceManagerWidget::currentItemId()
{
    const QTreeWidgetItem *current = ui->treeWidget->currentItem();
    if (!current || current == m_treeView->topItem()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请选择信号"), Notifier::Ok);
        return QString();
    }
    // A group's id in digits: no source has it, the dialogs show nothing.
    return current->data(0, SourceTreeItem::IdRole).toString();
}

void SourceManagerWidget::showPropertyItem()
{
    const QString id = currentItemId();
    if (id.isEmpty())
        return;
    SourceInfoDlg dialog(nullptr);
    dialog.loadSourceInfo(id.toUtf8().constData());
    dialog.exec();
}

void SourceManagerWidget::onAddRelativeIp()
{
    const QString id = currentItemId();
    if (id.isEmpty())
        return;
    SQLiteDB::SourceExtensionInfo extension;
    // Zeroed first, so a source without a stored extension opens the dialog with an empty address.
    std::memset(&extension, 0, sizeof extension);
    SQLiteDB::SourceExtensionTable().getOne(id.toUtf8().constData(), &extension);
    SetSourceExtensionInfoDlg dialog(id, text(extension.rel_ip), nullptr);
    dialog.exec();
}

void SourceManagerWidget::changeSourceMode()
{
    m_treeView->changeSourceMode();
}

// --- Sources from found encoders and the creation dialogs ------------------

void SourceManagerWidget::setDialogOpeners(std::unique_ptr<SourceDialogOpeners> openers)
{
    // The previous openers are deleted by this assignment. The three dialog slots call through the
    // pointer without a test, so it must not be null.
    m_openers = std::move(openers);
}

void SourceManagerWidget::fillEncoderSource(DataSSV_Source_DevInfo *record, const QByteArray &ip, int deviceId,
                                            const QString &name)
{
    NewSourceRecords::fillEncoderSource(record, ip, deviceId, name);
}

// Works in two passes: the ticked rows are first collected and checked as a whole, then turned
// into records and stored together. Until addAll runs nothing has changed, so each early return
// leaves database and tree as they were.
void SourceManagerWidget::addSource()
{
    struct Entry
    {
        int deviceId;
        QString name;
        QString ip;
    };
    QList<Entry> entries;
    QList<int> deviceIds;
    QTableWidget *t = ui->tableWidget;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *check = t->item(row, ColCheck);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        const SourceCheckBoxUserData data = check->data(Qt::UserRole).value<SourceCheckBoxUserData>();
        // The name is read from its cell because the row data does not hold it; onGetUserInfo
        // writes it to the table only.
        entries.append({t->item(row, ColId)->text().toInt(), t->item(row, ColName)->text(), data.ip});
        deviceIds << entries.last().deviceId;
    }
    if (entries.isEmpty())
        return;
    // Compares the ticked rows with each other, not with stored sources. One repeated id refuses
    // the whole lot, before any record is built.
    if (NewSourceRecords::hasDuplicate(deviceIds)) {
        GlobalData::getInstance()->showInformation(
            tr("提示"), tr("设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!"), Notifier::Ok);
        return;
    }
    QTreeWidgetItem *target = m_treeView->targetGroupItem();
    const int groupId = target->data(0, SourceTreeItem::IdRole).toInt();
    SQLiteDB::SourceTable table;
    // New sources are sorted behind all present ones. With a highest value of 7, three records get
    // 8, 9 and 10; a negative result counts as 0, so numbering then starts at 1. Devices skipped
    // in the loop use up no number.
    qint64 sort = std::max<qint64>(0, table.getMaxSort());
    QList<DataSSV_Source_DevInfo> records;
    for (const Entry &e : qAsConst(entries)) {
        DataSSV_Source_DevInfo record;
        fillEncoderSource(&record, e.ip.toLatin1(), e.deviceId, e.name);
        // Already a source of the page: the device is not added twice.
        if (m_treeController.indexOfSource(text(record.id)) >= 0)
            continue;
        record.group_id = groupId;
        record.sort = ++sort;
        records.append(record);
    }
    if (records.isEmpty())
        return;
    // One transaction for the lot; each source is kept or refused alone.
    QVector<SQLiteDB::SourceTable::AddOutcome> outcomes;
    table.addAll(&records, m_adminUserId, &outcomes);
    bool added = false;
    for (int i = 0; i < records.size(); ++i) {
        // An entry missing from outcomes counts as failed, so the tree never shows a source that
        // was not reported as stored.
        if (outcomes.value(i, SQLiteDB::SourceTable::AddOutcome::Failed) != SQLiteDB::SourceTable::AddOutcome::Added)
            continue;
        m_treeView->appendSourceItem(target, records.at(i));
        added = true;
    }
    // When every record was refused, listeners are not notified and the data is not marked as
    // changed.
    if (!added)
        return;
    emit signalSourceChange();
    emit signalSourceNodeChange();
    UIData::getInstance()->setDataChanged();
}

// The dialogs store their sources themselves and only report whether something changed. A reload
// costs the user the ticks in the tree, so it is skipped after a dialog without changes.
void SourceManagerWidget::afterSourceDialog(bool changed)
{
    if (changed)
        reloadTree();
}

void SourceManagerWidget::onAddPlanSource()
{
    afterSourceDialog(m_openers->runPlanSourceDialog(this));
}

void SourceManagerWidget::onAddWallSource()
{
    afterSourceDialog(m_openers->runWallSourceDialog(this));
}

void SourceManagerWidget::onAddSplicingSource()
{
    afterSourceDialog(m_openers->runSplicingSourceDialog(this));
}
