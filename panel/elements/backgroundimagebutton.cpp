/*
 * A plain MyQButton under its own type, without added state or handling.
 */
#include "panel/elements/backgroundimagebutton.h"

BackgroundImageButton::BackgroundImageButton(QWidget *parent) : MyQButton(parent) {}

BackgroundImageButton::~BackgroundImageButton() = default;
