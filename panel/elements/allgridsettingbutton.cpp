/*
 * Adds no behaviour to MyQButton beyond a type of its own.
 */
#include "panel/elements/allgridsettingbutton.h"

AllGridSettingButton::AllGridSettingButton(QWidget *parent) : MyQButton(parent) {}

AllGridSettingButton::~AllGridSettingButton() = default;
