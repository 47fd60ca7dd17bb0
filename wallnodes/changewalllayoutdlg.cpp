/*
 * Edits the cell sizes of a wall shown as a grid in ui->frame, which holds the cells. A click
 * brings a cell's row, column and sizes into the form, the set button hands them back to the grid
 * with the new width and height, and onSave has the grid store the result. The form keeps no copy
 * of the selected cell: its read-only fields are that memory between the click and the set button.
 */
#include "wallnodes/changewalllayoutdlg.h"

#include "wallnodes/pixelfield.h"
#include "wallnodes/virwall1.h"
#include "ui_changewalllayoutdlg.h"

ChangeWallLayoutDlg::ChangeWallLayoutDlg(QWidget *parent) : QDialog(parent), ui(new Ui::ChangeWallLayoutDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("调整位置"));
    connect(ui->frame, &VirWall1::signalCellClick, this, &ChangeWallLayoutDlg::onCellClick);
    connect(ui->pushButton, &QPushButton::clicked, this, &ChangeWallLayoutDlg::onSetButonClick);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &ChangeWallLayoutDlg::onSave);
    // These four fields return to setCellSize as the cell's row, column and output size, so typing
    // in them could name a cell other than the clicked one.
    for (QLineEdit *edit : {ui->lineEdit_3, ui->lineEdit_4, ui->lineEdit_5, ui->lineEdit_6})
        edit->setReadOnly(true);
    // Row, column and output size come from a clicked cell: before a click
    // there is none to set.
    ui->pushButton->setEnabled(false);
}

ChangeWallLayoutDlg::~ChangeWallLayoutDlg()
{
    delete ui;
}

VirWall1 *ChangeWallLayoutDlg::wallFrame() const
{
    return ui->frame;
}

void ChangeWallLayoutDlg::setWallId(int wallId)
{
    ui->frame->setWallId(wallId);
}

void ChangeWallLayoutDlg::initWall(int rows, int cols, int unitWidth, int unitHeight)
{
    ui->frame->initWall(rows, cols, unitWidth, unitHeight, true);
}

void ChangeWallLayoutDlg::onCellClick(int row, int col, int width, int height, int outputWidth, int outputHeight,
                                      QString ip)
{
    Q_UNUSED(ip)
    ui->lineEdit->setText(QString::number(width));
    ui->lineEdit_2->setText(QString::number(height));
    ui->lineEdit_3->setText(QString::number(row));
    ui->lineEdit_4->setText(QString::number(col));
    ui->lineEdit_5->setText(QString::number(outputWidth));
    ui->lineEdit_6->setText(QString::number(outputHeight));
    ui->pushButton->setEnabled(true);
}

void ChangeWallLayoutDlg::onSetButonClick()
{
    // Both sizes must be readable before the grid is called, so a bad height does not leave a new
    // width applied by itself.
    int width = 0;
    int height = 0;
    if (!readPixelField(ui->lineEdit, ui->label->text(), 1, &width)
        || !readPixelField(ui->lineEdit_2, ui->label_2->text(), 1, &height))
        return;
    // For a click on row 1, column 2 and a typed size of 1920 by 1080, the call gets 1, 2, 1920,
    // 1080 and the output size as the click reported it.
    ui->frame->setCellSize(filledField(ui->lineEdit_3), filledField(ui->lineEdit_4), width, height,
                           filledField(ui->lineEdit_5), filledField(ui->lineEdit_6));
}

void ChangeWallLayoutDlg::onSave()
{
    // Saving comes before the signal, so that a listener that reloads the wall does so after the
    // save has run.
    ui->frame->saveLayout();
    emit signalDataChange();
}
