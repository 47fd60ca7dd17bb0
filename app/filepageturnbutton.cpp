/*
 * Builds a MyQButton under the given parent, its turn direction 0.
 */
#include "app/filepageturnbutton.h"

FilePageTurnButton::FilePageTurnButton(QWidget *parent) : MyQButton(parent) {}
