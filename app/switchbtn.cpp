/*
 * Flips an on/off state and repolishes the button so that object-name style rules apply again.
 */
#include "app/switchbtn.h"

#include <QStyle>

SwitchBtn::SwitchBtn(QWidget *parent) : QPushButton(parent) {}

void SwitchBtn::_ChangeStyle()
{
    m_on = !m_on;
    setObjectName(m_on ? QStringLiteral("sw_1") : QStringLiteral("sw_2"));
    style()->unpolish(this);
    style()->polish(this);
}
