#pragma once

#include "overlays/walloverlayframe.h"

// The page's editor of the wall's banners.
class WallTableLogoFrame : public WallOverlayFrame
{
    Q_OBJECT
public:
    explicit WallTableLogoFrame(QWidget *parent = nullptr);
    ~WallTableLogoFrame() override;
};
