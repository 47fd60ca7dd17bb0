#include "app/mycombobox.h"

#include <QWheelEvent>

MyComboBox::MyComboBox(QWidget *parent) : QComboBox(parent) {}

MyComboBox::~MyComboBox() = default;

void MyComboBox::wheelEvent(QWheelEvent *event)
{
    // Accepted, so the wheel does not reach the surrounding view either.
    event->accept();
}
