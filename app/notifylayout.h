#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Placement of the stacked notification windows and the fitting of a message
// body into its label, kept apart from the windows so it can be checked
// without a screen.
class NotifyLayout
{
public:
    enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    // Anchor of the stack in an available screen area, dx and dy inside it.
    // Returns false (and leaves *point alone) for an unknown corner.
    static bool cornerPoint(int corner, const QRect &available, int dx, int dy, QPoint *point);

    // Top-left position of the window in slot n (1 and up). At a top corner the
    // first window lies one spacing closer to the edge than the anchor; at a
    // bottom corner its lower edge lies on the anchor.
    static QPoint slotPosition(int corner, const QPoint &anchor, const QSize &size, int spacing, int slot);

    // How many characters a label of labelW x labelH takes when the whole text,
    // drawn on one line, measures textW x textH for length characters; -1 when
    // the text cannot be measured (empty, or zero width or height).
    static qint64 bodyCapacity(int labelW, int labelH, int textW, int textH, int length);

    // The body as the label shows it: whole when it fits, otherwise cut to one
    // less than the capacity and ended with "…".
    static QString elideBody(const QString &body, int labelW, int labelH, int textW, int textH);
};
