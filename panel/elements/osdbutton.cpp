/*
 * Defines construction and destruction of a plain page button without behaviour of its own.
 */
#include "panel/elements/osdbutton.h"

OSDButton::OSDButton(QWidget *parent) : MyQButton(parent) {}

OSDButton::~OSDButton() = default;
