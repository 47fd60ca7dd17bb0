/*
 * Shows an encoder's RTMP configurations in a table and edits them through the fields beside it.
 * Setting the address makes the controller query the encoder, and each list it signals rebuilds
 * the table from scratch. Clicking a row copies its entry into the fields; applying or deleting
 * then works from the fields, not from the selected row. Neither changes the table directly: the
 * controller reads the list again and its reply brings the new rows.
 */
#include "deviceconfig/encoderrtmpdlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/replywaitlabel.h"
#include "deviceconfig/encoderrtmpcontroller.h"

#include "ui_encoderrtmpdlg.h"

namespace {
// The order must match the columns laid out in the .ui file, since widths and cells are addressed
// by these values.
enum Column { ColumnId, ColumnStatus, ColumnSource, ColumnServers };
const int kIdWidth = 50;
const int kStatusWidth = 50;
const int kSourceWidth = 188;
} // namespace

EncoderRtmpDlg::EncoderRtmpDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::EncoderRtmpDlg), m_controller(new EncoderRtmpController(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("RTMP设置"));
    ui->pushButton_3->hide();

    QTableWidget *table = ui->tableWidget;
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The server column is last and takes the width left over, which is why it has no width
    // constant.
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // Rows grow with their content, as the server cell may stack several labels.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setColumnWidth(ColumnId, kIdWidth);
    table->setColumnWidth(ColumnStatus, kStatusWidth);
    table->setColumnWidth(ColumnSource, kSourceWidth);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(table, &QTableWidget::cellClicked, this, &EncoderRtmpDlg::onCellClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &EncoderRtmpDlg::onApply);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &EncoderRtmpDlg::onClose);
    // Connected before any address is set, so the first list already reaches the table.
    connect(m_controller, &EncoderRtmpController::signalEntriesChanged, this, &EncoderRtmpDlg::slotEntriesChanged);
    // An empty table may be the encoder's answer or no answer at all: the
    // line above says which.
    auto *status = new ReplyWaitLabel(this);
    status->setObjectName(QStringLiteral("replyStatus"));
    status->watch(m_controller->replyWait());
    ui->verticalLayout->insertWidget(0, status);
}

// The address goes in after the delegated constructor has made the controller and its connections.
EncoderRtmpDlg::EncoderRtmpDlg(const QString &ip, QWidget *parent) : EncoderRtmpDlg(parent)
{
    setIp(ip);
}

// The form is a plain pointer and has to be deleted here; the controller is a child of the dialog
// and goes with it.
EncoderRtmpDlg::~EncoderRtmpDlg()
{
    delete ui;
}

void EncoderRtmpDlg::setIp(const QString &ip)
{
    m_controller->setIp(ip);
}

void EncoderRtmpDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void EncoderRtmpDlg::slotEntriesChanged(const QVector<RtmpConfigInfo> &entries)
{
    refreshTable(entries);
}

void EncoderRtmpDlg::refreshTable(const QVector<RtmpConfigInfo> &entries)
{
    // Removing the rows also deletes their items and the server cell widgets.
    ui->tableWidget->setRowCount(0);
    for (const RtmpConfigInfo &entry : entries)
        addRow(entry);
}

void EncoderRtmpDlg::addRow(const RtmpConfigInfo &entry)
{
    QTableWidget *table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);

    auto *idItem = new NumberTableWidgetItem(QString::number(entry.id));
    // The id item carries the whole entry, so onCellClicked() can fill the fields from the row
    // itself, without an index into the controller's list.
    idItem->setData(Qt::UserRole, QVariant::fromValue(entry));
    table->setItem(row, ColumnId, idItem);
    table->setItem(row, ColumnStatus, new QTableWidgetItem(entry.status != 0 ? tr("启用") : tr("禁用")));
    table->setItem(row, ColumnSource, new QTableWidgetItem(entry.sourceurl));

    // A cell item holds a single text, so the addresses go into a small widget with one label
    // each. Blank addresses are skipped: with the first and third set, two labels appear.
    auto *servers = new QWidget(table);
    auto *layout = new QVBoxLayout(servers);
    layout->setSpacing(6);
    layout->setContentsMargins(5, 3, 5, 3);
    for (const QString &url : entry.serverurl) {
        if (!url.isEmpty())
            layout->addWidget(new QLabel(url, servers));
    }
    // The table takes ownership of the widget.
    table->setCellWidget(row, ColumnServers, servers);
}

void EncoderRtmpDlg::onCellClicked(int row, int col)
{
    Q_UNUSED(col)
    const QTableWidgetItem *item = ui->tableWidget->item(row, ColumnId);
    // The clicked column does not matter, as the entry is read from the id column; a row without
    // that item is ignored.
    if (!item)
        return;
    const RtmpConfigInfo entry = item->data(Qt::UserRole).value<RtmpConfigInfo>();
    ui->spinBox->setValue(entry.id);
    ui->lineEdit->setText(entry.sourceurl);
    ui->lineEdit_2->setText(entry.serverurl[0]);
    ui->lineEdit_3->setText(entry.serverurl[1]);
    ui->lineEdit_4->setText(entry.serverurl[2]);
    // The selector offers 0 and 1 only; the table shows any other value as
    // enabled, and an apply must not send a status that the box cannot show.
    ui->comboBox_2->setCurrentIndex(entry.status != 0 ? 1 : 0);
}

void EncoderRtmpDlg::onApply()
{
    // Blank fields are passed on too, so each address keeps its position: with just the second
    // field filled, the list is blank, address, blank.
    const QStringList servers {ui->lineEdit_2->text(), ui->lineEdit_3->text(), ui->lineEdit_4->text()};
    // The selector's index doubles as the status, 0 for disabled and 1 for enabled.
    const auto result = m_controller->write(ui->spinBox->value(), ui->comboBox_2->currentIndex(),
                                            ui->lineEdit->text(), servers);
    if (result == EncoderRtmpController::Result::IdOverLimit)
        tell(tr("超出编号限制"));
}

// Deletes the configuration whose id is in the spin box; the dialog stays open. Id 0 is refused,
// and the message advises disabling it instead.
void EncoderRtmpDlg::onClose()
{
    if (m_controller->remove(ui->spinBox->value()) == EncoderRtmpController::Result::DefaultUndeletable)
        tell(tr("默认rtmp设置无法删除,请设置为禁用"));
}
