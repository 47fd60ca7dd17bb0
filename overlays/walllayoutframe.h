#pragma once

#include "overlays/walloverlayframe.h"

// The page's editor of the wall's background picture. Its two requests
// name the wall and node they are for; the page passes them on unchanged.
class WallLayoutFrame : public WallOverlayFrame
{
    Q_OBJECT
public:
    explicit WallLayoutFrame(QWidget *parent = nullptr);
    ~WallLayoutFrame() override;

signals:
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString, QString);
    void signalClearBackground(int wall_type, int wall_id, QString ip);
};
