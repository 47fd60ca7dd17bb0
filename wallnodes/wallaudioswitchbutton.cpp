/*
 * Hands a wall's reported sound state to the base switch as its checked flag.
 */
#include "wallnodes/wallaudioswitchbutton.h"

WallAudioSwitchButton::WallAudioSwitchButton(QWidget *parent) : MySwitchButton(parent) {}

WallAudioSwitchButton::~WallAudioSwitchButton() = default;

void WallAudioSwitchButton::slotOnGetAudioSwitchData(int on)
{
    setChecked(on != 0);
}
