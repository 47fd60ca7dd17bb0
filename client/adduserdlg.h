#pragma once

#include <QDialog>
#include <QList>

#include "db/usertable.h"

namespace Ui {
class AddUserDlg;
}

// Creates operator accounts, one per "确定", and stays open for the next
// until "退出". Each stored account is appended to the page's list.
class AddUserDlg : public QDialog
{
    Q_OBJECT
public:
    AddUserDlg(QList<SQLiteDB::UserInfo> *users, QWidget *parent = nullptr);
    ~AddUserDlg() override;

signals:
    void signalAddUser();

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::AddUserDlg *ui;
    QList<SQLiteDB::UserInfo> *m_users;
};
