#include "wallnodes/bindnodedlg.h"

#include <QScreen>
#include <QScrollArea>

#include "wallnodes/virwall1.h"
#include "ui_bindnodedlg.h"

BindNodeDlg::BindNodeDlg(QWidget *parent) : NodeBindingDlg(parent), ui(new Ui::BindNodeDlg)
{
    ui->setupUi(this);
    // Cells keep a readable minimum size, so a wall of many rows or columns
    // is far larger than any screen: the grid scrolls inside the dialog.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("wallScrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    delete ui->horizontalLayout->replaceWidget(ui->frame, m_scroll);
    m_scroll->setWidget(ui->frame);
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
    const QScreen *where = screen();
    if (where)
        resize(size().boundedTo(where->availableGeometry().size()));
}

QScrollArea *BindNodeDlg::wallScrollArea() const
{
    return m_scroll;
}
