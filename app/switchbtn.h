#pragma once

#include <QPushButton>

// A switch whose look comes entirely from the style sheet, chosen by object
// name ("sw_1" on, "sw_2" off).
class SwitchBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit SwitchBtn(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }

public slots:
    void _ChangeStyle();

private:
    bool m_on = false;
};
