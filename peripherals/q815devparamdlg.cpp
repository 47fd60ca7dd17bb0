#include "peripherals/q815devparamdlg.h"

Q815DevParamDlg::Q815DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : Q3DevParamDlg(modelCode, variantFlag, parent)
{
}

Q815DevParamDlg::~Q815DevParamDlg() = default;
