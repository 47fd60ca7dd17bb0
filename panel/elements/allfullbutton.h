#pragma once

#include "app/myqbutton.h"

// A page button that opens the selected source over the whole of every wall
// the page's wall element holds. The page acts on clicked(); the own signal is
// for other listeners.
class AllFullButton : public MyQButton
{
    Q_OBJECT
public:
    explicit AllFullButton(QWidget *parent = nullptr);
    ~AllFullButton() override;

signals:
    void signalOpenFullScreen();

public slots:
    void onClicked();
};
