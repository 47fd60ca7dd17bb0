#pragma once

#include "app/myqbutton.h"

// A page element button that brings an element to the top.
class ToTopButton : public MyQButton
{
    Q_OBJECT
public:
    explicit ToTopButton(QWidget *parent = nullptr);

    int m_toTop = 0;
};
