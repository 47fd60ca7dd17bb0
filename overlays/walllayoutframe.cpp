#include "overlays/walllayoutframe.h"

#include "overlays/wallbackgrounddlg.h"

WallLayoutFrame::WallLayoutFrame(QWidget *parent)
    : WallOverlayFrame(QStringLiteral("WallLayoutFrame"), new WallBackgroundDlg(nullptr), parent)
{
}

WallLayoutFrame::~WallLayoutFrame() = default;
