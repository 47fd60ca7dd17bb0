/*
 * Shows just the wall's name and a note that editing is unavailable.
 */
#include "overlays/wallosddlg.h"

WallOsdDlg::WallOsdDlg(QWidget *parent) : WallOverlayDlg(QStringLiteral("WallOsdDlg"), tr("字幕设置"), parent)
{
    addUnavailableNote();
}

WallOsdDlg::~WallOsdDlg() = default;
