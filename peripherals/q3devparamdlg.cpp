#include "peripherals/q3devparamdlg.h"

#include "peripherals/peripheralcommandcodec.h"

Q3DevParamDlg::Q3DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, PeripheralCommandCodec::queryTexts(), parent)
{
}

Q3DevParamDlg::~Q3DevParamDlg() = default;
