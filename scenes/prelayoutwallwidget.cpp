/*
 * Forwards construction and resize events to QWidget, adding no state or handling.
 */
#include "scenes/prelayoutwallwidget.h"

PreLayoutWallWidget::PreLayoutWallWidget(QWidget *parent) : QWidget(parent) {}

PreLayoutWallWidget::~PreLayoutWallWidget() = default;

void PreLayoutWallWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
