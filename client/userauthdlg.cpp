/*
 * Looks up the typed code in the access code table and closes as accepted only when the level
 * found is above 0; the caller then reads it from `m_level`.
 */
#include "client/userauthdlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

#include "app/globaldata.h"
#include "app/notifier.h"

#include "ui_userauthdlg.h"

UserAuthDlg::UserAuthDlg(QWidget *parent) : UserAuthDlg(AccessCodeTable::fromSettings(), parent) {}

UserAuthDlg::UserAuthDlg(const AccessCodeTable &codes, QWidget *parent)
    : QDialog(parent), ui(new Ui::UserAuthDlg), m_codes(codes)
{
    ui->setupUi(this);
    ui->lineEdit->setEchoMode(QLineEdit::Password);
    // The validator filters typing only. An empty field can still be confirmed, and onConfirm()
    // then looks up the empty text.
    ui->lineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[a-zA-Z0-9]+$"), Qt::CaseSensitive), ui->lineEdit));
    m_level = 0;
    connect(ui->confirmBtn, &QPushButton::clicked, this, &UserAuthDlg::onConfirm);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &UserAuthDlg::onCancel);
}

UserAuthDlg::~UserAuthDlg()
{
    delete ui;
}

void UserAuthDlg::onConfirm()
{
    const int level = m_codes.levelOf(ui->lineEdit->text());
    if (level > 0) {
        m_level = level;
        accept();
        return;
    }
    m_level = 0;
    GlobalData::getInstance()->showInformation(tr("提示"), tr("口令不正确"), Notifier::Ok);
}

void UserAuthDlg::onCancel()
{
    // `m_level` is left as it stands, so the dialog's result, not the level, tells a cancel from a
    // grant.
    reject();
}

void UserAuthDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
