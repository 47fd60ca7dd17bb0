/*
 * Connects the button's own click to a slot that writes a debug line and nothing more.
 */
#include "scenes/scenesavebutton.h"

#include <QDebug>

SceneSaveButton::SceneSaveButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &QPushButton::clicked, this, &SceneSaveButton::onClicked);
}

SceneSaveButton::~SceneSaveButton() = default;

void SceneSaveButton::onClicked()
{
    qDebug() << "SceneSaveButton::onClicked()";
}
