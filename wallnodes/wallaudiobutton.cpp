/*
 * Maps a wall's reported sound state onto the base button's status, so 2 counts as on just like 1.
 */
#include "wallnodes/wallaudiobutton.h"

WallAudioButton::WallAudioButton(QWidget *parent) : MyStatusButton(parent) {}

WallAudioButton::~WallAudioButton() = default;

void WallAudioButton::slotOnGetAudioSwitchData(int on)
{
    setStatus(on != 0);
}
