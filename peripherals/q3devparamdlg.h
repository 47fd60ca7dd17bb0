#pragma once

#include "peripherals/modelparamdlg.h"

// The peripheral-control dialog of most device models.
class Q3DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q3DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q3DevParamDlg() override;
};
