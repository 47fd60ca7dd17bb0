/*
 * Turns a plain click into a signal with the stored row and column count, both zero until
 * setRowCol is called, and hides the button for wall types other than 0.
 */
#include "walleditor/shownumbutton.h"

ShowNumButton::ShowNumButton(QWidget *parent)
    : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ShowNumButton::onClicked);
}

ShowNumButton::~ShowNumButton()
{
    disconnect(this, &QPushButton::clicked, this, &ShowNumButton::onClicked);
}

void ShowNumButton::setRowCol(int row, int col)
{
    m_row = row;
    m_col = col;
}

void ShowNumButton::onClicked()
{
    emit signalSetMartix(m_row, m_col);
}

void ShowNumButton::onWallChange(int wallType, int)
{
    setVisible(wallType == 0);
}
