/*
 * Turns the button's own click into CloseAllWindow; the constructor makes the connection, the
 * destructor removes it, and no window is touched here.
 */
#include "panel/elements/cleanallmatrixbutton.h"

CleanAllMatrixButton::CleanAllMatrixButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &MyQButton::clicked, this, &CleanAllMatrixButton::onClicked);
}

CleanAllMatrixButton::~CleanAllMatrixButton()
{
    disconnect(this, &MyQButton::clicked, this, &CleanAllMatrixButton::onClicked);
}

void CleanAllMatrixButton::onClicked()
{
    emit CloseAllWindow();
}
