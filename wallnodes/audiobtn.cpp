#include "wallnodes/audiobtn.h"

#include <QStyle>

AudioBtn::AudioBtn(QWidget *parent) : QPushButton(parent)
{
    applyStyle();
}

AudioBtn::~AudioBtn() = default;

void AudioBtn::setStatus(bool on)
{
    audioOn = on;
    applyStyle();
}

void AudioBtn::_ChangeStyle()
{
    audioOn = !audioOn;
    applyStyle();
}

void AudioBtn::applyStyle()
{
    setObjectName(audioOn ? QStringLiteral("AudioOn") : QStringLiteral("AudioOff"));
    // Style sheets match object names only when polished: without this the
    // old look stays until something else restyles the button.
    style()->unpolish(this);
    style()->polish(this);
}
