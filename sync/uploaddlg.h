#pragma once

#include <QDialog>

class DataManager;

namespace Ui {
class UploadDlg;
}

// The data management page in a dialog of its own, with an exit button
// (opened by the first-run initialisation).
class UploadDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UploadDlg(QWidget *parent = nullptr);
    ~UploadDlg() override;

    DataManager *dataManager() const;

public slots:
    void onClose();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::UploadDlg *ui;
};
