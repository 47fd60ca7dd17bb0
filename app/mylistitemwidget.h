#pragma once

#include <QWidget>

// An item widget of a list that reports presses instead of passing them on.
class MyListItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MyListItemWidget(QWidget *parent = nullptr);
    ~MyListItemWidget() override;

    // Two values for the owner's use (an id and a kind, say).
    int m_value1 = 0;
    int m_value2 = 0;

signals:
    void signalItemPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
