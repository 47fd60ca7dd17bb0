#pragma once

#include <QRect>
#include <QString>

#include "db/sourceinfo.h"

class Screen;
class UnitWindow;

// What the operator and the page do to the canvas's open windows: move,
// resize and zoom them, select and restack them, close them and give them
// another source. Each runs all its checks first; a refusal is shown and
// leaves the window, the nodes, the peers and the database as they were.
// Owned by the canvas. GUI thread.
class ScreenWindowEditor
{
public:
    explicit ScreenWindowEditor(Screen &screen);

    // The window was dragged (kind 0) or resized on the canvas.
    void rectChanged(UnitWindow *window, int kind);
    // See Screen::setWindowRect.
    void setRect(UnitWindow *window, QRect rect);
    void zoom(UnitWindow *window);
    void select(UnitWindow *window);
    void restack(UnitWindow *window, bool raise);
    // The page's raise (nonzero) or lower button for the selected window.
    void restackSelected(int raise);
    void close(UnitWindow *window);
    // See Screen::switchWindowSource.
    bool switchSource(SourceInfo *source, UnitWindow *window, int level);
    // The window's menu chose a source by its name.
    void switchSourceNamed(UnitWindow *window, const QString &name);

private:
    // Every window's level to the peers.
    void mirrorLevels(bool raise);
    int commitRect(UnitWindow *window, const QRect &final, const QRect &oldOnCanvas, const QRect &show,
                   const QRect &canvasRect);
    // What a window's source size is checked with (a polling source: what
    // it plays).
    static const SourceInfo &sizeSourceOf(const UnitWindow *window);

    Screen &m_screen;
};
