#pragma once

#include "app/myswitchbutton.h"

// A page's sliding switch for whether a wall's sound is on; statusChanged
// reports the operator's flip.
class WallAudioSwitchButton : public MySwitchButton
{
    Q_OBJECT
public:
    explicit WallAudioSwitchButton(QWidget *parent = nullptr);
    ~WallAudioSwitchButton() override;

public slots:
    // Checked for any value but 0; the same state again changes nothing.
    void slotOnGetAudioSwitchData(int on);
};
