/*
 * Announces its own click as CloseAllWindow, over a connection that lasts from constructor to
 * destructor.
 */
#include "panel/elements/cleanbutton.h"

CleanButton::CleanButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &MyQButton::clicked, this, &CleanButton::onClicked);
}

CleanButton::~CleanButton()
{
    disconnect(this, &MyQButton::clicked, this, &CleanButton::onClicked);
}

void CleanButton::onClicked()
{
    emit CloseAllWindow();
}
