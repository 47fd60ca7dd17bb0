#pragma once

#include <QSpinBox>

// A spin box that ignores the mouse wheel: turning it over an editable table cell
// neither changes the value nor scrolls the table.
class MySpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit MySpinBox(QWidget *parent = nullptr);
    ~MySpinBox() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
