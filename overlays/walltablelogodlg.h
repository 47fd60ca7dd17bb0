#pragma once

#include "overlays/walloverlaydlg.h"

// The banner settings of a wall ("条幅设置").
class WallTableLogoDlg : public WallOverlayDlg
{
    Q_OBJECT
public:
    explicit WallTableLogoDlg(QWidget *parent = nullptr);
    ~WallTableLogoDlg() override;
};
