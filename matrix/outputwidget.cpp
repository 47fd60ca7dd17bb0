/*
 * Lets the operator search for output devices, pick some of the results and store them, and delete
 * stored ones. Search replies add rows to the upper table by MAC and IP; each new row triggers two
 * queries, whose answers fill in resolution and name later. Adding copies the ticked rows to the
 * database through OutputDeviceStore and refills the second table from it. Group search needs
 * initSearchThread beforehand, while adding by IP creates its own search thread when there is
 * none. A change to the stored devices is announced by signalNodeChange and setDataChanged.
 */
#include "matrix/outputwidget.h"

#include <cstring>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVector>

#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/outputtable.h"
#include "net/batchaddipdlg.h"
#include "net/searchthread.h"
#include "net/udpsearchthread.h"
#include "matrix/outcheckboxuserdata.h"
#include "matrix/outputdevicestore.h"
#include "ui_outputwidget.h"

namespace {
constexpr int kRowHeight = 22;
constexpr int kBusySize = 100;
// Assumed for a found device until onGetVoAttr brings its real values; one that does not answer is
// stored as 1920x1080@60.
constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr int kDefaultHz = 60;
// Columns of the stored table.
enum StoredColumn { StoredSelect, StoredNumber, StoredId, StoredIp, StoredName, StoredResolution };

QString resolutionText(int width, int height, int hz)
{
    return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(hz);
}

// For rows of the search table only: the check-box items of the stored table carry no device, and
// reading one there would give an empty record.
OutCheckBoxUserData deviceOf(const QTableWidget *table, int row)
{
    return table->item(row, OutputWidget::SelectColumn)->data(OutputWidget::kDeviceRole).value<OutCheckBoxUserData>();
}
} // namespace

// The tables need their columns before loadOutputList fills them. The progress dialog has no
// parent, so the destructor has to delete it.
OutputWidget::OutputWidget(QWidget *parent) : QWidget(parent), ui(new Ui::OutputWidget)
{
    ui->setupUi(this);
    setUpTable(ui->tableWidget, {tr("全选"), tr("序号"), tr("ID"), tr("IP地址"), tr("设备名称"), tr("输出分辨率")},
               {50, 50, -1, 148, 168, 168});
    setUpTable(ui->tableWidget_2, {tr("全选"), tr("序号"), tr("ID"), tr("IP"), tr("名称"), tr("输出分辨率")},
               {50, 80, 80, 128, 148, 168});
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OutputWidget::onTableWidgetHeadClicked);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &OutputWidget::onTableItemClicked);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OutputWidget::onTableWidgetHeadClicked1);
    connect(ui->searchBtn, &QPushButton::clicked, this, &OutputWidget::onSearchClicked);
    connect(ui->manualAddBtn, &QPushButton::clicked, this, &OutputWidget::onManualAddDev);
    connect(ui->addBtn, &QPushButton::clicked, this, &OutputWidget::onAddDev);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &OutputWidget::onDelete);
    loadOutputList();
    m_progressDialog = new ProgressDialog(nullptr);
}

OutputWidget::~OutputWidget()
{
    // The searches go first, as their slots use the tables and the dialog deleted below.
    releaseSearchThread();
    releaseUdpSearchThread();
    delete m_progressDialog;
    delete ui;
}

QTableWidget *OutputWidget::searchTable() const
{
    return ui->tableWidget;
}

QTableWidget *OutputWidget::storedTable() const
{
    return ui->tableWidget_2;
}

// Both tables are set up here with SelectColumn as the check-box column, and checkAll relies on
// the same, so the check box has to stay in the same column in both.
void OutputWidget::setUpTable(QTableWidget *table, const QStringList &headers, const QList<int> &widths)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(SelectColumn, QHeaderView::Fixed);
    header->setSortIndicator(SelectColumn, Qt::AscendingOrder);
    for (int col = 0; col < widths.size(); ++col) {
        // A width of -1, as given for the ID column of the search table, keeps the default width.
        if (widths.at(col) > 0)
            table->setColumnWidth(col, widths.at(col));
    }
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMinimumWidth(200);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

// To be called once per search object: a second call would connect the slots again and each reply
// would be handled twice. `unicast` picks the slot that sends its further queries through the UDP
// search.
void OutputWidget::connectThread(SearchThreadBase *search, bool unicast)
{
    connect(search, &SearchThreadBase::siganleGetUserDefInfo, this, &OutputWidget::onGetUserInfo);
    connect(search, qOverload<const SearchNode &>(&SearchThreadBase::signalGetNode), this,
            unicast ? &OutputWidget::onUdpSearchReturn : &OutputWidget::onSearchReturn);
    connect(search, &SearchThreadBase::signalGetVoAttr, this, &OutputWidget::onGetVoAttr);
    connect(search, &SearchThreadBase::searchFinish, this, &OutputWidget::onSearchFinish);
}

void OutputWidget::initSearchThread()
{
    if (!m_searchThread) {
        m_searchThread = new SearchThread;
        connectThread(m_searchThread, false);
    }
    loadOutputList();
}

void OutputWidget::initUdpSearchThread()
{
    if (!m_udpSearchThread) {
        m_udpSearchThread = new UdpSearchThread;
        connectThread(m_udpSearchThread, true);
    }
    loadOutputList();
}

void OutputWidget::releaseSearchThread()
{
    if (!m_searchThread)
        return;
    // Disconnected before stopping, so that signals emitted while the search winds down no longer
    // reach this page. The pointer is cleared at the end, which makes a second release harmless
    // and lets initSearchThread create a new one.
    disconnect(m_searchThread, nullptr, this, nullptr);
    m_searchThread->stopSearch();
    delete m_searchThread;
    m_searchThread = nullptr;
}

void OutputWidget::releaseUdpSearchThread()
{
    if (!m_udpSearchThread)
        return;
    disconnect(m_udpSearchThread, nullptr, this, nullptr);
    m_udpSearchThread->stopSearch();
    delete m_udpSearchThread;
    m_udpSearchThread = nullptr;
}

void OutputWidget::showBusyDialog()
{
    // Over this page only: the dialog around it (its "退出", its other tabs)
    // stays usable while the search runs, and leaving stops the search.
    m_progressDialog->showOver(ui->tableWidget, kBusySize, this);
}

void OutputWidget::onSearchClicked()
{
    // New rows come unticked, so the flag starts over too; otherwise the first click on the header
    // would untick instead of tick.
    m_searchSelectAll = false;
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    if (!m_searchThread)
        return;
    // The busy dialog is shown only for a search that really started, because it is searchFinish
    // that ends it.
    if (!m_searchThread->startSearch(UIData::getInstance()->searchModeBits()))
        return;
    showBusyDialog();
}

void OutputWidget::onManualAddDev()
{
    BatchAddIpDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList ips = dialog.ipList();
    if (!m_udpSearchThread) {
        m_udpSearchThread = new UdpSearchThread;
        connectThread(m_udpSearchThread, true);
    }
    // The search table is not emptied here: devices found by IP join the rows already listed, and
    // addSearchRow drops repeats.
    loadOutputList();
    if (m_udpSearchThread->start_ex(ips))
        showBusyDialog();
}

// Looked up anew for each reply, since sorting may have moved the row in between. MAC and IP must
// both match, so a device that answers with a different IP gets a second row.
int OutputWidget::rowOf(const QString &mac, const QString &ip) const
{
    const QTableWidget *t = ui->tableWidget;
    for (int row = 0; row < t->rowCount(); ++row) {
        if (deviceOf(t, row).mac == mac && t->item(row, IpColumn)->text() == ip)
            return row;
    }
    return -1;
}

bool OutputWidget::isNodeListed(const QString &mac, const QString &ip) const
{
    return rowOf(mac, ip) >= 0;
}

bool OutputWidget::addSearchRow(const SearchNode &node)
{
    // Only devices that drive screens; the KVM decoder drives no wall.
    if (!(node.devType & 0x2) || node.devModel == kKvmModel)
        return false;
    const QString ip = fieldText(node.ip);
    const QString mac = fieldText(node.mac);
    // False also for a device already listed, so a repeated reply causes no further queries.
    if (isNodeListed(mac, ip))
        return false;
    OutCheckBoxUserData device;
    device.devType = node.devType;
    device.devId = node.deviceId;
    device.devModel = node.devModel;
    device.ip = ip;
    device.mac = mac;
    QTableWidget *t = ui->tableWidget;
    // Sorting would move the row while it is being filled.
    const bool sorting = t->isSortingEnabled();
    t->setSortingEnabled(false);
    const int row = t->rowCount();
    t->insertRow(row);
    auto *select = new QTableWidgetItem;
    select->setCheckState(Qt::Unchecked);
    // The data sits on the check-box item and not in a list beside the table, so it travels with
    // the row when the table is sorted.
    select->setData(kDeviceRole, QVariant::fromValue(device));
    select->setData(kWidthRole, kDefaultWidth);
    select->setData(kHeightRole, kDefaultHeight);
    select->setData(kHzRole, kDefaultHz);
    t->setItem(row, SelectColumn, select);
    t->setItem(row, NumberColumn, new NumberTableWidgetItem(QString::number(row + 1)));
    t->setItem(row, IdColumn, new NumberTableWidgetItem(QString::number(node.deviceId)));
    t->setItem(row, IpColumn, new IPTableWidgetItem(ip));
    // Empty until onGetUserInfo fills it. A device added before that is stored under its IP.
    t->setItem(row, NameColumn, new QTableWidgetItem(QString()));
    t->setItem(row, ResolutionColumn,
               new QTableWidgetItem(resolutionText(kDefaultWidth, kDefaultHeight, kDefaultHz)));
    t->setRowHeight(row, kRowHeight);
    // Comes after the last use of `row`: switching sorting back on sorts at once and may move the
    // row.
    t->setSortingEnabled(sorting);
    t->viewport()->update();
    return true;
}

void OutputWidget::onSearchReturn(const SearchNode &node)
{
    // The row is added first, whether or not the search still exists; without it only the queries
    // are left out. Their answers arrive in onGetVoAttr and onGetUserInfo.
    if (!addSearchRow(node) || !m_searchThread)
        return;
    // Asked the way the reply came: through the group, or by broadcast.
    m_searchThread->getVoAttr(node.mac, node.ip, node.viaBroadcast);
    m_searchThread->getUserDefInfo(node.mac, node.ip, node.viaBroadcast);
}

void OutputWidget::onUdpSearchReturn(const SearchNode &node)
{
    if (!addSearchRow(node) || !m_udpSearchThread)
        return;
    m_udpSearchThread->getVoAttr(node.mac, node.ip);
    m_udpSearchThread->getUserDefInfo(node.mac, node.ip);
}

void OutputWidget::onGetVoAttr(const VoAttrNode &node)
{
    const int row = rowOf(fieldText(node.mac), fieldText(node.ip));
    // The row can be gone by now, for example because a new search emptied the table; the answer
    // is then dropped.
    if (row < 0)
        return;
    QTableWidget *t = ui->tableWidget;
    t->item(row, ResolutionColumn)->setText(resolutionText(node.width, node.height, node.frameRate));
    QTableWidgetItem *select = t->item(row, SelectColumn);
    // onAddDev stores these values and does not read the text, so both have to be updated
    // together.
    select->setData(kWidthRole, node.width);
    select->setData(kHeightRole, node.height);
    select->setData(kHzRole, node.frameRate);
}

void OutputWidget::onGetUserInfo(const QString &ip, const QString &mac, const UserDefInfo &info)
{
    // The signal passes IP before MAC while rowOf takes MAC before IP. Both are strings, so the
    // compiler would not notice a swap.
    const int row = rowOf(mac, ip);
    if (row < 0)
        return;
    const QString name = fieldText(info.name);
    ui->tableWidget->item(row, NameColumn)->setText(name);
    // The cell shows what was reported, but an empty name or "N/A" must not replace a name already
    // stored.
    if (name.isEmpty() || name == QLatin1String("N/A"))
        return;
    // Held in variables because the pointers from constData are valid only as long as the arrays
    // live.
    const QByteArray ipText = ip.toLatin1();
    const QByteArray nameText = name.toUtf8();
    // Written at once, without waiting for the operator to add the device. The stored table shows
    // the new name after its next reload.
    SQLiteDB::OutputTable().updateNodeNameByIP(ipText.constData(), nameText.constData());
}

// Collects the ticked rows and stores them in one call, so a repeated ID refuses the whole batch:
// with IDs 5, 6 and 5 ticked, device 6 is not stored either.
void OutputWidget::onAddDev()
{
    QTableWidget *t = ui->tableWidget;
    QVector<SQLiteDB::OutputInfo> devices;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *select = t->item(row, SelectColumn);
        if (select->checkState() != Qt::Checked)
            continue;
        const OutCheckBoxUserData device = deviceOf(t, row);
        SQLiteDB::OutputInfo info;
        // Clears the fields not set below as well. This is valid only while OutputInfo stays a
        // plain structure without members such as QString.
        std::memset(&info, 0, sizeof info);
        copyUtf8Field(info.ip, device.ip);
        copyUtf8Field(info.name, OutputDeviceStore::storedName(t->item(row, NameColumn)->text(), device.ip));
        info.id = device.devId;
        info.dev_type = device.devType;
        info.dev_model = device.devModel;
        info.width = select->data(kWidthRole).toInt();
        info.height = select->data(kHeightRole).toInt();
        info.hz = select->data(kHzRole).toInt();
        info.state = 0;
        devices.append(info);
    }
    GlobalData *g = GlobalData::getInstance();
    switch (OutputDeviceStore::store(devices)) {
    case OutputDeviceStore::StoreResult::RepeatedIds:
        g->showInformation(tr("提示"), tr("设备ID有重复的.请先回到设备管理的页修改设备ID，然后再添加!"), Notifier::Ok);
        return;
    case OutputDeviceStore::StoreResult::Failed:
        // Reloaded after a failure too, so the page shows what the table really holds.
        loadOutputList();
        g->showInformation(tr("提示"), tr("输出节点保存失败"), Notifier::Ok);
        return;
    case OutputDeviceStore::StoreResult::Stored:
        break;
    }
    loadOutputList();
    // With nothing ticked, store reports success, but nothing changed and nothing is announced.
    if (devices.isEmpty())
        return;
    // The reload has unticked the rows, so the next click on the header ticks them.
    m_storedSelectAll = false;
    emit signalNodeChange();
    UIData::getInstance()->setDataChanged();
}

void OutputWidget::onDelete()
{
    if (GlobalData::getInstance()->showMessageBox(tr("提示"), tr("确定删除吗?"), Notifier::Yes | Notifier::No,
                                                  Notifier::No)
        != Notifier::Yes)
        return;
    QTableWidget *t = ui->tableWidget_2;
    int deleted = 0;
    QStringList kept;
    // The index moves on only when a row stays, because removing one shifts the following rows up.
    for (int row = 0; row < t->rowCount();) {
        if (t->item(row, StoredSelect)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        const QString ip = t->item(row, StoredIp)->text();
        // Told to drop its wall only once no wall or matrix lists it.
        if (!OutputDeviceStore::forget(ip)) {
            // The row stays listed and ticked, so the operator can try again; the IPs are reported
            // together after the loop.
            kept << ip;
            ++row;
            continue;
        }
        OutputDeviceStore::sendDeleteWall(ip);
        t->removeRow(row);
        ++deleted;
    }
    if (!kept.isEmpty())
        GlobalData::getInstance()->showInformation(tr("提示"), tr("删除失败：%1").arg(kept.join(QStringLiteral(", "))),
                                                   Notifier::Ok);
    // Other pages are notified only if at least one device was fully removed.
    if (deleted == 0)
        return;
    emit signalNodeChange();
    UIData::getInstance()->setDataChanged();
}

void OutputWidget::onSearchFinish()
{
    m_progressDialog->finish();
}

void OutputWidget::onTableItemClicked(QTableWidgetItem *item)
{
    // A click on the check box has already changed its state; ticking it here would make unticking
    // impossible. Clicks elsewhere in the row only tick, they do not toggle.
    if (!item || item->column() == SelectColumn)
        return;
    ui->tableWidget->item(item->row(), SelectColumn)->setCheckState(Qt::Checked);
}

void OutputWidget::checkAll(QTableWidget *table, bool on)
{
    for (int row = 0; row < table->rowCount(); ++row)
        table->item(row, SelectColumn)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void OutputWidget::onTableWidgetHeadClicked(int col)
{
    if (col == SelectColumn) {
        m_searchSelectAll = !m_searchSelectAll;
        checkAll(ui->tableWidget, m_searchSelectAll);
        return;
    }
    ui->tableWidget->sortItems(col, m_searchOrder);
    // Turned after sorting, whereas the stored table turns its order before. In both tables one
    // order serves the sortable columns together, so it also alternates when the column changes.
    m_searchOrder = m_searchOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void OutputWidget::onTableWidgetHeadClicked1(int col)
{
    if (col == SelectColumn) {
        m_storedSelectAll = !m_storedSelectAll;
        checkAll(ui->tableWidget_2, m_storedSelectAll);
        return;
    }
    m_storedOrder = m_storedOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ui->tableWidget_2->sortItems(col, m_storedOrder);
}

// Rebuilds the table from the database, which drops the ticks and any sorting the operator had
// made. The number column simply counts the rows in the order the table returned them.
void OutputWidget::loadOutputList()
{
    QTableWidget *t = ui->tableWidget_2;
    t->clearContents();
    t->setRowCount(0);
    QVector<SQLiteDB::OutputInfo> outputs;
    SQLiteDB::OutputTable().getTableList(outputs);
    for (const SQLiteDB::OutputInfo &o : qAsConst(outputs)) {
        const int row = t->rowCount();
        t->insertRow(row);
        auto *select = new QTableWidgetItem;
        select->setCheckState(Qt::Unchecked);
        t->setItem(row, StoredSelect, select);
        t->setItem(row, StoredNumber, new NumberTableWidgetItem(QString::number(row + 1)));
        auto *id = new NumberTableWidgetItem(QString::number(o.id));
        id->setData(Qt::UserRole, o.id);
        t->setItem(row, StoredId, id);
        t->setItem(row, StoredIp, new IPTableWidgetItem(fieldText(o.ip)));
        t->setItem(row, StoredName, new QTableWidgetItem(fieldText(o.name)));
        t->setItem(row, StoredResolution, new QTableWidgetItem(resolutionText(o.width, o.height, o.hz)));
        t->setRowHeight(row, kRowHeight);
    }
}
