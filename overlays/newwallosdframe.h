#pragma once

#include "overlays/walloverlayframe.h"

// The page's editor of the wall's subtitles.
class NewWallOsdFrame : public WallOverlayFrame
{
    Q_OBJECT
public:
    explicit NewWallOsdFrame(QWidget *parent = nullptr);
    ~NewWallOsdFrame() override;
};
