#include "app/myslider.h"

#include <QWheelEvent>

MySlider::MySlider(QWidget *parent) : QSlider(parent) {}

MySlider::~MySlider() = default;

void MySlider::wheelEvent(QWheelEvent *event)
{
    // Accepted, so the wheel does not reach the surrounding view either.
    event->accept();
}
