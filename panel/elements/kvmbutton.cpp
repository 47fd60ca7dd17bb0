/*
 * Ties the button's own click to a handler that only writes a debug line.
 */
#include "panel/elements/kvmbutton.h"

#include <QDebug>

KvmButton::KvmButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &KvmButton::clicked, this, &KvmButton::onClicked);
}

void KvmButton::onClicked()
{
    qDebug("KvmButton::onClicked()");
}
