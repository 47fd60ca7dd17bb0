/*
 * Turns a click into a signal carrying the direction held at that moment, 0 until one is set.
 */
#include "app/directionbutton.h"

DirectionButton::DirectionButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &DirectionButton::onClicked);
}

DirectionButton::~DirectionButton()
{
    disconnect(this, &QPushButton::clicked, this, &DirectionButton::onClicked);
}

void DirectionButton::onClicked()
{
    emit signalSetDirection(m_direction);
}
