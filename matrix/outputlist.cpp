/*
 * Shows the stored output devices in a table with a check box per row. load fills it from the
 * database, a click on a header ticks or sorts, and onDelete removes the ticked devices through
 * OutputDeviceStore, using the IP text of the row as the key.
 */
#include "matrix/outputlist.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

#include "app/iptablewidgetitem.h"
#include "app/numbertablewidgetitem.h"
#include "app/utf8text.h"
#include "db/outputtable.h"
#include "matrix/outputdevicestore.h"

OutputList::OutputList(QWidget *parent) : QDialog(parent), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("OutputList"));
    m_table->setColumnCount(3);
    // Labels are applied to existing columns only, so the column count is set first.
    m_table->setHorizontalHeaderLabels({tr("全选"), tr("ID"), tr("IP")});
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(SelectColumn, 50);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &OutputList::onTableWidgetHeadClicked);
    load();
}

OutputList::~OutputList() = default;

void OutputList::load()
{
    m_table->clearContents();
    // clearContents removes the items but leaves the rows standing.
    m_table->setRowCount(0);
    QVector<SQLiteDB::OutputInfo> outputs;
    SQLiteDB::OutputTable().getTableList(outputs);
    for (const SQLiteDB::OutputInfo &o : qAsConst(outputs)) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto *select = new QTableWidgetItem;
        // An item shows a check box only once it has a check state.
        select->setCheckState(Qt::Unchecked);
        m_table->setItem(row, SelectColumn, select);
        auto *id = new NumberTableWidgetItem(QString::number(o.id));
        id->setData(Qt::UserRole, o.id);
        m_table->setItem(row, IdColumn, id);
        m_table->setItem(row, IpColumn, new IPTableWidgetItem(fieldText(o.ip)));
    }
}

void OutputList::onTableWidgetHeadClicked(int col)
{
    if (col == SelectColumn) {
        m_selectAll = !m_selectAll;
        for (int row = 0; row < m_table->rowCount(); ++row)
            m_table->item(row, SelectColumn)->setCheckState(m_selectAll ? Qt::Checked : Qt::Unchecked);
        return;
    }
    m_table->sortItems(col, m_sortOrder);
    // Turned after sorting, so the first click sorts ascending. The order is shared by the
    // columns: ID first and then IP sorts the IPs descending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void OutputList::onDelete()
{
    // The index advances only past rows that stay. After row 1 is removed, the former row 2 is row
    // 1 and has to be looked at next.
    for (int row = 0; row < m_table->rowCount();) {
        if (m_table->item(row, SelectColumn)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        // The same rows as the page clears: an audio-node binding left behind
        // would name a device that no longer exists.
        OutputDeviceStore::forget(m_table->item(row, IpColumn)->text());
        m_table->removeRow(row);
    }
}
