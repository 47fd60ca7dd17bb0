#include "client/adduserdlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "client/useraccounts.h"

#include "ui_adduserdlg.h"

namespace {

constexpr int kMaxInputChars = 16;

} // namespace

AddUserDlg::AddUserDlg(QList<SQLiteDB::UserInfo> *users, QWidget *parent)
    : QDialog(parent), ui(new Ui::AddUserDlg), m_users(users)
{
    ui->setupUi(this);
    for (QLineEdit *edit : {ui->lineEdit, ui->lineEdit_2}) {
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        connect(edit, &QLineEdit::textChanged, this, &AddUserDlg::checkInputText);
    }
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
    ui->lineEdit->clear();
    ui->lineEdit_2->clear();
    ui->lineEdit->setFocus();
    emit signalAddUser();
    GlobalData::getInstance()->showInformation(tr("提示"), tr("用户\"%1\"已添加").arg(name), Notifier::Ok);
}

void AddUserDlg::onQuitBtnClicked()
{
    accept();
}

void AddUserDlg::checkInputText(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const bool password = edit == ui->lineEdit_2;
    if (text.size() > kMaxInputChars) {
        edit->setText(text.left(kMaxInputChars));
        // The password is not shown: without a word, the operator would
        // take the cut-off characters for a part of it. Told once until the
        // field is below the limit again.
        if (password && !m_passwordCutTold) {
            m_passwordCutTold = true;
            GlobalData::getInstance()->showInformation(tr("提示"), tr("密码最多16个字符，多出的字符已去掉!"),
                                                       Notifier::Ok);
        }
        return;
    }
    if (password && text.size() < kMaxInputChars)
        m_passwordCutTold = false;
}

void AddUserDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
