#include "peripherals/q448devparamdlg.h"

#include "peripherals/peripheralcommandcodec.h"

Q448DevParamDlg::Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent)
    : ModelParamDlg(modelCode, variantFlag, PeripheralCommandCodec::reducedQueryTexts(), parent)
{
}

Q448DevParamDlg::~Q448DevParamDlg() = default;
