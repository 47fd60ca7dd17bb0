#pragma once

#include <QSlider>

// A slider that ignores the mouse wheel: turning it over an editable table cell
// neither changes the value nor scrolls the table.
class MySlider : public QSlider
{
    Q_OBJECT
public:
    explicit MySlider(QWidget *parent = nullptr);
    ~MySlider() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
