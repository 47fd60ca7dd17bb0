#pragma once

#include "app/myqbutton.h"

// One of a page's buttons for a wall's audio mode: the button whose mode is
// the wall's shows its selected look. Its clicks are the page's.
class WallAudioModeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit WallAudioModeButton(QWidget *parent = nullptr);
    ~WallAudioModeButton() override;

    // The mode this button stands for; the page sets it from "audio_mode".
    int buttonMode = 0;

public slots:
    void onGetAudioModeData(int audio_mode);
};
