#pragma once

#include <QDialog>

#include "client/accesscodetable.h"

namespace Ui {
class UserAuthDlg;
}

// Asks for a service access code and, when it is one of the table's,
// reports the level it grants (1, 2, 3 or 5) and is accepted. A wrong code
// says "口令不正确" and keeps the dialog open. Only letters and digits can be
// typed, and what is typed is masked.
class UserAuthDlg : public QDialog
{
    Q_OBJECT
public:
    // The codes of "config.ini" or the program's own (AccessCodeTable).
    explicit UserAuthDlg(QWidget *parent = nullptr);
    UserAuthDlg(const AccessCodeTable &codes, QWidget *parent = nullptr);
    ~UserAuthDlg() override;

    // The level of the last accepted code; 0 at first and after a wrong one.
    int m_level = 0;

public slots:
    void onConfirm();
    void onCancel();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::UserAuthDlg *ui;
    AccessCodeTable m_codes;
};
