/*
 * Fills two device tables from the database and turns the ticks in them into bind and unbind calls
 * on the MatrixOutputBinder. A row keeps its device's values as item data on the select cell, and
 * both button handlers read them from there, not from the visible text. The binder is asked first
 * and a row changes only when it agrees, so one refused device does not stop the others. The
 * tables are loaded once, in the constructor; later passes edit their rows in place.
 */
#include "matrix/addmatrixnodedlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVector>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/outputtable.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "ui_addmatrixnodedlg.h"

namespace {
// Five widths, for the select to the resolution column; the sixth column of the left table, the
// bind state, has none here.
const QList<int> kColumnWidths{50, 60, 140, 108, 180};

// For example 1920, 1080 and 60 give "1920x1080@60".
QString resolutionText(int width, int height, int hz)
{
    return QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(hz);
}
} // namespace

AddMatrixNodeDlg::AddMatrixNodeDlg(int matrixId, int audioMode, QWidget *parent)
    : NodeTablesDlg(parent), ui(new Ui::AddMatrixNodeDlg), m_matrixId(matrixId), m_binder(matrixId, audioMode)
{
    ui->setupUi(this);
    setWindowTitle(tr("绑定节点"));
    setUpTable(ui->tableWidget, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("输出分辨率"), tr("绑定状态")},
               kColumnWidths);
    setUpTable(ui->tableWidget_2, {tr("全选"), tr("ID"), tr("IP地址"), tr("状态"), tr("输出分辨率")}, kColumnWidths);
    for (QTableWidget *table : {ui->tableWidget, ui->tableWidget_2})
        table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // BindColumn exists in the left table only; the right one ends at the resolution.
    attachTables(ui->tableWidget, ui->tableWidget_2, BindColumn);
    connect(ui->addBtn, &QPushButton::clicked, this, &AddMatrixNodeDlg::addBtnClicked);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &AddMatrixNodeDlg::deleteBtnClicked);
    // Rows go in before the refresh starts, so the addresses initTables hands to the online check
    // are registered by then.
    initTables();
    startRefresh();
}

AddMatrixNodeDlg::~AddMatrixNodeDlg()
{
    delete ui;
}

// The constructor gives the binder just the matrix ID and audio mode, so the protocol has to be
// set here before the first bind.
void AddMatrixNodeDlg::setProtocol(int protocol)
{
    m_binder.setProtocol(protocol);
}

void AddMatrixNodeDlg::setMatrixName(const QString &name)
{
    ui->matrixName->setText(tr("矩阵名称: ") + name);
}

QTableWidget *AddMatrixNodeDlg::outputTable() const
{
    return ui->tableWidget;
}

QTableWidget *AddMatrixNodeDlg::boundTable() const
{
    return ui->tableWidget_2;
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
        onlineCheck()->addProbe(ip);
        // The online mark starts from the state stored in the database.
        appendRow(ui->tableWidget, {bindFlag, o.id, ip, o.width, o.height, o.hz, o.state != 0});
    };
    for (const SQLiteDB::OutputInfo &o : qAsConst(free))
        addOutput(o, 0);
    for (const SQLiteDB::OutputInfo &o : qAsConst(used))
        addOutput(o, 1);
    // The bind flag is 0 here although these outputs are bound; addBtnClicked looks at it in the
    // left table only.
    for (const SQLiteDB::MatrixOutputInfo &m : qAsConst(members))
        appendRow(ui->tableWidget_2, {0, m.id, fieldText(m.ip), m.width, m.height, m.hz, m.state != 0});
}

void AddMatrixNodeDlg::appendRow(QTableWidget *table, const Row &r)
{
    // The base class creates the row and its select cell, so it must run before the size roles can
    // be attached to that cell.
    const int row = NodeTablesDlg::appendRow(table, r.bindFlag, r.id, r.ip, r.online);
    QTableWidgetItem *select = table->item(row, SelectColumn);
    select->setData(kWidthRole, r.width);
    select->setData(kHeightRole, r.height);
    select->setData(kHzRole, r.hz);
    table->setItem(row, ResolutionColumn, new QTableWidgetItem(resolutionText(r.width, r.height, r.hz)));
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
        // Counts refused rows too, so the hint to tick something appears only when nothing was
        // ticked.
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
    // All problems share one message. With three rows ticked, one already bound, one refused and
    // one accepted, it has two lines, and the change signal still goes out once.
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
        resetSelectAll(BoundTable);
        emit signalDataChange();
    }
}

void AddMatrixNodeDlg::deleteBtnClicked()
{
    QTableWidget *members = ui->tableWidget_2;
    int removed = 0;
    QStringList kept;
    // The index moves on only past rows that stay. If row 1 of three is removed, the old row 2
    // becomes row 1 and is looked at next.
    for (int row = 0; row < members->rowCount();) {
        const QTableWidgetItem *select = members->item(row, SelectColumn);
        if (select->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        // Copied out because removeRow deletes the item that select points to.
        const QString ip = select->data(kIpRole).toString();
        // One the tables keep stays bound, its device untold.
        if (!m_binder.unbind(ip)) {
            kept << ip;
            ++row;
            continue;
        }
        setBoundByIp(ip, false);
        members->removeRow(row);
        ++removed;
    }
    if (removed > 0)
        emit signalDataChange();
    if (!kept.isEmpty())
        GlobalData::getInstance()->showInformation(tr("提示"), tr("删除失败：%1").arg(kept.join(QStringLiteral(", "))),
                                                   Notifier::Ok);
}

void AddMatrixNodeDlg::onSearchFinish() {}
