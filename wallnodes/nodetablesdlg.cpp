/*
 * Keeps the rows of two tables, devices and bound devices, in step with a periodic device search.
 * A row's state lives as item data in its first column, so it travels with the row when a sort
 * reorders the table. startRefresh runs onTimeOut once and then leaves the beat to the
 * controller's timer; replies between two beats arrive in onSignalGetNode and turn the matching
 * rows online. attachTables has to come before that, because these slots use both table pointers.
 */
#include "wallnodes/nodetablesdlg.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableWidget>

#include "app/iptablewidgetitem.h"
#include "app/numbertablewidgetitem.h"
#include "wallnodes/nodeonlinecontroller.h"

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
} // namespace

NodeTablesDlg::NodeTablesDlg(QWidget *parent) : QDialog(parent), m_online(new NodeOnlineController(this))
{
    connect(m_online, &NodeOnlineController::signalGetNode, this, &NodeTablesDlg::onSignalGetNode);
    connect(m_online, &NodeOnlineController::signalTimeOut, this, &NodeTablesDlg::onTimeOut);
}

// Deleting the controller here, ahead of QObject's own clean-up of children, also takes it off
// this dialog's child list, so it is not deleted twice.
NodeTablesDlg::~NodeTablesDlg()
{
    // No probe leaves for a dialog that is going.
    delete m_online;
    m_online = nullptr;
}

void NodeTablesDlg::setRefreshInterval(int ms)
{
    m_online->setInterval(ms);
}

// A second call with the same tables would connect each header twice, and one click on the first
// header would then tick all rows and clear them again.
void NodeTablesDlg::attachTables(QTableWidget *devices, QTableWidget *bound, int bindColumn)
{
    m_devices = devices;
    m_bound = bound;
    m_bindColumn = bindColumn;
    connect(devices->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &NodeTablesDlg::onTableWidgetHeadClicked1);
    connect(bound->horizontalHeader(), &QHeaderView::sectionClicked, this, &NodeTablesDlg::onTableWidgetHeadClicked2);
}

void NodeTablesDlg::setUpTable(QTableWidget *table, const QStringList &headers, const QList<int> &widths)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->hide();
    // The shorter list sets the end: five widths for four headers set four columns.
    for (int col = 0; col < widths.size() && col < headers.size(); ++col)
        table->setColumnWidth(col, widths.at(col));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void NodeTablesDlg::startRefresh()
{
    onTimeOut();
    m_online->start();
}

// The items must be in place before setOnline and setBound run, since both fetch them by row and
// column and write to them. The binding column gets its item in the device table alone.
int NodeTablesDlg::appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, bool online)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto *select = new QTableWidgetItem;
    select->setCheckState(Qt::Unchecked);
    select->setData(kBindRole, bindFlag);
    select->setData(kIdRole, id);
    select->setData(kIpRole, ip);
    table->setItem(row, SelectColumn, select);
    table->setItem(row, IdColumn, new NumberTableWidgetItem(QString::number(id)));
    table->setItem(row, IpColumn, new IPTableWidgetItem(ip));
    table->setItem(row, OnlineColumn, new QTableWidgetItem);
    setOnline(table, row, online);
    if (table == m_devices) {
        table->setItem(row, m_bindColumn, new QTableWidgetItem);
        setBound(table, row, bindFlag != 0);
    }
    return row;
}

void NodeTablesDlg::setOnline(QTableWidget *table, int row, bool online) const
{
    table->item(row, SelectColumn)->setData(kOnlineRole, online ? 1 : 0);
    QTableWidgetItem *item = table->item(row, OnlineColumn);
    item->setText(online ? tr("在线") : tr("离线"));
    item->setForeground(QBrush(online ? kBlue : kRed));
}

// The colours run opposite to setOnline: the positive state, bound, is red here, and free is blue.
void NodeTablesDlg::setBound(QTableWidget *table, int row, bool bound) const
{
    table->item(row, SelectColumn)->setData(kBindRole, bound ? 1 : 0);
    QTableWidgetItem *item = table->item(row, m_bindColumn);
    item->setText(bound ? tr("已绑定") : tr("空闲"));
    item->setForeground(QBrush(bound ? kRed : kBlue));
}

// Runs through all rows without stopping at a match, so an address listed twice is marked in both.
void NodeTablesDlg::setBoundByIp(const QString &ip, bool bound)
{
    for (int row = 0; row < m_devices->rowCount(); ++row) {
        if (ipOf(m_devices, row) == ip)
            setBound(m_devices, row, bound);
    }
}

QString NodeTablesDlg::ipOf(QTableWidget *table, int row)
{
    return table->item(row, SelectColumn)->data(kIpRole).toString();
}

void NodeTablesDlg::onTableWidgetHeadClicked1(int col)
{
    headerClicked(DeviceTable, col);
}

void NodeTablesDlg::onTableWidgetHeadClicked2(int col)
{
    headerClicked(BoundTable, col);
}

void NodeTablesDlg::headerClicked(Table which, int col)
{
    QTableWidget *t = table(which);
    if (col == SelectColumn) {
        m_selectAll[which] = !m_selectAll[which];
        const Qt::CheckState state = m_selectAll[which] ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < t->rowCount(); ++row)
            t->item(row, SelectColumn)->setCheckState(state);
        return;
    }
    // One order is kept per table, not per column: a first click on column 1 sorts ascending, and
    // a click on column 2 after it sorts descending.
    t->sortItems(col, m_sortOrder[which]);
    m_sortOrder[which] = m_sortOrder[which] == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void NodeTablesDlg::onSignalGetNode(QString ip, QString mac, int devType, int devModel)
{
    Q_UNUSED(mac)
    Q_UNUSED(devType)
    Q_UNUSED(devModel)
    if (ip.isEmpty())
        return;
    // Noted even when no row shows the address, so a row added before the next refresh is found
    // answered there.
    m_online->noteAnswer(ip);
    for (QTableWidget *t : {m_devices, m_bound}) {
        for (int row = 0; row < t->rowCount(); ++row) {
            if (ipOf(t, row) == ip)
                setOnline(t, row, true);
        }
    }
}

// The rows are judged before sendProbes, which forgets the answers; the other way round every row
// would go offline at each refresh. A row that answered is left as it is, and one without an
// address goes offline.
void NodeTablesDlg::onTimeOut()
{
    for (QTableWidget *t : {m_devices, m_bound}) {
        for (int row = 0; row < t->rowCount(); ++row) {
            const QString ip = ipOf(t, row);
            if (ip.isEmpty() || !m_online->isAnswered(ip))
                setOnline(t, row, false);
        }
    }
    m_online->sendProbes();
}
