#pragma once

#include "app/myqbutton.h"

// A page button that opens the subtitle editor of the page's current wall; the page acts on clicked().
class OSDButton : public MyQButton
{
    Q_OBJECT
public:
    explicit OSDButton(QWidget *parent = nullptr);
    ~OSDButton() override;
};
