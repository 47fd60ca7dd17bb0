#pragma once

#include "app/myqbutton.h"

// The control-page button (element type 19) that opens the polling plan
// editor of the page's wall; the page connects its click.
class PlanSaveButton : public MyQButton
{
    Q_OBJECT
public:
    explicit PlanSaveButton(QWidget *parent = nullptr);
    ~PlanSaveButton() override;

private slots:
    void onClicked();
};
