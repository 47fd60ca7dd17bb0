/*
 * Shows one table row per input and output device and merges three sources into it: the monitor's
 * reports, a repeated online search and a protocol query sent at each fill. Monitor reports begin
 * in another thread and cross over through the queued signalsSetDevStatus; search answers collect
 * in m_cycleAnswers and replace m_searchAnswered when the search ends. Rows are looked up by
 * address, as sorting moves them. The monitor's nodes and the search list must match m_devList,
 * which fillDevices and refreshDevices see to. The destructor silences the monitor's callback
 * before it takes anything down.
 */
#include "net/devsstatuswidget.h"

#include <cstring>

#include <QDebug>
#include <QHeaderView>
#include <QTableWidget>

#include "app/iptablewidgetitem.h"
#include "app/numbertablewidgetitem.h"
#include "db/outputtable.h"
#include "db/sourcetable.h"
#include "net/connmoudle.h"
#include "net/devsmantainproc.h"
#include "net/devstatuscodec.h"
#include "net/udpclient.h"
#include "ui_devsstatuswidget.h"

namespace {
constexpr int kRowHeight = 28;
constexpr quint16 kJsonPort = 6004;
constexpr int kKindInput = 1;
constexpr int kKindOutput = 2;
constexpr int kInputTypes[] = {1, 6}; // encoders and the other input sources

// The monitor's address texts fit the 20-byte field it was given.
constexpr int kIpField = 20;

// DEV_SysInfo indexes shown on the page.
constexpr int kMemTotal = 2;
constexpr int kMemUsed = 3;
constexpr int kRecvRate = 5;
constexpr int kSendRate = 6;
constexpr int kCpuLoad = 7;

// The monitor's last word on a row's device, kept on its state cell.
constexpr int kMonitorOnlineRole = Qt::UserRole;

// The columns' widths as the page opens; a column whose texts (in the chosen
// language) need more grows to fit them. The memory column takes the rest.
constexpr int kColumnWidths[DevsStatusWidget::ColCount] = {50, 140, 200, 100, 100, 100, 140, 140, 140, 0};

bool isInputType(int type)
{
    for (int t : kInputTypes) {
        if (t == type)
            return true;
    }
    return false;
}

QTableWidgetItem *readOnly(QTableWidgetItem *item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

DevsStatusWidget::DevsStatusWidget(QWidget *parent) : QWidget(parent), ui(new Ui::DevsStatusWidget)
{
    qRegisterMetaType<DEV_SysInfo>("DEV_SysInfo");
    ui->setupUi(this);
    setupTable();
    ConnMoudle *monitor = ConnMoudle::Instance();
    // Set before the callback is registered, because connMsgProc reads it from the monitor's
    // thread.
    m_monitorFigures = monitor->reportsSysInfo();
    monitor->registerMsgProcCB(&DevsStatusWidget::connMsgProc, this, nullptr);
    connectStatus();
    connect(m_header, &QHeaderView::sectionClicked, this, &DevsStatusWidget::onTableWidgetHeadClicked);
    m_udpClient = new UDPClient(this);
    connect(m_udpClient, &UDPClient::recvData, this, &DevsStatusWidget::onReturnData);
    m_search.reset(new DevsMantainProc);
    // With this object as context the lambda runs in its thread, so m_cycleAnswers needs no lock
    // though the signal comes from the receive thread.
    connect(m_search.get(), &DevsMantainProc::signalOnlineReturn, this,
            [this](const QString &ip) { m_cycleAnswers.insert(ip); });
    connect(m_search.get(), &DevsMantainProc::finish, this, &DevsStatusWidget::onSearchFinished);
    connect(&m_searchTimer, &QTimer::timeout, this, &DevsStatusWidget::onSearchTimer);
    m_searchTimer.setSingleShot(true);
    // fillDevices uses both m_udpClient and m_search, so they must exist by now.
    loadDevices();
    // The table has just been filled, so the first show need not do it again.
    m_refreshPending = false;
    m_searchTimer.start(0);
}

void DevsStatusWidget::setSearchTiming(int intervalMs, int quietSlices)
{
    m_searchIntervalMs = intervalMs;
    m_search->setQuietSlices(quietSlices);
}

void DevsStatusWidget::onSearchTimer()
{
    if (m_searchRunning)
        return;
    // With no device listed the timer is armed again, so that the search begins once a refresh
    // adds some.
    if (m_search->ipList().isEmpty()) {
        m_searchTimer.start(m_searchIntervalMs);
        return;
    }
    m_searchRunning = true;
    m_cycleAnswers.clear();
    m_search->queryOnline();
}

void DevsStatusWidget::onSearchFinished()
{
    if (!m_searchRunning)
        return;
    m_searchRunning = false;
    // Until here the rows went by the previous search, so a device does not flash offline while
    // its answer is awaited.
    m_searchAnswered = m_cycleAnswers;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row)
        showState(row);
    m_searchTimer.start(m_searchIntervalMs);
}

// Combines two facts, the stronger first: online when the monitor last said so, unmonitored when
// only the search was answered, offline when neither holds. A device the monitor loses but which
// still answers the search therefore goes from online to unmonitored, not to offline. Does nothing
// until both the state and the address cell exist.
void DevsStatusWidget::showState(int row)
{
    QTableWidget *t = ui->tableWidget;
    QTableWidgetItem *state = t->item(row, ColState);
    const QTableWidgetItem *ip = t->item(row, ColIp);
    if (!state || !ip)
        return;
    if (state->data(kMonitorOnlineRole).toBool()) {
        state->setText(tr("在线"));
        state->setToolTip(QString());
    } else if (m_searchAnswered.contains(ip->text())) {
        state->setText(tr("未监控"));
        state->setToolTip(tr("设备应答搜索，但连不上它的状态端口9722，无法监控它的状态"));
    } else {
        state->setText(tr("离线"));
        state->setToolTip(QString());
    }
    fitCell(row, ColState);
}

DevsStatusWidget::~DevsStatusWidget()
{
    // First of all: once this returns the monitor's thread is not inside the
    // handler and never enters it again, so nothing reaches this object from
    // there while it is taken apart.
    ConnMoudle::Instance()->registerMsgProcCB(nullptr, nullptr, nullptr);
    m_searchTimer.stop();
    // Deleting the transport waits for its two threads to end, so no search answer is emitted
    // after this.
    m_search.reset();
    disconnect(m_udpClient, &UDPClient::recvData, this, &DevsStatusWidget::onReturnData);
    delete m_udpClient;
    m_udpClient = nullptr;
    disconnectStatus();
    ConnMoudle::Destroy();
    ui.reset();
    qDebug() << "DevsStatusWidget release ok ";
}

QTableWidget *DevsStatusWidget::table() const
{
    return ui->tableWidget;
}

void DevsStatusWidget::setupTable()
{
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(ColCount);
    const QStringList headers{QStringLiteral("ID"), QStringLiteral("IP"), tr("名称"), tr("类型"), tr("状态"),
                              tr("流协议"), tr("发送"), tr("接收"), tr("CPU"), tr("内存")};
    t->setHorizontalHeaderLabels(headers);
    // The header items exist only once setHorizontalHeaderLabels has run.
    for (int c = 0; c < ColCount; ++c)
        t->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header = t->horizontalHeader();
    for (int c = 0; c < ColMem; ++c)
        t->setColumnWidth(c, qMax(kColumnWidths[c], m_header->sectionSizeHint(c)));
    m_header->setSectionResizeMode(ColId, QHeaderView::Fixed);
    m_header->setStretchLastSection(true);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(ColId, Qt::AscendingOrder);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DevsStatusWidget::connectStatus()
{
    // Queued because the signal is emitted in the monitor's thread and widgets may be touched only
    // in the GUI thread.
    connect(this, &DevsStatusWidget::signalsSetDevStatus, this, &DevsStatusWidget::onSetDevStatus,
            Qt::QueuedConnection);
}

void DevsStatusWidget::disconnectStatus()
{
    disconnect(this, &DevsStatusWidget::signalsSetDevStatus, this, &DevsStatusWidget::onSetDevStatus);
}

void DevsStatusWidget::loadDevices()
{
    fillDevices(0);
}

void DevsStatusWidget::fillDevices(int userId)
{
    QList<SourceInfo> sources;
    SQLiteDB::SourceTable().getAll(sources, userId);
    QVector<SQLiteDB::OutputInfo> outputs;
    SQLiteDB::OutputTable().getTableList(outputs);

    m_devList.clear();
    for (const SourceInfo &s : qAsConst(sources)) {
        // Sources of other types get no row and are neither monitored nor searched.
        if (isInputType(s.type))
            m_devList.append(DevNode{QString::fromLatin1(s.ip), QString::fromUtf8(s.name), kKindInput, s.dev_id});
    }
    for (const SQLiteDB::OutputInfo &o : qAsConst(outputs))
        m_devList.append(DevNode{QString::fromLatin1(o.ip), QString::fromUtf8(o.name), kKindOutput, o.id});

    ConnMoudle *monitor = ConnMoudle::Instance();
    for (const DevNode &node : qAsConst(m_devList)) {
        // The row comes first, so that a report or reply caused by the calls below finds it.
        appendRow(node);
        // The buffer starts zeroed and takes at most 19 bytes, so the text ends with a zero.
        char ip[kIpField] = {};
        const QByteArray text = node.ip.toLatin1();
        std::memcpy(ip, text.constData(), size_t(qMin(text.size(), kIpField - 1)));
        monitor->insertNode(ip, ConnMoudle::kNodePort, 1);
        queryProtocol(node.ip);
        m_search->addIp(node.ip);
    }
}

void DevsStatusWidget::fitCell(int row, int column)
{
    // Only ever wider: a column does not jump back and forth as figures
    // change. One cell at a time, so a large table stays quick to fill.
    QTableWidget *t = ui->tableWidget;
    // A cell gives its right edge to the grid line.
    const int needed = t->sizeHintForIndex(t->model()->index(row, column)).width() + (t->showGrid() ? 1 : 0);
    if (needed > t->columnWidth(column))
        t->setColumnWidth(column, needed);
}

void DevsStatusWidget::appendRow(const DevNode &node)
{
    QTableWidget *t = ui->tableWidget;
    const int row = t->rowCount();
    t->insertRow(row);
    // Figures a monitor never reports are unavailable, not zero.
    const QString figure = m_monitorFigures ? QStringLiteral("0") : tr("N/A");
    t->setItem(row, ColId, readOnly(new NumberTableWidgetItem(QString::number(node.id))));
    t->setItem(row, ColIp, readOnly(new IPTableWidgetItem(node.ip)));
    t->setItem(row, ColName, readOnly(new QTableWidgetItem(node.name)));
    t->setItem(row, ColType, readOnly(new QTableWidgetItem(node.type == kKindInput ? tr("输入") : tr("输出"))));
    t->setItem(row, ColState, readOnly(new QTableWidgetItem(tr("离线"))));
    // Needs the state and address cells set above. After a refresh it shows the last search's
    // result at once, since m_searchAnswered outlives the rows.
    showState(row);
    t->setItem(row, ColProtocol, readOnly(new QTableWidgetItem(tr("N/A"))));
    for (int c : {int(ColSend), int(ColRecv), int(ColCpu), int(ColMem)})
        t->setItem(row, c, readOnly(new QTableWidgetItem(figure)));
    for (int c = ColName; c < ColMem; ++c)
        fitCell(row, c);
}

void DevsStatusWidget::refreshDevices()
{
    // Reports that arrive during the refill are dropped.
    disconnectStatus();
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    connectStatus();
    ConnMoudle *monitor = ConnMoudle::Instance();
    // m_devList is the record of which nodes were inserted, so it must be walked before it is
    // cleared.
    for (const DevNode &node : qAsConst(m_devList))
        monitor->removeNode(node.ip.toLatin1().constData());
    m_devList.clear();
    m_search->clearIpList();
    // The same devices as at construction: all inputs, not only those of a
    // user (nobody is logged in on this page's behalf).
    fillDevices(0);
}

void DevsStatusWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_refreshPending) {
        refreshDevices();
        m_refreshPending = false;
    }
}

void DevsStatusWidget::queryProtocol(const QString &ip)
{
    // A lost datagram is not repeated: the column then stays at N/A until the next fill.
    const QByteArray cmd = DevStatusCodec::buildProtocolQuery();
    m_udpClient->sendData(cmd.constData(), cmd.size(), ip.toLatin1().constData(), kJsonPort);
}

// Runs in the monitor's thread, so it touches no widget: it reads its arguments and
// m_monitorFigures and emits queued signals. Without figures, a nonzero online report turns the
// row online by itself; with figures it emits nothing, and the row turns online with the first
// figures report.
int DevsStatusWidget::connMsgProc(const char *ip, const char *msg, int length, void *user, void *reserved)
{
    Q_UNUSED(reserved)
    auto *self = static_cast<DevsStatusWidget *>(user);
    ConnMsg::Report report;
    if (!self || !ip || !ConnMsg::parse(msg, length, &report))
        return 0;
    const QString address = QString::fromLatin1(ip, int(strnlen(ip, kIpField)));
    if (report.type == ConnMsg::kOnline) {
        if (report.online == 0)
            emit self->signalsSetDevStatus(address, kOffline, DEV_SysInfo());
        else if (!self->m_monitorFigures)
            emit self->signalsSetDevStatus(address, kOnlineWithoutFigures, DEV_SysInfo());
        // Otherwise the figures follow as their own report.
    } else if (report.type == ConnMsg::kSysInfo) {
        emit self->signalsSetDevStatus(address, kOnline, report.sysInfo);
    }
    return 0;
}

void DevsStatusWidget::onSetDevStatus(const QString &ip, int online, const DEV_SysInfo &sysInfo)
{
    applyDevStatus(ip, online, sysInfo);
}

// Compares the exact text and returns the first match, or -1. Callers must not keep the number,
// since sorting or a refresh changes it.
int DevsStatusWidget::rowOf(const QString &ip) const
{
    const QTableWidget *t = ui->tableWidget;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *item = t->item(row, ColIp);
        if (item && item->text() == ip)
            return row;
    }
    return -1;
}

// Shows 999 as "999.00 Kbps" and 1500 as "1.50 Mbps"; the switch is at 1000, not 1024.
QString DevsStatusWidget::rateText(int kbps)
{
    if (kbps < 1000)
        return QString::asprintf("%0.2lf Kbps", double(float(kbps)));
    return QString::asprintf("%0.2lf Mbps", double(float(kbps) / 1000.0f));
}

// An address without a row is ignored, such as a late report for a device gone after a refresh.
// Only kOnline writes figures, so a device that goes offline keeps showing its last ones.
void DevsStatusWidget::applyDevStatus(const QString &ip, int online, const DEV_SysInfo &sysInfo)
{
    const int row = rowOf(ip);
    if (row < 0)
        return;
    QTableWidget *t = ui->tableWidget;
    // Stored on the cell rather than by row number, so it moves with the row when the table is
    // sorted; showState reads it next.
    t->item(row, ColState)->setData(kMonitorOnlineRole, online != kOffline);
    showState(row);
    if (online != kOnline)
        return;
    const int32_t *v = sysInfo.values;
    t->item(row, ColSend)->setText(rateText(v[kSendRate]));
    t->item(row, ColRecv)->setText(rateText(v[kRecvRate]));
    // The load comes in hundredths of a percent: 1234 shows as 12.34%.
    t->item(row, ColCpu)->setText(QString::asprintf("%0.2lf%%", double(float(v[kCpuLoad]) / 100.0f)));
    // Divided by 1024, a value of 2048 shows as 2.00 MB.
    t->item(row, ColMem)->setText(QString::asprintf("total:%0.2lf MB, used:%0.2lf MB",
                                                    double(float(v[kMemTotal]) / 1024.0f),
                                                    double(float(v[kMemUsed]) / 1024.0f)));
    for (int c : {int(ColSend), int(ColRecv), int(ColCpu)})
        fitCell(row, c);
}

void DevsStatusWidget::onReturnData(const QString &ip, const QByteArray &ba)
{
    int protocol = 0;
    if (!DevStatusCodec::parseProtocolReply(ba, &protocol))
        return;
    const int row = rowOf(ip);
    if (row >= 0)
        setProtocol(row, protocol);
}

// Values outside 0 to 2 show N/A, the same text as before any reply.
void DevsStatusWidget::setProtocol(int row, int protocol)
{
    QString text;
    switch (protocol) {
    case 0:
        text = tr("udp组播");
        break;
    case 1:
        text = tr("tcp");
        break;
    case 2:
        text = tr("自动协议");
        break;
    default:
        text = tr("N/A");
        break;
    }
    ui->tableWidget->item(row, ColProtocol)->setText(text);
    fitCell(row, ColProtocol);
}

// One direction is shared by all columns and flips on every click, so sorting by IP ascending and
// then clicking the name column sorts the names descending.
void DevsStatusWidget::onTableWidgetHeadClicked(int col)
{
    ui->tableWidget->sortItems(col, m_sortOrder);
    m_header->setSortIndicator(col, m_sortOrder);
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}
