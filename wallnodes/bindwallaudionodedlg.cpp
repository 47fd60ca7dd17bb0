#include "wallnodes/bindwallaudionodedlg.h"

#include <iterator>

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "ui_bindwallaudionodedlg.h"

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const int kColumnWidths[] = {50, 60, 168, 80};
} // namespace

BindWallAudioNodeDlg::BindWallAudioNodeDlg(int wallId, QWidget *parent)
    : QDialog(parent), ui(new Ui::BindWallAudioNodeDlg), m_audio(wallId)
{
    ui->setupUi(this);
    setWindowTitle(tr("绑定音频节点"));
    setUpTable(ui->tableWidget, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("绑定状态")});
    setUpTable(ui->tableWidget_2, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态")});
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &BindWallAudioNodeDlg::onTableWidgetHeadClicked1);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &BindWallAudioNodeDlg::onTableWidgetHeadClicked2);
    m_online = new NodeOnlineController(this);
    m_audio.load();
    fillTables();
    connect(ui->pushButton, &QPushButton::clicked, this, &BindWallAudioNodeDlg::addBtnClicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &BindWallAudioNodeDlg::deleteBtnClicked);
    connect(m_online, &NodeOnlineController::signalGetNode, this, &BindWallAudioNodeDlg::onSignalGetNode);
    connect(m_online, &NodeOnlineController::signalTimeOut, this, &BindWallAudioNodeDlg::onTimeOut);
    onTimeOut();
    m_online->start();
}

BindWallAudioNodeDlg::~BindWallAudioNodeDlg()
{
    // No probe leaves for a dialog that is going.
    delete m_online;
    m_online = nullptr;
    delete ui;
}

QTableWidget *BindWallAudioNodeDlg::deviceTable() const
{
    return ui->tableWidget;
}

QTableWidget *BindWallAudioNodeDlg::audioNodeTable() const
{
    return ui->tableWidget_2;
}

void BindWallAudioNodeDlg::setRefreshInterval(int ms)
{
    m_online->setInterval(ms);
}

void BindWallAudioNodeDlg::setUpTable(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->hide();
    for (int col = 0; col < int(std::size(kColumnWidths)); ++col)
        table->setColumnWidth(col, kColumnWidths[col]);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
}

void BindWallAudioNodeDlg::fillTables()
{
    // The stored state stands until the first refresh, which follows at once.
    for (const SQLiteDB::OutputInfo &device : m_audio.freeDevices()) {
        const QString ip = QString::fromUtf8(device.ip);
        m_online->addProbe(ip);
        appendRow(ui->tableWidget, 0, device.id, ip, device.state, device.state != 0);
    }
    for (const SQLiteDB::OutputInfo &device : m_audio.usedDevices()) {
        const QString ip = QString::fromUtf8(device.ip);
        m_online->addProbe(ip);
        appendRow(ui->tableWidget, 1, device.id, ip, device.state, device.state != 0);
    }
    for (const SQLiteDB::WallAudioNodeInfo &node : m_audio.audioNodes()) {
        const QString ip = QString::fromUtf8(node.ip);
        // A node no longer among the output devices is still asked.
        m_online->addProbe(ip);
        appendRow(ui->tableWidget_2, 0, node.output_id, ip, 0, false);
    }
}

void BindWallAudioNodeDlg::appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, int state,
                                     bool online)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto *select = new QTableWidgetItem;
    select->setCheckState(Qt::Unchecked);
    select->setData(kBindRole, bindFlag);
    select->setData(kIdRole, id);
    select->setData(kIpRole, ip);
    select->setData(kStateRole, state);
    table->setItem(row, SelectColumn, select);
    table->setItem(row, IdColumn, new NumberTableWidgetItem(QString::number(id)));
    table->setItem(row, IpColumn, new IPTableWidgetItem(ip));
    table->setItem(row, OnlineColumn, new QTableWidgetItem);
    setOnline(table, row, online);
    if (table == ui->tableWidget) {
        table->setItem(row, BindColumn, new QTableWidgetItem);
        setBound(table, row, bindFlag != 0);
    }
}

void BindWallAudioNodeDlg::setOnline(QTableWidget *table, int row, bool online)
{
    table->item(row, SelectColumn)->setData(kOnlineRole, online ? 1 : 0);
    QTableWidgetItem *item = table->item(row, OnlineColumn);
    item->setText(online ? tr("在线") : tr("离线"));
    item->setForeground(QBrush(online ? kBlue : kRed));
}

void BindWallAudioNodeDlg::setBound(QTableWidget *table, int row, bool bound)
{
    table->item(row, SelectColumn)->setData(kBindRole, bound ? 1 : 0);
    QTableWidgetItem *item = table->item(row, BindColumn);
    item->setText(bound ? tr("已绑定") : tr("空闲"));
    item->setForeground(QBrush(bound ? kRed : kBlue));
}

QString BindWallAudioNodeDlg::ipOf(QTableWidget *table, int row)
{
    return table->item(row, SelectColumn)->data(kIpRole).toString();
}

void BindWallAudioNodeDlg::tellNotStored(const QString &what, const QStringList &ips)
{
    if (ips.isEmpty())
        return;
    GlobalData::getInstance()->showInformation(tr("提示"), what.arg(ips.join(QStringLiteral(", "))), Notifier::Ok);
}

void BindWallAudioNodeDlg::addBtnClicked()
{
    QTableWidget *devices = ui->tableWidget;
    int bound = 0;
    QStringList failed;
    for (int row = 0; row < devices->rowCount(); ++row) {
        const QTableWidgetItem *select = devices->item(row, SelectColumn);
        if (select->checkState() != Qt::Checked || select->data(kBindRole).toInt() != 0)
            continue;
        const QString ip = ipOf(devices, row);
        if (!m_audio.bind(ip)) {
            failed << ip;
            continue;
        }
        ++bound;
        setBound(devices, row, true);
        // The new row shows what the last refresh found, as every other row.
        appendRow(ui->tableWidget_2, 0, select->data(kIdRole).toInt(), ip, select->data(kStateRole).toInt(),
                  select->data(kOnlineRole).toInt() == 1);
    }
    tellNotStored(tr("以下设备未能保存为音频节点，未绑定：%1"), failed);
    if (bound > 0) {
        m_selectAll[AudioNodes] = false;
        emit signalDataChange();
    }
}

void BindWallAudioNodeDlg::deleteBtnClicked()
{
    QTableWidget *nodes = ui->tableWidget_2;
    QTableWidget *devices = ui->tableWidget;
    int removed = 0;
    QStringList failed;
    for (int row = 0; row < nodes->rowCount();) {
        if (nodes->item(row, SelectColumn)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        const QString ip = ipOf(nodes, row);
        if (!m_audio.unbind(ip)) {
            failed << ip;
            ++row;
            continue;
        }
        // A device is known by its address: ids of devices no longer listed
        // read as 0 and would free every such row.
        for (int d = 0; d < devices->rowCount(); ++d) {
            if (ipOf(devices, d) == ip)
                setBound(devices, d, false);
        }
        nodes->removeRow(row);
        ++removed;
    }
    tellNotStored(tr("以下音频节点未能删除，仍然绑定：%1"), failed);
    if (removed > 0)
        emit signalDataChange();
}

void BindWallAudioNodeDlg::onTableWidgetHeadClicked1(int col)
{
    headerClicked(Devices, col);
}

void BindWallAudioNodeDlg::onTableWidgetHeadClicked2(int col)
{
    headerClicked(AudioNodes, col);
}

void BindWallAudioNodeDlg::headerClicked(Table which, int col)
{
    QTableWidget *table = which == Devices ? ui->tableWidget : ui->tableWidget_2;
    if (col == SelectColumn) {
        m_selectAll[which] = !m_selectAll[which];
        const Qt::CheckState state = m_selectAll[which] ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < table->rowCount(); ++row)
            table->item(row, SelectColumn)->setCheckState(state);
        return;
    }
    table->sortItems(col, m_sortOrder[which]);
    m_sortOrder[which] = m_sortOrder[which] == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void BindWallAudioNodeDlg::onSignalGetNode(QString ip, QString mac, int devType, int devModel)
{
    Q_UNUSED(mac)
    Q_UNUSED(devType)
    Q_UNUSED(devModel)
    if (ip.isEmpty())
        return;
    m_online->noteAnswer(ip);
    for (QTableWidget *table : {ui->tableWidget, ui->tableWidget_2}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (ipOf(table, row) == ip)
                setOnline(table, row, true);
        }
    }
}

void BindWallAudioNodeDlg::onTimeOut()
{
    for (QTableWidget *table : {ui->tableWidget, ui->tableWidget_2}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString ip = ipOf(table, row);
            if (ip.isEmpty() || !m_online->isAnswered(ip))
                setOnline(table, row, false);
        }
    }
    m_online->sendProbes();
}
