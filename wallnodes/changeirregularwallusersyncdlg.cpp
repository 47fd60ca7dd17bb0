/*
 * Connects the canvas of an irregular wall to the timing form of UserSyncDlg: a cell click arrives
 * in onCellClick, which passes the node's IP to selectNode of the base class. The constructor asks
 * the base for ClockOnSet::Keep.
 */
#include "wallnodes/changeirregularwallusersyncdlg.h"

#include "wallnodes/virwall2.h"
#include "ui_changeirregularwallusersyncdlg.h"

ChangeIrregularWallUserSyncDlg::ChangeIrregularWallUserSyncDlg(QWidget *parent)
    : UserSyncDlg(ClockOnSet::Keep, parent), ui(new Ui::ChangeIrregularWallUserSyncDlg)
{
    ui->setupUi(this);
    // setupUi comes first because it creates the widgets, among them the frame connected below.
    attachForm();
    connect(ui->frame, &VirWall2::signalCellClick, this, &ChangeIrregularWallUserSyncDlg::onCellClick);
}

ChangeIrregularWallUserSyncDlg::~ChangeIrregularWallUserSyncDlg()
{
    delete ui;
}

VirWall2 *ChangeIrregularWallUserSyncDlg::wallFrame() const
{
    return ui->frame;
}

void ChangeIrregularWallUserSyncDlg::setWallId(int wallId)
{
    ui->frame->setWallId(wallId);
    ui->frame->setSelectEnabled(true);
}

// The node is identified by its IP alone; the cell's geometry plays no part in the timing form.
void ChangeIrregularWallUserSyncDlg::onCellClick(int left, int top, int width, int height, int outputWidth,
                                                 int outputHeight, QString ip)
{
    Q_UNUSED(left)
    Q_UNUSED(top)
    Q_UNUSED(width)
    Q_UNUSED(height)
    Q_UNUSED(outputWidth)
    Q_UNUSED(outputHeight)
    selectNode(ip);
}
