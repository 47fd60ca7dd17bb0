/*
 * Hands the base frame a banner dialog made without a parent, because the frame does not exist
 * yet.
 */
#include "overlays/walltablelogoframe.h"

#include "overlays/walltablelogodlg.h"

WallTableLogoFrame::WallTableLogoFrame(QWidget *parent) : WallOverlayFrame(QStringLiteral("WallTableLogoFrame"), new WallTableLogoDlg(nullptr), parent) {}

WallTableLogoFrame::~WallTableLogoFrame() = default;
