#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class IpcUserDlg;
}

// One user name and password for every ticked camera ("批量密码"). The
// password is typed hidden. Both must be given and fit the 31 bytes a camera
// request carries; otherwise the dialog says which and stays open.
class IpcUserDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 31;

    explicit IpcUserDlg(QWidget *parent = nullptr);
    ~IpcUserDlg() override;

    QString user() const;
    QString password() const;

public slots:
    void onSubmitBtnClicked();
    void onQuitBtnClicked();

private:
    Ui::IpcUserDlg *ui;
};
