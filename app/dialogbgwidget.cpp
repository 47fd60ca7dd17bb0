/*
 * Sets up the designer form and deletes it with the widget; painting stays QWidget's own.
 */
#include "app/dialogbgwidget.h"

#include "ui_dialogbgwidget.h"

DialogBGWidget::DialogBGWidget(QWidget *parent) : QWidget(parent), ui(new Ui::DialogBGWidget)
{
    ui->setupUi(this);
}

DialogBGWidget::~DialogBGWidget()
{
    delete ui;
}

void DialogBGWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
