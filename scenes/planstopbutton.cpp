/*
 * Logs each click as a debug line, by a connection to itself that lasts from constructor to
 * destructor.
 */
#include "scenes/planstopbutton.h"

#include <QDebug>

PlanStopButton::PlanStopButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PlanStopButton::onClicked);
}

PlanStopButton::~PlanStopButton()
{
    disconnect(this, &QPushButton::clicked, this, &PlanStopButton::onClicked);
}

void PlanStopButton::onClicked()
{
    qDebug() << "PlanStopButton::onClicked()";
}
