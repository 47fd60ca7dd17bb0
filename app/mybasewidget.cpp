/*
 * Constructs and destroys the widget base; searching is left to subclasses.
 */
#include "app/mybasewidget.h"

MyBaseWidget::MyBaseWidget(QWidget *parent) : QWidget(parent) {}

MyBaseWidget::~MyBaseWidget() = default;
