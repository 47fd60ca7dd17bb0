/*
 * Asks the user for one of two stream modes; the combo box index is itself the mode, so the form
 * must list direct first and forwarding second.
 */
#include "video/streammodedlg.h"

#include <QComboBox>
#include <QPushButton>

#include "ui_streammodedlg.h"

StreamModeDlg::StreamModeDlg(QWidget *parent) : QDialog(parent), ui(new Ui::StreamModeDlg)
{
    ui->setupUi(this);
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

StreamModeDlg::~StreamModeDlg()
{
    delete ui;
}

void StreamModeDlg::setStreamMode(int mode)
{
    ui->comboBox->setCurrentIndex(mode == 0 ? 0 : 1);
}

int StreamModeDlg::getStreamMode() const
{
    return ui->comboBox->currentIndex();
}
