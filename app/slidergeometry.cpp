/*
 * Maps between slider values and pixel positions along a groove, for four directions. span() gives
 * the free travel, offsetOf() turns a value into a distance within it, and thumbCentre() and
 * layout() measure that distance from the left or top edge, or from the right or bottom edge for
 * the reversed directions. valueAt() goes the other way, from a pointer position to a value.
 */
#include "app/slidergeometry.h"

QRect SliderGeometry::grooveFor(const QSize &widget, int left, int top, int right, int bottom)
{
    return QRect(left, top, widget.width() - left - right, widget.height() - top - bottom);
}

int SliderGeometry::span() const
{
    return horizontal() ? groove.width() - thumb.width() : groove.height() - thumb.height();
}

int SliderGeometry::offsetOf(int value) const
{
    if (maximum == minimum)
        return 0;
    // With a range of 0 to 100 and a span of 200, value 25 gives 50. A value outside the range is
    // not clamped here, so 150 gives 300.
    return int(double(value - minimum) / double(maximum - minimum) * span());
}

int SliderGeometry::valueAt(int pos) const
{
    const int s = span();
    if (s <= 0 || maximum == minimum)
        return minimum;
    // d is how far the thumb's near edge has travelled: with groove left 0 and width 220, thumb
    // width 20 and pos 70 it is 60, and 60 / 200 of the range 0 to 100 is value 30.
    double d = 0;
    switch (direction) {
    case LeftToRight: d = pos - thumb.width() / 2.0 - groove.left(); break;
    case TopToBottom: d = pos - thumb.height() / 2.0 - groove.top(); break;
    case RightToLeft: d = groove.left() + groove.width() - thumb.width() / 2.0 - pos; break;
    default: d = groove.top() + groove.height() - thumb.height() / 2.0 - pos; break;
    }
    const int v = int(double(maximum - minimum) * (d / s) + minimum);
    // The range may run backwards, with minimum above maximum, so the bounds are sorted before
    // clamping.
    const int lo = qMin(minimum, maximum);
    const int hi = qMax(minimum, maximum);
    return qMax(lo, qMin(hi, v));
}

int SliderGeometry::thumbCentre(int value) const
{
    const int o = offsetOf(value);
    switch (direction) {
    case LeftToRight: return groove.left() + o + thumb.width() / 2;
    case TopToBottom: return groove.top() + o + thumb.height() / 2;
    // Taking off the whole thumb and adding back its half agrees with the rectangle of layout()
    // for odd sizes: a 21 pixel thumb moves the centre back by 11, not 10.
    case RightToLeft: return groove.left() + groove.width() - o - thumb.width() + thumb.width() / 2;
    default: return groove.top() + groove.height() - o - thumb.height() + thumb.height() / 2;
    }
}

int SliderGeometry::lowestCentre() const
{
    return horizontal() ? groove.left() + thumb.width() / 2 : groove.top() + thumb.height() / 2;
}

int SliderGeometry::highestCentre() const
{
    return horizontal() ? groove.left() + groove.width() - thumb.width() / 2
                        : groove.top() + groove.height() - thumb.height() / 2;
}

int SliderGeometry::clampCentre(int pos) const
{
    const int lo = lowestCentre();
    const int hi = highestCentre();
    // A groove no larger than the thumb leaves a single place for it.
    if (hi < lo)
        return lo;
    return qMax(lo, qMin(hi, pos));
}

bool SliderGeometry::layout(int value, QRect *active, QRect *thumbRect) const
{
    const int gx = groove.x();
    const int gy = groove.y();
    const int gw = groove.width();
    const int gh = groove.height();
    const int tw = thumb.width();
    const int th = thumb.height();
    const int o = offsetOf(value);
    switch (direction) {
    case LeftToRight:
        *active = QRect(gx, gy, o, gh);
        *thumbRect = QRect(gx + o, gy + gh / 2 - th / 2, tw, th);
        return true;
    case TopToBottom:
        *active = QRect(gx, gy, gw, o);
        *thumbRect = QRect(gx + gw / 2 - tw / 2, gy + o, tw, th);
        return true;
    case RightToLeft:
        *active = QRect(gx + gw - o - 1, gy, o, gh);
        *thumbRect = QRect(gx + gw - o - tw, gy + gh / 2 - th / 2, tw, th);
        return true;
    case BottomToTop:
        *active = QRect(gx, gy + gh - o - 1, gw, o);
        *thumbRect = QRect(gx + gw / 2 - tw / 2, gy + gh - o - th, tw, th);
        return true;
    default:
        return false;
    }
}
