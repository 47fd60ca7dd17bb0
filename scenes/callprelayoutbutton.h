#pragma once

#include "app/myqbutton.h"

// The control-panel button that asks its page to call the preset layout of
// the wall shown. A matrix (wall type 0) has none, so the button hides there.
class CallPreLayoutButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CallPreLayoutButton(QWidget *parent = nullptr);
    ~CallPreLayoutButton() override;

public slots:
    void onWallChange(int wallType, int wallID);
};
