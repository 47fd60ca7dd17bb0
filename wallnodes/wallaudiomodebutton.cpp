#include "wallnodes/wallaudiomodebutton.h"

WallAudioModeButton::WallAudioModeButton(QWidget *parent) : MyQButton(parent)
{
    // The selected look alone tells the mode; a press must not fake one.
    setPressEffect(0);
}

WallAudioModeButton::~WallAudioModeButton() = default;

void WallAudioModeButton::onGetAudioModeData(int audio_mode)
{
    onSelect(audio_mode == buttonMode);
}
