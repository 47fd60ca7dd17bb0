/*
 * Passes the button's own click on as signalOpenFullScreen, over a connection made in the
 * constructor and removed in the destructor.
 */
#include "panel/elements/allfullbutton.h"

AllFullButton::AllFullButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &MyQButton::clicked, this, &AllFullButton::onClicked);
}

AllFullButton::~AllFullButton()
{
    disconnect(this, &MyQButton::clicked, this, &AllFullButton::onClicked);
}

void AllFullButton::onClicked()
{
    emit signalOpenFullScreen();
}
