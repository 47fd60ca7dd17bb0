#include "app/myspinbox.h"

#include <QWheelEvent>

MySpinBox::MySpinBox(QWidget *parent) : QSpinBox(parent) {}

MySpinBox::~MySpinBox() = default;

void MySpinBox::wheelEvent(QWheelEvent *event)
{
    // Accepted, so the wheel does not reach the surrounding view either.
    event->accept();
}
