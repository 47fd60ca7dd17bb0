#pragma once

#include <QLabel>

#include "deviceconfig/replywatch.h"

// One line above what a dialog fills from a device's answer: that it waits
// for the device, or that the device did not answer and what is shown was
// not read from it. Hidden while nothing is asked and once the device has
// answered.
class ReplyStatusWidget : public QLabel
{
    Q_OBJECT
public:
    explicit ReplyStatusWidget(QWidget *parent = nullptr);
    ~ReplyStatusWidget() override;

    // The watch whose state is shown (not owned; the widget follows it until
    // either is destroyed).
    void setWatch(ReplyWatch *watch);

private slots:
    void slotStateChanged(ReplyWatch::State state);
};
