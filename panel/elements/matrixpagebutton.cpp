/*
 * Ties the button's visibility to the reported wall type, whatever the wall ID.
 */
#include "panel/elements/matrixpagebutton.h"

MatrixPageButton::MatrixPageButton(QWidget *parent) : DirectionButton(parent) {}

void MatrixPageButton::onWallChange(int wallType, int)
{
    setVisible(wallType == 0);
}
