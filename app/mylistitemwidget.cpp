/*
 * Turns each mouse press on the item into signalItemPressed and consumes it.
 */
#include "app/mylistitemwidget.h"

#include <QMouseEvent>

MyListItemWidget::MyListItemWidget(QWidget *parent) : QWidget(parent) {}

MyListItemWidget::~MyListItemWidget() = default;

void MyListItemWidget::mousePressEvent(QMouseEvent *event)
{
    emit signalItemPressed();
    event->accept();
}
