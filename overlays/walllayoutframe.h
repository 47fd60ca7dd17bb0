#pragma once

#include "overlays/walloverlayframe.h"

class WallBackgroundDlg;

// The page's editor of the wall's background picture (WallBackgroundDlg
// in a frame). Its two requests, made once a change is stored, name the
// wall and node they are for; the page passes them on unchanged.
class WallLayoutFrame : public WallOverlayFrame
{
    Q_OBJECT
public:
    explicit WallLayoutFrame(QWidget *parent = nullptr);
    ~WallLayoutFrame() override;

    WallBackgroundDlg *editor() const;

signals:
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString, QString);
    void signalClearBackground(int wall_type, int wall_id, QString ip);
};
