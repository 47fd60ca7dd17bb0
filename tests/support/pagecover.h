#pragma once

// Checks a frame that a control page opens over itself: it lies on the page
// as a child of it, from the page's corner, and the page shows through it
// beside its panel. A see-through frame that is a window of its own shows
// black there wherever no compositor blends it with the page. Header-only.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace PageCover {

// Empty when all holds; otherwise what does not. `beside` is a point of the
// page outside the frame's panel.
inline QString problem(QWidget *frame, QWidget *page, const QPoint &beside)
{
    if (frame->isWindow())
        return QStringLiteral("a window of its own");
    if (frame->parentWidget() != page)
        return QStringLiteral("not a child of its page");
    if (frame->pos() != QPoint(0, 0))
        return QStringLiteral("not at the page's corner");
    if (!frame->isVisibleTo(page))
        return QStringLiteral("hidden");
    frame->hide();
    const QColor alone = page->grab().toImage().pixelColor(beside);
    frame->show();
    const QColor over = page->grab().toImage().pixelColor(beside);
    // The frame's own paint is all but transparent (alpha 1 of 255).
    if (qAbs(alone.red() - over.red()) > 1 || qAbs(alone.green() - over.green()) > 1
        || qAbs(alone.blue() - over.blue()) > 1)
        return QStringLiteral("the page does not show through: %1 over %2").arg(over.name(), alone.name());
    return QString();
}

} // namespace PageCover
