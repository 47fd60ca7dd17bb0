/*
 * Compares edges: a span 0..9 holds 5..9, not 5..10.
 */
#include "app/recthelpers.h"

bool rectContains(const QRect &outer, const QRect &inner)
{
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right()
           && inner.bottom() <= outer.bottom();
}
