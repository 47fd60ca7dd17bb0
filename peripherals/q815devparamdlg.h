#pragma once

#include "peripherals/q3devparamdlg.h"

// The peripheral-control dialog of the RS232/RS485 models (codes 57 and 64);
// it queries as the full dialog does.
class Q815DevParamDlg : public Q3DevParamDlg
{
    Q_OBJECT
public:
    Q815DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q815DevParamDlg() override;
};
