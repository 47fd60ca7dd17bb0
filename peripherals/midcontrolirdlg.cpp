#include "peripherals/midcontrolirdlg.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include "ui_midcontrolirdlg.h"

namespace {
constexpr int kCheckColumnWidth = 50;
} // namespace

MidControlIRDlg::MidControlIRDlg(QWidget *parent) : QDialog(parent), ui(new Ui::MidControlIRDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("IR设置"));
    ui->tableWidget_2->verticalHeader()->hide();
    ui->tableWidget_2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableWidget_2->setColumnWidth(0, kCheckColumnWidth);
    ui->tableWidget_2->horizontalHeader()->setStretchLastSection(true);
    ui->tableWidget_2->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->tableWidget_2->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

MidControlIRDlg::~MidControlIRDlg()
{
    delete ui;
}

void MidControlIRDlg::setIpList(const QVector<QString> &ips)
{
    m_ipList = ips;
    ui->tableWidget_2->setRowCount(0);
    for (const QString &ip : ips) {
        const int row = ui->tableWidget_2->rowCount();
        ui->tableWidget_2->insertRow(row);
        auto *check = new QTableWidgetItem();
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Checked);
        check->setData(Qt::UserRole, ip);
        ui->tableWidget_2->setItem(row, 0, check);
        ui->tableWidget_2->setItem(row, 1, new QTableWidgetItem(ip));
    }
}

void MidControlIRDlg::setIrPortList(const QVector<int> &ids)
{
    m_irPorts = ids;
}

QVector<QString> MidControlIRDlg::checkedIps() const
{
    QVector<QString> out;
    for (int row = 0; row < ui->tableWidget_2->rowCount(); ++row) {
        const QTableWidgetItem *check = ui->tableWidget_2->item(row, 0);
        if (check && check->checkState() == Qt::Checked)
            out.append(check->data(Qt::UserRole).toString());
    }
    return out;
}
