/*
 * Edits the rectangles of one wall through the canvas ui->frame, which holds the cells and does
 * the changing, storing and sending. This class reads the typed numbers, hands them to the canvas
 * and turns its result into a message. A cell click comes back from the canvas as onCellClick,
 * which fills the form and switches it to changing that cell. The checked radio button is the only
 * record of the mode, and setWallId has to run first so that the canvas has a wall to work on.
 */
#include "wallnodes/changeirregularwalllayoutdlg.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/pixelfield.h"
#include "wallnodes/virwall2.h"
#include "ui_changeirregularwalllayoutdlg.h"

ChangeIrregularWallLayoutDlg::ChangeIrregularWallLayoutDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::ChangeIrregularWallLayoutDlg), m_modes(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("设置位置"));
    m_modes->setExclusive(true);
    // The group ids are the mode constants themselves, so mode() can return checkedId() without
    // translating it.
    m_modes->addButton(ui->radioButton, kAddMode);
    m_modes->addButton(ui->radioButton_2, kModifyMode);
    ui->radioButton->setChecked(true);
    // The slot is connected below, after the button was checked, so the initial state of the
    // output fields has to be set by this direct call.
    onModeToggled();
    // One button is enough to watch: the group is exclusive, so choosing either mode toggles this
    // one.
    connect(ui->radioButton, &QRadioButton::toggled, this, &ChangeIrregularWallLayoutDlg::onModeToggled);
    connect(ui->frame, &VirWall2::signalCellClick, this, &ChangeIrregularWallLayoutDlg::onCellClick);
    connect(ui->pushButton, &QPushButton::clicked, this, &ChangeIrregularWallLayoutDlg::onSetButonClick);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &ChangeIrregularWallLayoutDlg::onDelete);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &ChangeIrregularWallLayoutDlg::onSave);
}

ChangeIrregularWallLayoutDlg::~ChangeIrregularWallLayoutDlg()
{
    delete ui;
}

VirWall2 *ChangeIrregularWallLayoutDlg::wallFrame() const
{
    return ui->frame;
}

int ChangeIrregularWallLayoutDlg::mode() const
{
    return m_modes->checkedId();
}

void ChangeIrregularWallLayoutDlg::onModeToggled()
{
    const bool adding = ui->radioButton->isChecked();
    ui->lineEdit_5->setEnabled(adding);
    ui->lineEdit_6->setEnabled(adding);
}

void ChangeIrregularWallLayoutDlg::setWallId(int wallId)
{
    ui->frame->setWallId(wallId);
    ui->frame->setSelectEnabled(true);
}

// Choosing the modify button makes the next press of the set button change the clicked cell
// instead of adding one. That disables the output size fields, but they are still filled, so a
// later add starts from this cell's output size.
void ChangeIrregularWallLayoutDlg::onCellClick(int left, int top, int width, int height, int outputWidth,
                                               int outputHeight, QString ip)
{
    Q_UNUSED(ip)
    ui->radioButton_2->setChecked(true);
    ui->lineEdit->setText(QString::number(width));
    ui->lineEdit_2->setText(QString::number(height));
    ui->lineEdit_3->setText(QString::number(top));
    ui->lineEdit_4->setText(QString::number(left));
    ui->lineEdit_5->setText(QString::number(outputWidth));
    ui->lineEdit_6->setText(QString::number(outputHeight));
}

void ChangeIrregularWallLayoutDlg::onSetButonClick()
{
    // The reads are chained with ||, so the first field that fails ends the action before the
    // canvas is touched. Positions are read with 0 as the limit and sizes with 1: a rectangle may
    // start at 0,0 but needs a width and height.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    if (!readPixelField(ui->lineEdit_4, ui->label_4->text(), 0, &left)
        || !readPixelField(ui->lineEdit_3, ui->label_3->text(), 0, &top)
        || !readPixelField(ui->lineEdit, ui->label->text(), 1, &width)
        || !readPixelField(ui->lineEdit_2, ui->label_2->text(), 1, &height))
        return;
    const bool adding = ui->radioButton->isChecked();
    // In modify mode these values are passed on as they stand in the disabled fields; in add mode
    // the checked reads below replace them.
    int outputWidth = filledField(ui->lineEdit_5);
    int outputHeight = filledField(ui->lineEdit_6);
    // A new node's output needs a size: under non-standard timing the node
    // is told it.
    if (adding
        && (!readPixelField(ui->lineEdit_5, ui->checkBox->text(), 1, &outputWidth)
            || !readPixelField(ui->lineEdit_6, ui->checkBox_2->text(), 1, &outputHeight)))
        return;
    // The first argument is true for changing the selected cell and false for adding one. A result
    // other than Refused or NotStored ends without a message.
    const VirWall2::CellEdit result =
        ui->frame->setCellRect(!adding, left, top, width, height, outputWidth, outputHeight);
    if (result == VirWall2::CellEdit::Refused)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("该位置超出屏组范围或与其他节点重叠!"),
                                                   Notifier::Ok);
    else if (result == VirWall2::CellEdit::NotStored)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("设置失败"), Notifier::Ok);
}

void ChangeIrregularWallLayoutDlg::onDelete()
{
    if (!ui->frame->deleteSelectedCell()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("删除失败"), Notifier::Ok);
        return;
    }
    // Reached only after a successful delete, so listeners are not told of a change that did not
    // happen.
    emit signalDataChange();
}

void ChangeIrregularWallLayoutDlg::onSave()
{
    ui->frame->applyLayout();
}
