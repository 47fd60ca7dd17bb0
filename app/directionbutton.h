#pragma once

#include "app/myqbutton.h"

// A page element button that reports its paging direction when clicked.
class DirectionButton : public MyQButton
{
    Q_OBJECT
public:
    explicit DirectionButton(QWidget *parent = nullptr);
    ~DirectionButton() override;

    void setDirection(int direction) { m_direction = direction; }
    int direction() const { return m_direction; }

signals:
    void signalSetDirection(int direction);

public slots:
    void onClicked();

private:
    int m_direction = 0;
};
