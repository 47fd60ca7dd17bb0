/*
 * Shows the button for each wall type but 0; the wall's id plays no part.
 */
#include "scenes/callprelayoutbutton.h"

CallPreLayoutButton::CallPreLayoutButton(QWidget *parent) : MyQButton(parent) {}

CallPreLayoutButton::~CallPreLayoutButton() = default;

void CallPreLayoutButton::onWallChange(int wallType, int wallID)
{
    Q_UNUSED(wallID)
    setVisible(wallType != 0);
}
