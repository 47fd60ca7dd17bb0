/*
 * Takes one account at a time from two text fields and hands it, with the caller's list, to
 * UserAccounts::add. A refusal leaves the fields as typed. A success clears them, emits
 * signalAddUser and shows a notice, and the dialog stays open for another account.
 */
#include "client/adduserdlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "client/inputlengthguard.h"
#include "client/useraccounts.h"

#include "ui_adduserdlg.h"

AddUserDlg::AddUserDlg(QList<SQLiteDB::UserInfo> *users, QWidget *parent)
    : QDialog(parent), ui(new Ui::AddUserDlg), m_users(users)
{
    // Creates the fields and buttons, so it has to run before the guards and connections below use
    // them.
    ui->setupUi(this);
    new InputLengthGuard(ui->lineEdit, false, this);
    new InputLengthGuard(ui->lineEdit_2, true, this);
    ui->lineEdit_2->setEchoMode(QLineEdit::Password);
    connect(ui->submitBtn, &QPushButton::clicked, this, &AddUserDlg::onSubmitBtnClicked);
    connect(ui->quitBtn, &QPushButton::clicked, this, &AddUserDlg::onQuitBtnClicked);
}

AddUserDlg::~AddUserDlg()
{
    delete ui;
}

void AddUserDlg::onSubmitBtnClicked()
{
    const UserAccounts::Outcome outcome = UserAccounts::add(ui->lineEdit->text(), ui->lineEdit_2->text(), m_users);
    if (!outcome.ok) {
        GlobalData::getInstance()->showInformation(tr("提示"), outcome.message, Notifier::Ok);
        return;
    }
    // The dialog stays open for the next account: say that this one is
    // stored and start it from empty fields.
    const QString name = ui->lineEdit->text();
    // The name was copied beforehand because the closing notice still needs it after this.
    ui->lineEdit->clear();
    ui->lineEdit_2->clear();
    ui->lineEdit->setFocus();
    // Emitted ahead of the notice, so directly connected slots have run by the time it is shown.
    emit signalAddUser();
    GlobalData::getInstance()->showInformation(tr("提示"), tr("用户\"%1\"已添加").arg(name), Notifier::Ok);
}

void AddUserDlg::onQuitBtnClicked()
{
    accept();
}

void AddUserDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
