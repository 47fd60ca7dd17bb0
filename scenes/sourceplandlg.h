#pragma once

#include <QDialog>

namespace Ui {
class SourcePlanDlg;
}

// The modal dialog "信号轮询" around the polling-source editor; its opener
// reloads its source lists when isDataChanged says a change was stored.
class SourcePlanDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SourcePlanDlg(QWidget *parent = nullptr);
    ~SourcePlanDlg() override;

    bool isDataChanged() const;

private:
    Ui::SourcePlanDlg *ui;
};
