#pragma once

#include "app/mystatusbutton.h"

// A page's mute button of a wall: on while the wall is not muted.
class WallAudioMuteButton : public MyStatusButton
{
    Q_OBJECT
public:
    explicit WallAudioMuteButton(QWidget *parent = nullptr);
    ~WallAudioMuteButton() override;

public slots:
    // 0 (not muted) shows the on state, anything else the off state.
    void slotOnGetAudioMuteData(int mute);
};
