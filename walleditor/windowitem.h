#pragma once

class UnitWindow;

// A window on the canvas and its stacking level; the canvas keeps these in
// level order and owns the windows (its children).
struct WindowItem
{
    UnitWindow *window = nullptr;
    int level = 0;
};
