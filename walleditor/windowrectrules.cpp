/*
 * Converts pointer results between canvas and wall pixels using the sizes, steps and margins of
 * the shared geometry. Moves and resizes start in canvas pixels and come out in wall pixels
 * through mapToStep(), while cutToMargins() and setRectRequest() work on wall pixels throughout.
 * The class keeps only a reference to the geometry, so that object must outlive it, and each call
 * reads its current values.
 */
#include "walleditor/windowrectrules.h"

#include <algorithm>
#include <cstdlib>

#include <QtGlobal>

#include "walleditor/wallcanvasgeometry.h"

namespace {

// size * value / extent in double precision, rounded half away from zero,
// then down to the step; the remainder keeps the value's sign, so a
// negative value moves toward 0.
int mapToStep(int size, int value, int extent, int step)
{
    if (extent <= 0)
        return 0;
    // Size 3840, extent 960 and step 16 take value 101 to 404, then down to 400; value -3 gives
    // -12, then 0. A step of 0 or less skips the alignment.
    const int v = qRound(double(size) * double(value) / double(extent));
    return step > 0 ? v - v % step : v;
}

} // namespace

QRect WindowRectRules::moveRequest(const QRect &cur, const QRect &old) const
{
    const int W = m_geometry.wallWidth();
    const int H = m_geometry.wallHeight();
    const int w = old.width();
    const int h = old.height();
    int x = mapToStep(W, cur.left(), m_geometry.canvasWidth(), m_geometry.stepX());
    int y = mapToStep(H, cur.top(), m_geometry.canvasHeight(), m_geometry.stepY());
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Pushing back from the far border comes after the alignment, so the corner may end off the
    // step: wall width 1920 and window width 500 give x 1420 even with step 16.
    if (y + h > H)
        y = H - h;
    if (x + w > W)
        x = W - w;
    return QRect(x, y, w, h);
}

QRect WindowRectRules::resizeRequest(const QRect &cur, const QRect &old) const
{
    const int W = m_geometry.wallWidth();
    const int H = m_geometry.wallHeight();
    const int CW = m_geometry.canvasWidth();
    const int CH = m_geometry.canvasHeight();
    // The old rectangle is mapped to the canvas to find which edges moved. Mapping an unmoved edge
    // back would round and align it again, so it would drift with each resize.
    const QRect mapped = m_geometry.wallToCanvas(old);
    const int left = cur.left() == mapped.left() ? old.left() : mapToStep(W, cur.left(), CW, m_geometry.stepX());
    const int top = cur.top() == mapped.top() ? old.top() : mapToStep(H, cur.top(), CH, m_geometry.stepY());
    // The kept edge is left + width, since QRect::right() is one less than that.
    const int right = cur.right() == mapped.right() ? old.left() + old.width()
                                                    : mapToStep(W, cur.right(), CW, m_geometry.stepX());
    const int bottom = cur.bottom() == mapped.bottom() ? old.top() + old.height()
                                                       : mapToStep(H, cur.bottom(), CH, m_geometry.stepY());
    const int l = std::max(left, 0);
    const int t = std::max(top, 0);
    const int r = std::min(right, W);
    const int b = std::min(bottom, H);
    return QRect(l, t, r - l, b - t);
}

QRect WindowRectRules::cutToMargins(const QRect &rect) const
{
    const int el = m_geometry.edgeLeft();
    const int et = m_geometry.edgeTop();
    const int er = m_geometry.edgeRight();
    const int eb = m_geometry.edgeBottom();
    // Without margins the rectangle is returned as it came, not even cut to the wall.
    if (el <= 0 && et <= 0 && er <= 0 && eb <= 0)
        return rect;
    const int left = std::max(rect.x(), el);
    const int top = std::max(rect.y(), et);
    // With a left margin of 100, x 40 and width 500 become x 100 and width 440. A rectangle wholly
    // within one margin ends with a zero or negative extent.
    const int right = std::min(rect.x() + rect.width(), m_geometry.wallWidth() - er);
    const int bottom = std::min(rect.y() + rect.height(), m_geometry.wallHeight() - eb);
    return QRect(left, top, right - left, bottom - top);
}

QRect WindowRectRules::setRectRequest(const QRect &rect) const
{
    const int W = m_geometry.wallWidth();
    const int H = m_geometry.wallHeight();
    const int x = std::max(rect.x(), 0);
    const int y = std::max(rect.y(), 0);
    // Raising a negative x to 0 keeps the width, so x -50 and width 200 give 0 and 200. The sum is
    // 64-bit, so a huge width cannot overflow it.
    const int w = qint64(x) + rect.width() >= W ? W - x : rect.width();
    const int h = qint64(y) + rect.height() >= H ? H - y : rect.height();
    return QRect(x, y, w, h);
}

QRect WindowRectRules::fitDraggedRect(const QRect &canvasRect) const
{
    const int CW = m_geometry.canvasWidth();
    const int CH = m_geometry.canvasHeight();
    // The size is cut first, so the corner computed from the far border below cannot become
    // negative.
    const int w = std::min(CW, canvasRect.width());
    const int h = std::min(CH, canvasRect.height());
    int x = std::max(0, canvasRect.x());
    int y = std::max(0, canvasRect.y());
    if (qint64(x) + w > CW)
        x = CW - w;
    if (qint64(y) + h > CH)
        y = CH - h;
    return QRect(x, y, w, h);
}

QRect WindowRectRules::drawnRect(const QPoint &press, const QPoint &pos, int canvasWidth, int canvasHeight)
{
    // Press (300, 200) and pos (100, 250) give corner (100, 200) and size 200 x 50.
    const int left = std::min(pos.x(), press.x());
    const int top = std::min(pos.y(), press.y());
    int width = std::abs(pos.x() - press.x());
    int height = std::abs(pos.y() - press.y());
    if (left + width > canvasWidth)
        width = canvasWidth - left;
    if (top + height > canvasHeight)
        height = canvasHeight - top;
    return QRect(left, top, width, height);
}

bool WindowRectRules::containsStrictly(const QRect &rect, const QPoint &p)
{
    // A rectangle at x 10 with width 5 holds 11 to 14.
    const qint64 right = qint64(rect.x()) + rect.width();
    const qint64 bottom = qint64(rect.y()) + rect.height();
    return rect.x() < p.x() && p.x() < right && rect.y() < p.y() && p.y() < bottom;
}

int WindowRectRules::topmostStrictlyContaining(const QVector<QRect> &bottomToTop, const QPoint &point)
{
    // Searched from the end, so the first hit is the topmost; an empty list gives -1.
    for (int i = bottomToTop.size() - 1; i >= 0; --i) {
        if (containsStrictly(bottomToTop.at(i), point))
            return i;
    }
    return -1;
}

bool WindowRectRules::isNoticeableSlip(const QRect &restored, const QRect &cur)
{
    // One axis is enough: a slip of (3, 4) counts, (3, 3) does not.
    return std::abs(restored.x() - cur.x()) >= kNoticeableSlip || std::abs(restored.y() - cur.y()) >= kNoticeableSlip;
}
