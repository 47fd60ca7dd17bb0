#include "wallnodes/bindnodedlg.h"

#include "wallnodes/virwall1.h"
#include "ui_bindnodedlg.h"

BindNodeDlg::BindNodeDlg(QWidget *parent) : NodeBindingDlg(parent), ui(new Ui::BindNodeDlg)
{
    ui->setupUi(this);
    attachForm(ui->listWidget, ui->pushButton, ui->pushButton_2);
    attachWall(ui->frame);
}

BindNodeDlg::~BindNodeDlg()
{
    delete ui;
}

VirWall1 *BindNodeDlg::wallFrame() const
{
    return ui->frame;
}

void BindNodeDlg::loadWall(int wallId, int nodeType)
{
    ui->frame->setWallId(wallId);
    m_wallId = wallId;
    loadFreeOutputs(wallId, nodeType);
}

void BindNodeDlg::initGrid(int rows, int cols, int unitW, int unitH)
{
    ui->frame->initWall(rows, cols, unitW, unitH, false);
}
