/*
 * Moves the slider to a reported volume; QSlider itself clamps values outside its range.
 */
#include "wallnodes/wallaudiovolume.h"

WallAudioVolume::WallAudioVolume(QWidget *parent) : QSlider(parent) {}

WallAudioVolume::~WallAudioVolume() = default;

void WallAudioVolume::slotOnGetAudioVolumeData(int vol)
{
    setValue(vol);
}
