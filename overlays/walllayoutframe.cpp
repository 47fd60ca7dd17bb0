/*
 * Hosts the background dialog in a page frame and forwards its two signals as its own.
 */
#include "overlays/walllayoutframe.h"

#include "overlays/wallbackgrounddlg.h"

WallLayoutFrame::WallLayoutFrame(QWidget *parent)
    : WallOverlayFrame(QStringLiteral("WallLayoutFrame"), new WallBackgroundDlg(nullptr), parent)
{
    connect(editor(), &WallBackgroundDlg::signalSetBackground, this, &WallLayoutFrame::signalSetBackground);
    connect(editor(), &WallBackgroundDlg::signalClearBackground, this, &WallLayoutFrame::signalClearBackground);
}

WallLayoutFrame::~WallLayoutFrame() = default;

WallBackgroundDlg *WallLayoutFrame::editor() const
{
    // The cast holds because the constructor passes a WallBackgroundDlg to the base class.
    return static_cast<WallBackgroundDlg *>(dialog());
}
