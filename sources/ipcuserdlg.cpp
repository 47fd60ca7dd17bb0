/*
 * Submit runs its checks in order and stops at the first that fails, so accept() is reached only
 * when both fields pass. user() and password() read the live edits, so a caller can still fetch
 * the values after the dialog has closed, as long as the object exists.
 */
#include "sources/ipcuserdlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "ui_ipcuserdlg.h"

IpcUserDlg::IpcUserDlg(QWidget *parent) : QDialog(parent), ui(new Ui::IpcUserDlg)
{
    ui->setupUi(this);
    connect(ui->submitButton, &QPushButton::clicked, this, &IpcUserDlg::onSubmitBtnClicked);
    connect(ui->quitButton, &QPushButton::clicked, this, &IpcUserDlg::onQuitBtnClicked);
}

IpcUserDlg::~IpcUserDlg()
{
    delete ui;
}

QString IpcUserDlg::user() const
{
    return ui->userEdit->text();
}

QString IpcUserDlg::password() const
{
    return ui->passwordEdit->text();
}

void IpcUserDlg::onSubmitBtnClicked()
{
    GlobalData *g = GlobalData::getInstance();
    if (user().isEmpty() || password().isEmpty()) {
        g->showInformation(tr("提示"), tr("用户名和密码不能为空!"), Notifier::Ok);
        return;
    }
    // The limit counts UTF-8 bytes, not characters: ten three-byte Chinese characters make 30 and
    // pass, eleven make 33 and are refused.
    if (user().toUtf8().size() > kMaxBytes) {
        g->showInformation(tr("提示"), tr("用户名不能超过31个字节"), Notifier::Ok);
        return;
    }
    if (password().toUtf8().size() > kMaxBytes) {
        g->showInformation(tr("提示"), tr("密码不能超过31个字节"), Notifier::Ok);
        return;
    }
    accept();
}

void IpcUserDlg::onQuitBtnClicked()
{
    reject();
}
