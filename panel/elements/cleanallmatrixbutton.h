#pragma once

#include "app/myqbutton.h"

// A page button that closes every window of the page's current wall (every
// output of a matrix) and resets its audio. The page acts on clicked(); the own signal is
// for other listeners.
class CleanAllMatrixButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CleanAllMatrixButton(QWidget *parent = nullptr);
    ~CleanAllMatrixButton() override;

signals:
    void CloseAllWindow();

public slots:
    void onClicked();
};
