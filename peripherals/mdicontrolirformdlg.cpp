/*
 * Gives the infrared code form a window title of its own.
 */
#include "peripherals/mdicontrolirformdlg.h"

MdiControlIrFormDlg::MdiControlIrFormDlg(QWidget *parent) : IrFormDlg(parent)
{
    setWindowTitle(tr("红外码"));
}

MdiControlIrFormDlg::~MdiControlIrFormDlg() = default;
