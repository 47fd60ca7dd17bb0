/*
 * Shows a table row for each device and runs one UpdateClient per row, all sending the same image
 * file at once. Devices and clients share the row index: startUpdate() creates the clients in
 * device order, and onUpdateResult() finds the row by the sender's pointer. Reports arrive as a
 * code and a percentage, which resultText() turns into the text of the status column. The clients
 * of a run stay until the next start or until the dialog is destroyed.
 */
#include "deviceconfig/updatedlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "deviceconfig/firmwareupgradecodec.h"
#include "deviceconfig/updateclient.h"
#include "ui_updatedlg.h"

namespace {
namespace Fw = FirmwareUpgradeCodec;

// The values are the table's column numbers and also index kColumnWidths, so the order here and
// there must agree.
enum Column { NumberColumn, IpColumn, ModelColumn, ProgressColumn, StatusColumn };
const int kColumnWidths[] = {60, 200, 120, 360};
const int kRowHeight = 22;
} // namespace

UpdateDlg::UpdateDlg(const QList<DevNode> &devices, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::UpdateDlg)
    , m_devices(devices)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QTableWidget *t = ui->tableWidget;
    QHeaderView *header = t->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stops at ProgressColumn because the width array has no entry for the status column, which
    // takes the remaining space.
    for (int c = NumberColumn; c <= ProgressColumn; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        t->setColumnWidth(c, kColumnWidths[c]);
    }
    header->setSectionResizeMode(StatusColumn, QHeaderView::Stretch);
    t->verticalHeader()->setVisible(false);
    // A larger minimum section size from the style would otherwise keep the rows from shrinking to
    // kRowHeight.
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);

    t->setRowCount(m_devices.size());
    for (int row = 0; row < m_devices.size(); ++row) {
        const DevNode &dev = m_devices.at(row);
        t->setRowHeight(row, kRowHeight);
        t->setItem(row, NumberColumn, new QTableWidgetItem(QString::number(row + 1)));
        t->setItem(row, IpColumn, new QTableWidgetItem(dev.ip));
        t->setItem(row, ModelColumn, new QTableWidgetItem(UIData::getInstance()->getDevModelName(unsigned(dev.id))));
        auto *bar = new QProgressBar(t);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        t->setCellWidget(row, ProgressColumn, bar);
        t->setItem(row, StatusColumn, new QTableWidgetItem(QString()));
    }

    connect(ui->pushButton_2, &QPushButton::clicked, this, &UpdateDlg::onOpenFile);
    connect(ui->pushButton, &QPushButton::clicked, this, &UpdateDlg::startUpdate);
}

UpdateDlg::~UpdateDlg()
{
    disconnect(ui->pushButton_2, &QPushButton::clicked, this, &UpdateDlg::onOpenFile);
    disconnect(ui->pushButton, &QPushButton::clicked, this, &UpdateDlg::startUpdate);
    // The clients are created without a parent, so the dialog has to delete them itself; this
    // returns once their threads have ended.
    deleteClients();
}

QTableWidget *UpdateDlg::table() const
{
    return ui->tableWidget;
}

// Null when the row does not exist or holds no bar, which is why callers test the result.
QProgressBar *UpdateDlg::progressBar(int row) const
{
    return qobject_cast<QProgressBar *>(ui->tableWidget->cellWidget(row, ProgressColumn));
}

QString UpdateDlg::statusText(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, StatusColumn);
    return item ? item->text() : QString();
}

void UpdateDlg::deleteClients()
{
    // All stop first, so closing during several stalled uploads costs one
    // wait slice, not one per device.
    for (UpdateClient *client : qAsConst(m_clients)) {
        disconnect(client, &UpdateClient::updateResultSignal, this, &UpdateDlg::onUpdateResult);
        client->stop();
    }
    // Each destructor waits for its thread, but all of them were told to stop above, so the waits
    // overlap.
    qDeleteAll(m_clients);
    m_clients.clear();
}

void UpdateDlg::onOpenFile()
{
    m_imagePath = GlobalData::getInstance()->notifier()->getOpenFileName(this, tr("升级文件"), QString(),
                                                                         QStringLiteral("Image (*.bin)"));
    ui->lineEdit->setText(m_imagePath);
}

void UpdateDlg::startUpdate()
{
    GlobalData *g = GlobalData::getInstance();
    // The file is checked once for all devices, before the clients of the previous run are
    // touched.
    if (m_imagePath.isEmpty() || !UpdateClient::checkImageFile(m_imagePath)) {
        g->showInformation(tr("错误"), tr("升级文件格式错误!"), Notifier::Ok);
        return;
    }
    for (const UpdateClient *client : qAsConst(m_clients)) {
        // One upload still at work is enough to refuse, because going on would delete its client
        // in the middle of the transfer.
        if (client->isWorking()) {
            g->showInformation(tr("提示"), tr("升级过程中!"), Notifier::Ok);
            return;
        }
    }
    for (int row = 0; row < m_devices.size(); ++row) {
        if (QProgressBar *bar = progressBar(row))
            bar->setValue(0);
    }
    // Reports of the previous run still queued land on their rows before
    // their clients go (a new client may reuse an old one's address).
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    deleteClients();

    for (const DevNode &dev : qAsConst(m_devices)) {
        auto *client = new UpdateClient;
        connect(client, &UpdateClient::updateResultSignal, this, &UpdateDlg::onUpdateResult);
        client->setHost(dev.ip, Fw::kUpgradePort);
        client->setFilePath(m_imagePath);
        m_clients.append(client);
    }
    // The threads start only when the list is complete, so a report can be matched to its row
    // whichever device answers first.
    for (UpdateClient *client : qAsConst(m_clients))
        client->startWork();
}

// Takes codes from two sources: the plain numbers are results sent by the device, the named ones
// come from UpdateClient itself. Ok with 40 gives "40%", Ok with 100 the success text, and an
// unlisted code such as 31 ends up as 0x1f in the general failure text.
QString UpdateDlg::resultText(int errorCode, uint pos)
{
    switch (errorCode) {
    case Fw::Ok:
        return pos >= 100 ? tr("升级成功,机器已自动重启！") : QString::asprintf("%u%%", pos);
    case 1:
    case 2:
        return tr("升级包和板子不匹配");
    case 5:
        return tr("CRC校验错误");
    case 9:
        return tr("消息类型错误");
    case 10:
        return tr("写入错误");
    case 11:
        return tr("读取错误");
    case Fw::VersionQueryFailed:
    case Fw::UnknownVersion:
        return tr("版本读取错误");
    case Fw::ImageError:
        return tr("读取文件错误");
    case Fw::ConnectFailed:
        return tr("连接错误");
    case Fw::StartSendFailed:
        return tr("连接错误1");
    case Fw::StartReplyFailed:
        return tr("连接错误2");
    case Fw::ReplyTimeout:
        return tr("连接错误3");
    case Fw::ConnectionLost:
        return tr("连接中断");
    default:
        // Any other refusal of the device still ends the upload.
        return tr("升级失败(%1)").arg(QStringLiteral("0x") + QString::number(errorCode, 16));
    }
}

void UpdateDlg::onUpdateResult(void *updateClientPtr, int errorCode, uint pos)
{
    qDebug("pos:%u \n", pos);
    for (int row = 0; row < m_clients.size() && row < m_devices.size(); ++row) {
        // The pointer is only compared and never followed, so a report from a client no longer in
        // the list does not touch freed memory.
        if (m_clients.at(row) != updateClientPtr)
            continue;
        // An error replaces the percentage in the status column, while the bar takes the position
        // sent with it: a time-out at 40 leaves the bar at 40, a failed connect sets it to 0.
        if (QTableWidgetItem *item = ui->tableWidget->item(row, StatusColumn))
            item->setText(resultText(errorCode, pos));
        if (QProgressBar *bar = progressBar(row))
            bar->setValue(int(qMin<uint>(pos, 100)));
    }
}
