/*
 * Inverts the reported mute flag into the base button's status: a mute of 1 becomes
 * setStatus(false).
 */
#include "wallnodes/wallaudiomutebutton.h"

WallAudioMuteButton::WallAudioMuteButton(QWidget *parent) : MyStatusButton(parent) {}

WallAudioMuteButton::~WallAudioMuteButton() = default;

void WallAudioMuteButton::slotOnGetAudioMuteData(int mute)
{
    setStatus(mute == 0);
}
