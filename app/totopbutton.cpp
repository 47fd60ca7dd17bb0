/*
 * Builds the button by passing its parent on to MyQButton.
 */
#include "app/totopbutton.h"

ToTopButton::ToTopButton(QWidget *parent) : MyQButton(parent) {}
