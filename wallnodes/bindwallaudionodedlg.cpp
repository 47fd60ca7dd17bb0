/*
 * Keeps two tables in step with the audio node controller. Binding a ticked device marks its row
 * as bound and appends a row to the audio node table; unbinding removes that row and clears the
 * mark. The controller is asked first, and rows change only when it succeeds. The constructor
 * loads the controller, fills both tables while adding a probe for each address, and only then
 * starts the refresh.
 */
#include "wallnodes/bindwallaudionodedlg.h"

#include <QPushButton>
#include <QTableWidget>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "ui_bindwallaudionodedlg.h"

namespace {
// Four widths serve both tables; the device table's fifth column, the binding state, gets none
// from this list.
const QList<int> kColumnWidths{50, 60, 140, 108};
} // namespace

BindWallAudioNodeDlg::BindWallAudioNodeDlg(int wallId, QWidget *parent)
    : NodeTablesDlg(parent), ui(new Ui::BindWallAudioNodeDlg), m_audio(wallId)
{
    ui->setupUi(this);
    setWindowTitle(tr("绑定音频节点"));
    setUpTable(ui->tableWidget, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("绑定状态")}, kColumnWidths);
    setUpTable(ui->tableWidget_2, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态")}, kColumnWidths);
    attachTables(ui->tableWidget, ui->tableWidget_2, BindColumn);
    // Must precede fillTables, which reads the lists from the controller.
    m_audio.load();
    fillTables();
    connect(ui->pushButton, &QPushButton::clicked, this, &BindWallAudioNodeDlg::addBtnClicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &BindWallAudioNodeDlg::deleteBtnClicked);
    startRefresh();
}

BindWallAudioNodeDlg::~BindWallAudioNodeDlg()
{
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

void BindWallAudioNodeDlg::fillTables()
{
    // The stored state stands until the first refresh, which follows at once.
    for (const SQLiteDB::OutputInfo &device : m_audio.freeDevices()) {
        const QString ip = QString::fromUtf8(device.ip);
        onlineCheck()->addProbe(ip);
        // Flag 0 marks a free device and 1, in the next loop, one in use; addBtnClicked takes only
        // rows with 0. Any stored state other than 0 counts as online.
        appendRow(ui->tableWidget, 0, device.id, ip, device.state, device.state != 0);
    }
    for (const SQLiteDB::OutputInfo &device : m_audio.usedDevices()) {
        const QString ip = QString::fromUtf8(device.ip);
        onlineCheck()->addProbe(ip);
        appendRow(ui->tableWidget, 1, device.id, ip, device.state, device.state != 0);
    }
    for (const SQLiteDB::WallAudioNodeInfo &node : m_audio.audioNodes()) {
        const QString ip = QString::fromUtf8(node.ip);
        // A node no longer among the output devices is still asked.
        onlineCheck()->addProbe(ip);
        appendRow(ui->tableWidget_2, 0, node.output_id, ip, 0, false);
    }
}

void BindWallAudioNodeDlg::appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, int state,
                                     bool online)
{
    // The base version is named in full because this function hides it. It returns the index of
    // the new row, where the state is then added.
    const int row = NodeTablesDlg::appendRow(table, bindFlag, id, ip, online);
    table->item(row, SelectColumn)->setData(kStateRole, state);
}

void BindWallAudioNodeDlg::tellNotStored(const QString &what, const QStringList &ips)
{
    // An empty list means that nothing failed, so both callers can call this unconditionally.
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
        // A ticked device that is already bound is passed over and does not count as failed.
        if (select->checkState() != Qt::Checked || select->data(kBindRole).toInt() != 0)
            continue;
        const QString ip = ipOf(devices, row);
        if (!m_audio.bind(ip)) {
            // A failure does not end the run: the remaining ticked devices are still tried.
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
    // The signal goes out once per click, not per device: three bound devices give one signal, and
    // none bound gives none.
    if (bound > 0) {
        resetSelectAll(BoundTable);
        emit signalDataChange();
    }
}

void BindWallAudioNodeDlg::deleteBtnClicked()
{
    QTableWidget *nodes = ui->tableWidget_2;
    int removed = 0;
    QStringList failed;
    // The loop header has no increment, because after removeRow the next row already sits at this
    // index.
    for (int row = 0; row < nodes->rowCount();) {
        if (nodes->item(row, SelectColumn)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        // Copied out before removeRow deletes the row's items.
        const QString ip = ipOf(nodes, row);
        if (!m_audio.unbind(ip)) {
            failed << ip;
            ++row;
            continue;
        }
        // The device row is looked up by address, since row numbers in the two tables do not
        // correspond.
        setBoundByIp(ip, false);
        nodes->removeRow(row);
        ++removed;
    }
    tellNotStored(tr("以下音频节点未能删除，仍然绑定：%1"), failed);
    if (removed > 0)
        emit signalDataChange();
}
