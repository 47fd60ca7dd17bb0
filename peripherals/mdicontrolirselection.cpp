/*
 * Offers a list of ports and a button that accepts the dialog; the caller fills it with
 * setPortList and reads currentPort after acceptance.
 */
#include "peripherals/mdicontrolirselection.h"

#include <QPushButton>

#include "ui_mdicontrolirselection.h"

MdiControlIRSelection::MdiControlIRSelection(QWidget *parent) : QDialog(parent), ui(new Ui::MdiControlIRSelection)
{
    ui->setupUi(this);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &MdiControlIRSelection::onApplay);
}

MdiControlIRSelection::~MdiControlIRSelection()
{
    delete ui;
}

void MdiControlIRSelection::setPortList(const QVector<int> &ports)
{
    ui->hwvenderBox->clear();
    for (int p : ports)
        ui->hwvenderBox->addItem(QStringLiteral("IR_%1").arg(qint64(p) + 1), p);
    ui->hwvenderBox->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

int MdiControlIRSelection::currentPort() const
{
    // Without this test an empty list would read as 0, which is the valid port shown as IR_1.
    if (ui->hwvenderBox->currentIndex() < 0)
        return -1;
    return ui->hwvenderBox->currentData().toInt();
}

void MdiControlIRSelection::onApplay()
{
    accept();
}
