/*
 * Presents a relay's two states as radio buttons that the hosting dialog sets and reads as 0 or 1.
 * The signal hangs on clicked(), which setChecked() does not emit, so a reply shown here is not
 * mistaken for an operator's choice.
 */
#include "peripherals/relaywidget.h"

#include <QRadioButton>

#include "ui_relaywidget.h"

RelayWidget::RelayWidget(QWidget *parent) : QWidget(parent), ui(new Ui::RelayWidget)
{
    ui->setupUi(this);
    // Both buttons share this parent's layout, so they exclude each other.
    connect(ui->radioButton, &QRadioButton::clicked, this, [this] { emit signalStatusSel(0); });
    connect(ui->radioButton_2, &QRadioButton::clicked, this, [this] { emit signalStatusSel(1); });
}

RelayWidget::~RelayWidget()
{
    delete ui;
}

void RelayWidget::setName(const QString &name)
{
    ui->name->setText(name);
}

int RelayWidget::isChecked() const
{
    return ui->radioButton->isChecked() ? 0 : 1;
}

void RelayWidget::setChecked(int status)
{
    (status != 0 ? ui->radioButton_2 : ui->radioButton)->setChecked(true);
}
