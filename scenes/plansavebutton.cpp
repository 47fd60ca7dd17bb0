/*
 * Writes a debug line on each click, through a connection made in the constructor and undone in
 * the destructor.
 */
#include "scenes/plansavebutton.h"

#include <QDebug>

PlanSaveButton::PlanSaveButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PlanSaveButton::onClicked);
}

PlanSaveButton::~PlanSaveButton()
{
    disconnect(this, &QPushButton::clicked, this, &PlanSaveButton::onClicked);
}

void PlanSaveButton::onClicked()
{
    qDebug() << "PlanSaveButton::onClicked()";
}
