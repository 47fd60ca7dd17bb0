#pragma once

#include <QRect>

#include "db/sourceinfo.h"
#include "db/windowinfo.h"

class QString;
class Screen;
class UnitWindow;

// Opening windows on the canvas: a source the operator opens, after every
// check a new window must pass (see Screen::openWindow), made, placed,
// announced, stored, selected and heard; and windows that exist elsewhere
// (the wall's stored rows, a scene, a peer) placed without checks. Owned by
// the canvas. GUI thread.
class ScreenWindowOpener
{
public:
    explicit ScreenWindowOpener(Screen &screen);

    // fromCanvas: the rectangle was drawn or dropped on the canvas, so it is
    // fitted to the grid (or the step) and the margins and a pushed stream
    // restarts; otherwise it is only aligned to the step.
    void open(SourceInfo *source, QRect rect, const char *fillStream, int fillStreamSize, bool fromCanvas);
    // See Screen::createWindow.
    UnitWindow *create(const QString &title, const SQLiteDB::WindowInfo &record, const SourceInfo *source, int send);
    // The wall's stored windows, on the first load: rows whose source is
    // gone are removed, the others checked on the nodes and those of this
    // user's sources opened; then the audio state and the loads.
    void openStored();

private:
    // The rectangle aligned and cut as `fromCanvas` says.
    QRect fitted(QRect rect, bool fromCanvas) const;

    Screen &m_screen;
};
