/*
 * Builds a plain button whose key list stays empty until filled from outside.
 */
#include "panel/elements/mousekeybutton.h"

MouseKeyButton::MouseKeyButton(QWidget *parent) : MyQButton(parent)
{
}
