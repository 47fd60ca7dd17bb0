/*
 * Hands mouse events unchanged to QListWidget but bypasses QListView's resize handling, so even a
 * list in Adjust mode does not reflow its items when its width changes.
 */
#include "scenes/myscenelistwidget.h"

MySceneListWidget::MySceneListWidget(QWidget *parent) : QListWidget(parent) {}

MySceneListWidget::~MySceneListWidget() = default;

void MySceneListWidget::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
}

void MySceneListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
}

void MySceneListWidget::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
}

void MySceneListWidget::resizeEvent(QResizeEvent *event)
{
    // Deliberately the plain widget handling, not the list view's re-layout.
    QWidget::resizeEvent(event);
}
