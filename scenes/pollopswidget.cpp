/*
 * Turns a press of its button into a request for the opposite state; m_status holds the state that
 * both the button text and the emitted signal follow.
 */
#include "scenes/pollopswidget.h"

#include "ui_pollopswidget.h"

PollOpsWidget::PollOpsWidget(QWidget *parent) : QWidget(parent), ui(new Ui::PollOpsWidget)
{
    ui->setupUi(this);
    setStatus(0);
    connect(ui->pushButton, &QPushButton::clicked, this, &PollOpsWidget::onClicked);
}

PollOpsWidget::~PollOpsWidget()
{
    delete ui;
}

void PollOpsWidget::setStatus(int status)
{
    m_status = status;
    ui->pushButton->setText(status != 0 ? tr("停止") : tr("启动"));
}

void PollOpsWidget::onClicked()
{
    setStatus(m_status != 0 ? 0 : 1);
    emit signalSetupPlan(m_planID, m_status);
}
