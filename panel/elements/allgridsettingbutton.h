#pragma once

#include "app/myqbutton.h"

// A page button that opens the page's grid-layout chooser; the page acts on clicked().
class AllGridSettingButton : public MyQButton
{
    Q_OBJECT
public:
    explicit AllGridSettingButton(QWidget *parent = nullptr);
    ~AllGridSettingButton() override;
};
