/*
 * Gives the shared overlay dialog its object name and title, then adds the unavailable note.
 */
#include "overlays/walltablelogodlg.h"

WallTableLogoDlg::WallTableLogoDlg(QWidget *parent) : WallOverlayDlg(QStringLiteral("WallTableLogoDlg"), tr("条幅设置"), parent)
{
    addUnavailableNote();
}

WallTableLogoDlg::~WallTableLogoDlg() = default;
