/*
 * Stores a division on each of four buttons and reads it back from the clicked one, so one slot
 * serves them all and a later setScreenGridButton takes effect without a new connection.
 */
#include "walleditor/gridtabwidget.h"

#include <QPushButton>

#include "ui_gridtabwidget.h"
#include "walleditor/gridbuttonuserdata.h"

GridTabWidget::GridTabWidget(QWidget *parent) : QWidget(parent), ui(new Ui::GridTabWidget)
{
    ui->setupUi(this);
    for (int i = 0; i < 4; ++i) {
        // arg fills both places of %1, so i = 1 gives the text "2x2" for 2 rows and 2 columns.
        setScreenGridButton(i, i + 1, i + 1, QStringLiteral("%1x%1").arg(i + 1));
        connect(screenGridButton(i), &QPushButton::clicked, this, &GridTabWidget::onSetScreenGridBtnClicked);
    }
}

GridTabWidget::~GridTabWidget()
{
    delete ui;
}

QPushButton *GridTabWidget::screenGridButton(int index) const
{
    switch (index) {
    case 0: return ui->screenGridButton1;
    case 1: return ui->screenGridButton2;
    case 2: return ui->screenGridButton3;
    case 3: return ui->screenGridButton4;
    default: return nullptr;
    }
}

void GridTabWidget::setScreenGridButton(int index, int row, int col, const QString &name)
{
    QPushButton *button = screenGridButton(index);
    if (!button)
        return;
    GridButtonUserData data;
    data.row = row;
    data.col = col;
    data.name = name;
    GridButtonUserData::attach(button, data);
    button->setText(name);
}

void GridTabWidget::onSetScreenGridBtnClicked()
{
    GridButtonUserData data;
    // sender() is null when the slot is called directly and not by a signal; nothing is sent then.
    if (!qobject_cast<QPushButton *>(sender()) || !GridButtonUserData::of(sender(), &data))
        return;
    emit signalSetScreenGrid(data.row, data.col);
}
