/*
 * Connects the binding base class to a splicing grid: the base gets the form's list and two
 * buttons, and the three overrides pass binding and unbinding on to the grid frame. setSourceId
 * gives the frame its source, lists the encoders still free and then starts the refresh. A click
 * on a cell fills the four fields, and the set button reads them back and hands them to the frame.
 */
#include "wallnodes/bindgraphicssplicingdlg.h"

#include <QSet>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/sourcesplicingtable.h"
#include "db/sourcetable.h"
#include "wallnodes/pixelfield.h"
#include "wallnodes/splicingnode.h"
#include "ui_bindgraphicssplicingdlg.h"

BindGraphicsSplicingDlg::BindGraphicsSplicingDlg(QWidget *parent)
    : NodeBindingDlg(parent), ui(new Ui::BindGraphicsSplicingDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("显卡拼接"));
    attachForm(ui->listWidget, ui->pushButton, ui->pushButton_2);
    // The slot is inherited from NodeBindingDlg, so an unbinding that begins in the grid is
    // reported to the base.
    connect(ui->frame, &SplicingNode::unBindNode2, this, &BindGraphicsSplicingDlg::onUnBindNode2);
    connect(ui->frame, &SplicingNode::signalCellClick, this, &BindGraphicsSplicingDlg::onCellClick);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &BindGraphicsSplicingDlg::onSetButonClick);
}

BindGraphicsSplicingDlg::~BindGraphicsSplicingDlg()
{
    delete ui;
}

SplicingNode *BindGraphicsSplicingDlg::gridFrame() const
{
    return ui->frame;
}

void BindGraphicsSplicingDlg::setSourceId(const QString &id)
{
    m_sourceId = id;
    ui->frame->setSourceId(id);
    QList<SourceInfo> encoders;
    SQLiteDB::SourceTable().getAllEncoder(encoders);
    QList<SourceInfo> used;
    SQLiteDB::SourceSplicingTable().getSubSourceList(used);
    // Encoders are matched by address, not by id. With encoders A, B and C and B among the used
    // sub-sources, A and C are listed.
    QSet<QString> usedIps;
    for (const SourceInfo &source : qAsConst(used))
        usedIps.insert(QString::fromUtf8(source.ip));
    m_freeEncoders.clear();
    for (const SourceInfo &encoder : qAsConst(encoders)) {
        if (!usedIps.contains(QString::fromUtf8(encoder.ip)))
            m_freeEncoders.append(encoder);
    }
    for (const SourceInfo &encoder : qAsConst(m_freeEncoders)) {
        const QString ip = QString::fromUtf8(encoder.ip);
        // Both arguments are the address: the encoder's own name does not appear here.
        addNodeItem(ip, ip);
    }
    startRefresh();
}

bool BindGraphicsSplicingDlg::bindOnCells(const QString &ip, const QString &name)
{
    return ui->frame->bindNode(ip, name);
}

bool BindGraphicsSplicingDlg::unbindOnCells(const QString &ip)
{
    return ui->frame->unbindNode(ip);
}

bool BindGraphicsSplicingDlg::unbindAllOnCells(QList<QStringList> *removed)
{
    return ui->frame->unbindAllNodes(removed);
}

void BindGraphicsSplicingDlg::onCellClick(int rowIndex, int colIndex, int width, int height, QString ip)
{
    Q_UNUSED(ip)
    ui->lineEdit->setText(QString::number(width));
    ui->lineEdit_2->setText(QString::number(height));
    ui->lineEdit_3->setText(QString::number(rowIndex));
    ui->lineEdit_4->setText(QString::number(colIndex));
}

void BindGraphicsSplicingDlg::onSetButonClick()
{
    // A click fills the row and column of the cell; they may also be typed,
    // and name the column and the row that take the size.
    int width = 0;
    int height = 0;
    int row = 0;
    int col = 0;
    // The chain stops at the first field that cannot be read, so the later ones are not tried and
    // no size is set. The row is checked against rows() and the column against cols().
    if (!readPixelField(ui->lineEdit, ui->label->text(), 1, &width)
        || !readPixelField(ui->lineEdit_2, ui->label_2->text(), 1, &height)
        || !readIndexField(ui->lineEdit_3, ui->label_3->text(), ui->frame->rows(), &row)
        || !readIndexField(ui->lineEdit_4, ui->label_4->text(), ui->frame->cols(), &col))
        return;
    ui->frame->setCellSize(row, col, width, height, true);
}
