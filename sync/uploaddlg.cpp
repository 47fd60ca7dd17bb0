/*
 * Shows the form generated from the UI file as a dialog: its button ends the dialog as accepted,
 * and a language change re-translates its texts while it is open.
 */
#include "sync/uploaddlg.h"

#include <QEvent>

#include "sync/datamanager.h"

#include "ui_uploaddlg.h"

UploadDlg::UploadDlg(QWidget *parent) : QDialog(parent), ui(new Ui::UploadDlg)
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &UploadDlg::onClose);
}

UploadDlg::~UploadDlg()
{
    delete ui;
}

DataManager *UploadDlg::dataManager() const
{
    return ui->widget;
}

void UploadDlg::onClose()
{
    accept();
}

void UploadDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
