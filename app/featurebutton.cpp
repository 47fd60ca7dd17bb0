/*
 * Passes the parent on; the feature values keep their defaults.
 */
#include "app/featurebutton.h"

FeatureButton::FeatureButton(QWidget *parent) : MyQButton(parent) {}
