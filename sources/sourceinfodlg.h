#pragma once

#include <QDialog>

namespace Ui {
class SourceInfoDlg;
}

// The stored properties of one source, read-only: names, sizes, stream
// addresses (passwords hidden) and the addresses a decoder can use.
class SourceInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SourceInfoDlg(QWidget *parent = nullptr);
    ~SourceInfoDlg() override;

    // An id the source table does not hold leaves every value empty.
    void loadSourceInfo(const char *id);

private:
    Ui::SourceInfoDlg *ui;
};
