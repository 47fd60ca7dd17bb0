#pragma once

#include "peripherals/modelparamdlg.h"

// The reduced peripheral-control dialog (model codes 55 and 56): one serial
// port and two forwarding channels.
class Q448DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q448DevParamDlg() override;
};
