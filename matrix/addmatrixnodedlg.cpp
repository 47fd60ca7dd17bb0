#include "matrix/addmatrixnodedlg.h"

#include <iterator>

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVector>

#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/outputtable.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "ui_addmatrixnodedlg.h"

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const int kColumnWidths[] = {50, 60, 168, 80, 180};

QString resolutionText(int width, int height, int hz)
{
    return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(hz);
}
} // namespace

AddMatrixNodeDlg::AddMatrixNodeDlg(int matrixId, int audioMode, QWidget *parent)
    : QDialog(parent), ui(new Ui::AddMatrixNodeDlg), m_matrixId(matrixId), m_binder(matrixId, audioMode)
{
    ui->setupUi(this);
    setWindowTitle(tr("绑定节点"));
    setUpTable(ui->tableWidget, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("输出分辨率"), tr("绑定状态")});
    setUpTable(ui->tableWidget_2, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("输出分辨率")});
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &AddMatrixNodeDlg::onTableWidgetHeadClicked1);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &AddMatrixNodeDlg::onTableWidgetHeadClicked2);
    connect(ui->addBtn, &QPushButton::clicked, this, &AddMatrixNodeDlg::addBtnClicked);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &AddMatrixNodeDlg::deleteBtnClicked);
    m_online = new NodeOnlineController(this);
    connect(m_online, &NodeOnlineController::signalGetNode, this, &AddMatrixNodeDlg::onSignalGetNode);
    connect(m_online, &NodeOnlineController::signalTimeOut, this, &AddMatrixNodeDlg::onTimeOut);
    initTables();
    onTimeOut();
    m_online->start();
}

AddMatrixNodeDlg::~AddMatrixNodeDlg()
{
    // No probe leaves for a dialog that is going.
    delete m_online;
    m_online = nullptr;
    delete ui;
}

void AddMatrixNodeDlg::setProtocol(int protocol)
{
    m_binder.setProtocol(protocol);
}

void AddMatrixNodeDlg::setMatrixName(const QString &name)
{
    ui->matrixName->setText(tr("矩阵名称: ") + name);
}

void AddMatrixNodeDlg::setRefreshInterval(int ms)
{
    m_online->setInterval(ms);
}

QTableWidget *AddMatrixNodeDlg::outputTable() const
{
    return ui->tableWidget;
}

QTableWidget *AddMatrixNodeDlg::boundTable() const
{
    return ui->tableWidget_2;
}

void AddMatrixNodeDlg::setUpTable(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->hide();
    for (int col = 0; col < int(std::size(kColumnWidths)) && col < headers.size(); ++col)
        table->setColumnWidth(col, kColumnWidths[col]);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

void AddMatrixNodeDlg::initTables()
{
    QVector<SQLiteDB::OutputInfo> used;
    QVector<SQLiteDB::OutputInfo> free;
    QVector<SQLiteDB::MatrixOutputInfo> members;
    SQLiteDB::OutputTable outputs;
    outputs.getMatrixBindNodeList(used);
    outputs.getMatrixNoBindNodeList(free);
    SQLiteDB::MatrixOutputTable().getList(m_matrixId, members);
    const auto addOutput = [this](const SQLiteDB::OutputInfo &o, int bindFlag) {
        const QString ip = fieldText(o.ip);
        m_online->addProbe(ip);
        appendRow(ui->tableWidget, {bindFlag, o.id, ip, o.width, o.height, o.hz, o.state != 0});
    };
    for (const SQLiteDB::OutputInfo &o : qAsConst(free))
        addOutput(o, 0);
    for (const SQLiteDB::OutputInfo &o : qAsConst(used))
        addOutput(o, 1);
    for (const SQLiteDB::MatrixOutputInfo &m : qAsConst(members))
        appendRow(ui->tableWidget_2, {0, m.id, fieldText(m.ip), m.width, m.height, m.hz, m.state != 0});
}

void AddMatrixNodeDlg::appendRow(QTableWidget *table, const Row &r)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto *select = new QTableWidgetItem;
    select->setCheckState(Qt::Unchecked);
    select->setData(kBindRole, r.bindFlag);
    select->setData(kIdRole, r.id);
    select->setData(kIpRole, r.ip);
    select->setData(kWidthRole, r.width);
    select->setData(kHeightRole, r.height);
    select->setData(kHzRole, r.hz);
    table->setItem(row, SelectColumn, select);
    table->setItem(row, IdColumn, new NumberTableWidgetItem(QString::number(r.id)));
    table->setItem(row, IpColumn, new IPTableWidgetItem(r.ip));
    table->setItem(row, OnlineColumn, new QTableWidgetItem);
    setOnline(table, row, r.online);
    table->setItem(row, ResolutionColumn, new QTableWidgetItem(resolutionText(r.width, r.height, r.hz)));
    if (table == ui->tableWidget) {
        table->setItem(row, BindColumn, new QTableWidgetItem);
        setBound(table, row, r.bindFlag != 0);
    }
}

void AddMatrixNodeDlg::setOnline(QTableWidget *table, int row, bool online)
{
    table->item(row, SelectColumn)->setData(kOnlineRole, online ? 1 : 0);
    QTableWidgetItem *item = table->item(row, OnlineColumn);
    item->setText(online ? tr("在线") : tr("离线"));
    item->setForeground(QBrush(online ? kBlue : kRed));
}

void AddMatrixNodeDlg::setBound(QTableWidget *table, int row, bool bound)
{
    table->item(row, SelectColumn)->setData(kBindRole, bound ? 1 : 0);
    QTableWidgetItem *item = table->item(row, BindColumn);
    item->setText(bound ? tr("已绑定") : tr("空闲"));
    item->setForeground(QBrush(bound ? kRed : kBlue));
}

void AddMatrixNodeDlg::addBtnClicked()
{
    QTableWidget *outputs = ui->tableWidget;
    int bound = 0;
    int ticked = 0;
    QStringList failed;
    QStringList alreadyBound;
    for (int row = 0; row < outputs->rowCount(); ++row) {
        const QTableWidgetItem *select = outputs->item(row, SelectColumn);
        if (select->checkState() != Qt::Checked)
            continue;
        ++ticked;
        if (select->data(kBindRole).toInt() != 0) {
            alreadyBound << select->data(kIpRole).toString();
            continue;
        }
        const Row r{0,
                    select->data(kIdRole).toInt(),
                    select->data(kIpRole).toString(),
                    select->data(kWidthRole).toInt(),
                    select->data(kHeightRole).toInt(),
                    select->data(kHzRole).toInt(),
                    select->data(kOnlineRole).toInt() == 1};
        if (!m_binder.bind(r.id, r.ip, r.width, r.height, r.hz)) {
            failed << r.ip;
            continue;
        }
        setBound(outputs, row, true);
        appendRow(ui->tableWidget_2, r);
        ++bound;
    }
    QStringList problems;
    if (ticked == 0)
        problems << tr("请先勾选要绑定的输出节点");
    if (!alreadyBound.isEmpty())
        problems << tr("已绑定到矩阵，不能再次绑定") + QStringLiteral(": ") + alreadyBound.join(QStringLiteral(", "));
    if (!failed.isEmpty())
        problems << tr("绑定失败") + QStringLiteral(": ") + failed.join(QStringLiteral(", "));
    if (!problems.isEmpty())
        GlobalData::getInstance()->showInformation(tr("提示"), problems.join(QLatin1Char('\n')), Notifier::Ok);
    if (bound > 0) {
        m_selectAll[Bound] = false;
        emit signalDataChange();
    }
}

void AddMatrixNodeDlg::deleteBtnClicked()
{
    QTableWidget *members = ui->tableWidget_2;
    QTableWidget *outputs = ui->tableWidget;
    int removed = 0;
    for (int row = 0; row < members->rowCount();) {
        const QTableWidgetItem *select = members->item(row, SelectColumn);
        if (select->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        const QString ip = select->data(kIpRole).toString();
        m_binder.unbind(ip);
        // By address: the ID of an output no longer listed reads 0 and would
        // free every such row.
        for (int r = 0; r < outputs->rowCount(); ++r) {
            if (outputs->item(r, SelectColumn)->data(kIpRole).toString() == ip)
                setBound(outputs, r, false);
        }
        members->removeRow(row);
        ++removed;
    }
    if (removed > 0)
        emit signalDataChange();
}

void AddMatrixNodeDlg::onTableWidgetHeadClicked1(int col)
{
    headerClicked(Outputs, col);
}

void AddMatrixNodeDlg::onTableWidgetHeadClicked2(int col)
{
    headerClicked(Bound, col);
}

void AddMatrixNodeDlg::headerClicked(Table which, int col)
{
    QTableWidget *table = which == Outputs ? ui->tableWidget : ui->tableWidget_2;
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

void AddMatrixNodeDlg::onSignalGetNode(QString ip, QString mac, int devType, int devModel)
{
    Q_UNUSED(mac)
    Q_UNUSED(devType)
    Q_UNUSED(devModel)
    if (ip.isEmpty())
        return;
    m_online->noteAnswer(ip);
    for (QTableWidget *table : {ui->tableWidget, ui->tableWidget_2}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, SelectColumn)->data(kIpRole).toString() == ip)
                setOnline(table, row, true);
        }
    }
}

void AddMatrixNodeDlg::onTimeOut()
{
    for (QTableWidget *table : {ui->tableWidget, ui->tableWidget_2}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString ip = table->item(row, SelectColumn)->data(kIpRole).toString();
            if (ip.isEmpty() || !m_online->isAnswered(ip))
                setOnline(table, row, false);
        }
    }
    m_online->sendProbes();
}

void AddMatrixNodeDlg::onSearchFinish() {}
