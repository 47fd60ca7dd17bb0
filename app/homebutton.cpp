/*
 * Forwards the button's own clicks as signalBackHome, leaving the navigation to whoever connects
 * to that signal.
 */
#include "app/homebutton.h"

HomeButton::HomeButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &HomeButton::onClicked);
}

HomeButton::~HomeButton()
{
    disconnect(this, &QPushButton::clicked, this, &HomeButton::onClicked);
}

void HomeButton::onClicked()
{
    emit signalBackHome();
}
