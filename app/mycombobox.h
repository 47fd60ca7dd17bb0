#pragma once

#include <QComboBox>

// A combo box that ignores the mouse wheel: turning it over an editable table cell
// neither changes the value nor scrolls the table.
class MyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MyComboBox(QWidget *parent = nullptr);
    ~MyComboBox() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
