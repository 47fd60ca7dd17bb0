/*
 * Hands the form's list, buttons and wall frame to the binding base class; loadWall gives the
 * frame its wall first and then has the base load the free outputs.
 */
#include "wallnodes/bindirregularnodedlg.h"

#include "wallnodes/virwall2.h"
#include "ui_bindirregularnodedlg.h"

BindIrregularNodeDlg::BindIrregularNodeDlg(QWidget *parent) : NodeBindingDlg(parent), ui(new Ui::BindIrregularNodeDlg)
{
    ui->setupUi(this);
    attachForm(ui->listWidget, ui->pushButton, ui->pushButton_2);
    attachWall(ui->frame);
}

BindIrregularNodeDlg::~BindIrregularNodeDlg()
{
    delete ui;
}

VirWall2 *BindIrregularNodeDlg::wallFrame() const
{
    return ui->frame;
}

void BindIrregularNodeDlg::loadWall(int wallId, int nodeType)
{
    ui->frame->setWallId(wallId);
    m_wallId = wallId;
    loadFreeOutputs(wallId, nodeType);
}
