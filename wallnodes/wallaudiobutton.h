#pragma once

#include "app/mystatusbutton.h"

// A page's button for whether a wall's sound is on: shows the wall's state
// as its owner reports it; the base's signalStatusChange reports a click.
class WallAudioButton : public MyStatusButton
{
    Q_OBJECT
public:
    explicit WallAudioButton(QWidget *parent = nullptr);
    ~WallAudioButton() override;

public slots:
    // On for any value but 0.
    void slotOnGetAudioSwitchData(int on);
};
