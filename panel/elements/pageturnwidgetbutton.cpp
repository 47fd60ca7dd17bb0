/*
 * Turns a plain click into signalPageTurn carrying m_index, which is read at click time, so it may
 * be set after construction.
 */
#include "panel/elements/pageturnwidgetbutton.h"

PageTurnWidgetButton::PageTurnWidgetButton(QWidget *parent) : MyQButton(parent)
{
    connect(this, &MyQButton::clicked, this, &PageTurnWidgetButton::onClicked);
}

PageTurnWidgetButton::~PageTurnWidgetButton()
{
    disconnect(this, &MyQButton::clicked, this, &PageTurnWidgetButton::onClicked);
}

void PageTurnWidgetButton::onClicked()
{
    emit signalPageTurn(m_index);
}
