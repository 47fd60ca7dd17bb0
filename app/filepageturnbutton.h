#pragma once

#include "app/myqbutton.h"

// A page element button that turns the pages of a file view.
class FilePageTurnButton : public MyQButton
{
    Q_OBJECT
public:
    explicit FilePageTurnButton(QWidget *parent = nullptr);

    int m_turnDirection = 0;
};
