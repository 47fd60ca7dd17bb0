#pragma once

#include "app/mystatusbutton.h"

// The play/pause button of a video element: follows the element's play state.
class VideoButton : public MyStatusButton
{
    Q_OBJECT
public:
    explicit VideoButton(QWidget *parent = nullptr);
    ~VideoButton() override;

public slots:
    void slotOnSwitchData(int value);
};
