#pragma once

#include "app/myqbutton.h"

// The control-page button (element type 20) that stops the polling of the
// page's wall; the page connects its click.
class PlanStopButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PlanStopButton(QWidget *parent = nullptr);
    ~PlanStopButton() override;

private slots:
    void onClicked();
};
