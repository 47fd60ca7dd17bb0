/*
 * Does plain arithmetic on its arguments and keeps no state. cornerPoint() gives the anchor that
 * slotPosition() stacks windows from, and elideBody() cuts a text by the estimate of
 * bodyCapacity().
 */
#include "app/notifylayout.h"

bool NotifyLayout::cornerPoint(int corner, const QRect &available, int dx, int dy, QPoint *point)
{
    switch (corner) {
    case TopLeft: *point = QPoint(available.left() + dx, available.top() + dy); return true;
    case TopRight: *point = QPoint(available.right() - dx, available.top() + dy); return true;
    case BottomLeft: *point = QPoint(available.left() + dx, available.bottom() - dy); return true;
    case BottomRight: *point = QPoint(available.right() - dx, available.bottom() - dy); return true;
    default: return false;
    }
}

QPoint NotifyLayout::slotPosition(int corner, const QPoint &anchor, const QSize &size, int spacing, int slot)
{
    const int w = size.width();
    const int h = size.height();
    const int n = slot;
    // With an anchor at 100, spacing 10 and height 50, top slots 1 and 2 start at 90 and 150. With
    // a bottom anchor at 1000 they start at 950 and 890. Both leave a gap of 10.
    const int topY = anchor.y() + spacing * (n - 2) + h * (n - 1);
    const int bottomY = anchor.y() - (spacing * (n - 1) + h * n);
    switch (corner) {
    case TopLeft: return QPoint(anchor.x(), topY);
    case TopRight: return QPoint(anchor.x() - w, topY);
    case BottomLeft: return QPoint(anchor.x(), bottomY);
    default: return QPoint(anchor.x() - w, bottomY);
    }
}

qint64 NotifyLayout::bodyCapacity(int labelW, int labelH, int textW, int textH, int length)
{
    if (length <= 0 || textW <= 0 || textH <= 0)
        return -1;
    const qint64 perLine = qint64(qMax(0, labelW)) * length / textW;
    const qint64 lines = qMax(0, labelH) / textH;
    return perLine * lines;
}

QString NotifyLayout::elideBody(const QString &body, int labelW, int labelH, int textW, int textH)
{
    const qint64 capacity = bodyCapacity(labelW, labelH, textW, textH, body.length());
    // With a capacity of 75, a body of 74 characters stays whole and a longer one keeps 74 plus
    // the ellipsis. Past this check the capacity is at most the body's length, so it fits an int.
    if (capacity < 0 || body.length() < capacity)
        return body;
    // A label too small for even one character shows only the ellipsis.
    const int keep = int(qMax<qint64>(0, capacity - 1));
    return body.left(keep) + QChar(0x2026);
}
