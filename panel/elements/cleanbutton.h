#pragma once

#include "app/myqbutton.h"

// A page button that closes the windows of the page's current wall (of a
// matrix: of its current output). The page acts on clicked(); the own signal is
// for other listeners.
class CleanButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CleanButton(QWidget *parent = nullptr);
    ~CleanButton() override;

signals:
    void CloseAllWindow();

public slots:
    void onClicked();
};
