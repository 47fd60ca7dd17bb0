/*
 * Computes rectangles for windows on a wall view, converting between view pixels and wall pixels.
 * scaledRect yields a view rectangle of the kind realRectByScale takes, and resizeDirection gives
 * the edge flags that proposedResize and fitResize read. realRectByScale slides a window of fixed
 * size onto the screen seams, while fitResize moves single edges and so changes the size.
 * moveTarget works in view pixels alone. The functions keep no state between calls: results depend
 * on the arguments only.
 */
#include "walleditor/unitwindowgeometry.h"

#include <QDebug>

#include <cmath>

namespace {

// The 64-bit parameter keeps the product v * to from overflowing int before the division, which
// truncates towards zero. `from` must not be zero; both callers reject empty sizes first.
int scaleAxis(qint64 v, int to, int from)
{
    return int(v * to / from);
}

// The first screen seam after v.
int nextSeam(int v, int screen)
{
    // A v already on a seam gives the following one: with 1920-pixel screens, 1920 gives 3840. For
    // v from 0 up the distance to the result is therefore 1 to a whole screen, never 0.
    return v + screen - v % screen;
}

// One axis of the fitting: near edge `l` and far edge `l + size`, snapped
// when the window reaches past the first screen.
void fitAxis(int *l, int size, int screen, int wall, const char *label)
{
    // Taken before the near edge is snapped, so the far-edge test below judges the window where it
    // was proposed, not where the near snap put it.
    int far = *l + size;
    if (far > screen) {
        // With 1920-pixel screens, a start of 1900 leaves 20 pixels before the seam and goes to
        // 1920, while 1870 leaves 50 and goes back to 1856, which makes the strip 64 wide.
        const int seam = nextSeam(*l, screen);
        const int gap = seam - *l;
        if (gap < UnitWindowGeometry::kHalfStrip)
            *l = seam;
        else if (gap < UnitWindowGeometry::kMinStrip)
            *l = seam - UnitWindowGeometry::kMinStrip;
        else if (gap % 4 != 0)
            *l = seam - UnitWindowGeometry::roundUp4(gap);

        // The size is fixed, so a far-edge snap replaces the near-edge result. The near snap
        // survives only when this remainder is at least 64 and a multiple of 4. A start of 1000
        // and size of 940 end at 1940, 20 past the seam, so the window slides back to 980.
        const int rest = far % screen;
        qDebug() << label << rest;
        if (rest < UnitWindowGeometry::kHalfStrip) {
            far -= rest;
            *l = far - size;
        } else if (rest < UnitWindowGeometry::kMinStrip) {
            far = far - rest + UnitWindowGeometry::kMinStrip;
            *l = far - size;
        } else if (rest % 4 != 0) {
            far = far - rest + UnitWindowGeometry::roundUp4(rest);
            *l = far - size;
        }
    }
    // Comes last because the snaps above can push the window past the wall's end; it slides back
    // without losing size.
    if (*l + size >= wall)
        *l = wall - size;
}

} // namespace

QRect UnitWindowGeometry::scaledRect(const QRect &current, float sx, float sy, const QSize &view)
{
    const int w = current.width();
    const int h = current.height();
    const int cx = current.left() + w / 2;
    const int cy = current.top() + h / 2;
    const int sw = int(w * sx);
    const int sh = int(h * sy);
    // A start cut to 0 does not shorten the window, it shifts the centre. Width 200 at left 20,
    // scaled by 1.5, would start at -30 and instead covers 0 to 300.
    const int left = cx - sw / 2 > 0 ? cx - sw / 2 : 0;
    const int top = cy - sh / 2 > 0 ? cy - sh / 2 : 0;
    // Measured from the clamped start; what would pass the view's far edge is cut off instead of
    // pushing the window back.
    const int width = left + w * sx <= view.width() ? sw : view.width() - left;
    const int height = top + h * sy <= view.height() ? sh : view.height() - top;
    return QRect(left, top, width, height);
}

bool UnitWindowGeometry::realRectByScale(const QRect &r, const QSize &view, const QSize &wall, const QSize &screen,
                                         const char *label, QRect *wallRect, QRect *viewRect)
{
    const int W = view.width();
    const int H = view.height();
    const int VW = wall.width();
    const int VH = wall.height();
    // Guards the divisions in scaleAxis and the remainders by screen size in fitAxis, and returns
    // before either output is written.
    if (W <= 0 || H <= 0 || VW <= 0 || VH <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return false;
    // Start and size are rounded up separately. With a 960-pixel view of a 3840-pixel wall of
    // 1920-pixel screens, x 475 and width 250 become 1900 and 1000; fitAxis moves the start to
    // 1920, which shows at 480 in the view.
    int left = roundUp4(scaleAxis(r.x(), VW, W));
    int top = roundUp4(scaleAxis(r.y(), VH, H));
    const int w0 = roundUp4(scaleAxis(r.width(), VW, W));
    const int h0 = roundUp4(scaleAxis(r.height(), VH, H));
    fitAxis(&left, w0, screen.width(), VW, label);
    fitAxis(&top, h0, screen.height(), VH, label);
    *wallRect = QRect(left, top, w0, h0);
    *viewRect = QRect(scaleAxis(left, W, VW), scaleAxis(top, H, VH), scaleAxis(w0, W, VW), scaleAxis(h0, H, VH));
    return true;
}

int UnitWindowGeometry::handleWidth(bool touching, int windowWidth)
{
    int h = touching ? kTouchHandleWidth : kHandleWidth;
    if (windowWidth / 4 < h)
        h = windowWidth / 4;
    // The lower bound is applied after the quarter rule and wins over it: a touched window 100
    // wide gets 25, one 20 wide gets 10 rather than 5. The int() casts make temporaries, because
    // qBound takes references and binding a static constexpr member directly would need a separate
    // definition before C++17.
    return qBound(int(kHandleWidth), h, int(kMaxHandleWidth));
}

int UnitWindowGeometry::resizeDirection(const QPoint &p, const QSize &frame, int handle, Qt::CursorShape *shape)
{
    const int x = p.x();
    const int y = p.y();
    const bool top = y < handle;
    const bool left = x < handle;
    // The far edges count on both sides: for a width of 200 and a handle of 10, x from 191 to 209
    // is on the right edge. The near edges also take any negative coordinate.
    const bool right = std::abs(x - frame.width()) < handle;
    const bool bottom = std::abs(y - frame.height()) < handle;
    int direction = 0;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Corners must be tested before the plain edges they contain. Where the zones of a small
    // window overlap, top wins over bottom and left over right.
    if (top && left) {
        direction = Top | Left;
        cursor = Qt::SizeFDiagCursor;
    } else if (top && right) {
        direction = Top | Right;
        cursor = Qt::SizeBDiagCursor;
    } else if (top) {
        direction = Top;
        cursor = Qt::SizeVerCursor;
    } else if (bottom && left) {
        direction = Bottom | Left;
        cursor = Qt::SizeBDiagCursor;
    } else if (bottom && right) {
        direction = Bottom | Right;
        cursor = Qt::SizeFDiagCursor;
    } else if (bottom) {
        direction = Bottom;
        cursor = Qt::SizeVerCursor;
    } else if (left) {
        direction = Left;
        cursor = Qt::SizeHorCursor;
    } else if (right) {
        direction = Right;
        cursor = Qt::SizeHorCursor;
    }
    if (shape)
        *shape = cursor;
    return direction;
}

QRect UnitWindowGeometry::proposedResize(int direction, const QPoint &pointer, const QRect &geometry,
                                         const QSize &view, const QSize &minSize)
{
    const int qx = qMax(0, pointer.x());
    const int qy = qMax(0, pointer.y());
    const int minW = minSize.width();
    const int minH = minSize.height();
    int left = geometry.left();
    int top = geometry.top();
    // QRect's right() and bottom() are the last pixel inside, left + width - 1, hence the + 1 when
    // the result is built. Dragging the left edge of a window at 100, 200 wide, to 150 keeps right
    // at 299 and gives a width of 150.
    int right = geometry.right();
    int bottom = geometry.bottom();
    if (direction & Left)
        left = qx + minW < right ? qMin(qx, view.width()) : right - minW;
    if (direction & Top)
        top = qy + minH < bottom ? qy : bottom - minH;
    if (direction & Right)
        right = qx > left + minW ? qMin(qx, view.width()) : left + minW;
    if (direction & Bottom)
        bottom = qy > top + minH ? qMin(qy, view.height()) : top + minH;
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

namespace {

// Snapping of one axis of a handle drag; `screen` is one screen's size.
struct AxisFit
{
    int screen;

    int next(int v) const { return v + screen - v % screen; }

    // A near edge: onto the next seam, or 64 before it, or onto a multiple
    // of 4 from it.
    int snapNear(int l) const
    {
        // Unlike fitAxis, only this edge moves, so the caller's window grows or shrinks by the
        // snap.
        const int seam = next(l);
        const int gap = seam - l;
        if (gap < UnitWindowGeometry::kHalfStrip)
            return seam;
        if (gap < UnitWindowGeometry::kMinStrip)
            return seam - UnitWindowGeometry::kMinStrip;
        if (gap % 4 != 0)
            return seam - UnitWindowGeometry::roundUp4(gap);
        return l;
    }

    // A far edge: back onto the seam it passed, or 64 past it, or onto a
    // multiple of 4 from it.
    int snapFar(int r) const
    {
        // With 1920-pixel screens, 1940 goes back to 1920, 1960 goes on to 1984, and an edge
        // exactly on a seam stays.
        const int m = r % screen;
        if (m < UnitWindowGeometry::kHalfStrip)
            return r - m;
        if (m < UnitWindowGeometry::kMinStrip)
            return r - m + UnitWindowGeometry::kMinStrip;
        if (m % 4 != 0)
            return r - m + UnitWindowGeometry::roundUp4(m);
        return r;
    }

    // Where a window too small on one screen starts when its far edge is
    // dragged: where it is, unless 64 pixels from there pass the seam.
    int smallStart(int l) const
    {
        // On a 1080-pixel screen a start of 1036 would end at 1100, so it moves up to 1016; 1016
        // itself just fits and stays.
        return l + UnitWindowGeometry::kMinStrip <= next(l) ? l : next(l) - UnitWindowGeometry::kMinStrip;
    }

    // A window too small on one screen, dragged at its near edge: 64 back
    // from the far edge, but not before the wall's start.
    static void nearOnOneScreen(int *l, int *r)
    {
        *l = *r - UnitWindowGeometry::kMinStrip;
        if (*l < 0) {
            *l = 0;
            *r = UnitWindowGeometry::kMinStrip;
        }
    }
};

int roundHalfAway(double v)
{
    // std::lround takes halves away from zero whatever the current rounding mode, so 2.5 gives 3.
    return int(std::lround(v));
}

} // namespace

bool UnitWindowGeometry::fitResize(int direction, const QRect &r, const QSize &view, const QSize &wall,
                                   const QSize &screen, QRect *wallRect, QRect *viewRect)
{
    const int W = view.width();
    const int H = view.height();
    const int VW = wall.width();
    const int VH = wall.height();
    if (direction == 0 || W <= 0 || H <= 0 || VW <= 0 || VH <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return false;
    int L = roundUp4(scaleAxis(r.x(), VW, W));
    int T = roundUp4(scaleAxis(r.y(), VH, H));
    const int w0 = roundUp4(scaleAxis(r.width(), VW, W));
    const int h0 = roundUp4(scaleAxis(r.height(), VH, H));
    int R = L + w0;
    int B = T + h0;
    const AxisFit hx{screen.width()};
    const AxisFit vy{screen.height()};
    // Decided once from the unsnapped far edges, and relative to the first screen: a window lying
    // wholly on a later screen counts as multi too. The small cases therefore arise only within
    // the first screen.
    const bool multiH = R > screen.width();
    const bool multiV = B > screen.height();
    const bool smallH = !multiH && w0 < kMinStrip;
    const bool smallV = !multiV && h0 < kMinStrip;
    const bool top = direction & Top;
    const bool bottom = direction & Bottom;
    const bool left = direction & Left;
    const bool right = direction & Right;

    if (direction == Left)
        qDebug() << "UnitWindow::getRealRectByLeftResize " << r;
    // Horizontal.
    if (left) {
        if (multiH)
            L = hx.snapNear(L);
        else if (smallH)
            AxisFit::nearOnOneScreen(&L, &R);
    } else if (right) {
        // A plain right or bottom-right drag also snaps the near edge, so both ends of the window
        // meet the strip rule.
        const bool onlyFar = top; // top-right moves the far edge alone
        if (multiH) {
            if (!onlyFar)
                L = hx.snapNear(L);
            R = hx.snapFar(R);
        } else if (smallH) {
            if (onlyFar) {
                R = L + kMinStrip;
            } else {
                // Horizontally the window takes the last 64 pixels of its
                // screen column.
                R = hx.next(hx.smallStart(L));
                L = R - kMinStrip;
            }
        }
    }
    // Vertical.
    if (top) {
        if (multiV)
            T = vy.snapNear(T);
        else if (smallV)
            AxisFit::nearOnOneScreen(&T, &B);
    } else if (bottom) {
        const bool onlyFar = left; // bottom-left moves the far edge alone
        if (multiV) {
            if (!onlyFar)
                T = vy.snapNear(T);
            B = vy.snapFar(B);
        } else if (smallV) {
            if (onlyFar) {
                B = T + kMinStrip;
            } else {
                // Vertically the window keeps its start where 64 pixels fit, unlike the horizontal
                // case above: a start of 100 gives 100 to 164.
                T = vy.smallStart(T);
                B = T + kMinStrip;
            }
        }
    }
    // Every direction that moves a far edge keeps the window on the wall.
    if (right || bottom) {
        // The far edge is cut, not the window moved, so the size shrinks and the near edge keeps
        // its snapped place.
        R = qMin(R, VW);
        B = qMin(B, VH);
    }
    *wallRect = QRect(L, T, R - L, B - T);
    // The size shown comes from the fitted wall size and is rounded, not truncated as in
    // scaleAxis: 1004 wall pixels in a 500-pixel view of a 3840-pixel wall give 131.
    const int dw = roundHalfAway(double(R - L) * W / VW);
    const int dh = roundHalfAway(double(B - T) * H / VH);
    // The corner opposite the dragged edges stays where it was.
    // A window pushed back onto the wall's start starts at the view's.
    const int x = qMax(0, left ? r.right() + 1 - dw : r.left());
    const int y = qMax(0, top ? r.bottom() + 1 - dh : r.top());
    *viewRect = QRect(x, y, dw, dh);
    if (direction == Left)
        qDebug() << "UnitWindow::getRealRectByLeftResize2 " << *viewRect;
    else if (direction == Right || direction == Bottom || direction == (Bottom | Right))
        qDebug() << "getRealRectByRightBottomResize " << *viewRect;
    return true;
}

bool UnitWindowGeometry::moveTarget(const QPoint &start, const QPoint &delta, const QSize &window, const QSize &view,
                                    QPoint *target)
{
    const int dx = delta.x();
    const int dy = delta.y();
    const int x = start.x() + dx;
    const int y = start.y() + dy;
    const int w = window.width();
    const int h = window.height();
    const int pw = view.width();
    const int ph = view.height();
    const int tw = w / 3;
    const int th = h / 3;
    // Each test needs movement towards that edge, so a window already far outside is not refused
    // while it is dragged back. At width 300, an x of -110 reached by moving left is refused, but
    // -100 is still accepted.
    if ((dx < 0 && x < -tw) || (dy < 0 && y < -th) || (dx > 0 && x + w > pw + tw) || (dy > 0 && y + h > ph + th))
        return false;
    // A window that does not fit in the remaining space is set flush with the far edge; one larger
    // than the view thus gets a negative start. The vertical lines below follow the same rule.
    int tx = (x < 0 ? w : x + w) < pw ? qMax(x, 0) : pw - w;
    int ty = qMax(y, 0);
    if (ty + h >= ph)
        ty = ph - h;
    *target = QPoint(tx, ty);
    return true;
}
