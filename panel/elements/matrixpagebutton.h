#pragma once

#include "app/directionbutton.h"

// The page button that turns the output cells of the page's matrix
// forwards or backwards; shown only while the page shows a matrix.
class MatrixPageButton : public DirectionButton
{
    Q_OBJECT
public:
    explicit MatrixPageButton(QWidget *parent = nullptr);

public slots:
    // wallType 0 is a matrix.
    void onWallChange(int wallType, int wallID);
};
