/*
 * Embeds the subtitle dialog, built without a parent, in a frame that adopts it.
 */
#include "overlays/newwallosdframe.h"

#include "overlays/wallosddlg.h"

NewWallOsdFrame::NewWallOsdFrame(QWidget *parent) : WallOverlayFrame(QStringLiteral("NewWallOsdFrame"), new WallOsdDlg(nullptr), parent) {}

NewWallOsdFrame::~NewWallOsdFrame() = default;
