#pragma once

#include <QStringList>

#include "app/myqbutton.h"

// A page button that sends a fixed key combination (key names such as
// "KEY_LEFTCTRL", "KEY_C") to the computer behind the selected window's
// encoder.
class MouseKeyButton : public MyQButton
{
    Q_OBJECT
public:
    explicit MouseKeyButton(QWidget *parent = nullptr);

    QStringList m_keyList;
};
