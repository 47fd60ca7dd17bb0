#pragma once

#include <QRect>

#include "db/sourceinfo.h"

class Screen;

// The canvas's windows as rows of the wall's window table: a new window's
// row, its rectangle, level and source as they change, and every level in
// one transaction. Owned by the canvas. GUI thread.
class ScreenWindowRows
{
public:
    explicit ScreenWindowRows(Screen &screen);

    // See Screen::saveWindow.
    void save(int windowId, const QRect &rect, const SourceInfo *source, int level);
    void storeRect(int windowId, const QRect &rect, int level);
    void storeLevel(int windowId, int level);
    void storeAllLevels();
    void storeSource(int windowId, const SourceInfo &source, int level);

private:
    Screen &m_screen;
};
