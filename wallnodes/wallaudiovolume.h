#pragma once

#include <QSlider>

// A plain volume slider of a wall.
class WallAudioVolume : public QSlider
{
    Q_OBJECT
public:
    explicit WallAudioVolume(QWidget *parent = nullptr);
    ~WallAudioVolume() override;

public slots:
    void slotOnGetAudioVolumeData(int vol);
};
