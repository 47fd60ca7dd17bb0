#pragma once

#include <QDialog>

#include "db/ircodeinfo.h"

namespace Ui {
class IrFormDlg;
}

// The form for one infrared code, to add one (mode 0, no ID shown) or to edit
// one (any other mode, ID and data read-only). The caller reads record() after the
// dialog was accepted.
class IrFormDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode { AddMode = 0, EditMode = 1 };

    explicit IrFormDlg(QWidget *parent = nullptr);
    ~IrFormDlg() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    void setIrCodeInfo(const IrCodeInfo &info);
    const IrCodeInfo &record() const { return m_info; }

public slots:
    // Stores the fields in the record and accepts, or names the first field
    // that fails its check and stays open with nothing taken.
    void onSave();

private:
    static QString checkMessage(int check);

    Ui::IrFormDlg *ui;
    IrCodeInfo m_info;
    int m_mode = AddMode;
};
