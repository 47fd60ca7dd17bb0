#pragma once

#include "overlays/walloverlaydlg.h"

// The subtitle settings of a wall ("字幕设置").
class WallOsdDlg : public WallOverlayDlg
{
    Q_OBJECT
public:
    explicit WallOsdDlg(QWidget *parent = nullptr);
    ~WallOsdDlg() override;
};
