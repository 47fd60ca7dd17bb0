/*
 * Turns a nonzero play state into the button's on status.
 */
#include "app/videobutton.h"

VideoButton::VideoButton(QWidget *parent) : MyStatusButton(parent) {}

VideoButton::~VideoButton() = default;

void VideoButton::slotOnSwitchData(int value)
{
    setStatus(value != 0);
}
