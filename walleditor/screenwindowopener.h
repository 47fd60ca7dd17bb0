#pragma once

#include <QRect>

#include "db/sourceinfo.h"

class Screen;

// Opening a source in a new window on the canvas, after every check a new
// window must pass (see Screen::openWindow): made, placed, announced,
// stored, selected and heard. Owned by the canvas. GUI thread.
class ScreenWindowOpener
{
public:
    explicit ScreenWindowOpener(Screen &screen);

    // fromCanvas: the rectangle was drawn or dropped on the canvas, so it is
    // fitted to the grid (or the step) and the margins and a pushed stream
    // restarts; otherwise it is only aligned to the step.
    void open(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize, bool fromCanvas);

private:
    // The rectangle aligned and cut as `fromCanvas` says.
    QRect fitted(QRect rect, bool fromCanvas) const;

    Screen &m_screen;
};
