/*
 * Lights the button when a reported mode equals its own and hides it for wall type 0;
 * onModeChange() also requires the button's own group.
 */
#include "scenes/prelayoutmodebutton.h"

PreLayoutModeButton::PreLayoutModeButton(QWidget *parent) : MyQButton(parent)
{
    setPressEffect(0);
}

PreLayoutModeButton::~PreLayoutModeButton() = default;

void PreLayoutModeButton::onGetModeData(int mode)
{
    onSelect(mode == m_mode);
}

void PreLayoutModeButton::onModeChange(int group, int mode)
{
    if (group != groupId())
        return;
    onSelect(mode == m_mode);
}

void PreLayoutModeButton::onWallChange(int wallType, int wallID)
{
    Q_UNUSED(wallID)
    setVisible(wallType != 0);
}
