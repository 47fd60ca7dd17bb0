#pragma once

class MatrixUnitWindow;

// A window on a matrix output's canvas with its stacking level.
struct MatrixWindowItem
{
    MatrixUnitWindow *window = nullptr;
    int level = 0;
    // Its stored source is not in the source list: the window says so,
    // previews nothing and can be closed.
    bool sourceMissing = false;
};
