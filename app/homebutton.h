#pragma once

#include "app/myqbutton.h"

// A page element button that asks to go back to the home page.
class HomeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit HomeButton(QWidget *parent = nullptr);
    ~HomeButton() override;

signals:
    void signalBackHome();

public slots:
    void onClicked();
};
