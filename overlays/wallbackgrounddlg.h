#pragma once

#include "overlays/walloverlaydlg.h"

// The background picture settings of a wall ("底图设置").
class WallBackgroundDlg : public WallOverlayDlg
{
    Q_OBJECT
public:
    explicit WallBackgroundDlg(QWidget *parent = nullptr);
    ~WallBackgroundDlg() override;
};
