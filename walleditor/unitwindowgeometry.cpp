#include "walleditor/unitwindowgeometry.h"

#include <QDebug>

namespace {

int scaleAxis(qint64 v, int to, int from)
{
    return int(v * to / from);
}

// The first screen seam after v.
int nextSeam(int v, int screen)
{
    return v + screen - v % screen;
}

// One axis of the fitting: near edge `l` and far edge `l + size`, snapped
// when the window reaches past the first screen.
void fitAxis(int *l, int size, int screen, int wall, const char *label)
{
    int far = *l + size;
    if (far > screen) {
        const int seam = nextSeam(*l, screen);
        const int gap = seam - *l;
        if (gap < UnitWindowGeometry::kHalfStrip)
            *l = seam;
        else if (gap < UnitWindowGeometry::kMinStrip)
            *l = seam - UnitWindowGeometry::kMinStrip;
        else if (gap % 4 != 0)
            *l = seam - UnitWindowGeometry::roundUp4(gap);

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
    const int left = cx - sw / 2 > 0 ? cx - sw / 2 : 0;
    const int top = cy - sh / 2 > 0 ? cy - sh / 2 : 0;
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
    if (W <= 0 || H <= 0 || VW <= 0 || VH <= 0 || screen.width() <= 0 || screen.height() <= 0)
        return false;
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
