#pragma once

#include <QPushButton>

// The audio on/off button of a wall's toolbar: its look comes from the style
// sheet's rules for the object names "AudioOn" and "AudioOff", which it takes
// with its state. Off at first.
class AudioBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit AudioBtn(QWidget *parent = nullptr);
    ~AudioBtn() override;

    bool isAudioOn() const { return audioOn; }
    void setStatus(bool on);

public slots:
    // Flips the state.
    void _ChangeStyle();

private:
    void applyStyle();

    bool audioOn = false;
};
