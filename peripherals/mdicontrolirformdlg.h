#pragma once

#include "peripherals/irformdlg.h"

// The infrared code form of the central-control infrared dialog: the same
// fields and checks as the device infrared form, titled for its own opener.
class MdiControlIrFormDlg : public IrFormDlg
{
    Q_OBJECT
public:
    explicit MdiControlIrFormDlg(QWidget *parent = nullptr);
    ~MdiControlIrFormDlg() override;

    // Shows a stored code (edit mode, after setMode).
    void setIrInfo(const IrCodeInfo &info) { setIrCodeInfo(info); }
};
