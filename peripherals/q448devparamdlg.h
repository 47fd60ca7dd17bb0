#pragma once

#include "peripherals/modelparamdlg.h"

namespace Ui {
class Q448DevParamDlg;
}

// The reduced peripheral-control dialog (model codes 55 and 56): one serial
// port and two forwarding channels. So far it shows the device address and
// queries the device; its settings are not available in this version.
class Q448DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q448DevParamDlg() override;

    void setIp(const QString &ip) override;

private:
    Ui::Q448DevParamDlg *ui;
};
