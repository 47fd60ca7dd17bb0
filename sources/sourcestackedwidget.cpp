/*
 * Adds only its own type to the common page stack.
 */
#include "sources/sourcestackedwidget.h"

SourceStackedWidget::SourceStackedWidget(QWidget *parent) : CommonStackedWidget(parent) {}

SourceStackedWidget::~SourceStackedWidget() = default;
