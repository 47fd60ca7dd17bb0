/*
 * Connects the cell grid of a regular wall to the timing form of UserSyncDlg: a cell click arrives
 * in onCellClick, which passes the node's IP to selectNode of the base class. The constructor asks
 * the base for ClockOnSet::Recompute.
 */
#include "wallnodes/changewallusersyncdlg.h"

#include "wallnodes/virwall1.h"
#include "ui_changewallusersyncdlg.h"

ChangeWallUserSyncDlg::ChangeWallUserSyncDlg(QWidget *parent)
    : UserSyncDlg(ClockOnSet::Recompute, parent), ui(new Ui::ChangeWallUserSyncDlg)
{
    // setupUi has to run before the connect below, since it creates the frame.
    ui->setupUi(this);
    attachForm();
    connect(ui->frame, &VirWall1::signalCellClick, this, &ChangeWallUserSyncDlg::onCellClick);
}

ChangeWallUserSyncDlg::~ChangeWallUserSyncDlg()
{
    delete ui;
}

VirWall1 *ChangeWallUserSyncDlg::wallFrame() const
{
    return ui->frame;
}

void ChangeWallUserSyncDlg::setWallId(int wallId)
{
    ui->frame->setWallId(wallId);
}

void ChangeWallUserSyncDlg::initWall(int rows, int cols, int unitWidth, int unitHeight)
{
    ui->frame->initWall(rows, cols, unitWidth, unitHeight, true);
}

// The signature follows the grid's click signal, but the IP alone decides which node the form
// works on.
void ChangeWallUserSyncDlg::onCellClick(int row, int col, int width, int height, int outputWidth,
                                        int outputHeight, QString ip)
{
    Q_UNUSED(row)
    Q_UNUSED(col)
    Q_UNUSED(width)
    Q_UNUSED(height)
    Q_UNUSED(outputWidth)
    Q_UNUSED(outputHeight)
    selectNode(ip);
}
