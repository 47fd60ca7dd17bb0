#include "overlays/wallbackgrounddlg.h"

WallBackgroundDlg::WallBackgroundDlg(QWidget *parent) : WallOverlayDlg(QStringLiteral("WallBackgroundDlg"), tr("底图设置"), parent) {}

WallBackgroundDlg::~WallBackgroundDlg() = default;
